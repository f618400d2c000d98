/*
 * Reads and writes one data set of a template as a run of items, each marked by an id. Items are
 * handed in one at a time; the class name creates the data source in Variable, and the items that
 * describe the source are applied to it, so they have to follow the class name. If the class is
 * unknown, those items are kept as raw bytes and written back on save. Care definitions come in
 * separately as finished objects and pass through the category pool. Without a source, the save
 * writes the ancestors and the calculation instead.
 */
#include "shell/templates/data_set_template.h"

#include "care/browse/care_browse_items.h"
#include "care/events/care_event_set.h"
#include "care/events/categorization.h"
#include "care/pool/category_pool_singleton.h"
#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_item.h"
#include "platform/base/byte_order.h"
#include "plot/persist/plot_record_ids.h"
#include "shell/shell_log.h"

namespace {

// These numbers mark the items in stored templates, so changing one makes existing files lose that
// item on load. idCategorization and idCareEventSet, used below, come from an included header.
enum : int32_t {
    idCaption = 41,
    idOffsetX = 42,
    idOffsetY = 43,
    idClassName = 44,
    idFileName = 45,
    idVariableCaption = 46,
    idFromRegisteredPatient = 47,
    idRegisteredPatientNumber = 48,
    idParameterName = 50,
    idMeasurementPlace = 51,
    idMachineID = 52,
    idCatheter = 53,
    idAnalytePosition = 54,
    idAncestor = 55,
    idCalcType = 56,
    idCalcConstant = 57,
    idFilePath = 58,
    idParamExtraName = 59,
    idParameterID = 64,
    idCustomCalcData = 84,
    idBrowserType = 1108,
    idBrowserID = 1109,
    idFileTypeIdentifier = 1110,
    idAnalysisDelay = 1111,
    idInhibitSort = 1112,
    idIndex100 = 1113,
    idSyncPoint = 1114,
    idSyncPointOrdinal = 1115,
    idSyncPointDefined = 1116,
    idAfterCalcNumber = 1117,
    idCalculationBase = 1118,
    idOrdinalValuesSet = 1119,
    idAxisFormatsY = 1120,
    idAxisFormatsX = 1121,
    idSortOrderOrdinal = 1122,
    idReadOnly = 1123,
    idSelectedIndex = 2069,
};

void WriteByte(TVeltWriter &VeltWriter, int32_t id, uint8_t Value) { VeltWriter.WriteBuffer(id, &Value, 1); }

// Keeps the low eight bits of the integer, so 257 would come out as 1.
uint8_t ReadByte(TVeltReader &VeltReader) { return static_cast<uint8_t>(VeltReader.ReadInteger()); }

} // namespace

TQyvDataSetTemplate::TQyvDataSetTemplate() = default;
TQyvDataSetTemplate::~TQyvDataSetTemplate() = default;

// Tells the items that belong to the data source from those of the data set. An id handled in
// ReadVariableItem must be listed here too, or it falls to the second switch and is skipped. The
// two care ids are listed although no case there reads them, so that an unknown class keeps them
// raw.
bool TQyvDataSetTemplate::IsVariableItem(int32_t id)
{
    switch (id) {
    case idFileName:
    case idVariableCaption:
    case idFromRegisteredPatient:
    case idRegisteredPatientNumber:
    case idParameterName:
    case idMeasurementPlace:
    case idMachineID:
    case idCatheter:
    case idAnalytePosition:
    case idFilePath:
    case idParamExtraName:
    case idParameterID:
    case idBrowserType:
    case idBrowserID:
    case idFileTypeIdentifier:
    case idCategorization:
    case idCareEventSet:
    case idSelectedIndex:
        return true;
    default:
        return false;
    }
}

