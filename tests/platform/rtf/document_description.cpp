/*
 * Turns a QTextDocument into plain values that tests can compare and print. DescribeDocument walks
 * the blocks, has each fragment described with the document's defaults filled in, and joins
 * neighbouring runs that look the same. Two documents that look alike therefore compare equal,
 * even where one states a format and the other inherits it or splits its text differently.
 * GoogleTest finds the PrintTo functions by their argument types and uses them in its failure
 * messages.
 */
#include "document_description.h"

#include <QTextBlock>
#include <QTextFragment>
#include <QTextList>

namespace {

TRunDescription DescribeRun(const QTextFragment &Fragment, const QTextDocument &Document)
{
    const QTextCharFormat format = Fragment.charFormat();
    TRunDescription run;
    run.Text = Fragment.text();
    const QStringList families = format.fontFamilies().toStringList();
    run.Family = families.isEmpty() ? Document.defaultFont().family() : families.first();
    // An unset size reads as 0, which would not equal the same size stated outright, so the
    // default font's size takes its place.
    run.Points = format.fontPointSize() > 0 ? format.fontPointSize() : Document.defaultFont().pointSizeF();
    // Weights above Bold count as bold too, while DemiBold does not.
    run.Bold = format.fontWeight() >= QFont::Bold;
    run.Italic = format.fontItalic();
    run.Underline = format.fontUnderline();
    // Without a brush no colour was set, and Colour stays empty. That is kept apart from a black
    // set on purpose.
    if (format.foreground().style() != Qt::NoBrush)
        run.Colour = format.foreground().color().rgb();
    return run;
}

Qt::Alignment HorizontalAlignment(const QTextBlockFormat &Format)
{
    const Qt::Alignment alignment = Format.alignment() & Qt::AlignHorizontal_Mask;
    // A block with no alignment set is shown at the left, so it has to compare equal to one that
    // says so.
    return alignment == Qt::Alignment() || alignment == Qt::AlignLeading ? Qt::AlignLeft : alignment;
}

} // namespace

QString TParagraphDescription::Text() const
{
    QString text;
    for (const TRunDescription &run : Runs)
        text += run.Text;
    return text;
}

std::vector<TParagraphDescription> DescribeDocument(const QTextDocument &Document)
{
    std::vector<TParagraphDescription> paragraphs;
    // A QTextDocument always has at least one block, so even an empty one gives one paragraph,
    // without runs.
    for (QTextBlock block = Document.begin(); block.isValid(); block = block.next()) {
        TParagraphDescription paragraph;
        paragraph.Alignment = HorizontalAlignment(block.blockFormat());
        paragraph.Indents = RtfIndentsOf(IndentsOfBlock(block.blockFormat()));
        if (const QTextList *list = block.textList()) {
            const QTextListFormat::Style style = list->format().style();
            paragraph.Bullet = style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
                               style == QTextListFormat::ListSquare;
            // Bullets leave Number empty; for the other styles the list works out the text from
            // the item's position, such as "2.".
            if (!paragraph.Bullet)
                paragraph.Number = list->itemText(block);
            // Qt counts a list's indent from 1 for the outermost list, so 1 becomes level 0.
            paragraph.Level = list->format().indent() - 1;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            TRunDescription run = DescribeRun(it.fragment(), Document);
            // Two fragments in one look are one run to the reader of the document.
            if (!paragraph.Runs.empty()) {
                TRunDescription &previous = paragraph.Runs.back();
                TRunDescription textless = previous;
                // With the text made equal, the comparison below covers everything but the text.
                // "one" and " two" in the same font and style become the single run "one two".
                textless.Text = run.Text;
                if (textless == run) {
                    previous.Text += run.Text;
                    continue;
                }
            }
            paragraph.Runs.push_back(run);
        }
        paragraphs.push_back(paragraph);
    }
    return paragraphs;
}

void PrintTo(const TRunDescription &Run, std::ostream *Out)
{
    *Out << '"' << Run.Text.toStdString() << "\" " << Run.Family.toStdString() << ' ' << Run.Points << "pt"
         << (Run.Bold ? " bold" : "") << (Run.Italic ? " italic" : "") << (Run.Underline ? " underline" : "");
    // The colour is printed in hex with alpha first, so opaque red is ffff0000. The stream is set
    // back to decimal, or the numbers printed after it would come out in hex.
    if (Run.Colour)
        *Out << " #" << std::hex << *Run.Colour << std::dec;
}

void PrintTo(const TParagraphDescription &Paragraph, std::ostream *Out)
{
    *Out << "{align " << int(Paragraph.Alignment) << " li " << Paragraph.Indents.Left << " fi "
         << Paragraph.Indents.FirstLine << " ri " << Paragraph.Indents.Right << (Paragraph.Bullet ? " bullet" : "");
    if (!Paragraph.Number.isEmpty())
        *Out << " number " << Paragraph.Number.toStdString();
    if (Paragraph.Level > 0)
        *Out << " level " << Paragraph.Level;
    *Out << ":";
    for (const TRunDescription &run : Paragraph.Runs) {
        *Out << ' ';
        PrintTo(run, Out);
    }
    *Out << '}';
}
