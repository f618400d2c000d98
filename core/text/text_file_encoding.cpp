#include "core/text/text_file_encoding.h"

#include "core/text/text_file_decoding.h"
#include "platform/base/windows1252.h"

namespace {

QString WithCrLf(const QString &Text)
{
    const QStringList lines = SplitTextLines(Text);
    QString joined = lines.join(QStringLiteral("\r\n"));
    // A break at the very end opens no line of its own, so it is put back here.
    if (Text.endsWith(u'\n') || Text.endsWith(u'\r'))
        joined += QStringLiteral("\r\n");
    return joined;
}

} // namespace

QByteArray EncodeTextFileBytes(const QString &Text)
{
    const QString text = WithCrLf(Text);
    const QByteArray ansi = StringToWindows1252(text);
    // Windows-1252 bytes that happen to form UTF-8 would be read as UTF-8: those texts take the
    // byte-order mark as well.
    if (Windows1252ToString(ansi) == text && DecodeTextFileBytes(ansi) == text)
        return ansi;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}
