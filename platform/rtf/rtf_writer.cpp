#include "platform/rtf/rtf_writer.h"

#include "platform/base/windows1252.h"
#include "platform/rtf/paragraph_indents.h"
#include "platform/rtf/rtf_list_table_writer.h"
#include "platform/rtf/rtf_lists.h"

#include <QColor>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// The fonts and colours in the order the text first uses them; RTF names them by index.
struct TTables
{
    QStringList Fonts;
    std::vector<QRgb> Colours;

    int FontIndex(const QString &Family)
    {
        qsizetype index = Fonts.indexOf(Family);
        if (index < 0) {
            Fonts << Family;
            index = Fonts.size() - 1;
        }
        return static_cast<int>(index);
    }
    // Colour 0 is the reader's automatic colour, so the table's own start at 1.
    int ColourIndex(QRgb Colour)
    {
        for (size_t i = 0; i < Colours.size(); ++i)
            if (Colours[i] == Colour)
                return static_cast<int>(i) + 1;
        Colours.push_back(Colour);
        return static_cast<int>(Colours.size());
    }
};

QString FamilyOf(const QTextCharFormat &Format, const QTextDocument &Document)
{
    const QStringList families = Format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return Document.defaultFont().family();
}

int HalfPointsOf(const QTextCharFormat &Format, const QTextDocument &Document)
{
    double points = Format.fontPointSize();
    if (points <= 0)
        points = Document.defaultFont().pointSizeF();
    if (points <= 0)
        points = 10;
    return static_cast<int>(std::lround(points * 2));
}

bool IsPlainAscii(char16_t Unit)
{
    return Unit >= 0x20 && Unit < 0x80 && Unit != u'\\' && Unit != u'{' && Unit != u'}';
}

void AppendText(QByteArray &Rtf, QStringView Text)
{
    static constexpr char kHexDigits[] = "0123456789abcdef";
    for (qsizetype i = 0; i < Text.size(); ++i) {
        // Most text is plain ASCII, copied a stretch at a time.
        qsizetype plain = i;
        while (plain < Text.size() && IsPlainAscii(Text[plain].unicode()))
            ++plain;
        if (plain > i) {
            const qsizetype start = Rtf.size();
            Rtf.resize(start + (plain - i));
            char *out = Rtf.data() + start;
            for (; i < plain; ++i)
                *out++ = static_cast<char>(Text[i].unicode());
            if (i == Text.size())
                break;
        }
        const QChar ch = Text[i];
        const char16_t unit = ch.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            Rtf += '\\';
            Rtf += static_cast<char>(unit);
        } else if (unit == u'\t') {
            Rtf += "\\tab ";
        } else if (unit == 0x2028 || unit == u'\n') {
            Rtf += "\\line ";
        } else if (unit < 0x20) {
            continue;
        } else {
            // Latin-1 is Windows-1252 from 0xA0 on; only the rest needs the table.
            const uchar ansi = unit >= 0xA0 && unit <= 0xFF ? static_cast<uchar>(unit)
                                                            : static_cast<uchar>(StringToWindows1252(QString(ch))[0]);
            if (ansi != '?') {
                const char escape[] = {'\\', '\'', kHexDigits[ansi >> 4], kHexDigits[ansi & 15]};
                Rtf.append(escape, sizeof escape);
            } else {
                Rtf += "\\u" + QByteArray::number(static_cast<int16_t>(unit)) + "?";
            }
        }
    }
}

const char *AlignmentWord(Qt::Alignment Alignment)
{
    if (Alignment & Qt::AlignHCenter)
        return "\\qc";
    if (Alignment & Qt::AlignJustify)
        return "\\qj";
    if (Alignment & Qt::AlignRight)
        return "\\qr";
    return "\\ql";
}

// Only indents a paragraph has are written, so that a plain paragraph stays "\pard\ql".
QByteArray IndentWords(const QTextBlockFormat &Format)
{
    const TRtfIndents indents = RtfIndentsOf(IndentsOfBlock(Format));
    QByteArray words;
    if (indents.Left != 0)
        words += "\\li" + QByteArray::number(indents.Left);
    if (indents.Right != 0)
        words += "\\ri" + QByteArray::number(indents.Right);
    if (indents.FirstLine != 0)
        words += "\\fi" + QByteArray::number(indents.FirstLine);
    return words;
}

