#include "core/persist/saved_file_bytes.h"

#include "core/environment/regular_files.h"
#include "core/persist/velt_reader.h"
#include "platform/base/exception.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>

namespace {

// Enough for the header of every stream the program writes.
constexpr qint64 kHeadBytes = 64 * 1024;
constexpr int64_t kMegabyte = 1024 * 1024;

} // namespace

TSavedFileBytes ReadSavedFileBytes(const QString &FileName, int64_t AtMost)
{
    QFile file(FileName);
    if (!OpenRegularFileForReading(file))
        throw EInOutError(IsSpecialFile(FileName)
                              ? NotAFileText(FileName)
                              : QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    const qint64 size = file.size();
    TSavedFileBytes read;
    read.Bytes = file.read(std::min(size, kHeadBytes));
    const int64_t end = TVeltReader::EndOfChecksummedStream(read.Bytes);
    int64_t wanted = end >= 0 ? std::min<int64_t>(end, size) : size;
    if (AtMost >= 0 && wanted > AtMost) {
        wanted = AtMost;
        read.Cut = true;
    } else if (wanted > kLargestSavedFileBytes)
        throw EInOutError(
            QCoreApplication::translate("SavedFileBytes",
                                        "The file \"%1\" is too large to be a saved file: %2 MB, where a saved file "
                                        "holds at most %3 MB.")
                .arg(FileName)
                .arg((wanted + kMegabyte - 1) / kMegabyte)
                .arg(kLargestSavedFileBytes / kMegabyte));
    if (wanted < read.Bytes.size()) {
        read.Bytes.truncate(wanted);
    } else if (wanted > read.Bytes.size()) {
        qint64 filled = read.Bytes.size();
        read.Bytes.resize(wanted);
        while (filled < wanted) {
            const qint64 now = file.read(read.Bytes.data() + filled, wanted - filled);
            if (now < 0)
                throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2").arg(FileName, file.errorString()));
            if (now == 0)
                break;
            filled += now;
        }
        // A file cut short meanwhile ends where its bytes ended.
        read.Bytes.truncate(filled);
    }
    if (end >= 0 && size > end)
        read.BytesBehind = size - end;
    return read;
}
