/*
 * Builds the document from text that comes with the character and paragraph properties in force.
 * Text gathers in a run while its character properties stay the same and is inserted at the cursor
 * when they change or the paragraph ends. Paragraph formats and lists are settled at the paragraph
 * mark, and the next block is opened only by what follows it. Finish has to come last: it inserts
 * what is still held and closes the edit block the constructor opened.
 */
#include "platform/rtf/rtf_document_builder.h"

#include "platform/base/windows1252.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

size_t TRtfCharPropsHash::operator()(const TRtfCharProps &P) const
{
    const uint64_t flags = (P.Bold ? 1u : 0u) | (P.Italic ? 2u : 0u) | (P.Underline ? 4u : 0u);
    // Font 1, 24 half points, colour 0 and bold give 0x100180001. Large values may overlap, but
    // equal keys do no harm, since the map still compares the properties.
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(P.Font)) << 32) ^
                         (static_cast<uint64_t>(P.HalfPoints) << 16) ^ (static_cast<uint64_t>(P.Colour) << 3) ^ flags;
    return std::hash<uint64_t>()(key);
}

TRtfDocumentBuilder::TRtfDocumentBuilder(QTextDocument &Document, const TRtfFontTable &FontTable,
                                         const TRtfColourTable &ColourTable, TRtfCodePages &Pages)
    : Cursor(&Document), Fonts(FontTable), Colours(ColourTable), CodePages(Pages)
{
    Cursor.beginEditBlock();
}

void TRtfDocumentBuilder::SetDefaultFont(int Font)
{
    DefaultFont = Font;
    // Formats made for font -1 carry the former default font.
    Formats.clear();
}

void TRtfDocumentBuilder::AppendBytes(const char *Bytes, qsizetype Count, const TRtfCharProps &Chars,
                                      const TRtfParaProps &Para)
{
    EnsureBlock(Chars, Para);
    SyncRun(Chars);
    LastPara = Para;
    if (RunCodePage != 1252) {
        // A character of several bytes may be split between two calls, so the bytes wait until the
        // run is settled.
        RunBytes.append(Bytes, Count);
        return;
    }
    if (PendingHighSurrogate)
        SettleRun();
    Run += Windows1252ToString(Bytes, Count);
}

void TRtfDocumentBuilder::AppendUnit(char16_t Unit, const TRtfCharProps &Chars, const TRtfParaProps &Para)
{
    EnsureBlock(Chars, Para);
    SyncRun(Chars);
    LastPara = Para;
    const bool high = QChar::isHighSurrogate(Unit);
    const bool low = QChar::isLowSurrogate(Unit);
    if (low && PendingHighSurrogate) {
        if (!RunBytes.isEmpty())
            SettleRun();
        Run += QChar(PendingHighSurrogate);
        Run += QChar(Unit);
        PendingHighSurrogate = 0;
        return;
    }
    SettleRun();
    if (high) {
        PendingHighSurrogate = Unit;
    } else if (low) {
        Damaged = true;
        Run += QChar(0xFFFD);
    } else {
        Run += QChar(Unit);
    }
}

void TRtfDocumentBuilder::EndParagraph(const TRtfCharProps &Chars, const TRtfParaProps &Para)
{
    FlushRun();
    // A mark right after another opens a block of its own here, so two in a row leave an empty
    // paragraph between the texts around them.
    EnsureBlock(Chars, Para);
    FormatParagraph(Para);
    LastPara = Para;
    BlockPending = true;
}

void TRtfDocumentBuilder::Finish()
{
    FlushRun();
    // With a block still pending, the last mark has already formatted its paragraph and nothing
    // follows it.
    if (!BlockPending)
        FormatParagraph(LastPara);
    Cursor.endEditBlock();
}

// Decodes the bytes held back and gives a high surrogate that found no partner its stand-in.
void TRtfDocumentBuilder::SettleRun()
{
    if (PendingHighSurrogate) {
        Damaged = true;
        Run += QChar(0xFFFD);
        PendingHighSurrogate = 0;
    }
    if (!RunBytes.isEmpty()) {
        CodePages.AppendDecoded(RunCodePage, RunBytes, Run);
        RunBytes.clear();
    }
}