const QString kSymbolFont = QStringLiteral("Symbol");

// The words that make a block an item of its list: its list and level in the list tables, then
// its bullet or number as text for readers without lists.
QByteArray ListWords(const QTextBlock &Block, const QTextDocument &Document, TTables &Tables,
                     TRtfListTableWriter &Lists)
{
    const TRtfListPlace place = Lists.Place(Block);
    const QTextList *list = Block.textList();
    const QByteArray words = "\\ls" + QByteArray::number(place.Override) + "\\ilvl" + QByteArray::number(place.Level);
    // The symbol font's bullet, as a Windows rich edit writes it.
    if (RtfListStyleOf(list->format().style()) == TRtfListStyle::Bullet)
        return words + "{\\listtext\\f" + QByteArray::number(Tables.FontIndex(kSymbolFont)) + "\\'B7\\tab}";
    QByteArray text =
        "{\\listtext\\f" + QByteArray::number(Tables.FontIndex(FamilyOf(Block.charFormat(), Document))) + ' ';
    AppendText(text, list->itemText(Block));
    return words + text + "\\tab}";
}

QByteArray FontEntry(qsizetype Index, const QString &Family)
{
    QByteArray entry = "{\\f" + QByteArray::number(Index) + "\\fnil";
    // The symbol font's bytes are its glyphs, not Windows-1252 text.
    if (Family == kSymbolFont)
        entry += "\\fcharset2";
    entry += ' ';
    AppendText(entry, Family);
    return entry + ";}";
}

// The head of a run's group: "{" and the words of its font, size, style and colour.
QByteArray RunHead(const QTextCharFormat &Format, const QTextDocument &Document, TTables &Tables)
{
    QByteArray head = "{\\f" + QByteArray::number(Tables.FontIndex(FamilyOf(Format, Document)));
    head += "\\fs" + QByteArray::number(HalfPointsOf(Format, Document));
    if (Format.fontWeight() >= QFont::Bold)
        head += "\\b";
    if (Format.fontItalic())
        head += "\\i";
    if (Format.fontUnderline())
        head += "\\ul";
    if (Format.foreground().style() != Qt::NoBrush)
        head += "\\cf" + QByteArray::number(Tables.ColourIndex(Format.foreground().color().rgb()));
    head += ' ';
    return head;
}

} // namespace

QByteArray DocumentToRtf(const QTextDocument &Document)
{
    TTables tables;
    TRtfListTableWriter lists;
    // A document uses few formats; their heads are made once, at their first use.
    std::unordered_map<int, QByteArray> runHeads;
    QByteArray body;
    QByteArray runs;
    for (QTextBlock block = Document.begin(); block.isValid(); block = block.next()) {
        if (block != Document.begin())
            body += "\\par\n";
        runs.resize(0);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            auto head = runHeads.find(fragment.charFormatIndex());
            if (head == runHeads.end())
                head = runHeads.emplace(fragment.charFormatIndex(), RunHead(fragment.charFormat(), Document, tables))
                           .first;
            runs += head->second;
            AppendText(runs, fragment.text());
            runs += '}';
        }
        const QTextBlockFormat format = block.blockFormat();
        body += "\\pard";
        body += AlignmentWord(format.alignment());
        body += IndentWords(format);
        if (block.textList())
            body += ListWords(block, Document, tables, lists);
        body += runs;
    }
    // A mark of its own keeps an empty last paragraph: readers take the last mark before the
    // document's end for the end of the paragraph before it.
    const QTextBlock last = Document.lastBlock();
    if (last != Document.begin() && last.length() <= 1)
        body += "\\par";

    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (qsizetype i = 0; i < tables.Fonts.size(); ++i)
        rtf += FontEntry(i, tables.Fonts[i]);
    rtf += "}\n{\\colortbl ;";
    for (const QRgb colour : tables.Colours)
        rtf += "\\red" + QByteArray::number(qRed(colour)) + "\\green" + QByteArray::number(qGreen(colour)) + "\\blue" +
               QByteArray::number(qBlue(colour)) + ";";
    rtf += "}\n";
    rtf += lists.Tables();
    rtf += body;
    rtf += "}\n";
    return rtf;
}
