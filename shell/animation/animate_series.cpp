/*
 * Moves a faked current time between two limits and has the series recount the points they show
 * for it. The timer, the step actions and the slider each change FFakedNow, and ApplyAnimation
 * then copies it to the shared AnimationTime and refreshes the plots. SetAnimationState is the one
 * place that starts or stops the timer. The slider shows the faked time in whole steps only, so
 * code that places it blocks its signal to keep the exact time. Each show reloads the limits and
 * rewinds, and closing turns the shared AnimationRunning switch off before the plots are redrawn.
 */
#include "shell/animation/animate_series.h"

#include "core/axis/axis.h"
#include "core/controls/number_edit.h"
#include "core/controls/qyv_spin_edit.h"
#include "core/controls/relative_time_edit.h"
#include "core/datasets/animation_state.h"
#include "core/format/date_time_format.h"
#include "core/format/elapsed_time_text.h"
#include "core/format/float_format.h"
#include "platform/base/rounding.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/dialogs/x_value_editors.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int AnimationMargin = 10;
constexpr int CompactMargin = 5;

// Runs Edited whenever the user changes a value in one of the limit's editors.
void WhenEdited(TXValueEditors &Editors, QObject *Context, const std::function<void()> &Edited)
{
    // The date, time and spin box signals also fire when code sets a value, unlike textEdited,
    // which is why the window sets FFillingEditors while it writes the editors.
    QObject::connect(Editors.GetDatePicker(), &QDateEdit::dateChanged, Context, Edited);
    QObject::connect(Editors.GetTimePicker(), &QTimeEdit::timeChanged, Context, Edited);
    QObject::connect(Editors.GetNumberEdit(), &QLineEdit::textEdited, Context, Edited);
    QObject::connect(Editors.GetSpinEdit(), &QSpinBox::valueChanged, Context, Edited);
    Editors.GetRelTimeEdit()->OnChange = [Edited](QObject *) { Edited(); };
}

} // namespace

TfrmAnimateSeries::TfrmAnimateSeries(TfrmMain &Main) : QWidget(&Main, Qt::Tool | Qt::WindowStaysOnTopHint), FMain(Main)
{
    setObjectName(QStringLiteral("frmAnimateSeries"));
    setWindowTitle(tr("Animation Control"));
    setProperty("HelpContext", HelpContext);
    // The actions must exist before BuildControls puts them into the menus and tool bars.
    BuildActions();
    BuildControls();
    Timer1 = new QTimer(this);
    Timer1->setInterval(TimerIntervalMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // The program ending with the window open ends the animation as closing it does.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (isVisible())
            close();
    });
    UpdateActions();
    SizeToContents();
}

TfrmAnimateSeries::~TfrmAnimateSeries()
{
    // A window that was never shown has not turned the switch on, so it leaves the shared value
    // alone.
    if (!FIsStartingUp)
        AnimationRunning = false;
}

void TfrmAnimateSeries::BuildActions()
{
    const auto make = [this](const char *Name, const QString &Caption, QStyle::StandardPixmap Icon,
                             const std::function<void()> &Execute) {
        auto *action = new QAction(Caption, this);
        action->setObjectName(QString::fromLatin1(Name));
        // SP_CustomBase serves as the mark for an action without an icon.
        if (Icon != QStyle::SP_CustomBase)
            action->setIcon(style()->standardIcon(Icon));
        connect(action, &QAction::triggered, this, Execute);
        return action;
    };
    // The check mark has already toggled when triggered arrives, so isChecked gives the wanted
    // state. UpdateActions sets the mark by code, which does not emit triggered, so the two do not
    // call each other in a loop.
    actionDetails = make("actionDetails", tr("Details"), QStyle::SP_CustomBase,
                         [this] { SetDetailsVisible(actionDetails->isChecked()); });
    actionDetails->setCheckable(true);
    actionClose = make("actionClose", tr("Close"), QStyle::SP_CustomBase, [this] { close(); });
    actionPlay = make("actionPlay", tr("Play"), QStyle::SP_MediaPlay, [this] { SetAnimationState(Playing); });
    actionPause = make("actionPause", tr("Pause"), QStyle::SP_MediaPause, [this] { SetAnimationState(Pause); });
    actionStep = make("actionStep", tr("Step"), QStyle::SP_MediaSeekForward, [this] { Step(StepDays); });
    actionStepBack = make("actionStepBack", tr("Step Back"), QStyle::SP_MediaSeekBackward, [this] { Step(-StepDays); });
    actionRewind =
        make("actionRewind", tr("Rewind"), QStyle::SP_MediaSkipBackward, [this] { SetAnimationState(Rewinded); });
}

