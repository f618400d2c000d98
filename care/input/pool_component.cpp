/*
 * Handles the widgets of a pooled component as one row. Font, parent and position are passed on to
 * the held controls, while parent, left and top are read back from the first of them. The font and
 * left are also kept here, so they outlast the controls. HeldControls may be empty, and the reads
 * then give the kept left, a top of 0 or no parent.
 */
#include "care/input/pool_component.h"

#include "care/input/care_display_layout.h"
#include "platform/canvas/qt_font.h"

#include <algorithm>

TAbstractPoolComponent::~TAbstractPoolComponent() = default;

void TAbstractPoolComponent::AssignFont(const TFont &Font)
{
    FFont = Font;
    DoAssignFont(Font);
}

void TAbstractPoolComponent::Release()
{
    // The handler goes first, since hiding a focused editor can send a focus event that would
    // still reach it.
    SetEventHandler(nullptr);
    SetParent(nullptr);
    FEntryNo = -1;
    FCareEventSetNo = -1;
    FCareEventItemNo = -1;
    FUsed = false;
}

bool TAbstractPoolComponent::HoldsControl(const QObject *Control) const
{
    const std::vector<QWidget *> controls = HeldControls();
    return Control && std::find(controls.begin(), controls.end(), Control) != controls.end();
}

void TAbstractPoolComponent::DoAssignFont(const TFont &Font)
{
    const QFont font = ToQFont(Font);
    for (QWidget *control : HeldControls())
        control->setFont(font);
}

int32_t TAbstractPoolComponent::DoGetLeft() const
{
    const std::vector<QWidget *> controls = HeldControls();
    return controls.empty() ? FLeft : controls.front()->x();
}

QWidget *TAbstractPoolComponent::DoGetParent() const
{
    const std::vector<QWidget *> controls = HeldControls();
    return controls.empty() ? nullptr : controls.front()->parentWidget();
}

int32_t TAbstractPoolComponent::DoGetTop() const
{
    const std::vector<QWidget *> controls = HeldControls();
    return controls.empty() ? 0 : controls.front()->y();
}

void TAbstractPoolComponent::DoSetLeft(int32_t Value)
{
    FLeft = Value;
    int32_t left = Value;
    for (QWidget *control : HeldControls()) {
        // With left 10, a first width of 100 and a gap of 4, the second control lands at 114.
        control->move(left, control->y());
        left = control->x() + control->width() + CareDisplayLayout().Gap;
    }
}

void TAbstractPoolComponent::DoSetParent(QWidget *Value)
{
    for (QWidget *control : HeldControls()) {
        control->setParent(Value);
        // setParent hides a widget, so it has to be shown again; without a parent it would appear
        // as a window.
        control->setVisible(Value != nullptr);
    }
}

void TAbstractPoolComponent::DoSetTop(int32_t Value)
{
    for (QWidget *control : HeldControls())
        control->move(control->x(), Value);
}

void TAbstractPoolComponent::Adopt(QWidget &Control) const
{
    Control.setFont(ToQFont(FFont));
    if (QWidget *parent = DoGetParent(); parent && Control.parentWidget() != parent) {
        Control.setParent(parent);
        Control.setVisible(true);
    }
}

void TAbstractPoolComponent::FreeControl(QPointer<QWidget> &Control)
{
    // The pointer is already null if a parent widget deleted the control, and deleting null does
    // nothing.
    delete Control.data();
    Control.clear();
}
