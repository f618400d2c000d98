/*
 * Asks for an event's text and X value and hands both back through a struct of values.
 * ExecuteAddEvent fills the dialog before it runs, and showEvent turns the X value and the
 * new-or-existing flag into editor content, title and guiding text. OK reads the X editors back
 * and accepts only when that reading succeeds. The caller's struct changes only after an accepted
 * run.
 */
#include "shell/dialogs/add_event_dialog.h"

#include "core/environment/settings_paths.h"
#include "shell/dialogs/window_dialog.h"
#include "shell/dialogs/x_value_editors.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmAddEvent::TfrmAddEvent(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle(tr("Add New Event"));
    setProperty("HelpContext", HelpContext);
    Image = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    Image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(iconSize));
    Image->setAlignment(Qt::AlignTop);
    lblText = new QLabel(this);
    lblText->setWordWrap(true);
    lblEvent = new QLabel(tr("Event Text"), this);
    editEventText = new QLineEdit(this);
    lblEvent->setBuddy(editEventText);
    lblDate = new QLabel(this);
    FXEditors = new TXValueEditors(this);
    lblDate->setText(TXValueEditors::FormatCaption(FXEditors->GetXFormat()));
    btnOK = new QPushButton(tr("OK"), this);
    // As the default button it also answers Enter pressed in the event text.
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    connect(btnOK, &QPushButton::clicked, this, &TfrmAddEvent::OKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *fields = new QVBoxLayout;
    fields->addWidget(lblText);
    fields->addSpacing(lblText->fontMetrics().height() / 2);
    fields->addWidget(lblEvent);
    fields->addWidget(editEventText);
    fields->addWidget(lblDate);
    fields->addWidget(FXEditors);
    fields->addStretch();
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto *layout = new QGridLayout(this);
    layout->addWidget(Image, 0, 0, Qt::AlignTop);
    layout->addLayout(fields, 0, 1);
    layout->addLayout(buttons, 0, 2);
    layout->setHorizontalSpacing(layout->horizontalSpacing() * 2);
    // The layout holds the dialog at its size hint, so it follows changes of text or editors and
    // the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The editors hold the format; the dialog keeps no copy that could differ from theirs.
TSerieAxisCapabilities TfrmAddEvent::GetXFormat() const { return FXEditors->GetXFormat(); }

void TfrmAddEvent::SetXFormat(TSerieAxisCapabilities Value)
{
    // Editors and caption change together, or the label would describe another format than the one
    // being edited.
    FXEditors->SetXFormat(Value);
    lblDate->setText(TXValueEditors::FormatCaption(Value));
}

void TfrmAddEvent::SetTimeUnit(TIncreasingTimeScaleUnit Value) { FXEditors->SetTimeUnit(Value); }

void TfrmAddEvent::showEvent(QShowEvent *Event)
{
    lblDate->setText(TXValueEditors::FormatCaption(GetXFormat()));
    // XValue, the format and the time unit must be set before the dialog is shown. The event text
    // is not loaded here, as ExecuteAddEvent writes it straight into its edit.
    FXEditors->SetValue(XValue);
    // Opened on an event that exists, the dialog changes it rather than adding one.
    setWindowTitle(UseToCreateANewEvent ? tr("Add New Event") : tr("Edit Event"));
    if (UseToCreateANewEvent)
        lblText->setText(tr("%1 will add a new event. A new event series will be created if no event series is "
                            "currently selected.")
                             .arg(EditionName));
    else
        lblText->setText(tr("The current event text is as follows:"));
    // As wide as the edits below it, so that the text wraps instead of widening the dialog.
    lblText->setFixedWidth(FXEditors->sizeHint().width());
    QDialog::showEvent(Event);
    editEventText->setFocus();
}

void TfrmAddEvent::OKClick()
{
    // The caption is passed along with the reading. If ReadField answers false the dialog stays
    // open. The event text is not tested, so an empty one is accepted.
    if (ReadField(lblDate->text(), [this] { XValue = FXEditors->GetValue(); }))
        accept();
}

int ExecuteAddEvent(TAddEventValues &Values, QWidget *Parent)
{
    // Made on the heap because Parent deletes its child widgets when it is destroyed, which can
    // happen while the dialog runs.
    TWindowDialog<TfrmAddEvent> dialog(new TfrmAddEvent(Parent));
    dialog->XValue = Values.XValue;
    dialog->SetXFormat(Values.XFormat);
    dialog->SetTimeUnit(Values.TimeUnit);
    dialog->UseToCreateANewEvent = Values.UseToCreateANewEvent;
    dialog->GeteditEventText()->setText(Values.EventText);
    // Rejected when the window went meanwhile: the caller then touches nothing.
    const int result = dialog.Run();
    // The dialog is read only after acceptance, because after any other result it may no longer
    // exist.
    if (result == QDialog::Accepted) {
        Values.XValue = dialog->XValue;
        Values.EventText = dialog->GeteditEventText()->text();
    }
    return result;
}
