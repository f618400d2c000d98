/*
 * Lets the user pick two plot windows and a significance level, and runs the analysis of variance
 * on their series. FormShow records each window's first X axis before anything is switched;
 * cboxGroup1Change then shows newly chosen windows by point number and restores those given up,
 * and FormDestroy restores whatever is still recorded. Plot windows may be destroyed while the
 * dialog exists, so they are held through guarded pointers and Notification removes their entries
 * and states. OK refills the calculator from the current choice and closes the dialog only when a
 * result was produced.
 */
#include "shell/anova/anova_groups_dialog.h"

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/format/float_format.h"
#include "core/series/serie_object.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "plot/control/axis_list.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/anova/anova_calculator.h"
#include "shell/dialogs/dialog_layout.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The result is nullptr for a plot without X axes, which callers take as nothing to record or
// switch.
TAxis *AnovaFirstXAxis(const TPlotMDIChild &Window)
{
    return Window.Plot->GetXAxis().Count() > 0 ? Window.Plot->GetXAxis().Get(0) : nullptr;
}

// A window qualifies when every series' data set can be shown by point number.
bool AnovaWindowQualifies(const TPlotMDIChild &Window)
{
    // A window without series passes this loop; the calculator's design check turns it down on OK.
    for (const TSerieObject *series : Window.Plot->GetSeries().Items())
        if (!series->GetDataSet()->GetSupportedAxisFormats_X().Contains(sacOrdinal))
            return false;
    return true;
}

} // namespace

TfrmAnovaGroupsDialog::TfrmAnovaGroupsDialog(const std::vector<TPlotMDIChild *> &PlotWindows,
                                             const FormatSettings &Settings, QWidget *AOwner)
    : QDialog(AOwner), FSettings(Settings)
{
    // The guarded pointers become null when a window dies, which FormShow relies on to skip it.
    for (TPlotMDIChild *window : PlotWindows)
        FPlotWindows.emplace_back(window);
    FormCreate();
}

// The axes are restored on destruction, not on closing: after OK or Cancel the chosen windows stay
// in point-number format until the dialog object goes.
TfrmAnovaGroupsDialog::~TfrmAnovaGroupsDialog() { FormDestroy(); }