// Each path must consume exactly one item, by a read or a skip; otherwise the next call would
// start in the middle of the data.
void TQyvDataSetTemplate::ReadItemFromStream(int32_t id, TVeltReader &VeltReader, int32_t ActivePatient)
{
    if (IsVariableItem(id)) {
        // A source item has three ways to go: kept raw for an unknown class, applied to the
        // existing source, or skipped when no class name has come yet.
        if (HasUnknownVariableClass())
            KeepRawItem(id, VeltReader);
        else if (Variable)
            ReadVariableItem(id, VeltReader, ActivePatient);
        else
            VeltReader.SkipItem();
        return;
    }
    switch (id) {
    case idCaption:
        Caption = VeltReader.ReadString();
        break;
    case idOffsetX:
        OffsetX = VeltReader.ReadDouble();
        break;
    case idOffsetY:
        OffSetY = VeltReader.ReadDouble();
        break;
    case idClassName: {
        const QString className = VeltReader.ReadString();
        // The new source replaces an earlier one, and raw items gathered so far are dropped with
        // it. For an unknown name Variable stays null and the name is remembered, which sends the
        // following source items to KeepRawItem.
        Variable = TBrowseItem::CreateBrowseItem(className);
        UnknownVariableItems.clear();
        UnknownVariableClassName.clear();
        if (!Variable) {
            UnknownVariableClassName = className;
            qCWarning(lcShell).noquote()
                << QStringLiteral("The template names an unknown kind of data source: %1").arg(className);
        }
        break;
    }
    case idAncestor:
        // The item repeats, once per ancestor: two items holding 0 and 2 append 0, then 2. The
        // list is not cleared here, so reading into a template that already has ancestors adds to
        // them.
        AncestorDataSet.push_back(VeltReader.ReadInteger());
        break;
    case idCalcType:
        CalcType = VeltReader.ReadInteger();
        break;
    case idCalcConstant:
        CalcConstant = VeltReader.ReadDouble();
        break;
    case idCustomCalcData:
        CustomCalcData = VeltReader.ReadString();
        break;
    case idAnalysisDelay:
        AnalysisDelay = VeltReader.ReadDouble();
        break;
    case idInhibitSort:
        InhibitSort = VeltReader.ReadBoolean();
        break;
    case idIndex100:
        Index100 = VeltReader.ReadDouble();
        break;
    case idSyncPoint:
        SyncPoint = VeltReader.ReadDouble();
        break;
    case idSyncPointOrdinal:
        SyncPointOrdinal = VeltReader.ReadInteger();
        break;
    case idSyncPointDefined:
        IsSyncPointDefined = VeltReader.ReadBoolean();
        break;
    case idAfterCalcNumber:
        AfterCalcUseDataSetNumber = VeltReader.ReadInteger();
        break;
    case idCalculationBase:
        // The set of flags travels as a single byte, written by WriteByte in SaveToStream.
        DataSetCalculationBase = TQyvDataSetCalculationBase::FromBits(ReadByte(VeltReader));
        break;
    case idOrdinalValuesSet:
        OrdinalValuesHasBeenSet = VeltReader.ReadBoolean();
        break;
    case idAxisFormatsY:
        SupportedAxisFormats_Y = TTheSerieAxisCapabilities::FromBits(ReadByte(VeltReader));
        break;
    case idAxisFormatsX:
        SupportedAxisFormats_X = TTheSerieAxisCapabilities::FromBits(ReadByte(VeltReader));
        break;
    case idSortOrderOrdinal:
        SortOrderOrdinal = VeltReader.ReadBoolean();
        break;
    case idReadOnly:
        IsReadOnly = VeltReader.ReadBoolean();
        break;
    default:
        // An unknown id outside the source items is passed over and, unlike the raw source items,
        // does not come back on save.
        VeltReader.SkipItem();
    }
}

