/*
 * Builds the rich-text tool bar and translates between its controls and the windows that use it.
 * Fill creates the controls and keeps two callbacks; after that a click or a field change reaches
 * one of them with the control as sender, and ButtonOf or FieldOf turns that pointer into an enum
 * value. State reads the controls into a plain value, and Show writes such a value back. Until
 * Fill has run the control pointers are null: State then gives the defaults, and Show, EnableUndo
 * and EnableCut do nothing.
 */
#include "shell/main/children/rich_text_bar.h"

#include "core/controls/color_box.h"
#include "platform/shell/image_list.h"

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
    // Long and short lines alternate because only the short ones show the alignment: a 14 pixel
    // line starts at x = 1 in all three. A 9 pixel line covers 1 to 9 at the left, 3 to 11 in the
    // centre ((16 - 9) / 2 = 3) and 6 to 14 at the right (16 - 1 - 9 = 6).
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
            // With bullets all four lines are equal: a dot at x = 1 to 2, then text from 5 to 14.
            painter.fillRect(1, y - 1, 2, 2, Qt::black);
            left = 5;
            length = 10;
            break;
        }
        // drawLine paints both end points, hence the - 1.
        painter.drawLine(left, y, left + length - 1, y);
    }
    return QIcon(pixmap);
}

// The click handler holds OnButton by reference, so the function passed in must outlive the
// connection. Fill meets this by passing its member FOnButton, which also means the TRichTextBar
// must stay where it is in memory while the buttons live.
QToolButton *NewButton(QToolBar &Bar, QObject &Context, const std::function<void(QObject *)> &OnButton,
                       const char *Name, const QString &Hint, bool Checkable)
{
    auto *button = new QToolButton(&Bar);
    button->setObjectName(QString::fromLatin1(Name));
    button->setToolTip(Hint);
    button->setCheckable(Checkable);
    // A click must not take the keyboard focus from the text it is meant to format.
    button->setFocusPolicy(Qt::NoFocus);
    Bar.addWidget(button);
    // The signal is clicked, not toggled: setChecked from Show emits only toggled, so showing a
    // state never runs a button's command.
    QObject::connect(button, &QToolButton::clicked, &Context, [&OnButton, button] { OnButton(button); });
    return button;
}

QToolButton *NewTextButton(QToolBar &Bar, QObject &Context, const std::function<void(QObject *)> &OnButton,
                           const char *Name, const QString &Hint, const QString &Text, const QFont &Font)
{
    QToolButton *button = NewButton(Bar, Context, OnButton, Name, Hint, true);
    button->setText(Text);
    button->setFont(Font);
    return button;
}

// Sets all three styles outright, so a bold or italic font of the bar itself does not leak into
// the other letters.
QFont StyledFont(const QFont &Base, bool Bold, bool Italic, bool Underline)
{
    QFont font = Base;
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    return font;
}

} // namespace

