/*
 * Recognises the analyzer's patient files and folders, lists what lies beneath them and hands out
 * their series. The browse methods scan a file and the data methods read it in full, both through
 * one shared component whose names and column lists describe the file it handled last. Those lists
 * must therefore be used before another file is scanned or read. Columns lie in one flat list, so
 * column i belongs to catheter i / ColumnsPerCatheter. An analyte item stores its catheter, name
 * and position among equal names, and GetItemData finds the column again from these three.
 */
#include "sources/readers/analyzer/qyv600_reader.h"
#include "sources/readers/analyzer/catheter_columns.h"

#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_patients.h"
#include "core/browse/file_interprenter.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "platform/base/exception.h"
#include "platform/base/path_helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString Tr(const char *Text) { return QCoreApplication::translate("FileInterpreter", Text); }

// The upper-cased extension with its dot ("" for none) of a file name without folder.
QString UpperExtension(const QString &Name)
{
    // The dot stays in the result, so "Patient.qyx" gives ".QYX", "PATIENT." gives "." and
    // "PATIENT" gives an empty string; DoSupportsExtension tells these cases apart.
    const qsizetype dot = Name.lastIndexOf(u'.');
    return dot < 0 ? QString() : Name.mid(dot).toUpper();
}

// A file (not a folder) named Name in Folder, any case; empty when there is none.
QString FileIn(const QString &Folder, const QString &Name)
{
    const QString found = FindFileIgnoringCase(Folder, Name);
    return !found.isEmpty() && QFileInfo(found).isFile() ? found : QString();
}

} // namespace

QString TQyv600Reader::DoFileTypeReaderIdentifier() { return Tr("Qyv600"); }

TReadQyv600QyxFiles &TQyv600Reader::Files() const
{
    // The pointer is a QPointer and turns null when the component is destroyed, so it is tested at
    // each use and not just when it is set.
    if (!FReadQyv600QyxFiles)
        throw Exception(QStringLiteral("Exception:The analyzer reader has no file component"));
    return *FReadQyv600QyxFiles;
}

bool TQyv600Reader::DoSupportsExtension(const QString &UpperCaseFullFileName)
{
    const QString name = QFileInfo(UpperCaseFullFileName).fileName();
    // The empty entry admits the binary file, whose name has no dot. The search for "PATIENT" is
    // case-sensitive and relies on the caller passing the name in upper case.
    static const QStringList Extensions = {QString(),
                                           QStringLiteral("."),
                                           QStringLiteral(".QYX"),
                                           QStringLiteral(".CSV"),
                                           QStringLiteral(".RAW"),
                                           QStringLiteral(".EVN")};
    return Extensions.contains(UpperExtension(name)) && name.contains(QStringLiteral("PATIENT"));
}

