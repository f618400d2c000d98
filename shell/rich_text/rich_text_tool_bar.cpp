/*
 * Builds the rich-text tool bar from left to right: each helper creates a widget as a child of the
 * bar and adds it at once, so the order of the calls is the order on screen. The pointers gather
 * in one TRichTextBarControls, which goes to the child windows part only when every field is
 * filled. Clicks on buttons and changes in the fields both end in the main window, which is handed
 * the widget concerned. The frame's tool bar and its view action must exist before the bar is
 * filled.
 */
#include "shell/rich_text/rich_text_tool_bar.h"

#include "core/controls/color_box.h"
#include "platform/shell/image_list.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"

#include <QAction>

#include <QFontComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

namespace {

// The pictures of the menus for save, print and undo.
constexpr int32_t kSaveImage = 44;
constexpr int32_t kPrintImage = 45;
constexpr int32_t kUndoImage = 46;
// The line lengths and bullet positions in LinesIcon are fixed numbers made for 16 pixels, so a
// change here alone does not scale the pictures.
constexpr int kIconSize = 16;

enum class TLinesPicture { Left, Centre, Right, Bullets };

// Four lines of text as the alignment or the bullets put them.
QIcon LinesIcon(TLinesPicture Picture)
{
    // A new pixmap has undefined content, so it is made transparent before anything is drawn.
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1));
    const int lengths[] = {14, 9, 14, 9};
    for (int line = 0; line < 4; ++line) {
        // The lines lie at y = 2, 6, 10 and 14, which leaves three empty rows between them.
        const int y = 2 + line * 4;
        int length = lengths[line];
        int left = 1;
        switch (Picture) {
        case TLinesPicture::Left:
            break;
        case TLinesPicture::Centre:
            // A line of 9 starts at (16 - 9) / 2 = 3 and one of 14 at 1, so the short lines stand
            // in the middle of the long ones.
            left = (kIconSize - length) / 2;
            break;
        case TLinesPicture::Right:
            // Long and short lines all end at x = 14: a length of 9 starts at 16 - 1 - 9 = 6, and
            // one of 14 at 1.
            left = kIconSize - 1 - length;
            break;
        case TLinesPicture::Bullets:
            // A square of 2 by 2 pixels stands for the bullet. The text beside it runs from x = 5
            // to 14 in all four lines, whatever the length table says.
            painter.fillRect(1, y - 1, 2, 2, Qt::black);
            left = 5;
            length = 10;
            break;
        }
        // drawLine paints both end points, hence the -1: from left 1 with length 14 it covers x =
        // 1 to 14.
        painter.drawLine(left, y, left + length - 1, y);
    }
    return QIcon(pixmap);
}

// Makes a button and wires it to the window's one click handler, which gets the button itself to
// tell which was pressed. The signal is clicked, which setChecked does not emit, so code can show
// a state on a button without running its command.
QToolButton *NewButton(TfrmMain &Main, const char *Name, const QString &Hint, bool Checkable)
{
    auto *button = new QToolButton(Main.Frame().toolbarRichText());
    button->setObjectName(QString::fromLatin1(Name));
    button->setToolTip(Hint);
    button->setCheckable(Checkable);
    // The button takes no focus, so a click leaves the keyboard where it was, for instance in the
    // text being formatted.
    button->setFocusPolicy(Qt::NoFocus);
    Main.Frame().toolbarRichText()->addWidget(button);
    // Main is also the context object, so the connection ends with the window that the lambda
    // refers to.
    QObject::connect(button, &QToolButton::clicked, &Main, [&Main, button] { Main.btnRTFSaveClick(button); });
    return button;
}

QToolButton *NewTextButton(TfrmMain &Main, const char *Name, const QString &Hint, const QString &Text,
                           const QFont &Font)
{
    QToolButton *button = NewButton(Main, Name, Hint, true);
    button->setText(Text);
    button->setFont(Font);
    return button;
}

// Sets all three styles, also those that are off, so that a bold or italic base font does not show
// through on the wrong button.
QFont StyledFont(const QFont &Base, bool Bold, bool Italic, bool Underline)
{
    QFont font = Base;
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    return font;
}

