/*
 * Converts between Windows-1252 bytes and UTF-16 text through one table for 0x80 to 0x9F; the
 * other codes equal their code points. Decoding turns each byte into one QChar and cannot fail,
 * while encoding searches the same table backwards. The encoder and the list of missing characters
 * share CodeOf and IsSurrogatePairAt, so the list names just those characters that the encoder
 * replaces.
 */
#include "platform/base/windows1252.h"

#include <QStringDecoder>

#include <array>
#include <optional>

namespace {

// Code points of 0x80..0x9F; the five undefined positions map to themselves (as the system
// conversion of the original platform did).
constexpr std::array<char16_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t DecodeByte(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return kHighControls[b - 0x80];
    return b;
}

// The code of u; none when the code page cannot hold it.
std::optional<char> CodeOf(char16_t u)
{
    // 0x80 to 0x9F must go to the table: it holds U+0081 at index 1, giving 0x81, but not U+0080,
    // which therefore has no code.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == u)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

char EncodeUnit(char16_t u) { return CodeOf(u).value_or('?'); }

bool IsSurrogatePairAt(const QString &text, qsizetype i)
{
    // The size check guards at(i + 1); a high surrogate ending the text is no pair and counts as a
    // single unit.
    return QChar::isHighSurrogate(text.at(i).unicode()) && i + 1 < text.size() &&
           QChar::isLowSurrogate(text.at(i + 1).unicode());
}

} // namespace

QString Windows1252ToString(const char *bytes, qsizetype count)
{
    QString result(count, Qt::Uninitialized);
    QChar *out = result.data();
    for (qsizetype i = 0; i < count; ++i)
        out[i] = QChar(DecodeByte(static_cast<unsigned char>(bytes[i])));
    return result;
}

QString Windows1252ToString(const QByteArray &bytes) { return Windows1252ToString(bytes.constData(), bytes.size()); }

QString Utf8OrWindows1252ToString(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // Conversion to QString runs the decoder, so hasError means something only afterwards.
    // Stateless makes a sequence cut off at the end an error too.
    QString text = utf8(bytes);
    return utf8.hasError() ? Windows1252ToString(bytes) : text;
}

QByteArray StringToWindows1252(const QString &text)
{
    QByteArray result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // A surrogate pair is one character the code page cannot hold: one "?".
        if (IsSurrogatePairAt(text, i)) {
            result.append('?');
            ++i;
            continue;
        }
        result.append(EncodeUnit(u));
    }
    return result;
}

QStringList CharactersWithoutWindows1252Code(const QString &text)
{
    QStringList missing;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = IsSurrogatePairAt(text, i) ? 2 : 1;
        const QString character = text.mid(i, length);
        if ((length == 2 || !CodeOf(text.at(i).unicode())) && !missing.contains(character))
            missing << character;
        // With the loop's own step a pair advances i by 2, so its low half is not listed again.
        i += length - 1;
    }
    return missing;
}
