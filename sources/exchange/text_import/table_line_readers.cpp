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
    FTotal = info.exists() ? info.size() : 0;
    if (!FFile.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, FFile.errorString()));
}

bool TTableFileLineReader::ReadLine(QString &Line)
{
    for (;;) {
        const QChar *text = FText.constData();
        const qsizetype size = FText.size();
        qsizetype i = std::max(FScanned, FPos);
        while (i < size && !IsLineBreak(text[i]))
            ++i;
        FScanned = i;
        // A CR at the end of what is decoded may be the first half of a CR LF.
        if (i < size && !(text[i] == u'\r' && i + 1 == size && !FAtEnd)) {
            Line = FText.mid(FPos, i - FPos);
            qsizetype next = i + 1;
            if (text[i] == u'\r' && next < size && text[next] == u'\n')
                ++next;
            FPos = next;
            FScanned = next;
            return true;
        }
        if (FAtEnd) {
            if (FPos >= size)
                return false;
            Line = FText.mid(FPos);
            FPos = FScanned = size;
            return true;
        }
        ReadBlock();
    }
}

void TTableFileLineReader::ReadBlock()
{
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
    while (i < size && IsLineBreak(FText[i]))
        ++i;
    FPos = i;
    return true;
}
