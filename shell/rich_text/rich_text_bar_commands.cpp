#include "shell/rich_text/rich_text_bar_commands.h"

#include "core/controls/color_box.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/main_form.h"

#include <QFontComboBox>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <cmath>

namespace {

// The size of a font in points, also when it was given in pixels of the screen.
int BarPointSizeOfFont(const QFont &Font)
{
    if (Font.pointSize() > 0)
        return Font.pointSize();
    if (Font.pointSizeF() > 0)
        return int(std::lround(Font.pointSizeF()));
    return int(std::lround(Font.pixelSize() * 72.0 / 96.0));
}

} // namespace

void ApplyBarBold(QTextEdit &Editor, const TfrmMain &Main)
{
    QTextCharFormat format;
    format.setFontWeight(Main.ChildWindows().btnRTFBold()->isChecked() ? QFont::Bold : QFont::Normal);
    Editor.mergeCurrentCharFormat(format);
}

void ApplyBarItalic(QTextEdit &Editor, const TfrmMain &Main)
{
    QTextCharFormat format;
    format.setFontItalic(Main.ChildWindows().btnRTFItalic()->isChecked());
    Editor.mergeCurrentCharFormat(format);
}

void ApplyBarUnderline(QTextEdit &Editor, const TfrmMain &Main)
{
    QTextCharFormat format;
    format.setFontUnderline(Main.ChildWindows().btnRTFUnderline()->isChecked());
    Editor.mergeCurrentCharFormat(format);
}

void ApplyBarBullets(QTextEdit &Editor, const TfrmMain &Main)
{
    QTextCursor cursor = Editor.textCursor();
    cursor.beginEditBlock();
    if (Main.ChildWindows().btnRTFBullets()->isChecked()) {
        if (!cursor.currentList())
            cursor.createList(QTextListFormat::ListDisc);
    } else {
        const QTextDocument &document = *Editor.document();
        const QTextBlock last = document.findBlock(cursor.selectionEnd());
        for (QTextBlock block = document.findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
            if (QTextList *list = block.textList())
                list->remove(block);
            QTextCursor at(block);
            QTextBlockFormat plain = at.blockFormat();
            plain.setIndent(0);
            at.setBlockFormat(plain);
            if (block == last)
                break;
        }
    }
    cursor.endEditBlock();
}

void ApplyBarFontName(QTextEdit &Editor, const TfrmMain &Main)
{
    QTextCharFormat format;
    format.setFontFamilies({Main.ChildWindows().comboRTFFontName()->currentFont().family()});
    Editor.mergeCurrentCharFormat(format);
}

void ApplyBarFontSize(QTextEdit &Editor, const TfrmMain &Main)
{
    bool isNumber = false;
    const int size = Main.ChildWindows().editRTFFontSize()->text().trimmed().toInt(&isNumber);
    if (!isNumber || size < 1)
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    Editor.mergeCurrentCharFormat(format);
}

void ApplyBarFontColor(QTextEdit &Editor, const TfrmMain &Main)
{
    QTextCharFormat format;
    format.setForeground(ToQColor(Main.ChildWindows().cboxRTFFontColor()->GetSelected()));
    Editor.mergeCurrentCharFormat(format);
}

Qt::Alignment AlignmentOfBarButton(const QObject &Button)
{
    switch (Button.property("Tag").toInt()) {
    case 1:
        return Qt::AlignRight;
    case 2:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

void MirrorSelectionOnBar(const QTextEdit &Editor, TfrmMain &Main)
{
    if (!Main.ChildWindows().btnRTFBold())
        return;
    const QTextCursor cursor = Editor.textCursor();
    // The format of the selection's first character; without a selection the one typing takes.
    QTextCharFormat format = cursor.charFormat();
    if (cursor.hasSelection()) {
        QTextCursor first(Editor.document());
        first.setPosition(cursor.selectionStart());
        first.movePosition(QTextCursor::NextCharacter);
        format = first.charFormat();
    }
    const QFont font = format.font().resolve(Editor.document()->defaultFont());
    Main.ChildWindows().btnRTFBold()->setChecked(font.bold());
    Main.ChildWindows().btnRTFItalic()->setChecked(font.italic());
    Main.ChildWindows().btnRTFUnderline()->setChecked(font.underline());
    Main.ChildWindows().btnRTFBullets()->setChecked(cursor.currentList() != nullptr);
    Main.ChildWindows().editRTFFontSize()->setText(QString::number(BarPointSizeOfFont(font)));
    Main.ChildWindows().comboRTFFontName()->setCurrentFont(QFont(font.family()));
    const QBrush foreground = format.foreground();
    Main.ChildWindows().cboxRTFFontColor()->SetSelected(
        foreground.style() == Qt::NoBrush ? clBlack : FromQColor(foreground.color()));
    const Qt::Alignment alignment = cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    QToolButton *down = Main.ChildWindows().btnRTFLeftAlign();
    if (alignment & Qt::AlignRight)
        down = Main.ChildWindows().btnRTFRightAlign();
    else if (alignment & Qt::AlignHCenter)
        down = Main.ChildWindows().btnRTFCenterAlign();
    down->setChecked(true);
}