// Adds the font name, size and colour. The size is held by two widgets that update each other: a
// step of the arrows writes the edit, and the edit's textChanged sets the arrows and tells the
// window. Stepping from 10 to 11 thus sets the text to "11" and calls the window once, through the
// edit.
void AddFontFields(TfrmMain &Main, TRichTextBarControls &Controls)
{
    QToolBar &bar = *Main.Frame().toolbarRichText();
    Controls.comboRTFFontName = new QFontComboBox(&bar);
    Controls.comboRTFFontName->setObjectName(QStringLiteral("comboRTFFontName"));
    Controls.comboRTFFontName->setToolTip(QObject::tr("Font name"));
    // With ClickFocus the field can be clicked into, but the Tab key does not stop at it.
    Controls.comboRTFFontName->setFocusPolicy(Qt::ClickFocus);
    bar.addWidget(Controls.comboRTFFontName);
    QObject::connect(Controls.comboRTFFontName, &QFontComboBox::currentFontChanged, &Main,
                     [&Main, name = Controls.comboRTFFontName] { Main.comboRTFFontNameChange(name); });

    Controls.editRTFFontSize = new QLineEdit(&bar);
    Controls.editRTFFontSize->setObjectName(QStringLiteral("editRTFFontSize"));
    Controls.editRTFFontSize->setToolTip(QObject::tr("Font size"));
    Controls.editRTFFontSize->setMaxLength(4);
    Controls.editRTFFontSize->setFixedWidth(
        Controls.editRTFFontSize->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    bar.addWidget(Controls.editRTFFontSize);
    // The arrows beside the size step it; the number shows in the edit alone.
    Controls.updownRTFUpFontSize = new QSpinBox(&bar);
    Controls.updownRTFUpFontSize->setObjectName(QStringLiteral("updownRTFUpFontSize"));
    Controls.updownRTFUpFontSize->setRange(1, 1638);
    // Set before valueChanged is connected, so the starting value is not written into the edit,
    // which stays empty.
    Controls.updownRTFUpFontSize->setValue(10);
    // Wide enough for the arrows only, as the edit shows the number.
    Controls.updownRTFUpFontSize->setFixedWidth(18);
    Controls.updownRTFUpFontSize->setFocusPolicy(Qt::NoFocus);
    bar.addWidget(Controls.updownRTFUpFontSize);
    // Does not call the window itself: setText raises the edit's textChanged, and that handler
    // does.
    QObject::connect(Controls.updownRTFUpFontSize, &QSpinBox::valueChanged, &Main,
                     [edit = Controls.editRTFFontSize](int Size) { edit->setText(QString::number(Size)); });
    QObject::connect(
        Controls.editRTFFontSize, &QLineEdit::textChanged, &Main,
        [&Main, edit = Controls.editRTFFontSize, updown = Controls.updownRTFUpFontSize](const QString &Text) {
            bool isNumber = false;
            const int size = Text.toInt(&isNumber);
            // Empty text, letters and numbers below 1 leave the arrows at their last value; the
            // window is told of the change all the same.
            if (isNumber && size >= 1) {
                // Without the blocker the new value would come back through valueChanged and
                // rewrite what is being typed: "012" would turn into "12", and 2000 into 1638, the
                // top of the arrows' range.
                const QSignalBlocker quiet(updown);
                updown->setValue(size);
            }
            Main.comboRTFFontNameChange(edit);
        });

    Controls.cboxRTFFontColor = new TQyvColorBox(&bar);
    Controls.cboxRTFFontColor->setObjectName(QStringLiteral("cboxRTFFontColor"));
    Controls.cboxRTFFontColor->setToolTip(QObject::tr("Font colour"));
    Controls.cboxRTFFontColor->setFocusPolicy(Qt::ClickFocus);
    bar.addWidget(Controls.cboxRTFFontColor);
    // A plain callback and not a signal. The chosen colour is not passed on; the window gets the
    // box, as it gets the other fields.
    Controls.cboxRTFFontColor->OnSelect = [&Main, colour = Controls.cboxRTFFontColor](TColor) {
        Main.comboRTFFontNameChange(colour);
    };
}

} // namespace

