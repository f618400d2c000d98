/*
 * Reads and writes care data files through the record-stream parser and sets aside files that must
 * not be overwritten. Reading hands the records over as owned objects, from which the caller takes
 * what it needs.
 */
#include "care/engine/care_data_file.h"

#include "core/environment/file_routines.h"
#include "core/persist/velt_stream_parser.h"
#include "platform/base/exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool IsCareDataFileTag(const QString &tag) { return tag == kOngoingCareDataTag || tag == kOnceOnlyCareDataTag; }

TCareDataFileContent ReadCareDataFile(const QString &fullFileName)
{
    TVeltStreamParser parser;
    parser.OpenFile(fullFileName, false);
    TCareDataFileContent content;
    content.TagString = parser.TagString;
    content.ChecksumIsCorrect = parser.LastReadChecksumIsCorrect();
    content.Records = std::move(parser.GetResultList());
    return content;
}

QString ChecksumErrorText(const QString &fullFileName)
{
    return fullFileName + QStringLiteral(" has a checksum error.");
}

// The slot of the taken record stays in the list as a null pointer, so later loops over the
// records have to bear null entries.
std::unique_ptr<TCareEventFileInfo> TakeFirstFileInfo(std::vector<std::unique_ptr<TObject>> &records)
{
    for (std::unique_ptr<TObject> &record : records) {
        if (auto *info = dynamic_cast<TCareEventFileInfo *>(record.get())) {
            (void)record.release();
            return std::unique_ptr<TCareEventFileInfo>(info);
        }
    }
    return nullptr;
}

void WriteCareDataFile(const QString &fullFileName, const QString &tag, TCareEventFileInfo &fileInfo,
                       const TOptionTreeRoot &root)
{
    // The parser gets plain pointers, with the file information ahead of the occurrence lists.
    std::vector<TObject *> records{&fileInfo};
    for (int32_t i = 0; i < root.SelectionCount(); ++i)
        records.push_back(root.GetSelection(i));
    TVeltStreamParser parser;
    parser.TagString = tag;
    parser.SaveToFile(fullFileName, records);
}

QString KeepUnderNewName(const QString &fullFileName)
{
    const QFileInfo file(fullFileName);
    const QString suffix = file.suffix();
    // "a.b.dat" splits into "a.b" and ".dat", so the number goes before the last suffix only.
    const QString newName = GetUniqueFileName(file.absolutePath(), file.completeBaseName(),
                                              suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    const QString newFullName = QDir(file.absolutePath()).filePath(newName);
    // QFile::rename does not overwrite an existing file but fails, which ends here as an
    // exception.
    if (!QFile::rename(fullFileName, newFullName))
        throw EInOutError(QStringLiteral("Could not rename \"%1\" to \"%2\"").arg(fullFileName, newFullName));
    return newFullName;
}