// Needs a non-null Variable, which ReadItemFromStream checks. Items that fit only some kinds of
// source are tested by dynamic_cast and skipped for the others.
void TQyvDataSetTemplate::ReadVariableItem(int32_t id, TVeltReader &VeltReader, int32_t ActivePatient)
{
    TBrowseItem &variable = *Variable;
    auto *disc = dynamic_cast<TDiscBrowseItem *>(&variable);
    TUniqueParameterInformation &parameter = variable.GetUniqueParameterInformation();
    switch (id) {
    case idFileName:
    case idFilePath:
    case idFileTypeIdentifier:
        if (!disc) {
            VeltReader.SkipItem();
        } else {
            const QString text = VeltReader.ReadString();
            if (id == idFileName)
                disc->SetFileName(text);
            else if (id == idFilePath)
                disc->SetPath(text);
            else
                disc->SetFileTypeIdentifier(text);
        }
        break;
    case idVariableCaption:
        variable.SetCaption(VeltReader.ReadString());
        break;
    case idFromRegisteredPatient:
        variable.GetUniquePatientInformation().SetFromRegisteredPatient(VeltReader.ReadBoolean());
        break;
    case idRegisteredPatientNumber:
        // The recipes always point at the patient the template is shown for.
        VeltReader.SkipItem();
        // A file holding patient 1, loaded while ActivePatient is 3, gives a source for patient 3.
        variable.GetUniquePatientInformation().SetFromRegisteredPatientNumber(ActivePatient);
        break;
    case idParameterName:
        parameter.SetParameterName(VeltReader.ReadString());
        break;
    case idParamExtraName:
        parameter.SetParamExtraName(VeltReader.ReadString());
        break;
    case idMeasurementPlace:
        parameter.SetMeasurementPlace(VeltReader.ReadString());
        break;
    case idMachineID:
        variable.SetMachineID(VeltReader.ReadString());
        break;
    case idParameterID:
        parameter.SetParameterID(VeltReader.ReadString());
        break;
    case idBrowserType:
        variable.SetBrowserType(VeltReader.ReadString());
        break;
    case idBrowserID:
        variable.SetBrowserID(VeltReader.ReadString());
        break;
    case idCatheter:
    case idAnalytePosition:
        // The kind is settled before anything is read, so that the value is either read once or
        // skipped once.
        if (auto *analyte = dynamic_cast<TZivazazaravazData *>(&variable)) {
            const int32_t value = VeltReader.ReadInteger();
            if (id == idCatheter)
                analyte->SetCatheter(value);
            else
                analyte->SetAnalytePositionInCatheter(value);
        } else {
            VeltReader.SkipItem();
        }
        break;
    case idSelectedIndex:
        if (auto *orthogonal = dynamic_cast<TCareEventOrthogonalCategory *>(&variable))
            orthogonal->SetSelectedIndex(VeltReader.ReadInteger());
        else
            VeltReader.SkipItem();
        break;
    default:
        // The care records are read whole by the file's reader.
        VeltReader.SkipItem();
    }
}

// Appends the item as a little-endian id, a little-endian length and the unchanged data. An item
// with 3 bytes of data adds 4 + 4 + 3 = 11 bytes. SaveToStream hands the whole buffer to the
// writer as it stands, so this layout has to match the writer's own record format.
void TQyvDataSetTemplate::KeepRawItem(int32_t id, TVeltReader &VeltReader)
{
    // The length has to be taken first: it sizes the buffer, and the raw read then continues with
    // the data behind it.
    const int32_t length = VeltReader.ReadRecordLength();
    const auto start = UnknownVariableItems.size();
    UnknownVariableItems.resize(start + 8 + length);
    // The pointer is taken after the resize, which may move the buffer.
    char *bytes = UnknownVariableItems.data() + start;
    WriteLittleEndian(bytes, id);
    WriteLittleEndian(bytes + 4, length);
    VeltReader.ReadRawBuffer(bytes + 8, length);
}

// Owns the definition from the call on. One that does not fit the current source, or that comes
// while there is none, is destroyed on return. The source must therefore exist before its
// definition is handed over.
void TQyvDataSetTemplate::TakeCareDefinition(std::unique_ptr<TObject> Definition)
{
    if (auto *category = dynamic_cast<TCareEventCategory *>(Variable.get())) {
        if (dynamic_cast<TCategorization *>(Definition.get())) {
            // Ownership is released only after the type test has succeeded, so a definition of
            // another type stays with Definition and is freed there. The source is given what the
            // pool returns, not the object passed in.
            std::unique_ptr<TCategorization> categorization(static_cast<TCategorization *>(Definition.release()));
            category->SetCategory(TCategoryPoolSingleton::Instance()->AddCategory(std::move(categorization)));
        }
    } else if (auto *orthogonal = dynamic_cast<TCareEventOrthogonalCategory *>(Variable.get())) {
        if (dynamic_cast<TCareEventSet *>(Definition.get())) {
            std::unique_ptr<TCareEventSet> set(static_cast<TCareEventSet *>(Definition.release()));
            orthogonal->SetCareEventSet(TCategoryPoolSingleton::Instance()->AddCareEventSet(std::move(set)));
        }
    }
}