void FillRichTextToolBar(TfrmMain &Main)
{
    TRichTextBarControls controls;
    controls.btnRTFSave = NewButton(Main, "btnRTFSave", QObject::tr("Save"), false);
    controls.btnRTFSave->setIcon(Main.Frame().MenuIcon(kSaveImage));
    controls.btnRTFPrint = NewButton(Main, "btnRTFPrint", QObject::tr("Print"), false);
    controls.btnRTFPrint->setIcon(Main.Frame().MenuIcon(kPrintImage));
    controls.btnRTFUndo = NewButton(Main, "btnRTFUndo", QObject::tr("Undo"), false);
    controls.btnRTFUndo->setIcon(Main.Frame().MenuIcon(kUndoImage));
    controls.btnRTFCut = NewButton(Main, "btnRTFCut", QObject::tr("Cut"), false);
    controls.btnRTFCut->setText(QString(QChar(0x2702)));
    Main.Frame().toolbarRichText()->addSeparator();

    const QFont base = Main.Frame().toolbarRichText()->font();
    controls.btnRTFBold = NewTextButton(Main, "btnRTFBold", QObject::tr("Bold"), QStringLiteral("B"),
                                        StyledFont(base, true, false, false));
    controls.btnRTFItalic = NewTextButton(Main, "btnRTFItalic", QObject::tr("Italic"), QStringLiteral("I"),
                                          StyledFont(base, false, true, false));
    controls.btnRTFUnderline = NewTextButton(Main, "btnRTFUnderline", QObject::tr("Underline"), QStringLiteral("U"),
                                             StyledFont(base, false, false, true));
    Main.Frame().toolbarRichText()->addSeparator();

    // The alignment buttons: the Tag is the alignment the window applies; one is down at a time.
    controls.btnRTFLeftAlign = NewButton(Main, "btnRTFLeftAlign", QObject::tr("Align left"), true);
    controls.btnRTFLeftAlign->setIcon(LinesIcon(TLinesPicture::Left));
    // The tags do not follow the order on the bar: left is 0, centre 2 and right 1.
    controls.btnRTFLeftAlign->setProperty("Tag", 0);
    controls.btnRTFCenterAlign = NewButton(Main, "btnRTFCenterAlign", QObject::tr("Center"), true);
    controls.btnRTFCenterAlign->setIcon(LinesIcon(TLinesPicture::Centre));
    controls.btnRTFCenterAlign->setProperty("Tag", 2);
    controls.btnRTFRightAlign = NewButton(Main, "btnRTFRightAlign", QObject::tr("Align right"), true);
    controls.btnRTFRightAlign->setIcon(LinesIcon(TLinesPicture::Right));
    controls.btnRTFRightAlign->setProperty("Tag", 1);
    // Auto-exclusive buttons with the same parent form one group. The style buttons and the
    // bullets share that parent but are not auto-exclusive, so they switch independently.
    for (QToolButton *button : {controls.btnRTFLeftAlign, controls.btnRTFCenterAlign, controls.btnRTFRightAlign})
        button->setAutoExclusive(true);
    controls.btnRTFBullets = NewButton(Main, "btnRTFBullets", QObject::tr("Bullets"), true);
    controls.btnRTFBullets->setIcon(LinesIcon(TLinesPicture::Bullets));
    Main.Frame().toolbarRichText()->addSeparator();
    AddFontFields(Main, controls);
    // The struct is a local that only carries pointers; the widgets live on as children of the
    // bar.
    Main.ChildWindows().SetRichTextBar(controls);
    // The view action is a wish: the bar also needs a window that uses it.
    QObject::connect(Main.Frame().Action(QStringLiteral("actionViewToolbarRichText")), &QAction::toggled, &Main,
                     [&Main] { Main.UpdateToolbarRichTextVisibility(); });
}
