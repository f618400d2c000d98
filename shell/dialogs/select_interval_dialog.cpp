/*
 * Asks for a start and a stop on the X axis with two editors of the same kind.
 * ExecuteSelectInterval sets the format, the time unit and the two values, runs the dialog and
 * reads the values back after OK. The dialog keeps no copy of the values: the getters read the
 * editors each time, which is why OK tries both before closing.
 */
#include "shell/dialogs/select_interval_dialog.h"

#include "care/dialogs/modal_runner.h"
#include "shell/dialogs/x_value_editors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TfrmSelectInterval::TfrmSelectInterval(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle(tr("Select Interval"));
    lblStart = new QLabel(tr("Start"), this);
    lblStop = new QLabel(tr("Stop"), this);
    FStartEditors = new TXValueEditors(this);
    FStopEditors = new TXValueEditors(this);
    // The buddy is the editor of the current format, so SetXAxisFormat has to set it again
    // whenever the format changes.
    lblStart->setBuddy(FStartEditors->CurrentEditor());
    lblStop->setBuddy(FStopEditors->CurrentEditor());
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    connect(btnOK, &QPushButton::clicked, this, &TfrmSelectInterval::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *fields = new QGridLayout;
    fields->addWidget(lblStart, 0, 0);
    fields->addWidget(FStartEditors, 0, 1);
    fields->addWidget(lblStop, 1, 0);
    fields->addWidget(FStopEditors, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QGridLayout(this);
    layout->addLayout(fields, 0, 0);
    layout->addLayout(buttons, 1, 0);
    // The dialog takes the size of the editors that show, whichever format that is.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// SetXAxisFormat gives both editors the same format, so the start's answers for the two.
TSerieAxisCapabilities TfrmSelectInterval::GetXAxisFormat() const { return FStartEditors->GetXFormat(); }

void TfrmSelectInterval::SetXAxisFormat(TSerieAxisCapabilities Value)
{
    FStartEditors->SetXFormat(Value);
    FStopEditors->SetXFormat(Value);
    lblStart->setBuddy(FStartEditors->CurrentEditor());
    lblStop->setBuddy(FStopEditors->CurrentEditor());
}

void TfrmSelectInterval::SetTimeUnit(TIncreasingTimeScaleUnit Value)
{
    FStartEditors->SetTimeUnit(Value);
    FStopEditors->SetTimeUnit(Value);
}

double TfrmSelectInterval::GetStart() const { return FStartEditors->GetValue(); }

void TfrmSelectInterval::SetStart(double Value) { FStartEditors->SetValue(Value); }

double TfrmSelectInterval::GetStop() const { return FStopEditors->GetValue(); }

void TfrmSelectInterval::SetStop(double Value) { FStopEditors->SetValue(Value); }

void TfrmSelectInterval::btnOKClick()
{
    // The values are read only to find out whether they can be, and are then dropped. If the start
    // fails, the stop is not tried, and the dialog stays open for a correction.
    if (ReadField(lblStart->text(), [this] { GetStart(); }) && ReadField(lblStop->text(), [this] { GetStop(); }))
        accept();
}

int ExecuteSelectInterval(TSelectIntervalValues &Values, QWidget *Parent)
{
    TfrmSelectInterval dialog(Parent);
    // The format decides which editor GetStart and GetStop read, so it must be the one the
    // caller's values are meant in.
    dialog.SetXAxisFormat(Values.XAxisFormat);
    dialog.SetTimeUnit(Values.TimeUnit);
    dialog.SetStart(Values.Start);
    dialog.SetStop(Values.Stop);
    const int result = RunModal(dialog);
    if (result == QDialog::Accepted) {
        // btnOKClick has already read both fields successfully, so text that is no number does not
        // get this far.
        Values.Start = dialog.GetStart();
        Values.Stop = dialog.GetStop();
    }
    return result;
}
