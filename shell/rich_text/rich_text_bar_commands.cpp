/*
 * Carries formatting between the tool bar's state and a text editor. Going in, a command takes its
 * field from the state and merges just that property into the selection, so other formatting of
 * mixed text survives; bullets instead work on whole paragraphs. Going out, BarStateOfSelection
 * builds a fresh state from the selection. Nothing is kept between calls.
 */
#include "shell/rich_text/rich_text_bar_commands.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <cmath>

namespace {

// The size of a font in points, also when it was given in pixels of the screen.
int BarPointSizeOfFont(const QFont &Font)
{
    if (Font.pointSize() > 0)
        return Font.pointSize();
    if (Font.pointSizeF() > 0)
        return int(std::lround(Font.pointSizeF()));
    // A font set in pixels reports no point size and ends here: 12 pixels at 96 to the inch give
    // 12 * 72 / 96 = 9 points.
    return int(std::lround(Font.pixelSize() * 72.0 / 96.0));
}

} // namespace

void ApplyBarBold(QTextEdit &Editor, const TRichTextBarState &Bar)
{
    QTextCharFormat format;
    format.setFontWeight(Bar.Bold ? QFont::Bold : QFont::Normal);
    Editor.mergeCurrentCharFormat(format);
}

void ApplyBarItalic(QTextEdit &Editor, const TRichTextBarState &Bar)
{
    QTextCharFormat format;
    format.setFontItalic(Bar.Italic);
    Editor.mergeCurrentCharFormat(format);
}

void ApplyBarUnderline(QTextEdit &Editor, const TRichTextBarState &Bar)
{
    QTextCharFormat format;
    format.setFontUnderline(Bar.Underline);
    Editor.mergeCurrentCharFormat(format);
}

void ApplyBarBullets(QTextEdit &Editor, const TRichTextBarState &Bar)
{
    QTextCursor cursor = Editor.textCursor();
    // The edit block makes the changes to all paragraphs one step for undo.
    cursor.beginEditBlock();
    if (Bar.Bullets) {
        // A cursor already in a list keeps that list, so switching bullets on twice does not start
        // a second one.
        if (!cursor.currentList())
            cursor.createList(QTextListFormat::ListDisc);
    } else {
        const QTextDocument &document = *Editor.document();
        const QTextBlock last = document.findBlock(cursor.selectionEnd());
        // Runs from the paragraph where the selection starts through the one where it ends;
        // without a selection both are the same and one pass is made.
        for (QTextBlock block = document.findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
            if (QTextList *list = block.textList())
                list->remove(block);
            QTextCursor at(block);
            QTextBlockFormat plain = at.blockFormat();
            // Leaving a list hands the list's indent to the paragraph, so it is reset to bring the
            // text back to the margin.
            plain.setIndent(0);
            at.setBlockFormat(plain);
            if (block == last)
                break;
        }
    }
    cursor.endEditBlock();
}

void ApplyBarFontName(QTextEdit &Editor, const TRichTextBarState &Bar)
{
    QTextCharFormat format;
    format.setFontFamilies({Bar.FontFamily});
    Editor.mergeCurrentCharFormat(format);
}

void ApplyBarFontSize(QTextEdit &Editor, const TRichTextBarState &Bar)
{
    bool isNumber = false;
    // Spaces around the number are allowed, but "10.5", "0" and an empty field end in the return
    // below.
    const int size = Bar.FontSize.trimmed().toInt(&isNumber);
    if (!isNumber || size < 1)
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    Editor.mergeCurrentCharFormat(format);
}

void ApplyBarFontColor(QTextEdit &Editor, const TRichTextBarState &Bar)
{
    QTextCharFormat format;
    format.setForeground(ToQColor(Bar.FontColor));
    Editor.mergeCurrentCharFormat(format);
}

Qt::Alignment AlignmentOfBarButton(const QObject &Button)
{
    // A button without the property reads as 0 and so means left.
    switch (Button.property("Tag").toInt()) {
    case 1:
        return Qt::AlignRight;
    case 2:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

TRichTextBarState BarStateOfSelection(const QTextEdit &Editor)
{
    const QTextCursor cursor = Editor.textCursor();
    // The format of the selection's first character; without a selection the one typing takes.
    QTextCharFormat format = cursor.charFormat();
    if (cursor.hasSelection()) {
        QTextCursor first(Editor.document());
        first.setPosition(cursor.selectionStart());
        // A cursor reports the format of the character before it, so it steps past the first
        // selected one: for a selection from 5 it stands at 6 and tells of the character between.
        first.movePosition(QTextCursor::NextCharacter);
        format = first.charFormat();
    }
    const QFont font = format.font().resolve(Editor.document()->defaultFont());
    TRichTextBarState shown;
    shown.Bold = font.bold();
    shown.Italic = font.italic();
    shown.Underline = font.underline();
    shown.Bullets = cursor.currentList() != nullptr;
    shown.FontSize = QString::number(BarPointSizeOfFont(font));
    shown.FontFamily = font.family();
    const QBrush foreground = format.foreground();
    // Text without a colour of its own has no brush and is shown as black.
    shown.FontColor = foreground.style() == Qt::NoBrush ? clBlack : FromQColor(foreground.color());
    shown.Alignment = cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    return shown;
}