bool TQyv600Reader::DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList)
{
    const QFileInfo info(FullFileName);
    const QString name = info.fileName();
    const QString extension = UpperExtension(name);
    // Returning true without adding an item claims the file, so it is handled but does not appear
    // in the list.
    if (extension == QLatin1String(".EVN") || extension == QLatin1String(".CSV") || extension == QLatin1String(".RAW"))
        return true;
    // The binary file beside its export stands for the patient.
    if (extension == QLatin1String(".QYX") && !FileIn(info.path(), name.left(name.size() - extension.size())).isEmpty())
        return true;
    QString scanExtension;
    if (info.isFile()) {
        // The scan leaves the patient's ID and names in the component, where AddPatientItem picks
        // them up; no other scan may come between the two calls.
        if (!Files().ExecuteScanForData(FullFileName, scanExtension))
            return false;
        AddPatientItem(FatherItem, FullFileName, false, ResultList);
        return true;
    }
    if (!info.isDir() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // The binary file is preferred and the export is looked for only when there is none, the same
    // precedence as for single files above.
    const QString binary = FileIn(FullFileName, QStringLiteral("Patient"));
    const QString scanned = binary.isEmpty() ? FileIn(FullFileName, QStringLiteral("Patient.qyx")) : binary;
    if (scanned.isEmpty())
        return false;
    // The analyzer program's own default patient is claimed but not shown.
    if (name.toUpper() == QLatin1String("DEFAULT"))
        return true;
    if (!Files().ExecuteScanForData(scanned, scanExtension))
        return false;
    AddPatientItem(FatherItem, scanned, true, ResultList);
    return true;
}

// Takes ID and names from the component, so ScannedFile must be the file scanned last. The path is
// stored with its trailing delimiter because later calls join GetPath() and GetFileName()
// directly. FromFolder decides whether ListOtherPatientFiles will look at the rest of the folder.
void TQyv600Reader::AddPatientItem(TBrowseItem *Father, const QString &ScannedFile, bool FromFolder,
                                   TBrowseItemList &ResultList)
{
    const TReadQyv600QyxFiles &files = Files();
    const QFileInfo info(ScannedFile);
    auto *patient = ResultList.Create<TPatient>(Father);
    patient->SetFileTypeIdentifier(FileTypeReaderIdentifier());
    patient->SetPath(IncludeTrailingPathDelimiter(info.path()));
    patient->SetFileName(info.fileName());
    patient->SetPatientID(files.GetPatientID());
    patient->SetPatientLastName(files.GetLastName());
    patient->SetPatientFirstName(files.GetFirstName());
    patient->SetCaption(files.GetLastName() + u' ' + files.GetPatientID());
    patient->SetPatientDisplayedName(files.PatientDisplayedName);
    patient->SetActAsFolderAsWell(FromFolder);
}

bool TQyv600Reader::DoBrowse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList)
{
    // Only patients and catheters have anything beneath them; analyte columns and events end up at
    // the false below.
    if (auto *patient = dynamic_cast<TPatient *>(BrowseItem))
        return BrowsePatient(patient, ResultList);
    if (auto *catheter = dynamic_cast<TCatheter *>(BrowseItem))
        return BrowseCatheter(catheter, ResultList);
    return false;
}

// Succeeds when the patient file could be scanned, even if it lists nothing, or when another file
// in the folder yielded something. A patient whose own file fails to scan can thus still show its
// neighbours.
bool TQyv600Reader::BrowsePatient(TPatient *Patient, TBrowseItemList &ResultList)
{
    TReadQyv600QyxFiles &files = Files();
    bool result = false;
    QString extension;
    if (files.ExecuteScanForData(Patient->GetPath() + Patient->GetFileName(), extension)) {
        // Gives one item per catheter, made at its first named column. With columns 4 and 6 named,
        // both divide to catheter 1: column 4 creates the item and column 6 is skipped. This works
        // because columns of one catheter are adjacent; -1 matches no catheter.
        int lastCatheter = -1;
        for (qsizetype i = 0; i < files.ColumnNames.size(); ++i) {
            const int catheterNo = static_cast<int>(i / ColumnsPerCatheter);
            if (files.ColumnNames[i].isEmpty() || catheterNo == lastCatheter)
                continue;
            lastCatheter = catheterNo;
            auto *catheter = ResultList.Create<TCatheter>(Patient);
            catheter->SetFileTypeIdentifier(FileTypeReaderIdentifier());
            catheter->SetCatheterNo(catheterNo);
            catheter->SetPath(Patient->GetPath());
            catheter->SetFileName(Patient->GetFileName());
            catheter->GetUniquePatientInformation().Assign(Patient->GetUniquePatientInformation());
            catheter->GetUniqueParameterInformation().SetMeasurementPlace(files.PlaceNames.value(catheterNo));
            catheter->SetCaption(CatheterLetter(catheterNo) + QStringLiteral(": ") +
                                 files.PlaceNames.value(catheterNo));
        }
        // The component may have no event series at all, hence the null test before the count.
        if (files.GetEvents() && files.GetEvents()->GetDataSet()->Count() > 0) {
            auto *events = ResultList.Create<T600EventSerie>(Patient);
            events->SetFileTypeIdentifier(FileTypeReaderIdentifier());
            events->SetPath(Patient->GetPath());
            events->SetFileName(Patient->GetFileName());
            events->SetCaption(Tr("Events"));
            events->GetUniqueParameterInformation().SetParameterName(Tr("Events"));
            events->SetPatientLastName(Patient->GetASuitableName());
            events->GetUniquePatientInformation().Assign(Patient->GetUniquePatientInformation());
        }
        result = true;
    }
    if (ListOtherPatientFiles(Patient, ResultList))
        result = true;
    return result;
}