// The group boxes stay empty here; FormShow fills them.
void TfrmAnovaGroupsDialog::FormCreate()
{
    setWindowTitle(tr("Anova Group Selection"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    lblGroup1 = new QLabel(tr("Anova Group 1"), this);
    cboxGroup1 = new QComboBox(this);
    lblGroup2 = new QLabel(tr("Anova Group 2"), this);
    cboxGroup2 = new QComboBox(this);
    lblSignificanceLevel = new QLabel(tr("Significance Level"), this);
    cboxSignificanceLevel = new QComboBox(this);
    cboxSignificanceLevel->setEditable(true);
    // The levels are written with the same FSettings that actionOKExecute parses them with, so an
    // untouched entry reads back under any decimal separator.
    for (const double level : {0.05, 0.01, 0.005})
        cboxSignificanceLevel->addItem(FloatToStr(level, FSettings));
    cboxSignificanceLevel->setCurrentIndex(0);
    for (QComboBox *box : {cboxGroup1, cboxGroup2})
        box->setMinimumContentsLength(24);
    lblGroup1->setBuddy(cboxGroup1);
    lblGroup2->setBuddy(cboxGroup2);
    lblSignificanceLevel->setBuddy(cboxSignificanceLevel);

    actionOK = new QAction(tr("OK"), this);
    actionCancel = new QAction(tr("Cancel"), this);
    btnOK = new QPushButton(actionOK->text(), this);
    btnCancel = new QPushButton(actionCancel->text(), this);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, actionOK, &QAction::trigger);
    connect(btnCancel, &QPushButton::clicked, actionCancel, &QAction::trigger);
    // The button follows the action's enabled state, so actionOKUpdate needs to set only the
    // action. The connection must precede the first actionOKUpdate call below for the button to
    // start disabled.
    connect(actionOK, &QAction::changed, btnOK, [this] { btnOK->setEnabled(actionOK->isEnabled()); });
    connect(actionOK, &QAction::triggered, this, [this] { actionOKExecute(); });
    connect(actionCancel, &QAction::triggered, this, [this] { actionCancelExecute(); });
    connect(cboxGroup1, &QComboBox::currentIndexChanged, this, [this] { cboxGroup1Change(cboxGroup1); });
    connect(cboxGroup2, &QComboBox::currentIndexChanged, this, [this] { cboxGroup1Change(cboxGroup2); });
    NameControls(this, {{lblGroup1, "lblGroup1"},
                        {cboxGroup1, "cboxGroup1"},
                        {lblGroup2, "lblGroup2"},
                        {cboxGroup2, "cboxGroup2"},
                        {lblSignificanceLevel, "lblSignificanceLevel"},
                        {cboxSignificanceLevel, "cboxSignificanceLevel"},
                        {btnOK, "btnOK"},
                        {btnCancel, "btnCancel"}});

    auto *grid = new QGridLayout;
    grid->addWidget(lblGroup1, 0, 0);
    grid->addWidget(cboxGroup1, 0, 1);
    grid->addWidget(lblGroup2, 1, 0);
    grid->addWidget(cboxGroup2, 1, 1);
    grid->addWidget(lblSignificanceLevel, 2, 0);
    grid->addWidget(cboxSignificanceLevel, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    SizeButtonsAlike({btnOK, btnCancel});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    AnovaCalulator = std::make_unique<TAnovaCalulator>();
    // The windows are watched from the start: one may go before the dialog is shown.
    for (const QPointer<TPlotMDIChild> &window : FPlotWindows)
        if (window)
            connect(window, &QObject::destroyed, this, [this](QObject *gone) { Notification(gone); });
    actionOKUpdate();
}

// The setup runs on the first show only. Running it again would record the point-number format of
// the chosen windows as their previous one, and the real settings would be lost.
void TfrmAnovaGroupsDialog::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    if (!FShown)
        FormShow();
}

void TfrmAnovaGroupsDialog::FormShow()
{
    // Set here and not in showEvent, so that a direct call before the dialog is shown counts as
    // well.
    FShown = true;
    for (const QPointer<TPlotMDIChild> &window : FPlotWindows) {
        if (!window)
            continue;
        // Every living window with an X axis gets a state, whether or not it qualifies for the
        // boxes.
        if (const TAxis *axis = AnovaFirstXAxis(*window)) {
            auto state = std::make_unique<TPreviousXAxisState>();
            state->Form = window;
            state->FormAlive = window.data();
            state->AxisFormat = axis->GetAxisFormat();
            state->Logarithmic = axis->GetLogarithmic();
            ListWithPreviousPlotSettings.push_back(std::move(state));
        }
    }
    for (QComboBox *box : {cboxGroup1, cboxGroup2}) {
        // Adding the first item to an empty box makes it current, which would run cboxGroup1Change
        // while the lists are still being filled.
        const QSignalBlocker blocker(box);
        box->clear();
        for (const QPointer<TPlotMDIChild> &window : FPlotWindows)
            if (window && AnovaWindowQualifies(*window))
                box->addItem(window->windowTitle(), QVariant::fromValue(static_cast<QObject *>(window.data())));
    }
    {
        const QSignalBlocker blocker1(cboxGroup1);
        const QSignalBlocker blocker2(cboxGroup2);
        cboxGroup1->setCurrentIndex(cboxGroup1->count() > 0 ? 0 : -1);
        // With only one qualifying window the second box has no selection, and OK stays disabled
        // until two different windows are chosen.
        cboxGroup2->setCurrentIndex(cboxGroup2->count() > 1 ? 1 : -1);
    }
    // Called by hand because the signals were blocked; this is what switches the preselected
    // windows to point numbers.
    cboxGroup1Change(cboxGroup1);
    cboxGroup1Change(cboxGroup2);
}

TPlotMDIChild *TfrmAnovaGroupsDialog::SelectedWindow(const QComboBox &Box) const
{
    if (Box.currentIndex() < 0)
        return nullptr;
    // The cast holds because FormShow stores nothing but plot windows as item data, and
    // Notification removes an item when its window is destroyed.
    return static_cast<TPlotMDIChild *>(Box.currentData().value<QObject *>());
}

// Also nullptr for a living window that had no X axis when FormShow ran.
TPreviousXAxisState *TfrmAnovaGroupsDialog::StateOf(const TPlotMDIChild *Window) const
{
    for (const std::unique_ptr<TPreviousXAxisState> &state : ListWithPreviousPlotSettings)
        if (Window && state->FormAlive && state->Form == Window)
            return state.get();
    return nullptr;
}

void TfrmAnovaGroupsDialog::SwitchToOrdinal(const TPreviousXAxisState &State)
{
    if (!State.FormAlive)
        return;
    if (TAxis *axis = AnovaFirstXAxis(*State.Form)) {
        axis->SetAxisFormat(sacOrdinal);
        State.Form->DoAutoZoom();
    }
}

void TfrmAnovaGroupsDialog::Restore(const TPreviousXAxisState &State)
{
    if (!State.FormAlive)
        return;
    if (TAxis *axis = AnovaFirstXAxis(*State.Form)) {
        // The format first: any format but the value one clears the logarithmic flag.
        axis->SetAxisFormat(State.AxisFormat);
        axis->SetLogarithmic(State.Logarithmic);
        State.Form->DoAutoZoom();
    }
}

// Moves one group to the window now selected in its box. Example: with A and B chosen, picking C
// in the first box switches C, restores A and leaves B alone.
void TfrmAnovaGroupsDialog::cboxGroup1Change(QComboBox *Sender)
{
    if (Sender->currentIndex() >= 0) {
        // A reference to the member, so that the assignment at the end updates the right group.
        TPreviousXAxisState *&group = Sender == cboxGroup1 ? ANOVAGroup1 : ANOVAGroup2;
        const TPreviousXAxisState *other = Sender == cboxGroup1 ? ANOVAGroup2 : ANOVAGroup1;
        TPreviousXAxisState *chosen = StateOf(SelectedWindow(*Sender));
        if (chosen && chosen != group)
            SwitchToOrdinal(*chosen);
        // A window still chosen by the other group must keep its point numbers. If both boxes show
        // B and the first moves to C, B is not restored.
        if (group && group != chosen && group != other)
            Restore(*group);
        group = chosen;
    }
    actionOKUpdate();
}

// Compares the windows and not their states, so a window without an X axis can still be analysed.
void TfrmAnovaGroupsDialog::actionOKUpdate()
{
    const TPlotMDIChild *first = SelectedWindow(*cboxGroup1);
    const TPlotMDIChild *second = SelectedWindow(*cboxGroup2);
    actionOK->setEnabled(first && second && first != second);
}

void TfrmAnovaGroupsDialog::actionOKExecute()
{
    // Checked again because this method can be called directly; past this point both selected
    // windows are non-null and different.
    actionOKUpdate();
    if (!actionOK->isEnabled())
        return;
    double limit = 0;
    try {
        limit = StrToFloat(cboxSignificanceLevel->currentText(), FSettings);
    } catch (const EConvertError &e) {
        UIServices().ShowMessage(e.Message(), mtError);
        return;
    }
    // The critical F value of a level at or beyond 0 or 1 is infinite or zero: no answer.
    if (!(limit > 0.0 && limit < 1.0)) {
        UIServices().ShowMessage(tr("The significance level must be greater than 0 and less than 1."), mtError);
        return;
    }
    // The calculator survives a failed attempt. Without clearing, a second OK would append the
    // same series again and count them as extra replicates.
    AnovaCalulator->SeriesGroups.clear();
    AnovaCalulator->Limit = limit;
    const TPlotMDIChild *groups[] = {SelectedWindow(*cboxGroup1), SelectedWindow(*cboxGroup2)};
    for (int32_t g = 0; g < 2; ++g)
        for (TSerieObject *series : groups[g]->Plot->GetSeries().Items())
            AnovaCalulator->AddSeries(series, g + 1);
    try {
        AnovaCalulator->CalculateANOVA(FSettings);
    } catch (const Exception &e) {
        // Covers unsuitable groups and data without variation; the dialog stays open so that
        // another choice can be made.
        UIServices().ShowMessage(e.Message(), mtError);
        return;
    }
    AnovaResult = AnovaCalulator->ResultText;
    done(QDialog::Accepted);
}

void TfrmAnovaGroupsDialog::actionCancelExecute() { done(QDialog::Rejected); }

void TfrmAnovaGroupsDialog::Notification(QObject *Destroyed)
{
    // The window is half destroyed: only its address is compared, nothing of it is touched.
    for (QComboBox *box : {cboxGroup1, cboxGroup2}) {
        // Removing the current item changes the index, and the handler must not run on a window
        // that is being destroyed.
        const QSignalBlocker blocker(box);
        // Runs backwards so that a removal does not shift items still to be visited.
        for (int i = box->count() - 1; i >= 0; --i) {
            if (box->itemData(i).value<QObject *>() != Destroyed)
                continue;
            // Read before the removal, after which the box may have moved on to a neighbour. Index
            // -1 makes the user choose anew instead of silently comparing another window.
            const bool selected = box->currentIndex() == i;
            box->removeItem(i);
            if (selected)
                box->setCurrentIndex(-1);
        }
    }
    std::erase_if(ListWithPreviousPlotSettings, [this, Destroyed](const std::unique_ptr<TPreviousXAxisState> &state) {
        if (state->FormAlive.data() != Destroyed)
            return false;
        // The group pointers do not own the state, so they are cleared before erase_if frees it;
        // otherwise the next cboxGroup1Change would use a dangling pointer.
        if (ANOVAGroup1 == state.get())
            ANOVAGroup1 = nullptr;
        if (ANOVAGroup2 == state.get())
            ANOVAGroup2 = nullptr;
        return true;
    });
    actionOKUpdate();
}

void TfrmAnovaGroupsDialog::FormDestroy()
{
    // Goes through all recorded states, not just the two chosen ones, and must finish before the
    // list that owns them is cleared.
    for (const std::unique_ptr<TPreviousXAxisState> &state : ListWithPreviousPlotSettings)
        Restore(*state);
    ListWithPreviousPlotSettings.clear();
    ANOVAGroup1 = ANOVAGroup2 = nullptr;
    AnovaCalulator.reset();
}
