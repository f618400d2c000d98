/*
 * Lets the user set an elapsed time through one spin edit per unit. The four rows are built once;
 * changing the major unit or the sign option only shows, hides and re-places them. An edit reaches
 * ReportChange, which sends the complete set of fields, while FillFromValue raises FFilling so
 * that its own writes stay silent. Set the major unit before filling, since it decides both how
 * the value is split and how far a spin edit may go.
 */
#include "core/controls/set_relative_time_panel.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <limits>

namespace {

constexpr int RowLeft = 9;
constexpr int RowTop = 8;
constexpr int RowHeight = 22;
constexpr int RowWidth = 121;
constexpr int RowGap = 2;
constexpr int LabelWidth = 56;
constexpr int PanelWidth = 139;

// Asked only for rows below the major unit, so hours stop at 23 when days lead, and minutes and
// seconds stop at 59.
int LowerFieldMaximum(TIncreasingTimeScaleUnit unit) { return unit == itsuHours ? 23 : 59; }

} // namespace

TSetRelativeTimePanel::TSetRelativeTimePanel(QWidget *parent)
    : QFrame(parent, Qt::Popup), cboxNegative(new QCheckBox(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    SpinEditDays = AddRow(itsuDays);
    SpinEditHours = AddRow(itsuHours);
    SpinEditMinutes = AddRow(itsuMinutes);
    SpinEditSeconds = AddRow(itsuSeconds);
    connect(cboxNegative, &QCheckBox::toggled, this, [this] { ReportChange(); });
    cboxNegative->installEventFilter(this);
    SetTexts();
    LayoutPanel();
}

QSpinBox *TSetRelativeTimePanel::AddRow(TIncreasingTimeScaleUnit unit)
{
    auto *spin = new QSpinBox(this);
    spin->setMinimum(0);
    spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spin->installEventFilter(this);
    connect(spin, &QSpinBox::valueChanged, this, [this] { ReportChange(); });
    // LayoutPanel stacks the rows in this order, so AddRow has to be called from the largest unit
    // down.
    FRows.push_back({new QLabel(this), spin, unit});
    return spin;
}

void TSetRelativeTimePanel::SetTexts()
{
    cboxNegative->setText(tr("Negative"));
    for (const TRow &row : FRows) {
        switch (row.Unit) {
        case itsuDays:
            row.Label->setText(tr("Days"));
            break;
        case itsuHours:
            row.Label->setText(tr("Hours"));
            break;
        case itsuMinutes:
            row.Label->setText(tr("Minutes"));
            break;
        case itsuSeconds:
            row.Label->setText(tr("Seconds"));
            break;
        }
    }
}

void TSetRelativeTimePanel::SetAllowNegative(bool value)
{
    FAllowNegative = value;
    LayoutPanel();
}

void TSetRelativeTimePanel::SetTimeUnitMajor(TIncreasingTimeScaleUnit value)
{
    FTimeUnitMajor = value;
    LayoutPanel();
}

void TSetRelativeTimePanel::LayoutPanel()
{
    int top = RowTop;
    cboxNegative->setVisible(FAllowNegative);
    if (FAllowNegative) {
        cboxNegative->setGeometry(RowLeft, top, RowWidth, RowHeight);
        top += RowHeight + RowGap;
    }
    for (const TRow &row : FRows) {
        const bool shown = row.Unit <= FTimeUnitMajor;
        row.Label->setVisible(shown);
        row.Spin->setVisible(shown);
        if (!shown)
            continue;
        // The leading field has no larger one to carry into, so with hours leading it may hold 30,
        // while minutes and seconds stay within 59.
        row.Spin->setMaximum(row.Unit == FTimeUnitMajor ? std::numeric_limits<int>::max()
                                                        : LowerFieldMaximum(row.Unit));
        row.Label->setGeometry(RowLeft, top, LabelWidth, RowHeight);
        row.Spin->setGeometry(RowLeft + LabelWidth, top, RowWidth - LabelWidth, RowHeight);
        top += RowHeight + RowGap;
    }
    // The last row's gap gives way to a bottom margin: three rows without the check box reach 8 +
    // 3 * 24 = 80, and 80 - 2 + 8 = 86.
    setFixedSize(PanelWidth, top - RowGap + RowTop);
}

void TSetRelativeTimePanel::FillFromValue(double days)
{
    const TElapsedTimeText fields = ElapsedTimeToText(days, FTimeUnitMajor, false, FormatSettings());
    // A setValue that changes a spin edit emits valueChanged at once; without the flag the
    // listener would get mixtures such as new days with old hours.
    FFilling = true;
    SpinEditDays->setValue(fields.Days);
    SpinEditHours->setValue(fields.Hours);
    SpinEditMinutes->setValue(fields.Minutes);
    SpinEditSeconds->setValue(fields.Seconds);
    cboxNegative->setChecked(days < 0);
    FFilling = false;
}

void TSetRelativeTimePanel::ReportChange()
{
    if (FFilling || !OnUpdateDateTimeValue)
        return;
    // Hidden rows are sent too, with the value they hold; a tick left in the check box counts only
    // while negatives are allowed.
    OnUpdateDateTimeValue(this, SpinEditDays->value(), SpinEditHours->value(), SpinEditMinutes->value(),
                          SpinEditSeconds->value(), FAllowNegative && cboxNegative->isChecked());
}

bool TSetRelativeTimePanel::IsCloseKey(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Escape || (event.key() == Qt::Key_Up && (event.modifiers() & Qt::AltModifier));
}

void TSetRelativeTimePanel::keyPressEvent(QKeyEvent *event)
{
    if (IsCloseKey(*event)) {
        hide();
        return;
    }
    QFrame::keyPressEvent(event);
}

// The spin edits would take Alt+Up as a step; here it closes the panel.
bool TSetRelativeTimePanel::eventFilter(QObject *watched, QEvent *event)
{
    // The type test must come first, as the cast is valid only for key events; returning true
    // keeps the key from the child.
    if (event->type() == QEvent::KeyPress && IsCloseKey(*static_cast<QKeyEvent *>(event))) {
        hide();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

// Escape, Alt+Up and a click outside all end in a hide, so the listener is told here.
void TSetRelativeTimePanel::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    if (OnClosed)
        OnClosed();
}

void TSetRelativeTimePanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        SetTexts();
    QFrame::changeEvent(event);
}
