/*
 * Splits a file or a text in memory into lines and remembers the break that ended each one. The
 * file reader decodes block by block into a buffer, hands out lines from its front and fetches
 * more only when no complete line is left. The first byte outside ASCII ends the block reading:
 * the whole file is then decoded at once and the part not yet buffered is appended.
 */
#include "sources/exchange/text_import/table_line_readers.h"

#include "core/environment/regular_files.h"
#include "core/text/text_file_decoding.h"
#include "platform/base/exception.h"

#include <QFileInfo>
#include <algorithm>

namespace {

bool IsLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }

} // namespace

TTableFileLineReader::TTableFileLineReader(const QString &FileName, qsizetype BlockSize)
    : FFile(FileName), FBlockSize(std::max<qsizetype>(BlockSize, 1))
{
    const QFileInfo info(FileName);
    // A folder, a named pipe or a device is refused before it is opened: opening a pipe waits
    // for a writer.
    if (info.exists() && !info.isFile())
        throw EInOutError(NotAFileText(FileName));
    // Set before RefuseNonText, which limits its look at the file by this size.
    FTotal = info.exists() ? info.size() : 0;
    if (!FFile.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, FFile.errorString()));
    RefuseNonText();
}

void TTableFileLineReader::RefuseNonText()
{
    // The first 64 KiB, whatever the block size of the reading.
    const QByteArray first = FFile.peek(std::min<qint64>(1 << 16, FTotal));
    // The marks are tested before the zero byte, since UTF-16 text is usually full of zero bytes
    // and would otherwise get the less helpful message. Peeking leaves the read position at the
    // start for ReadBlock.
    const auto bomIs = [&first](const char *Bom) { return first.startsWith(QByteArrayView(Bom, 2)); };
    const char *encoding = bomIs("\xFF\xFE")   ? "UTF-16 (little-endian)"
                           : bomIs("\xFE\xFF") ? "UTF-16 (big-endian)"
                                               : nullptr;
    if (encoding)
        throw EInOutError(QStringLiteral("The file \"%1\" is a %2 text file, which cannot be imported: only UTF-8 "
                                         "and Windows-1252 text can. Save it as UTF-8 and import it again.")
                              .arg(FFile.fileName(), QLatin1StringView(encoding)));
    if (first.contains('\0'))
        throw EInOutError(QStringLiteral("The file \"%1\" is not a text file.").arg(FFile.fileName()));
}

bool TTableFileLineReader::ReadLine(QString &Line)
{
    for (;;) {
        // Fetched anew in each round, because ReadBlock changes the buffer and may move it.
        const QChar *text = FText.constData();
        const qsizetype size = FText.size();
        // Resumes where the last search stopped, so a line spanning many blocks is not searched
        // from its start again.
        qsizetype i = std::max(FScanned, FPos);
        while (i < size && !IsLineBreak(text[i]))
            ++i;
        FScanned = i;
        // A CR at the end of what is decoded may be the first half of a CR LF.
        if (i < size && !(text[i] == u'\r' && i + 1 == size && !FAtEnd)) {
            // If a block ends in "ab" and CR, the search waits; when the next one begins with LF,
            // both form one break and the line is "ab". At the end of the file a lone CR counts as
            // a complete break.
            Line = FText.mid(FPos, i - FPos);
            qsizetype next = i + 1;
            if (text[i] == u'\r' && next < size && text[next] == u'\n')
                ++next;
            SetLastBreak(QStringView(FText).sliced(i, next - i));
            FPos = next;
            FScanned = next;
            return true;
        }
        if (FAtEnd) {
            // A file that ends with a line break gives no extra empty line after it.
            if (FPos >= size)
                return false;
            Line = FText.mid(FPos);
            SetLastBreak({});
            FPos = FScanned = size;
            return true;
        }
        ReadBlock();
    }
}

void TTableFileLineReader::ReadBlock()
{
    // Drops the lines already handed out, so the buffer holds only the unread rest. FScanned moves
    // along with the text: with FPos 10 and FScanned 14 they become 0 and 4.
    FText.remove(0, FPos);
    FScanned -= FPos;
    FPos = 0;
    // What grows while it is read is read as it was when opened.
    QByteArray block(std::min<qint64>(FBlockSize, FTotal - FAsciiRead), Qt::Uninitialized);
    const qint64 count = block.isEmpty() ? 0 : FFile.read(block.data(), block.size());
    if (count < 0)
        ReadError();
    if (count == 0) {
        FAtEnd = true;
        return;
    }
    block.truncate(count);
    const auto nonAscii = std::find_if(block.cbegin(), block.cend(), [](char c) { return (c & 0x80) != 0; });
    // The block is not appended here, as its decoding depends on the whole file. FAsciiRead still
    // counts only the blocks before it.
    if (nonAscii != block.cend()) {
        DecodeWholeFile();
        return;
    }
    FText.append(QLatin1String(block.constData(), block.size()));
    FAsciiRead += count;
}

void TTableFileLineReader::DecodeWholeFile()
{
    if (!FFile.seek(0))
        ReadError();
    const QByteArray bytes = FFile.read(FTotal);
    // This read returns just the bytes, so a failure shows only in the file's error state.
    if (FFile.error() != QFileDevice::NoError)
        ReadError();
    // Everything handed on so far was ASCII, which both decodings read alike.
    FText.append(DecodeTextFileBytes(bytes).mid(FAsciiRead));
    FAtEnd = true;
}

void TTableFileLineReader::ReadError() const
{
    throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2").arg(FFile.fileName(), FFile.errorString()));
}

TTableTextLineReader::TTableTextLineReader(QString Text) : FText(std::move(Text)) { FTotal = FText.size(); }

bool TTableTextLineReader::ReadLine(QString &Line)
{
    const qsizetype size = FText.size();
    if (FPos >= size)
        return false;
    qsizetype i = FPos;
    while (i < size && !IsLineBreak(FText[i]))
        ++i;
    Line = FText.mid(FPos, i - FPos);
    // The whole run is taken as one break: "a", CR LF, CR LF, "b" gives the lines "a" and "b", and
    // the last break after "a" holds all four characters.
    const qsizetype breakStart = i;
    while (i < size && IsLineBreak(FText[i]))
        ++i;
    SetLastBreak(QStringView(FText).sliced(breakStart, i - breakStart));
    FPos = i;
    return true;
}
