#pragma once

#include "core/datasets/qyv_data_set.h"
#include "core/persist/velt_reader.h"
#include "core/persist/velt_writer.h"
#include "core/series/serie_axis_capabilities.h"
#include "platform/base/tobject.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TBrowseItem;

// The recipe of one series of the motor: where its data come from (a copy of the browse item
// it was read from) or how it is calculated from other motor series, and the data set's own
// settings.
class TQyvDataSetTemplate : public TObject
{
public:
    TQyvDataSetTemplate();
    ~TQyvDataSetTemplate() override;
    QString ClassName() const override { return QStringLiteral("TQyvDataSetTemplate"); }

    // One item of fold 1106. The registered patient number (48) is replaced by ActivePatient.
    // An item 44 naming a class the registry does not know keeps the class name and the
    // variable's items as they were read, so that they are written back unchanged.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader, int32_t ActivePatient);
    // Fold 1106.
    void SaveToStream(TVeltWriter &VeltWriter);
    // A categorization or care-event set read whole for the variable; what the variable does not
    // take is freed.
    void TakeCareDefinition(std::unique_ptr<TObject> Definition);
    // Whether the variable items of this template are read as raw bytes.
    bool HasUnknownVariableClass() const { return !UnknownVariableClassName.isEmpty(); }
    static bool IsVariableItem(int32_t id);

    // Empty unless the series has a custom caption.
    QString Caption;
    double OffsetX = 0;
    double OffSetY = 0;
    // nullptr for a calculated series.
    std::unique_ptr<TBrowseItem> Variable;
    // Motor indexes of the series it is calculated from.
    std::vector<int32_t> AncestorDataSet;
    int32_t CalcType = ctNOP;
    double CalcConstant = 0;
    QString CustomCalcData;
    double AnalysisDelay = 0;
    bool InhibitSort = false;
    bool IsReadOnly = false;
    bool IsSyncPointDefined = false;
    double Index100 = 100;
    double SyncPoint = 0;
    int32_t SyncPointOrdinal = 0;
    int32_t AfterCalcUseDataSetNumber = 0;
    TQyvDataSetCalculationBase DataSetCalculationBase;
    bool OrdinalValuesHasBeenSet = false;
    bool SortOrderOrdinal = false;
    TTheSerieAxisCapabilities SupportedAxisFormats_X{sac1900DateTime, sacOrdinal};
    TTheSerieAxisCapabilities SupportedAxisFormats_Y{sacValue};

    // A variable of a class that could not be made: its name and its items as stored.
    QString UnknownVariableClassName;
    QByteArray UnknownVariableItems;

private:
    void ReadVariableItem(int32_t id, TVeltReader &VeltReader, int32_t ActivePatient);
    void KeepRawItem(int32_t id, TVeltReader &VeltReader);
    void SaveVariableItems(TVeltWriter &VeltWriter);
};
