#include "shell/rich_text/rich_text_tool_bar.h"

#include "core/controls/color_box.h"
#include "platform/shell/image_list.h"
#include "shell/main/commands/main_actions.h"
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
constexpr int kIconSize = 16;

enum class TLinesPicture { Left, Centre, Right, Bullets };

// Four lines of text as the alignment or the bullets put them.
QIcon LinesIcon(TLinesPicture Picture)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1));
    const int lengths[] = {14, 9, 14, 9};
    for (int line = 0; line < 4; ++line) {
        const int y = 2 + line * 4;
        int length = lengths[line];
        int left = 1;
        switch (Picture) {
        case TLinesPicture::Left:
            break;
        case TLinesPicture::Centre:
            left = (kIconSize - length) / 2;
            break;
        case TLinesPicture::Right:
            left = kIconSize - 1 - length;
            break;
        case TLinesPicture::Bullets:
            painter.fillRect(1, y - 1, 2, 2, Qt::black);
            left = 5;
            length = 10;
            break;
        }
        painter.drawLine(left, y, left + length - 1, y);
    }
    return QIcon(pixmap);
}

QToolButton *NewButton(TfrmMain &Main, const char *Name, const QString &Hint, bool Checkable)
{
    auto *button = new QToolButton(Main.toolbarRichText);
    button->setObjectName(QString::fromLatin1(Name));
    button->setToolTip(Hint);
    button->setCheckable(Checkable);
    button->setFocusPolicy(Qt::NoFocus);
    Main.toolbarRichText->addWidget(button);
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

QFont StyledFont(const QFont &Base, bool Bold, bool Italic, bool Underline)
{
    QFont font = Base;
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    return font;
}

void AddFontFields(TfrmMain &Main)
{
    QToolBar &bar = *Main.toolbarRichText;
    Main.comboRTFFontName = new QFontComboBox(&bar);
    Main.comboRTFFontName->setObjectName(QStringLiteral("comboRTFFontName"));
    Main.comboRTFFontName->setToolTip(QObject::tr("Font name"));
    Main.comboRTFFontName->setFocusPolicy(Qt::ClickFocus);
    bar.addWidget(Main.comboRTFFontName);
    QObject::connect(Main.comboRTFFontName, &QFontComboBox::currentFontChanged, &Main,
                     [&Main] { Main.comboRTFFontNameChange(Main.comboRTFFontName); });

    Main.editRTFFontSize = new QLineEdit(&bar);
    Main.editRTFFontSize->setObjectName(QStringLiteral("editRTFFontSize"));
    Main.editRTFFontSize->setToolTip(QObject::tr("Font size"));
    Main.editRTFFontSize->setMaxLength(4);
    Main.editRTFFontSize->setFixedWidth(Main.editRTFFontSize->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    bar.addWidget(Main.editRTFFontSize);
    // The arrows beside the size step it; the number shows in the edit alone.
    Main.updownRTFUpFontSize = new QSpinBox(&bar);
    Main.updownRTFUpFontSize->setObjectName(QStringLiteral("updownRTFUpFontSize"));
    Main.updownRTFUpFontSize->setRange(1, 1638);
    Main.updownRTFUpFontSize->setValue(10);
    Main.updownRTFUpFontSize->setFixedWidth(18);
    Main.updownRTFUpFontSize->setFocusPolicy(Qt::NoFocus);
    bar.addWidget(Main.updownRTFUpFontSize);
    QObject::connect(Main.updownRTFUpFontSize, &QSpinBox::valueChanged, &Main,
                     [&Main](int Size) { Main.editRTFFontSize->setText(QString::number(Size)); });
    QObject::connect(Main.editRTFFontSize, &QLineEdit::textChanged, &Main, [&Main](const QString &Text) {
        bool isNumber = false;
        const int size = Text.toInt(&isNumber);
        if (isNumber && size >= 1) {
            const QSignalBlocker quiet(Main.updownRTFUpFontSize);
            Main.updownRTFUpFontSize->setValue(size);
        }
        Main.comboRTFFontNameChange(Main.editRTFFontSize);
    });

    Main.cboxRTFFontColor = new TQyvColorBox(&bar);
    Main.cboxRTFFontColor->setObjectName(QStringLiteral("cboxRTFFontColor"));
    Main.cboxRTFFontColor->setToolTip(QObject::tr("Font colour"));
    Main.cboxRTFFontColor->setFocusPolicy(Qt::ClickFocus);
    bar.addWidget(Main.cboxRTFFontColor);
    Main.cboxRTFFontColor->OnSelect = [&Main](TColor) { Main.comboRTFFontNameChange(Main.cboxRTFFontColor); };
}

} // namespace

void FillRichTextToolBar(TfrmMain &Main)
{
    Main.btnRTFSave = NewButton(Main, "btnRTFSave", QObject::tr("Save"), false);
    Main.btnRTFSave->setIcon(Main.imgMenu->GetIcon(kSaveImage));
    Main.btnRTFPrint = NewButton(Main, "btnRTFPrint", QObject::tr("Print"), false);
    Main.btnRTFPrint->setIcon(Main.imgMenu->GetIcon(kPrintImage));
    Main.btnRTFUndo = NewButton(Main, "btnRTFUndo", QObject::tr("Undo"), false);
    Main.btnRTFUndo->setIcon(Main.imgMenu->GetIcon(kUndoImage));
    Main.btnRTFCut = NewButton(Main, "btnRTFCut", QObject::tr("Cut"), false);
    Main.btnRTFCut->setText(QString(QChar(0x2702)));
    Main.toolbarRichText->addSeparator();

    const QFont base = Main.toolbarRichText->font();
    Main.btnRTFBold = NewTextButton(Main, "btnRTFBold", QObject::tr("Bold"), QStringLiteral("B"),
                                    StyledFont(base, true, false, false));
    Main.btnRTFItalic = NewTextButton(Main, "btnRTFItalic", QObject::tr("Italic"), QStringLiteral("I"),
                                      StyledFont(base, false, true, false));
    Main.btnRTFUnderline = NewTextButton(Main, "btnRTFUnderline", QObject::tr("Underline"), QStringLiteral("U"),
                                         StyledFont(base, false, false, true));
    Main.toolbarRichText->addSeparator();

    // The alignment buttons: the Tag is the alignment the window applies; one is down at a time.
    Main.btnRTFLeftAlign = NewButton(Main, "btnRTFLeftAlign", QObject::tr("Align left"), true);
    Main.btnRTFLeftAlign->setIcon(LinesIcon(TLinesPicture::Left));
    Main.btnRTFLeftAlign->setProperty("Tag", 0);
    Main.btnRTFCenterAlign = NewButton(Main, "btnRTFCenterAlign", QObject::tr("Center"), true);
    Main.btnRTFCenterAlign->setIcon(LinesIcon(TLinesPicture::Centre));
    Main.btnRTFCenterAlign->setProperty("Tag", 2);
    Main.btnRTFRightAlign = NewButton(Main, "btnRTFRightAlign", QObject::tr("Align right"), true);
    Main.btnRTFRightAlign->setIcon(LinesIcon(TLinesPicture::Right));
    Main.btnRTFRightAlign->setProperty("Tag", 1);
    for (QToolButton *button : {Main.btnRTFLeftAlign, Main.btnRTFCenterAlign, Main.btnRTFRightAlign})
        button->setAutoExclusive(true);
    Main.btnRTFBullets = NewButton(Main, "btnRTFBullets", QObject::tr("Bullets"), true);
    Main.btnRTFBullets->setIcon(LinesIcon(TLinesPicture::Bullets));
    Main.toolbarRichText->addSeparator();
    AddFontFields(Main);
    // The view action is a wish: the bar also needs a window that uses it.
    QObject::connect(Main.ActionList->Action(QStringLiteral("actionViewToolbarRichText")), &QAction::toggled, &Main,
                     [&Main] { Main.UpdateToolbarRichTextVisibility(); });
}