void TQyvDataSetTemplate::SaveToStream(TVeltWriter &VeltWriter)
{
    // The record stays open until FoldEnd, so an early return in between would leave it unclosed.
    VeltWriter.FoldBegin(1106);
    VeltWriter.WriteString(idCaption, Caption);
    VeltWriter.WriteDouble(idOffsetX, OffsetX);
    VeltWriter.WriteDouble(idOffsetY, OffSetY);
    if (HasUnknownVariableClass()) {
        // The name has to precede the raw items: reading a class name clears the items gathered
        // before it.
        VeltWriter.WriteString(idClassName, UnknownVariableClassName);
        VeltWriter.AppendSingleData(UnknownVariableItems.constData(),
                                    static_cast<int32_t>(UnknownVariableItems.size()));
    } else if (Variable) {
        SaveVariableItems(VeltWriter);
    } else {
        // Ancestors and calculation values are written only for a data set without a source; with
        // a source, known or unknown, they are left out.
        for (const int32_t ancestor : AncestorDataSet)
            VeltWriter.WriteInteger(idAncestor, ancestor);
        VeltWriter.WriteInteger(idCalcType, CalcType);
        VeltWriter.WriteDouble(idCalcConstant, CalcConstant);
        VeltWriter.WriteString(idCustomCalcData, CustomCalcData);
    }
    VeltWriter.WriteDouble(idAnalysisDelay, AnalysisDelay);
    VeltWriter.WriteBoolean(idInhibitSort, InhibitSort);
    VeltWriter.WriteDouble(idIndex100, Index100);
    VeltWriter.WriteDouble(idSyncPoint, SyncPoint);
    VeltWriter.WriteInteger(idSyncPointOrdinal, SyncPointOrdinal);
    VeltWriter.WriteBoolean(idSyncPointDefined, IsSyncPointDefined);
    VeltWriter.WriteInteger(idAfterCalcNumber, AfterCalcUseDataSetNumber);
    WriteByte(VeltWriter, idCalculationBase, DataSetCalculationBase.ToByte());
    VeltWriter.WriteBoolean(idOrdinalValuesSet, OrdinalValuesHasBeenSet);
    WriteByte(VeltWriter, idAxisFormatsY, SupportedAxisFormats_Y.ToByte());
    WriteByte(VeltWriter, idAxisFormatsX, SupportedAxisFormats_X.ToByte());
    VeltWriter.WriteBoolean(idSortOrderOrdinal, SortOrderOrdinal);
    VeltWriter.WriteBoolean(idReadOnly, IsReadOnly);
    VeltWriter.FoldEnd();
}

// Writes the items that ReadVariableItem applies, and needs a non-null Variable. Each type test
// here guards items that the reading side accepts for that kind of source.
void TQyvDataSetTemplate::SaveVariableItems(TVeltWriter &VeltWriter)
{
    TBrowseItem &variable = *Variable;
    const auto *disc = dynamic_cast<const TDiscBrowseItem *>(&variable);
    const TUniqueParameterInformation &parameter = variable.GetUniqueParameterInformation();
    // Comes first because loading creates the source from this name; source items ahead of it
    // would be skipped.
    VeltWriter.WriteString(idClassName, variable.ClassName());
    if (const auto *file = dynamic_cast<const TVariable *>(&variable))
        VeltWriter.WriteString(idFileName, file->GetFileName());
    // Whatever patient the series was read for, the recipe serves the patient shown.
    VeltWriter.WriteBoolean(idFromRegisteredPatient, true);
    // The number only fills the item: loading skips it and sets the active patient.
    VeltWriter.WriteInteger(idRegisteredPatientNumber, 1);
    VeltWriter.WriteString(idParameterName, parameter.GetParameterName());
    VeltWriter.WriteString(idParamExtraName, parameter.GetParamExtraName());
    VeltWriter.WriteString(idMeasurementPlace, parameter.GetMeasurementPlace());
    VeltWriter.WriteString(idMachineID, variable.GetMachineID());
    VeltWriter.WriteString(idParameterID, parameter.GetParameterID());
    VeltWriter.WriteString(idBrowserType, variable.GetBrowserType());
    VeltWriter.WriteString(idBrowserID, variable.GetBrowserID());
    if (disc)
        VeltWriter.WriteString(idFileTypeIdentifier, disc->GetFileTypeIdentifier());
    if (const auto *analyte = dynamic_cast<const TZivazazaravazData *>(&variable)) {
        VeltWriter.WriteInteger(idCatheter, analyte->GetCatheter());
        VeltWriter.WriteInteger(idAnalytePosition, analyte->GetAnalytePositionInCatheter());
    }
    // Written behind the class name, so that the source already exists when its care definition is
    // taken over on load.
    if (auto *care = dynamic_cast<TAbstractCareVariable *>(&variable))
        care->SaveTemplateData(VeltWriter);
}
