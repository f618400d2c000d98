#pragma once

#include "platform/rtf/paragraph_indents.h"
#include "platform/rtf/rtf_code_pages.h"
#include "platform/rtf/rtf_lists.h"
#include "platform/rtf/rtf_tables.h"

#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <cstdint>
#include <unordered_map>
#include <vector>

class QTextList;

inline constexpr int kRtfDefaultHalfPoints = 24;

// The character properties of RTF text.
struct TRtfCharProps
{
    int Font = -1; // -1: the document's default font
    int HalfPoints = kRtfDefaultHalfPoints;
    int Colour = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    bool operator==(const TRtfCharProps &) const = default;
};

struct TRtfCharPropsHash
{
    size_t operator()(const TRtfCharProps &P) const;
};

// The paragraph properties of RTF text.
struct TRtfParaProps
{
    Qt::Alignment Alignment = Qt::AlignLeft;
    TRtfIndents Indents;
    TRtfListItem List;

    bool operator==(const TRtfParaProps &) const = default;
};

// Hands the text an RTF reader finds to a document: runs of one format at a time, paragraphs
// with their formats, consecutive items of one list in one list of the document.
class TRtfDocumentBuilder
{
public:
    TRtfDocumentBuilder(QTextDocument &Document, const TRtfFontTable &Fonts, const TRtfColourTable &Colours,
                        TRtfCodePages &CodePages);

    void SetDocumentCodePage(int CodePage) { TextCodePage = CodePage; }
    int DocumentCodePage() const { return TextCodePage; }
    void SetDefaultFont(int Font);
    // The tables changed: formats made so far may be out of date.
    void ForgetFormats() { Formats.clear(); }

    // 8-bit text in the code page of its font.
    void AppendBytes(const char *Bytes, qsizetype Count, const TRtfCharProps &Chars, const TRtfParaProps &Para);
    void AppendUnit(char16_t Unit, const TRtfCharProps &Chars, const TRtfParaProps &Para);
    // A paragraph word: the last paragraph takes the properties in force at its last word or text.
    void NoteParagraph(const TRtfParaProps &Para) { LastPara = Para; }
    // The paragraph mark.
    void EndParagraph(const TRtfCharProps &Chars, const TRtfParaProps &Para);
    void Finish();

    // Text that was no text: a surrogate without its partner.
    bool FoundDamage() const { return Damaged; }

private:
    void EnsureBlock(const TRtfCharProps &Chars, const TRtfParaProps &Para);
    void SyncRun(const TRtfCharProps &Chars);
    void SettleRun();
    void FlushRun();
    void FormatParagraph(const TRtfParaProps &Para);
    QTextCharFormat FormatOf(const TRtfCharProps &Props);
    static QTextBlockFormat BlockFormatOf(const TRtfParaProps &Props);
    int CodePageOf(const TRtfCharProps &Props) const;

    QTextCursor Cursor;
    const TRtfFontTable &Fonts;
    const TRtfColourTable &Colours;
    TRtfCodePages &CodePages;
    int TextCodePage = 1252;
    int DefaultFont = 0;
    std::unordered_map<TRtfCharProps, QTextCharFormat, TRtfCharPropsHash> Formats;
    bool Damaged = false;

    // The run of text not yet handed to the document, all in one format.
    bool RunActive = false;
    TRtfCharProps RunChar;
    QTextCharFormat RunFormat;
    int RunCodePage = 1252;
    QString Run;
    QByteArray RunBytes; // in a code page other than 1252, decoded together
    char16_t PendingHighSurrogate = 0;

    // A paragraph mark opens the next paragraph only when something follows it, so that the
    // last paragraph's mark adds no empty paragraph, as in a Windows rich edit.
    bool BlockPending = false;
    TRtfParaProps OpenedPara;
    TRtfParaProps LastPara;
    // The lists the items so far are in, by level, and the \\ls number they came from.
    std::vector<QTextList *> OpenLists;
    int OpenOverride = 0;
};