void TRtfDocumentBuilder::SyncRun(const TRtfCharProps &Chars)
{
    // Before the first text RunChar holds the defaults but RunFormat is not made yet, so equality
    // alone would not do.
    if (RunActive && Chars == RunChar)
        return;
    FlushRun();
    RunActive = true;
    RunChar = Chars;
    RunFormat = FormatOf(Chars);
    RunCodePage = CodePageOf(Chars);
}

void TRtfDocumentBuilder::FlushRun()
{
    SettleRun();
    if (!Run.isEmpty()) {
        Cursor.insertText(Run, RunFormat);
        Run.clear();
    }
}

void TRtfDocumentBuilder::EnsureBlock(const TRtfCharProps &Chars, const TRtfParaProps &Para)
{
    if (!BlockPending)
        return;
    BlockPending = false;
    OpenedPara = Para;
    // The run is empty here, as EndParagraph flushed it, so no earlier text can land in the new
    // block.
    Cursor.insertBlock(BlockFormatOf(OpenedPara), FormatOf(Chars));
}

void TRtfDocumentBuilder::FormatParagraph(const TRtfParaProps &Para)
{
    if (!(Para == OpenedPara))
        Cursor.setBlockFormat(BlockFormatOf(Para));
    const TRtfListItem &item = Para.List;
    if (item.Style == TRtfListStyle::None || item.Override != OpenOverride) {
        OpenLists.clear();
        OpenOverride = item.Override;
        if (item.Style == TRtfListStyle::None)
            return;
    }
    // An item ends the deeper lists before it, so that their numbers start again under it.
    const size_t level = static_cast<size_t>(item.Level);
    // With items at levels 0, 1, 0, 1 the third cuts the vector to one entry, so the fourth finds
    // nullptr and starts a new list. Skipped levels are filled with nullptr.
    OpenLists.resize(level + 1, nullptr);
    QTextList *&list = OpenLists[level];
    const QTextListFormat::Style style = QtListStyleOf(item.Style);
    if (list && list->format().style() == style) {
        list->add(Cursor.block());
        return;
    }
    QTextListFormat format;
    format.setStyle(style);
    format.setIndent(item.Level + 1);
    list = Cursor.createList(format);
}

QTextCharFormat TRtfDocumentBuilder::FormatOf(const TRtfCharProps &Props)
{
    const auto cached = Formats.find(Props);
    if (cached != Formats.end())
        return cached->second;
    QTextCharFormat format;
    const TRtfFont *font = Fonts.Find(Props.Font < 0 ? DefaultFont : Props.Font);
    if (font && !font->Name.isEmpty()) {
        format.setFontFamilies(QStringList{font->Name});
        if (font->Hint != QFont::AnyStyle)
            format.setFontStyleHint(font->Hint);
    }
    format.setFontPointSize(Props.HalfPoints / 2.0);
    if (Props.Bold)
        format.setFontWeight(QFont::Bold);
    if (Props.Italic)
        format.setFontItalic(true);
    if (Props.Underline)
        format.setFontUnderline(true);
    if (const std::optional<QColor> colour = Colours.Find(Props.Colour))
        format.setForeground(*colour);
    Formats.emplace(Props, format);
    return format;
}

QTextBlockFormat TRtfDocumentBuilder::BlockFormatOf(const TRtfParaProps &Props)
{
    QTextBlockFormat format;
    if (Props.Alignment != Qt::AlignLeft)
        format.setAlignment(Props.Alignment);
    // Left 720 and first line -360 twips become indents of 18 and 18 points, which give a margin
    // of 48 and a text indent of -24 pixels.
    if (!(Props.Indents == TRtfIndents()))
        SetIndentsOfBlock(format, IndentsOfRtf(Props.Indents));
    return format;
}

int TRtfDocumentBuilder::CodePageOf(const TRtfCharProps &Props) const
{
    const TRtfFont *font = Fonts.Find(Props.Font < 0 ? DefaultFont : Props.Font);
    if (font && font->CodePage != 0)
        return font->CodePage;
    return TextCodePage;
}