void TfrmAnimateSeries::BuildControls()
{
    ControlBar1 = new QWidget(this);
    ControlBar1->setObjectName(QStringLiteral("ControlBar1"));
    auto *bands = new QVBoxLayout(ControlBar1);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(0);
    ToolBarMenu = new QToolBar(ControlBar1);
    ToolBarMenu->setObjectName(QStringLiteral("ToolBarMenu"));
    MainMenu1 = new QMenuBar(ToolBarMenu);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The menu bar lives in its tool bar, not as the window's own.
    MainMenu1->setNativeMenuBar(false);
    QMenu *file = MainMenu1->addMenu(tr("File"));
    file->addAction(actionDetails);
    file->addAction(actionClose);
    QMenu *animation = MainMenu1->addMenu(tr("Animation"));
    for (QAction *action : {actionPlay, actionPause, actionStep, actionStepBack, actionRewind})
        animation->addAction(action);
    ToolBarMenu->addWidget(MainMenu1);
    ToolBarButtons = new QToolBar(ControlBar1);
    ToolBarButtons->setObjectName(QStringLiteral("ToolBarButtons"));
    for (QAction *action : {actionRewind, actionStepBack, actionPause, actionStep, actionPlay})
        ToolBarButtons->addAction(action);
    bands->addWidget(ToolBarMenu);
    bands->addWidget(ToolBarButtons);

    panelDetails = new QWidget(this);
    panelDetails->setObjectName(QStringLiteral("panelDetails"));
    auto *grid = new QGridLayout(panelDetails);
    grid->setContentsMargins(AnimationMargin, AnimationMargin / 2, 0, 0);
    lblStart = new QLabel(tr("Animation Start"), panelDetails);
    lblStop = new QLabel(tr("Animation Stop"), panelDetails);
    lblAnimatedTime = new QLabel(tr("Animated Time"), panelDetails);
    lblTime = new QLabel(panelDetails);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    StartEditors = new TXValueEditors(panelDetails);
    StartEditors->setObjectName(QStringLiteral("StartEditors"));
    StopEditors = new TXValueEditors(panelDetails);
    StopEditors->setObjectName(QStringLiteral("StopEditors"));
    TrackBar1 = new QSlider(Qt::Horizontal, panelDetails);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(0, 100);
    TrackBar1->setTickInterval(10);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    grid->addWidget(lblStart, 0, 0);
    grid->addWidget(StartEditors, 0, 1);
    grid->addWidget(lblStop, 1, 0);
    grid->addWidget(StopEditors, 1, 1);
    grid->addWidget(lblAnimatedTime, 2, 0);
    grid->addWidget(lblTime, 2, 1);
    grid->addWidget(TrackBar1, 3, 0, 1, 2);
    panelDetails->hide();

    // The window places the bar with its signal blocked: only the user's moves come here.
    connect(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(true); });
    for (TXValueEditors *editors : {StartEditors, StopEditors})
        WhenEdited(*editors, this, [this] { LimitEdited(); });
}

void TfrmAnimateSeries::UpdateActions()
{
    // Rewinded allows Play and Step, Playing only Pause, Pause everything but Pause itself, and
    // Ended only Step Back and Rewind.
    const TAnimationState s = AnimationState;
    actionPlay->setEnabled(s == Rewinded || s == Pause);
    actionPause->setEnabled(s == Playing);
    actionStep->setEnabled(s == Rewinded || s == Pause);
    actionStepBack->setEnabled(s == Pause || s == Ended);
    actionRewind->setEnabled(s == Pause || s == Ended);
    actionDetails->setChecked(DetailsVisible);
}

