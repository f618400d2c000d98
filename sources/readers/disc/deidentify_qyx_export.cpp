#include "sources/readers/disc/deidentify_qyx_export.h"

#include "core/environment/regular_files.h"
#include "platform/base/whole_file_save.h"
#include "platform/base/windows1252.h"
#include "sources/readers/disc/writable_while_changed.h"

#include <QFile>
#include <QStringDecoder>
#include <vector>

namespace {

const QByteArray Utf8Mark("\xEF\xBB\xBF");

// Where a line's text lies in the file (its break not included).
struct TLineSpan
{
    qsizetype Start = 0;
    qsizetype Length = 0;
};

// The lines as the text reader splits them: a line ends at CR LF, LF or CR, and a break at the
// very end opens no further line. The breaks are ASCII in both encodings, so bytes serve.
std::vector<TLineSpan> LineSpans(const QByteArray &Bytes, qsizetype From)
{
    std::vector<TLineSpan> lines;
    qsizetype start = From;
    for (qsizetype i = From; i < Bytes.size(); ++i) {
        const char c = Bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.push_back({start, i - start});
        if (c == '\r' && i + 1 < Bytes.size() && Bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < Bytes.size())
        lines.push_back({start, Bytes.size() - start});
    return lines;
}

bool IsUtf8(const QByteArray &Bytes)
{
    if (Bytes.startsWith(Utf8Mark))
        return true;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works only when its result is taken.
    const QString text = utf8(Bytes);
    return !utf8.hasError();
}

// The index of the last-name line, or -1: a first line holding "DateFormat" opens six lines of
// formats, empty lines before the machine line are skipped, and the last name follows it.
qsizetype LastNameLine(const QByteArray &Bytes, const std::vector<TLineSpan> &Lines)
{
    const auto count = static_cast<qsizetype>(Lines.size());
    qsizetype line = 0;
    if (count > 0 && Bytes.mid(Lines[0].Start, Lines[0].Length).contains("DateFormat"))
        line = 6;
    while (line < count - 1 && Lines[line].Length == 0)
        ++line;
    return line + 1 < count ? line + 1 : -1;
}

} // namespace

bool ReplaceQyxLastName(const QString &FileName, const QString &NewLastName)
{
    QFile file(FileName);
    if (!OpenRegularFileForReading(file))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    file.close();
    const std::vector<TLineSpan> lines = LineSpans(bytes, bytes.startsWith(Utf8Mark) ? Utf8Mark.size() : 0);
    const qsizetype index = LastNameLine(bytes, lines);
    if (index < 0)
        return false;
    const TLineSpan &span = lines[static_cast<size_t>(index)];
    const QByteArray name = IsUtf8(bytes) ? NewLastName.toUtf8() : StringToWindows1252(NewLastName);
    const QByteArray changed = bytes.left(span.Start) + name + bytes.mid(span.Start + span.Length);

    const TWritableWhileChanged writable(FileName);
    // Changed in place by the program itself: never through a link out of its folder.
    return !SaveWholeFile(FileName, changed, std::nullopt, lrStayInFolder);
}
