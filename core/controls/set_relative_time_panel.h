#pragma once

#include "core/format/elapsed_time_text.h"

#include <QFrame>
#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QSpinBox;

// The fields are int32_t rather than 16-bit: the largest unit's field holds the whole value in
// that unit, which passes 65535 already for a day in seconds.
using TUpdateDateTimeValueEvent =
    std::function<void(QObject *Sender, int32_t Days, int32_t Hours, int32_t Minutes, int32_t Seconds, bool Negative)>;

// The pop-up of the relative-time edit: a bordered popup window with a "Negative" check box and
// one spin edit per field from the largest unit down.
class TSetRelativeTimePanel : public QFrame
{
    Q_OBJECT

public:
    explicit TSetRelativeTimePanel(QWidget *parent = nullptr);

    bool GetAllowNegative() const { return FAllowNegative; }
    void SetAllowNegative(bool value);
    TIncreasingTimeScaleUnit GetTimeUnitMajor() const { return FTimeUnitMajor; }
    void SetTimeUnitMajor(TIncreasingTimeScaleUnit value);

    // Shows the rows from the largest unit down and sizes the panel to them.
    void LayoutPanel();
    // The largest unit's field gets the whole value in that unit, the others the time of day;
    // nothing is reported while the fields are filled.
    void FillFromValue(double days);

    TUpdateDateTimeValueEvent OnUpdateDateTimeValue;
    // Called whenever the panel closes, however it was closed.
    std::function<void()> OnClosed;

    QCheckBox *cboxNegative;
    QSpinBox *SpinEditDays;
    QSpinBox *SpinEditHours;
    QSpinBox *SpinEditMinutes;
    QSpinBox *SpinEditSeconds;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct TRow
    {
        QLabel *Label;
        QSpinBox *Spin;
        TIncreasingTimeScaleUnit Unit;
    };

    QSpinBox *AddRow(TIncreasingTimeScaleUnit unit);
    void SetTexts();
    void ReportChange();
    static bool IsCloseKey(const QKeyEvent &event);

    bool FAllowNegative = false;
    TIncreasingTimeScaleUnit FTimeUnitMajor = itsuHours;
    bool FFilling = false;
    std::vector<TRow> FRows;
};