// Needs FOnField to be set already, since the handlers call it through this. The size is a pair of
// controls: the edit holds the text that counts, and the spin box only lends its arrows.
void TRichTextBar::AddFontFields(QToolBar &Bar, QObject &Context)
{
    FcomboRTFFontName = new QFontComboBox(&Bar);
    FcomboRTFFontName->setObjectName(QStringLiteral("comboRTFFontName"));
    FcomboRTFFontName->setToolTip(QObject::tr("Font name"));
    FcomboRTFFontName->setFocusPolicy(Qt::ClickFocus);
    Bar.addWidget(FcomboRTFFontName);
    QObject::connect(FcomboRTFFontName, &QFontComboBox::currentFontChanged, &Context,
                     [this] { FOnField(FcomboRTFFontName); });

    FeditRTFFontSize = new QLineEdit(&Bar);
    FeditRTFFontSize->setObjectName(QStringLiteral("editRTFFontSize"));
    FeditRTFFontSize->setToolTip(QObject::tr("Font size"));
    // Four characters suffice for the largest spin value, 1638; the width is measured for five
    // digits to leave some room.
    FeditRTFFontSize->setMaxLength(4);
    FeditRTFFontSize->setFixedWidth(FeditRTFFontSize->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    Bar.addWidget(FeditRTFFontSize);
    // The arrows beside the size step it; the number shows in the edit alone.
    FupdownRTFUpFontSize = new QSpinBox(&Bar);
    FupdownRTFUpFontSize->setObjectName(QStringLiteral("updownRTFUpFontSize"));
    FupdownRTFUpFontSize->setRange(1, 1638);
    // Set before the signal is connected, so the edit stays empty until Show, the arrows or the
    // user fills it.
    FupdownRTFUpFontSize->setValue(10);
    FupdownRTFUpFontSize->setFixedWidth(18);
    FupdownRTFUpFontSize->setFocusPolicy(Qt::NoFocus);
    Bar.addWidget(FupdownRTFUpFontSize);
    // An arrow reports through the edit: from 10 up, the edit becomes "11", its textChanged runs
    // the handler below, and FOnField gets the edit. The spin box itself is never a sender, so
    // FieldOf does not know it.
    QObject::connect(FupdownRTFUpFontSize, &QSpinBox::valueChanged, &Context,
                     [this](int Size) { FeditRTFFontSize->setText(QString::number(Size)); });
    QObject::connect(FeditRTFFontSize, &QLineEdit::textChanged, &Context, [this](const QString &Text) {
        bool isNumber = false;
        const int size = Text.toInt(&isNumber);
        if (isNumber && size >= 1) {
            // Without the blocker the spin box would write its value back over the typing: "012"
            // would turn into "12", and "2000" into "1638", the top of the range.
            const QSignalBlocker quiet(FupdownRTFUpFontSize);
            FupdownRTFUpFontSize->setValue(size);
        }
        // Runs for text that is no number too, an empty field included; whoever reads the size
        // must parse it.
        FOnField(FeditRTFFontSize);
    });

    FcboxRTFFontColor = new TQyvColorBox(&Bar);
    FcboxRTFFontColor->setObjectName(QStringLiteral("cboxRTFFontColor"));
    FcboxRTFFontColor->setToolTip(QObject::tr("Font colour"));
    FcboxRTFFontColor->setFocusPolicy(Qt::ClickFocus);
    Bar.addWidget(FcboxRTFFontColor);
    // This is a plain callback, not a Qt connection, so Context going away does not end it.
    FcboxRTFFontColor->OnSelect = [this](TColor) { FOnField(FcboxRTFFontColor); };
}

void TRichTextBar::Fill(QToolBar &Bar, const TImageList &Images, QObject &Context,
                        std::function<void(QObject *)> OnButton, std::function<void(QObject *)> OnField)
{
    // Stored before any control is made: the button handlers refer to the member, while the
    // parameter is gone when Fill returns. Call Fill once; a second call would add a second set of
    // controls and leave the members pointing at the new ones.
    FOnButton = std::move(OnButton);
    FOnField = std::move(OnField);
    const std::function<void(QObject *)> &click = FOnButton;
    FbtnRTFSave = NewButton(Bar, Context, click, "btnRTFSave", QObject::tr("Save"), false);
    FbtnRTFSave->setIcon(Images.GetIcon(kSaveImage));
    FbtnRTFPrint = NewButton(Bar, Context, click, "btnRTFPrint", QObject::tr("Print"), false);
    FbtnRTFPrint->setIcon(Images.GetIcon(kPrintImage));
    FbtnRTFUndo = NewButton(Bar, Context, click, "btnRTFUndo", QObject::tr("Undo"), false);
    FbtnRTFUndo->setIcon(Images.GetIcon(kUndoImage));
    FbtnRTFCut = NewButton(Bar, Context, click, "btnRTFCut", QObject::tr("Cut"), false);
    FbtnRTFCut->setText(QString(QChar(0x2702)));
    Bar.addSeparator();

    const QFont base = Bar.font();
    FbtnRTFBold = NewTextButton(Bar, Context, click, "btnRTFBold", QObject::tr("Bold"), QStringLiteral("B"),
                                StyledFont(base, true, false, false));
    FbtnRTFItalic = NewTextButton(Bar, Context, click, "btnRTFItalic", QObject::tr("Italic"), QStringLiteral("I"),
                                  StyledFont(base, false, true, false));
    FbtnRTFUnderline = NewTextButton(Bar, Context, click, "btnRTFUnderline", QObject::tr("Underline"),
                                     QStringLiteral("U"), StyledFont(base, false, false, true));
    Bar.addSeparator();

    // The alignment buttons: the Tag is the alignment the window applies; one is down at a time.
    FbtnRTFLeftAlign = NewButton(Bar, Context, click, "btnRTFLeftAlign", QObject::tr("Align left"), true);
    FbtnRTFLeftAlign->setIcon(LinesIcon(TLinesPicture::Left));
    // The tags do not follow the order on the bar: left is 0, right 1 and centre 2.
    FbtnRTFLeftAlign->setProperty("Tag", 0);
    FbtnRTFCenterAlign = NewButton(Bar, Context, click, "btnRTFCenterAlign", QObject::tr("Center"), true);
    FbtnRTFCenterAlign->setIcon(LinesIcon(TLinesPicture::Centre));
    FbtnRTFCenterAlign->setProperty("Tag", 2);
    FbtnRTFRightAlign = NewButton(Bar, Context, click, "btnRTFRightAlign", QObject::tr("Align right"), true);
    FbtnRTFRightAlign->setIcon(LinesIcon(TLinesPicture::Right));
    FbtnRTFRightAlign->setProperty("Tag", 1);
    // Auto-exclusive buttons with the same parent form one group. The style and bullet buttons
    // share that parent but lack the flag, so they toggle independently.
    for (QToolButton *button : {FbtnRTFLeftAlign, FbtnRTFCenterAlign, FbtnRTFRightAlign})
        button->setAutoExclusive(true);
    FbtnRTFBullets = NewButton(Bar, Context, click, "btnRTFBullets", QObject::tr("Bullets"), true);
    FbtnRTFBullets->setIcon(LinesIcon(TLinesPicture::Bullets));
    Bar.addSeparator();
    AddFontFields(Bar, Context);
}

// Compares addresses only. The three alignment buttons share rbAlign, so the caller has to look at
// Sender again to learn which one it was.
TRichTextBar::TButton TRichTextBar::ButtonOf(const QObject *Sender) const
{
    // Before Fill the members are null as well, and a null Sender would match the first of them
    // and count as Save.
    if (!Sender)
        return rbNone;
    if (Sender == FbtnRTFSave)
        return rbSave;
    if (Sender == FbtnRTFPrint)
        return rbPrint;
    if (Sender == FbtnRTFUndo)
        return rbUndo;
    if (Sender == FbtnRTFCut)
        return rbCut;
    if (Sender == FbtnRTFBold)
        return rbBold;
    if (Sender == FbtnRTFItalic)
        return rbItalic;
    if (Sender == FbtnRTFUnderline)
        return rbUnderline;
    if (Sender == FbtnRTFBullets)
        return rbBullets;
    if (Sender == FbtnRTFLeftAlign || Sender == FbtnRTFCenterAlign || Sender == FbtnRTFRightAlign)
        return rbAlign;
    return rbNone;
}

TRichTextBar::TField TRichTextBar::FieldOf(const QObject *Sender) const
{
    if (!Sender)
        return rfNone;
    if (Sender == FcomboRTFFontName)
        return rfFontName;
    if (Sender == FeditRTFFontSize)
        return rfFontSize;
    if (Sender == FcboxRTFFontColor)
        return rfFontColor;
    return rfNone;
}

TRichTextBarState TRichTextBar::State() const
{
    TRichTextBarState state;
    // The bold button stands for all controls, as Fill makes them together.
    if (!FbtnRTFBold)
        return state;
    state.Bold = FbtnRTFBold->isChecked();
    state.Italic = FbtnRTFItalic->isChecked();
    state.Underline = FbtnRTFUnderline->isChecked();
    state.Bullets = FbtnRTFBullets->isChecked();
    state.FontFamily = FcomboRTFFontName->currentFont().family();
    state.FontSize = FeditRTFFontSize->text();
    state.FontColor = FcboxRTFFontColor->GetSelected();
    // Left needs no branch: it is the default in TRichTextBarState.
    if (FbtnRTFRightAlign->isChecked())
        state.Alignment = Qt::AlignRight;
    else if (FbtnRTFCenterAlign->isChecked())
        state.Alignment = Qt::AlignHCenter;
    return state;
}

void TRichTextBar::Show(const TRichTextBarState &Shown)
{
    if (!FbtnRTFBold)
        return;
    FbtnRTFBold->setChecked(Shown.Bold);
    FbtnRTFItalic->setChecked(Shown.Italic);
    FbtnRTFUnderline->setChecked(Shown.Underline);
    FbtnRTFBullets->setChecked(Shown.Bullets);
    // Unlike the buttons, the size edit and the font box signal changes made by code too, so
    // FOnField can be called from inside Show when the size or font differs from the one on
    // display.
    FeditRTFFontSize->setText(Shown.FontSize);
    FcomboRTFFontName->setCurrentFont(QFont(Shown.FontFamily));
    FcboxRTFFontColor->SetSelected(Shown.FontColor);
    // Left is also the fallback for other alignments, such as justified. The flags are tested by
    // bit, so a vertical flag beside AlignRight does no harm.
    QToolButton *down = FbtnRTFLeftAlign;
    if (Shown.Alignment & Qt::AlignRight)
        down = FbtnRTFRightAlign;
    else if (Shown.Alignment & Qt::AlignHCenter)
        down = FbtnRTFCenterAlign;
    // Checking one button releases the other two through their group; unchecking the one that is
    // down would have no effect.
    down->setChecked(true);
}

void TRichTextBar::EnableUndo(bool Enabled)
{
    if (FbtnRTFUndo)
        FbtnRTFUndo->setEnabled(Enabled);
}

void TRichTextBar::EnableCut(bool Enabled)
{
    if (FbtnRTFCut)
        FbtnRTFCut->setEnabled(Enabled);
}
