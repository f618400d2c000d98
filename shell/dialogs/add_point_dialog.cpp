/*
 * Edits one point: its Y value in a number field and its X value in editors that follow the plot's
 * format. ExecuteAddPoint copies the caller's values in, runs the dialog and copies X and Y back
 * only on acceptance. In between, showEvent loads the fields and actionOKExecute reads them again.
 * Whether OK is possible is held by the action; the number field drives it and the button mirrors
 * it.
 */
#include "shell/dialogs/add_point_dialog.h"

#include "care/dialogs/modal_runner.h"
#include "core/controls/number_edit.h"
#include "shell/dialogs/x_value_editors.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

TfrmAddPoint::TfrmAddPoint(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle(tr("Adding Point"));
    setProperty("HelpContext", HelpContext);
    lblValue = new QLabel(tr("Value"), this);
    numeditYValue = new TQyvNumberEdit(this);
    lblValue->setBuddy(numeditYValue);
    lblDateTime = new QLabel(this);
    FXEditors = new TXValueEditors(this);
    lblDateTime->setText(TXValueEditors::FormatCaption(FXEditors->GetXFormat()));
    actionOK = new QAction(tr("OK"), this);
    actionCancel = new QAction(tr("Cancel"), this);
    btnOK = new QPushButton(actionOK->text(), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(actionCancel->text(), this);
    // The buttons only trigger the actions, so the work hangs on the actions' signals and a
    // disabled action does nothing.
    connect(btnOK, &QPushButton::clicked, actionOK, &QAction::trigger);
    connect(btnCancel, &QPushButton::clicked, actionCancel, &QAction::trigger);
    // A push button does not follow an action by itself, so its enabled state is copied at each
    // change.
    connect(actionOK, &QAction::changed, btnOK, [this] { btnOK->setEnabled(actionOK->isEnabled()); });
    connect(actionOK, &QAction::triggered, this, &TfrmAddPoint::actionOKExecute);
    connect(actionCancel, &QAction::triggered, this, &QDialog::reject);
    connect(numeditYValue, &QLineEdit::textChanged, this, &TfrmAddPoint::UpdateOK);
    // No text has changed yet, so the first state is set by hand. This has to follow the
    // connection to changed, or the button would miss it.
    UpdateOK();

    // The buttons equally wide, beside the Y editor; the X label and editors below it.
    const int buttonWidth = std::max(btnOK->sizeHint().width(), btnCancel->sizeHint().width());
    btnOK->setFixedWidth(buttonWidth);
    btnCancel->setFixedWidth(buttonWidth);
    auto *layout = new QGridLayout(this);
    layout->addWidget(lblValue, 0, 0);
    layout->addWidget(numeditYValue, 1, 0);
    layout->addWidget(btnOK, 1, 1);
    layout->addWidget(lblDateTime, 2, 0);
    layout->addWidget(btnCancel, 2, 1);
    layout->addWidget(FXEditors, 3, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TSerieAxisCapabilities TfrmAddPoint::GetXFormat() const { return FXEditors->GetXFormat(); }

void TfrmAddPoint::SetXFormat(TSerieAxisCapabilities Value)
{
    FXEditors->SetXFormat(Value);
    lblDateTime->setText(TXValueEditors::FormatCaption(Value));
}

void TfrmAddPoint::SetTimeUnit(TIncreasingTimeScaleUnit Value) { FXEditors->SetTimeUnit(Value); }

void TfrmAddPoint::showEvent(QShowEvent *Event)
{
    // When this changes the text, textChanged runs UpdateOK, so OK needs no extra call here.
    numeditYValue->SetValue(YValue);
    FXEditors->SetValue(XValue);
    setWindowTitle(Editing ? tr("Editing Point") : tr("Adding Point"));
    lblDateTime->setText(TXValueEditors::FormatCaption(GetXFormat()));
    QDialog::showEvent(Event);
}

// Only the Y field decides this; the X value is tested when OK reads it.
void TfrmAddPoint::UpdateOK() { actionOK->setEnabled(numeditYValue->IsNumber()); }

void TfrmAddPoint::actionOKExecute()
{
    // X is read first, and a failure there skips Y and keeps the dialog open. When only Y fails,
    // XValue already holds the new value, and the next OK reads both again.
    if (ReadField(lblDateTime->text(), [this] { XValue = FXEditors->GetValue(); }) &&
        ReadField(lblValue->text(), [this] { YValue = numeditYValue->GetValue(); }))
        accept();
}

int ExecuteAddPoint(TAddPointValues &Values, QWidget *Parent)
{
    TfrmAddPoint dialog(Parent);
    dialog.XValue = Values.XValue;
    dialog.YValue = Values.YValue;
    dialog.SetXFormat(Values.XFormat);
    dialog.SetTimeUnit(Values.TimeUnit);
    dialog.Editing = Values.Editing;
    dialog.SeriesName = Values.SeriesName;
    const int result = RunModal(dialog);
    // After a cancel the caller's values stay as given, even if an earlier OK had changed XValue
    // in the dialog before failing on Y.
    if (result == QDialog::Accepted) {
        Values.XValue = dialog.XValue;
        Values.YValue = dialog.YValue;
    }
    return result;
}
