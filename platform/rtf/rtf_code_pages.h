#pragma once

#include <QByteArray>
#include <QString>
#include <iconv.h>
#include <map>

// The 8-bit text of an RTF file by its Windows code page: 1252 through the program's own table,
// the others through the C library's converters. A code page the library lacks gives "?" for
// every byte above 127, as does a byte sequence the code page does not define.
class TRtfCodePages
{
public:
    TRtfCodePages() = default;
    TRtfCodePages(const TRtfCodePages &) = delete;
    TRtfCodePages &operator=(const TRtfCodePages &) = delete;
    ~TRtfCodePages();

    void AppendDecoded(int CodePage, const QByteArray &Bytes, QString &Text);

private:
    iconv_t ConverterOf(int CodePage);

    // Opened on first use and kept for the document: a converter costs more to open than to use.
    std::map<int, iconv_t> Converters;
};

// The code page of a font's \fcharset; 0 for the ANSI and default sets, which follow the
// document's \ansicpg.
int CodePageOfCharset(int Charset);