void TfrmAnimateSeries::SetAnimationState(TAnimationState Value)
{
    // Stopped for every new state, so a return further down cannot leave the timer running.
    Timer1->stop();
    switch (Value) {
    case Rewinded:
        // With the signal on, moving the bar to its minimum would enter TrackBar1Change, which
        // would call this method again for Rewinded.
        TrackBar1->blockSignals(true);
        TrackBar1->setValue(TrackBar1->minimum());
        TrackBar1->blockSignals(false);
        SetFakedNow(StartAnimateValue);
        ApplyAnimation(true);
        break;
    case Playing:
        // If a limit cannot be read, the old state stays. That state is not Playing here, so the
        // stopped timer agrees with it.
        if (AnimationState != Playing && !ReadLimits())
            return;
        // Nothing to play over an empty or reversed span (the bar's rule would divide by it).
        if (!(StopAnimateValue > StartAnimateValue)) {
            // The nested call takes the Rewinded branch, so it cannot come back here.
            if (AnimationState != Rewinded)
                SetAnimationState(Rewinded);
            return;
        }
        Timer1->start();
        break;
    case Pause:
    case Ended:
        break;
    }
    // Assigned last, because the tests above need the state being left.
    AnimationState = Value;
    UpdateActions();
}

void TfrmAnimateSeries::SetDetailsVisible(bool Value)
{
    DetailsVisible = Value;
    panelDetails->setVisible(Value);
    UpdateActions();
    SizeToContents();
}

void TfrmAnimateSeries::SetFakedNow(TDateTime Value)
{
    // This changes only the window's own time and label; the series follow when ApplyAnimation
    // runs.
    FFakedNow = Value;
    lblTime->setText(FakedNowText());
}

void TfrmAnimateSeries::SetXAxisFormat(TSerieAxisCapabilities Value)
{
    FXAxisFormat = Value;
    StartEditors->SetXFormat(Value);
    StopEditors->SetXFormat(Value);
    // The same number reads differently in the new format, so the label is written again although
    // the time has not changed.
    lblTime->setText(FakedNowText());
    SizeToContents();
}

QString TfrmAnimateSeries::FakedNowText() const
{
    const FormatSettings settings = SystemFormatSettings();
    switch (FXAxisFormat) {
    case sacValue:
        return FloatToStrF(FFakedNow, ffGeneral, 4, 0, settings);
    case sacOrdinal:
        return QString::number(Round(FFakedNow));
    case sacElapsedTime:
        // The unit comes from the start editor, so the label matches the way the limits are shown.
        return ElapsedTimeToText(FFakedNow, StartEditors->GetRelTimeEdit()->GetMajorTimeUnit(), false, settings).Text;
    case sac1900DateTime:
        break;
    }
    return FormatDateTime(QStringLiteral("ddddd tt"), FFakedNow, settings);
}

bool TfrmAnimateSeries::ReadLimits()
{
    SpeedFactor = 0.001;
    // During the first show the limits were just set by FormShow and are used as they are. Later
    // the editors are the source.
    if (!FIsStartingUp) {
        double start = 0;
        double stop = 0;
        // Both values go into locals first, so a failure in the second editor does not leave a new
        // start beside an old stop.
        if (!ReadField(lblStart->text(), [&] { start = StartEditors->GetValue(); }) ||
            !ReadField(lblStop->text(), [&] { stop = StopEditors->GetValue(); }))
            return false;
        StartAnimateValue = start;
        StopAnimateValue = stop;
    }
    AnimationRunning = true;
    return true;
}

