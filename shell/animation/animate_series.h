#pragma once

#include "core/series/serie_axis_capabilities.h"
#include "platform/base/tdatetime.h"

#include <QWidget>
#include <cstdint>

class QAction;
class QLabel;
class QMenuBar;
class QSlider;
class QTimer;
class QToolBar;
class TXValueEditors;
class TfrmMain;

enum TAnimationState : uint8_t { Rewinded, Playing, Pause, Ended };

// "Animation Control": replays how the plots' data grew by moving a faked "now" from a start to
// a stop value, every series showing only its points up to that time. It drives the series'
// animation switch and time; closing it shows all data again. Stays on top, not modal.
class TfrmAnimateSeries : public QWidget
{
public:
    explicit TfrmAnimateSeries(TfrmMain &Main);
    // Switches the animation off if it is still on: the series show all their points again.
    ~TfrmAnimateSeries() override;
    TfrmAnimateSeries(const TfrmAnimateSeries &) = delete;
    TfrmAnimateSeries &operator=(const TfrmAnimateSeries &) = delete;

    static constexpr int32_t AnimateSeriesHelpContext = 1018;
    static constexpr int TimerIntervalMs = 100;
    // Step and Step Back move the faked now by this much (a quarter of an hour).
    static constexpr double StepDays = 15.0 / (24 * 60);

    TAnimationState GetAnimationState() const { return AnimationState; }
    // Stops the timer, then: Rewinded puts the bar at its minimum and the faked now at the start
    // and applies with a full refresh; Playing reads the limits (unless already playing) and
    // starts the timer, or, when the stop is not after the start, leaves the state Rewinded.
    void SetAnimationState(TAnimationState Value);
    bool GetDetailsVisible() const { return DetailsVisible; }
    void SetDetailsVisible(bool Value);
    TDateTime GetFakedNow() const { return FFakedNow; }
    void SetFakedNow(TDateTime Value);
    TSerieAxisCapabilities GetXAxisFormat() const { return FXAxisFormat; }
    void SetXAxisFormat(TSerieAxisCapabilities Value);
    double GetStartAnimateValue() const { return StartAnimateValue; }
    double GetStopAnimateValue() const { return StopAnimateValue; }
    double GetSpeedFactor() const { return SpeedFactor; }

    // One tick: the faked now advances by the span times the speed factor; at the stop (or not
    // beyond the start) the animation has ended.
    void Timer1Timer();
    // The bar's rule; ByUser: the user moved it, and the faked now follows the bar.
    void TrackBar1Change(bool ByUser);
    // The limits from the editors, the bar placed again.
    void LimitEdited();
    // Whether the action is enabled in the present state.
    void UpdateActions();

    // Menus and buttons.
    QAction *actionDetails = nullptr;
    QAction *actionClose = nullptr;
    QAction *actionPlay = nullptr;
    QAction *actionPause = nullptr;
    QAction *actionStep = nullptr;
    QAction *actionStepBack = nullptr;
    QAction *actionRewind = nullptr;

    QWidget *ControlBar1 = nullptr;
    QToolBar *ToolBarMenu = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    QToolBar *ToolBarButtons = nullptr;
    QWidget *panelDetails = nullptr;
    QLabel *lblStart = nullptr;
    QLabel *lblStop = nullptr;
    QLabel *lblAnimatedTime = nullptr;
    QLabel *lblTime = nullptr;
    TXValueEditors *StartEditors = nullptr;
    TXValueEditors *StopEditors = nullptr;
    QSlider *TrackBar1 = nullptr;
    QTimer *Timer1 = nullptr;
    int32_t HelpContext = AnimateSeriesHelpContext;

protected:
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    void BuildActions();
    void BuildControls();
    void FormShow();
    void FormClose();
    // SpeedFactor, the limits from the editors (unless starting up) and the switch on; false
    // when an editor holds no value (the user is told).
    bool ReadLimits();
    // The animation time := the faked now; the series whose shown points change go on the
    // motor's work list; then a full refresh or, when something changed, the delayed update.
    void ApplyAnimation(bool FullRefresh);
    // The bar at the faked now's place between the limits, without its rule; answers whether it
    // moved.
    bool PositionTrackBar();
    void Step(double Days);
    void FillEditors();
    void SizeToContents();
    QString FakedNowText() const;

    TfrmMain &FMain;
    TAnimationState AnimationState = Rewinded;
    bool DetailsVisible = false;
    TDateTime FFakedNow = 0;
    bool FIsStartingUp = true;
    TSerieAxisCapabilities FXAxisFormat = sac1900DateTime;
    double SpeedFactor = 0.001;
    TDateTime StartAnimateValue = 0;
    TDateTime StopAnimateValue = 0;
    // Set while the editors are written by the window itself.
    bool FFillingEditors = false;
};