bool TQyv600Reader::ListOtherPatientFiles(TPatient *Patient, TBrowseItemList &ResultList)
{
    TFileInterprenter *interprenter = GetFileInterprenter();
    // Other files are listed only if the option is on, the patient was found through its folder
    // and an interpreter is there to expand them.
    if (!FFolderIsPatient || !Patient->GetActAsFolderAsWell() || !interprenter)
        return false;
    bool result = false;
    const QDir folder(Patient->GetPath());
    const QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries) {
        const QString upper = entry.toUpper();
        // These two names, in any case, are the patient itself; expanding them here could list the
        // patient again beneath itself.
        if (upper == QLatin1String("PATIENT") || upper == QLatin1String("PATIENT.QYX"))
            continue;
        // Each remaining entry is expanded even after one has succeeded; a single success is
        // enough for a true result.
        if (interprenter->ExpandFile(Patient, folder.filePath(entry), ResultList))
            result = true;
    }
    return result;
}

bool TQyv600Reader::BrowseCatheter(TCatheter *Catheter, TBrowseItemList &ResultList)
{
    TReadQyv600QyxFiles &files = Files();
    QString extension;
    if (!files.ExecuteScanForData(Catheter->GetPath() + Catheter->GetFileName(), extension))
        return false;
    bool result = false;
    const int catheterNo = Catheter->GetCatheterNo();
    for (qsizetype i = 0; i < files.ColumnNames.size(); ++i) {
        const QString &name = files.ColumnNames[i];
        if (i / ColumnsPerCatheter != catheterNo || name.isEmpty())
            continue;
        // Counts the columns of this catheter already listed under the same name. Columns named G,
        // L, G get positions 0, 0 and 1, which lets GetItemData tell the two G columns apart. The
        // catheter is compared too, since ResultList may already hold items of others.
        int position = 0;
        for (TBrowseItem *listed : ResultList.Items()) {
            const auto *other = dynamic_cast<const TZivazazaravazData *>(listed);
            if (other && other->GetCatheter() == catheterNo &&
                other->GetUniqueParameterInformation().GetParameterName() == name)
                ++position;
        }
        auto *analyte = ResultList.Create<TZivazazaravazData>(Catheter);
        analyte->SetFileTypeIdentifier(FileTypeReaderIdentifier());
        analyte->GetUniquePatientInformation().Assign(Catheter->GetUniquePatientInformation());
        analyte->SetPatientID(files.GetPatientID());
        TUniqueParameterInformation &parameter = analyte->GetUniqueParameterInformation();
        parameter.SetMeasurementPlace(files.PlaceNames.value(catheterNo));
        parameter.SetParameterName(name);
        // Only when the scan reports no extension does the analyte get an ID, made from the name's
        // index in the substance list: index 3 gives "Qyv600Substance3".
        parameter.SetParameterID(extension.isEmpty()
                                     ? QStringLiteral("Qyv600Substance%1").arg(files.GetSubstanceList().indexOf(name))
                                     : QString());
        analyte->SetCaption(name);
        analyte->SetPatientLastName(files.GetLastName());
        analyte->SetPatientFirstName(files.GetFirstName());
        analyte->SetPath(Catheter->GetPath());
        analyte->SetFileName(Catheter->GetFileName());
        analyte->SetCatheter(catheterNo);
        analyte->SetAnalytePositionInCatheter(position);
        result = true;
    }
    return result;
}

