/*
 * Runs the full reads and the lighter scans of a patient folder and holds what they find. Both
 * make the given file the current one, empty the earlier results, then try the binary file and
 * turn to the text export when the binary file yields no summary text. A full read is remembered
 * by file name, success and modification time, so asking again for an unchanged file returns at
 * once. The INI file path has to be set before either, which also loads the substance names that
 * sample codes index.
 */
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"

#include "core/environment/regular_files.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "platform/base/exception.h"
#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"
#include "platform/ini/ini_file.h"
#include "sources/readers/analyzer/patient_folder_names.h"
#include "sources/readers/disc/patient_display_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

QString FolderOf(const QString &FileName) { return QFileInfo(FileName).path(); }

// A missing file gives 0 instead of an invalid date, so the result can always be compared with the
// stored time.
qint64 ModificationTime(const QString &FileName)
{
    const QFileInfo info(FileName);
    return info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0;
}

QString ThreeDigits(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

} // namespace

TReadQyv600QyxFiles::TReadQyv600QyxFiles(QObject *Parent) : QObject(Parent) { ResetListSeparator(); }

// Defined here and not in the header, where TSerieObject and TEventSerie are only declared: the
// unique_ptr members need the complete types to delete them.
TReadQyv600QyxFiles::~TReadQyv600QyxFiles() = default;

void TReadQyv600QyxFiles::ResetListSeparator() { FListSeparator = UserFormatSettings.ListSeparator; }

void TReadQyv600QyxFiles::SetINIFilePath(const QString &Value)
{
    QString path = Value;
    // Only the five characters "DATA/" go, so the slash before them stays: "/home/x/data/" becomes
    // "/home/x/". A path ending in "/DATA" without the last slash is left as it is.
    if (path.right(6).toUpper() == QLatin1String("/DATA/"))
        path.chop(5);
    // The first setting always loads the names: before it the substance list is empty.
    const bool load = !FIniPathModified || path != FINIFilePath;
    FIniPathModified = true;
    FINIFilePath = path;
    if (load)
        LoadReagentNames(path);
}

void TReadQyv600QyxFiles::CheckINIFilePathSet() const
{
    if (!FIniPathModified)
        throw Exception(QStringLiteral("Exception:Ini file path has not been set"));
}

void TReadQyv600QyxFiles::LoadReagentNames(const QString &Folder)
{
    const QString folder =
        IncludeTrailingPathDelimiter(Folder.isEmpty() ? QCoreApplication::applicationDirPath() : Folder);
    // The position in this list is the reagent number, so the order must not change. The empty
    // entries 7 to 9 keep the list long enough for the loop below to assign to them.
    FSubstanceList = {QStringLiteral("Substances"),
                      QCoreApplication::translate("Read600", "Glucose"),
                      QCoreApplication::translate("Read600", "Lactate"),
                      QCoreApplication::translate("Read600", "Glycerol"),
                      QCoreApplication::translate("Read600", "Urea"),
                      QCoreApplication::translate("Read600", "Glutamate"),
                      QCoreApplication::translate("Read600", "Pyruvate"),
                      QString(),
                      QString(),
                      QString()};
    for (int n = 1; n <= 9; ++n) {
        const QString found = FindFileIgnoringCase(folder, QStringLiteral("REAG%1.INI").arg(ThreeDigits(n)));
        if (found.isEmpty())
            continue;
        const TIniFile ini(found);
        // For n = 3 the file is REAG003.INI and its Code must read "003". A mismatch is only
        // reported; the name is still taken from the file, and falls back to "003" when the file
        // has none.
        if (ini.ReadString(QStringLiteral("Reagent"), QStringLiteral("Code"), QString()) != ThreeDigits(n))
            UIServices().ShowMessage(QStringLiteral("INI-file error in ") + folder + QFileInfo(found).fileName() +
                                         QStringLiteral(", Code=") + ThreeDigits(n),
                                     mtError);
        FSubstanceList[n] = ini.ReadString(QStringLiteral("Reagent"), QStringLiteral("Name"), ThreeDigits(n));
    }
}

