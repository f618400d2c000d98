/*
 * Decodes the 8-bit text of an RTF file into UTF-16 and maps font charsets to code pages.
 * AppendDecoded adds to the caller's text; for code pages other than 1252 it uses iconv converters
 * that are opened once and closed by the destructor. Bytes a converter rejects become question
 * marks, and decoding goes on after them.
 */
#include "platform/rtf/rtf_code_pages.h"

#include "platform/base/windows1252.h"

#include <cerrno>
#include <vector>

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

void AppendQuestionMarksAboveAscii(const QByteArray &Bytes, QString &Text)
{
    for (const char b : Bytes)
        Text += static_cast<unsigned char>(b) < 0x80 ? QChar(b) : QChar(u'?');
}

} // namespace

TRtfCodePages::~TRtfCodePages()
{
    for (const auto &[codePage, converter] : Converters)
        if (converter != kNoConverter)
            iconv_close(converter);
}

iconv_t TRtfCodePages::ConverterOf(int CodePage)
{
    const auto found = Converters.find(CodePage);
    if (found != Converters.end())
        return found->second;
    const QByteArray name = CodePage == 10000 ? QByteArray("MACINTOSH") : "CP" + QByteArray::number(CodePage);
    // The target names its byte order so that iconv writes no byte order mark into the text.
    const iconv_t converter = iconv_open("UTF-16LE", name.constData());
    // A failed open is stored too, so a code page the library lacks is tried only once; the
    // destructor skips such entries.
    Converters.emplace(CodePage, converter);
    return converter;
}

void TRtfCodePages::AppendDecoded(int CodePage, const QByteArray &Bytes, QString &Text)
{
    if (Bytes.isEmpty())
        return;
    if (CodePage == 1252) {
        Text += Windows1252ToString(Bytes);
        return;
    }
    const iconv_t converter = ConverterOf(CodePage);
    if (converter == kNoConverter) {
        AppendQuestionMarksAboveAscii(Bytes, Text);
        return;
    }
    // The converter is shared between calls, so any shift state an earlier text left in it is
    // cleared first.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // No code page makes more than two UTF-16 units of one byte.
    std::vector<char16_t> units(static_cast<size_t>(Bytes.size()) * 2 + 4);
    char *in = const_cast<char *>(Bytes.constData());
    size_t inLeft = static_cast<size_t>(Bytes.size());
    while (inLeft > 0) {
        char *out = reinterpret_cast<char *>(units.data());
        size_t outLeft = units.size() * sizeof(char16_t);
        // iconv moves in and inLeft past what it converted even when it stops early, so the text
        // before a bad sequence is kept. With "ab" and a cut-off lead byte, "ab" is appended, then
        // one "?", and inLeft reaches 0.
        const size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        const auto produced = static_cast<qsizetype>((units.size() * sizeof(char16_t) - outLeft) / sizeof(char16_t));
        Text += QStringView(units.data(), produced);
        if (done != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        // An undefined or cut-off sequence: one "?" for its first byte, then go on after it.
        Text += u'?';
        ++in;
        --inLeft;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
}

int CodePageOfCharset(int Charset)
{
    switch (Charset) {
    case 2: // symbol fonts: the bytes are kept as written
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}