void TfrmAnimateSeries::ApplyAnimation(bool FullRefresh)
{
    // Must be set before the series recount their shown points below.
    AnimationTime = FFakedNow;
    TfrmSerieCanvas *history = GetSerieCanvas();
    TVeltrascanDataMotor *motor = history ? history->VeltrascanDataMotor1 : nullptr;
    std::vector<TSerieObject *> series;
    // The series of the active plot window come first, then those of the history's motor; with
    // neither, the list stays empty.
    if (TPlotMDIChild *child = FMain.GetActivePlotChild())
        series = child->Plot->GetSeries().Items();
    else if (motor)
        series = motor->GetSerieList();
    bool changed = false;
    // The loop does not stop at the first change, because each series has to bring its own count
    // up to date.
    for (TSerieObject *serie : series)
        if (serie->UpdateAnimatedCount()) {
            changed = true;
            if (motor)
                motor->AddDataSetToWorkList(serie->GetDataSet());
        }
    // A full refresh redraws even if no count changed, as a rewind must do after the switch or the
    // limits changed.
    if (FullRefresh) {
        if (motor)
            motor->UpdateAllSeries(false);
        FMain.UpdateAllMDIChildPlots(false);
    } else if (changed) {
        FMain.DoDelayedUpdateSeries(false, false);
    }
}

bool TfrmAnimateSeries::PositionTrackBar()
{
    const double span = StopAnimateValue - StartAnimateValue;
    const int range = TrackBar1->maximum() - TrackBar1->minimum();
    // With limits 10 and 12 and a faked now of 10.5, the offset on a bar of 0 to 100 is 0.5 * 100
    // / 2 = 25. An empty or reversed span gives 0 instead of dividing by it, and a time outside
    // the limits is clamped to an end.
    const int64_t offset = span > 0 ? Round((FFakedNow - StartAnimateValue) * range / span) : 0;
    const int position = static_cast<int>(std::clamp<int64_t>(offset, 0, range)) + TrackBar1->minimum();
    if (position == TrackBar1->value())
        return false;
    // Otherwise the move would count as the user's and round the time to a bar step: 10.503 also
    // lands on 25 and would come back as 10.5.
    const QSignalBlocker quiet(TrackBar1);
    TrackBar1->setValue(position);
    return true;
}

void TfrmAnimateSeries::Timer1Timer()
{
    // A factor of 0.001 crosses the span in about 1000 ticks, or roughly 100 seconds at 100 ms
    // each. Over two days, one tick adds 0.002 days, just under three minutes.
    SetFakedNow(FFakedNow + (StopAnimateValue - StartAnimateValue) * SpeedFactor);
    // The first test also ends the run when the limits were edited during play so that the start
    // is no longer behind the faked now.
    if (!(FFakedNow > StartAnimateValue) || FFakedNow >= StopAnimateValue) {
        SetAnimationState(Ended);
        return;
    }
    ApplyAnimation(false);
    PositionTrackBar();
}

void TfrmAnimateSeries::Step(double Days)
{
    // Pausing first matters, since TrackBar1Change does nothing while the state is Playing.
    SetAnimationState(Pause);
    SetFakedNow(FFakedNow + Days);
    PositionTrackBar();
    // Passing false keeps the stepped time from being replaced by the rounded one of the bar; the
    // bar's place still decides the new state.
    TrackBar1Change(false);
}

void TfrmAnimateSeries::TrackBar1Change(bool ByUser)
{
    // While playing, the timer owns the time: a drag is ignored, and a later tick puts the bar
    // back in its place.
    if (AnimationState == Playing)
        return;
    const int position = TrackBar1->value();
    if (position == TrackBar1->maximum())
        SetAnimationState(Ended);
    else if (position > TrackBar1->minimum())
        SetAnimationState(Pause);
    else
        SetAnimationState(Rewinded);
    // The reverse of PositionTrackBar: bar 25 of 0 to 100 between 10 and 12 gives 10 + 2 * 25 /
    // 100 = 10.5. Multiplying by the span first keeps the division in floating point.
    if (ByUser)
        SetFakedNow(StartAnimateValue + (StopAnimateValue - StartAnimateValue) * (position - TrackBar1->minimum()) /
                                            (TrackBar1->maximum() - TrackBar1->minimum()));
    ApplyAnimation(false);
}

