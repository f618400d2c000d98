#pragma once

#include "core/browse/file_interprenter.h"
#include "core/browse/file_type_reader.h"
#include "core/format/format_settings.h"
#include "platform/base/tdatetime.h"

#include <QString>
#include <QStringList>

class TLicoxDataSeries;
class TLicoxEventSeries;

// Reads a tissue-oxygen monitor's recordings: a tab-separated data file (".NRX") with one column
// per parameter and a notes file (".NTS") of the same base name, shown together as one item with
// a series item per column and an event item for the notes. Dates, times and numbers stand in
// the machine's locale format. The files are read again at every request.
class TLicoxNRXReader : public TFileTypeReader
{
public:
    explicit TLicoxNRXReader(QObject *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TLicoxNRXReader"); }

    // The caption of the notes item and of its series.
    QString strEvents;

    // The locale format the files are read with: the machine's, unless a test pins another.
    const FormatSettings &GetFormatSettings() const { return FFormatSettings; }
    void SetFormatSettings(const FormatSettings &Value) { FFormatSettings = Value; }

    // The field number (from 0) at which name, unit and method stand together in the data
    // file's name, unit and method lines (split at their tabs); -1 when they never do.
    static int32_t FindDataColumn(const QStringList &Names, const QStringList &Units, const QStringList &Methods,
                                  const QString &ParameterName, const QString &UnitName,
                                  const QString &CalculationMethod);
    // "day.month.year"; raises EConvertError "Exception: Could not convert to date" for any other
    // text.
    static TDateTime ParseNoteDate(const QString &Text);

protected:
    bool DoBrowse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList) override;
    bool DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList) override;
    bool DoSupportsExtension(const QString &UpperCaseFullFileName) override;
    bool DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                   TGetDataResultType &ResultType) override;
    QString DoFileTypeReaderIdentifier() override { return QStringLiteral("LicoxZem"); }

private:
    // The column items from the data file's header; false when a header line lacks fields.
    bool BrowseDataFile(TDiscBrowseItem *File, const QString &FullFileName, TBrowseItemList &ResultList);
    bool ReadDataSeries(const TLicoxDataSeries &Item, TGetDataResultList &ResultList) const;
    bool ReadNotes(const TLicoxEventSeries &Item, TGetDataResultList &ResultList) const;

    FormatSettings FFormatSettings;
};
