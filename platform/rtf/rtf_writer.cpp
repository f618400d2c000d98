#include "platform/rtf/rtf_writer.h"

#include "platform/base/windows1252.h"
#include "platform/rtf/paragraph_indents.h"

#include <QColor>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <cmath>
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

void AppendText(QByteArray &Rtf, const QString &Text)
{
    for (const QChar ch : Text) {
        const char16_t unit = ch.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            Rtf += '\\';
            Rtf += static_cast<char>(unit);
        } else if (unit == u'\t') {
            Rtf += "\\tab ";
        } else if (unit == 0x2028 || unit == u'\n') {
            Rtf += "\\line ";
        } else if (unit >= 0x20 && unit < 0x80) {
            Rtf += static_cast<char>(unit);
        } else if (unit < 0x20) {
            continue;
        } else {
            const QByteArray ansi = StringToWindows1252(QString(ch));
            if (ansi.size() == 1 && ansi != "?")
                Rtf += QByteArray("\\'") + QByteArray::number(static_cast<uchar>(ansi[0]), 16).rightJustified(2, '0');
            else
                Rtf += "\\u" + QByteArray::number(static_cast<int16_t>(unit)) + "?";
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

// A bullet as a Windows rich edit writes it: the bullet's text for readers without numbering,
// then the numbering that draws it.
QByteArray BulletGroups(int SymbolFont)
{
    const QByteArray font = QByteArray::number(SymbolFont);
    return "{\\pntext\\f" + font + "\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + font + "\\pnindent0{\\pntxtb\\'B7}}";
}

const QString kSymbolFont = QStringLiteral("Symbol");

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

} // namespace

QByteArray DocumentToRtf(const QTextDocument &Document)
{
    TTables tables;
    QByteArray body;
    for (QTextBlock block = Document.begin(); block.isValid(); block = block.next()) {
        if (block != Document.begin())
            body += "\\par\n";
        QByteArray runs;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            runs += "{\\f" + QByteArray::number(tables.FontIndex(FamilyOf(format, Document)));
            runs += "\\fs" + QByteArray::number(HalfPointsOf(format, Document));
            if (format.fontWeight() >= QFont::Bold)
                runs += "\\b";
            if (format.fontItalic())
                runs += "\\i";
            if (format.fontUnderline())
                runs += "\\ul";
            if (format.foreground().style() != Qt::NoBrush)
                runs += "\\cf" + QByteArray::number(tables.ColourIndex(format.foreground().color().rgb()));
            runs += ' ';
            AppendText(runs, fragment.text());
            runs += '}';
        }
        body += "\\pard";
        body += AlignmentWord(block.blockFormat().alignment());
        body += IndentWords(block.blockFormat());
        // Every list of the document is a bulleted one: the rich edit knows no other.
        if (block.textList())
            body += BulletGroups(tables.FontIndex(kSymbolFont));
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
    rtf += body;
    rtf += "}\n";
    return rtf;
}