bool TQyv600Reader::ReadItemFile(const TDiscBrowseItem *Item)
{
    TReadQyv600QyxFiles &files = Files();
    // Both the call's own result and the component's LastExecutedResult must be true before the
    // values count as read.
    return files.SmartExecuteFile(Item->GetPath() + Item->GetFileName(), 0) && files.LastExecutedResult;
}

bool TQyv600Reader::DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList, TGetDataResultType &)
{
    // The type is tested before the file is read, so an item of another kind costs no file access.
    // Once the file is read the result is true, even if no series is found for the item.
    const bool known = dynamic_cast<TPatient *>(BrowseItem) || dynamic_cast<TCatheter *>(BrowseItem) ||
                       dynamic_cast<TZivazazaravazData *>(BrowseItem) || dynamic_cast<T600EventSerie *>(BrowseItem);
    if (!known || !ReadItemFile(BrowseItem))
        return false;
    GetItemData(BrowseItem, ResultList);
    return true;
}

// Expects the component to hold the full contents of Item's file already; DoGetData sees to this
// for the first call and the reread below for the sons.
void TQyv600Reader::GetItemData(TDiscBrowseItem *Item, TGetDataResultList &ResultList)
{
    TReadQyv600QyxFiles &files = Files();
    if (auto *analyte = dynamic_cast<TZivazazaravazData *>(Item)) {
        const QString &name = analyte->GetUniqueParameterInformation().GetParameterName();
        int wanted = analyte->GetAnalytePositionInCatheter();
        for (int column = 0; column < ColumnsPerCatheter; ++column) {
            const int position = analyte->GetCatheter() * ColumnsPerCatheter + column;
            // The countdown runs only on a name match, because || stops at the first true operand.
            // For names G, L, G and wanted 1, column 0 lowers it to 0, column 1 leaves it alone
            // and column 2 is taken.
            if (files.ColumnNames.value(position) != name || wanted-- > 0)
                continue;
            auto *serie = dynamic_cast<TSerie *>(files.GetSerieNo(position));
            if (!serie)
                return;
            // The unit is written to the data set before the copy is made, and the copy shares
            // that data set.
            serie->GetDataSet()->SetUnitInDataSourceY(files.UnitNames.value(position));
            AddSeriesCopy(serie, analyte, ResultList);
            return;
        }
        return;
    }
    if (dynamic_cast<T600EventSerie *>(Item)) {
        if (files.GetEvents())
            AddSeriesCopy(files.GetEvents(), Item, ResultList);
        return;
    }
    if (!dynamic_cast<TCatheter *>(Item) && !dynamic_cast<TPatient *>(Item))
        return;
    // The sons live for this request only.
    TBrowseItemList sons;
    // A patient's sons include its catheters and events, a catheter's are its columns. The result
    // is ignored, since an empty list simply adds no series.
    DoBrowse(Item, sons);
    // The browse scanned the file: read it again for the values.
    files.SmartExecuteFile(Item->GetPath() + Item->GetFileName(), 0);
    // Each catheter among the sons goes through this branch itself, scanning the file and then
    // rereading it, so the component holds the full values again when the next son's turn comes.
    for (TBrowseItem *son : sons.Items()) {
        // The sons are new items and take over the requester's browser identity before any copy of
        // them is attached to a data set.
        son->SetBrowserType(Item->GetBrowserType());
        son->SetBrowserID(Item->GetBrowserID());
        if (auto *disc = dynamic_cast<TDiscBrowseItem *>(son))
            GetItemData(disc, ResultList);
    }
    // The sons can go now because the data sets were given copies of them, not the items
    // themselves.
    sons.FreeItems();
}

void TQyv600Reader::AddSeriesCopy(TSerieObject *Serie, const TDiscBrowseItem *Item, TGetDataResultList &ResultList)
{
    TQyvDataSet *dataSet = Serie->GetDataSet();
    // The data set is shared, so the variable set here is seen through the component's own series
    // as well as the new one.
    dataSet->SetVariable(CopyOfBrowseItem(*Item));
    ResultList.push_back(Serie->Create(dataSet));
}