void TfrmAnimateSeries::LimitEdited()
{
    if (FFillingEditors)
        return;
    // The result is not needed: if an editor holds no value, the old limits stay and the bar is
    // placed by them.
    ReadLimits();
    if (PositionTrackBar())
        TrackBar1Change(false);
}

void TfrmAnimateSeries::FillEditors()
{
    // Without the flag, writing the start could trigger LimitEdited while the stop editor still
    // holds its old value, and ReadLimits would then overwrite the new stop with it.
    FFillingEditors = true;
    StartEditors->SetValue(StartAnimateValue);
    StopEditors->SetValue(StopAnimateValue);
    FFillingEditors = false;
}

void TfrmAnimateSeries::SizeToContents()
{
    // The layouts place their controls now, not when the window next shows.
    ControlBar1->adjustSize();
    ControlBar1->layout()->activate();
    if (DetailsVisible) {
        panelDetails->move(0, ControlBar1->height());
        panelDetails->adjustSize();
        panelDetails->layout()->activate();
        // The slider fills the last grid row across both columns, so its lower right corner marks
        // the end of the contents. This needs the layout activated above. QRect's right is left +
        // width - 1, hence the + 1: a bar at 10 with width 200 gives 209 + 1 + 10 = 220.
        const QRect bar(TrackBar1->mapTo(this, QPoint(0, 0)), TrackBar1->size());
        setFixedSize(bar.right() + 1 + AnimationMargin, bar.bottom() + 1 + AnimationMargin);
    } else {
        setFixedSize(std::max(ToolBarMenu->sizeHint().width(), ToolBarButtons->sizeHint().width()) + CompactMargin,
                     ControlBar1->height());
    }
    // The control bar was sized to its own contents, so it is now stretched to the window's final
    // width.
    ControlBar1->resize(width(), ControlBar1->height());
}

void TfrmAnimateSeries::showEvent(QShowEvent *Event)
{
    // The setup repeats on each show event, so a reopened window takes its limits from the plot
    // active at that moment.
    QWidget::showEvent(Event);
    FormShow();
}

void TfrmAnimateSeries::FormShow()
{
    if (FIsStartingUp) {
        // The first show starts with the two days up to now, in case no plot supplies limits.
        // Later shows without a plot keep the previous ones.
        StopAnimateValue = Clock().Now();
        StartAnimateValue = StopAnimateValue - 2;
    }
    if (TPlotMDIChild *child = FMain.GetActivePlotChild(); child && child->Plot->GetXAxis().Count() > 0) {
        const TAxis &axis = *child->Plot->GetXAxis().Get(0);
        // The format, and for elapsed time the unit, must reach the editors before FillEditors
        // writes values into them.
        SetXAxisFormat(child->Plot->GetXAxisFormat());
        StartAnimateValue = axis.GetStartValue();
        StopAnimateValue = StartAnimateValue + axis.GetInterval();
        if (FXAxisFormat == sacElapsedTime)
            for (TXValueEditors *editors : {StartEditors, StopEditors})
                editors->SetTimeUnit(axis.GetIncreasingTimeScaleUnit());
    } else {
        SetXAxisFormat(sac1900DateTime);
    }
    FillEditors();
    SetDetailsVisible(true);
    // Turns the animation switch on before the rewind below applies the start time to the series.
    ReadLimits();
    SetAnimationState(Rewinded);
    // Cleared only after ReadLimits has run, since the first show must not read the limits back
    // from the editors. From here on the destructor also turns the switch off.
    FIsStartingUp = false;
}

void TfrmAnimateSeries::closeEvent(QCloseEvent *Event)
{
    FormClose();
    QWidget::closeEvent(Event);
}

void TfrmAnimateSeries::FormClose()
{
    // Stops the timer first, so no further tick applies an animation time. The switch must then be
    // off before the updates below, or they would still run in animation mode.
    SetAnimationState(Pause);
    AnimationRunning = false;
    if (TfrmSerieCanvas *history = GetSerieCanvas())
        history->VeltrascanDataMotor1->UpdateAllSeries(true);
    FMain.UpdateAllMDIChildPlots(false);
}