void TReadQyv600QyxFiles::ReadPatientDisplayName(const QString &Folder)
{
    PatientDisplayedName.clear();
    const QString found = FindFileIgnoringCase(Folder, PatientDisplayFileName());
    QFile file(found);
    if (found.isEmpty() || !OpenRegularFileForReading(file))
        return;
    PatientDisplayedName = PatientDisplayNameFromBytes(file.readAll()).value_or(QString());
}

void TReadQyv600QyxFiles::EmptyAll()
{
    LastExecutedResult = false;
    UnitNames.clear();
    ColumnNames.clear();
    PlaceNames.clear();
    // From the front, as the series were loaded.
    for (auto &serie : FSuperList)
        serie.reset();
    FSuperList.clear();
    FEvents.reset();
    FFirstName.clear();
}

TSerieObject *TReadQyv600QyxFiles::GetSerieNo(int SerieNo) const
{
    // Both lengths count: after a scan the column names are filled while no series exist, and the
    // position must then give nullptr.
    if (SerieNo < 0 || SerieNo >= ColumnNames.size() || static_cast<size_t>(SerieNo) >= FSuperList.size())
        return nullptr;
    return FSuperList[static_cast<size_t>(SerieNo)].get();
}

// Needs FEvents to exist, and EmptyAll resets it to null. Every event gets the height 1.0,
// whatever value is passed.
void TReadQyv600QyxFiles::AddEvent(double, const QString &Text, TDateTime Time)
{
    auto point = std::make_unique<TEventPoint>(Time, 1.0);
    point->SetText(Text);
    FEvents->AddPoint(std::move(point), false);
}

void TReadQyv600QyxFiles::StartFile(const QString &FileName)
{
    ReadPatientDisplayName(FolderOf(FileName));
    FFileName = FileName;
    ResetListSeparator();
}

// "PATIENT.QYX" leads to "PATIENT" in whatever case the disk holds it. When there is no such file
// the plain path is returned all the same, and the read that follows yields no summary.
QString TReadQyv600QyxFiles::BinaryFileOf(const QString &FileName)
{
    const QFileInfo info(FileName);
    QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    const QString found = FindFileIgnoringCase(info.path(), name);
    return found.isEmpty() ? IncludeTrailingPathDelimiter(info.path()) + name : found;
}

bool TReadQyv600QyxFiles::SmartExecuteFile(const QString &AFileName, int Language)
{
    CheckINIFilePathSet();
    // Taken before the read: a file rewritten while it is being read then differs from the stored
    // time and is read again at the next call.
    const qint64 modified = ModificationTime(AFileName);
    if (AFileName == FFileName && LastExecutedResult && modified == FLastFileModifiedDate)
        return true;
    const bool result = ReadDataFile(AFileName, Language);
    FLastFileModifiedDate = modified;
    return result;
}

bool TReadQyv600QyxFiles::ReadDataFile(const QString &FileName, int Language)
{
    StartFile(FileName);
    bool result = false;
    try {
        EmptyAll();
        QByteArray patientBlock;
        QString info;
        ReadBinaryPatientFile(BinaryFileOf(FileName), patientBlock, info, true);
        // A filled summary means the binary file was read, and the text export is then not opened
        // at all.
        result = !info.isEmpty() || ReadTextExport(FileName, Language);
    } catch (const std::exception &) {
        result = false;
    }
    LastExecutedResult = result;
    return result;
}

bool TReadQyv600QyxFiles::ExecuteScanForData(const QString &AFileName, QString &Extension)
{
    CheckINIFilePathSet();
    try {
        StartFile(AFileName);
        // This also clears LastExecutedResult, so a full read of the same file after a scan is not
        // skipped as already done.
        EmptyAll();
        FPatientID = FolderNameToPatientID(FolderOf(AFileName));
        QByteArray patientBlock;
        QString info;
        ReadBinaryPatientFile(BinaryFileOf(AFileName), patientBlock, info, false);
        if (!info.isEmpty()) {
            Extension.clear();
            return true;
        }
        if (!ScanTextExport(AFileName))
            return false;
        Extension = QStringLiteral("qyx");
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
