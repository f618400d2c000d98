#include "platform/rtf/rtf_writer.h"

#include "platform/base/windows1252.h"

#include <QColor>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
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

} // namespace

QByteArray DocumentToRtf(const QTextDocument &Document)
{
    TTables tables;
    QByteArray body;
    for (QTextBlock block = Document.begin(); block.isValid(); block = block.next()) {
        if (block != Document.begin())
            body += "\\par\n";
        body += "\\pard";
        body += AlignmentWord(block.blockFormat().alignment());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            body += "{\\f" + QByteArray::number(tables.FontIndex(FamilyOf(format, Document)));
            body += "\\fs" + QByteArray::number(HalfPointsOf(format, Document));
            if (format.fontWeight() >= QFont::Bold)
                body += "\\b";
            if (format.fontItalic())
                body += "\\i";
            if (format.fontUnderline())
                body += "\\ul";
            if (format.foreground().style() != Qt::NoBrush)
                body += "\\cf" + QByteArray::number(tables.ColourIndex(format.foreground().color().rgb()));
            body += ' ';
            AppendText(body, fragment.text());
            body += '}';
        }
    }

    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (qsizetype i = 0; i < tables.Fonts.size(); ++i) {
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil ";
        AppendText(rtf, tables.Fonts[i]);
        rtf += ";}";
    }
    rtf += "}\n{\\colortbl ;";
    for (const QRgb colour : tables.Colours)
        rtf += "\\red" + QByteArray::number(qRed(colour)) + "\\green" + QByteArray::number(qGreen(colour)) + "\\blue" +
               QByteArray::number(qBlue(colour)) + ";";
    rtf += "}\n";
    rtf += body;
    rtf += "}\n";
    return rtf;
}
