/*
 * Pairs two auto-repeating arrow buttons with a clamped position. A press runs Click, which steps
 * the position before it calls OnClick, so the handler already reads the new value. Changes of
 * direction and of size both end in LayOutButtons.
 */
#include "shell/plot_window/axis_up_down.h"

#include <QToolButton>
#include <algorithm>

TUpDown::TUpDown(QWidget *Parent) : QWidget(Parent), FNext(new QToolButton(this)), FPrev(new QToolButton(this))
{
    for (QToolButton *button : {FNext, FPrev}) {
        button->setAutoRepeat(true);
        // Pressing an arrow leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
    }
    QObject::connect(FNext, &QToolButton::clicked, this, [this] { Click(btNext); });
    QObject::connect(FPrev, &QToolButton::clicked, this, [this] { Click(btPrev); });
    SetHorizontal(false);
}

void TUpDown::SetHorizontal(bool Value)
{
    FHorizontal = Value;
    FNext->setArrowType(Value ? Qt::RightArrow : Qt::UpArrow);
    FPrev->setArrowType(Value ? Qt::LeftArrow : Qt::DownArrow);
    LayOutButtons();
}

void TUpDown::SetPosition(int32_t Value) { FPosition = std::clamp(Value, FMin, FMax); }

void TUpDown::Click(TUDBtnType Button)
{
    // At a limit the position stays put, yet OnClick still reports the press.
    SetPosition(FPosition + (Button == btNext ? 1 : -1));
    if (OnClick)
        OnClick(Button);
}

void TUpDown::LayOutButtons()
{
    const int w = width();
    const int h = height();
    if (FHorizontal) {
        FPrev->setGeometry(0, 0, w / 2, h);
        // The second button takes the odd pixel: a width of 15 gives 7 and 8.
        FNext->setGeometry(w / 2, 0, w - w / 2, h);
    } else {
        FNext->setGeometry(0, 0, w, h / 2);
        FPrev->setGeometry(0, h / 2, w, h - h / 2);
    }
}

void TUpDown::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    LayOutButtons();
}
