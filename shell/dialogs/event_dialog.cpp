/*
 * Asks for the date, time and text of one patient's event. ExecuteEvent copies the caller's values
 * into the dialog's public fields, and showEvent carries them from there into the controls, so
 * they must be set before the dialog is shown. OK takes the controls' contents back into EventText
 * and Time, from where ExecuteEvent hands them to the caller.
 */
#include "shell/dialogs/event_dialog.h"

#include "care/dialogs/modal_runner.h"
#include "core/format/sysutils_format.h"
#include "platform/base/string_helpers.h"
#include "shell/dialogs/standard_events.h"
#include "shell/dialogs/x_value_editors.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

TfrmEvent::TfrmEvent(QWidget *AOwner) : QDialog(AOwner)
{
    lblPatient = new QLabel(this);
    QFont bold = lblPatient->font();
    bold.setBold(true);
    lblPatient->setFont(bold);
    lblDate = new QLabel(tr("Date-Time"), this);
    DatePicker = NewDatePicker(this);
    TimePicker = NewTimePicker(this);
    lblDate->setBuddy(DatePicker);
    lblEvent = new QLabel(tr("Event Text"), this);
    memoEventText = new QPlainTextEdit(this);
    memoEventText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control, so a tab character cannot be typed into the text.
    memoEventText->setTabChangesFocus(true);
    lblEvent->setBuddy(memoEventText);
    lblStandardEvents = new QLabel(tr("Standard Events"), this);
    cboxStandardEvents = new QComboBox(this);
    // Long standard events do not widen the dialog, since the box's width does not follow its
    // contents.
    cboxStandardEvents->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lblStandardEvents->setBuddy(cboxStandardEvents);
    lblWhereKept = new QLabel(this);
    lblWhereKept->setWordWrap(true);
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    // The activated signal comes from the user's choice only, so refilling the list in showEvent
    // adds no text. It also comes when the current entry is chosen again, which lets the first
    // entry be picked and an event be added twice.
    connect(cboxStandardEvents, &QComboBox::activated, this, &TfrmEvent::cboxStandardEventsSelect);
    connect(btnOK, &QPushButton::clicked, this, &TfrmEvent::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *pickers = new QHBoxLayout;
    pickers->addWidget(DatePicker);
    pickers->addWidget(TimePicker);
    pickers->addStretch();
    auto *fields = new QVBoxLayout;
    fields->addWidget(lblPatient);
    fields->addSpacing(lblPatient->fontMetrics().height() / 2);
    fields->addWidget(lblDate);
    fields->addLayout(pickers);
    fields->addWidget(lblEvent);
    fields->addWidget(memoEventText);
    fields->addWidget(lblStandardEvents);
    fields->addWidget(cboxStandardEvents);
    fields->addWidget(lblWhereKept);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    // Measured in text lines so that it grows with the font: a line spacing of 16 gives at least
    // 288 by 80 pixels.
    const int lineHeight = memoEventText->fontMetrics().lineSpacing();
    memoEventText->setMinimumSize(lineHeight * 18, lineHeight * 5);
}

void TfrmEvent::showEvent(QShowEvent *Event)
{
    // Read on each show, so edits to the file appear the next time the dialog opens.
    const QStringList events = ReadStandardEvents(TemplatePath);
    cboxStandardEvents->clear();
    cboxStandardEvents->addItems(events);
    // An empty list says where it would come from, so that it can be filled.
    cboxStandardEvents->setEnabled(!events.isEmpty());
    // The placeholder is drawn only while no entry is current, as in an empty list.
    cboxStandardEvents->setPlaceholderText(
        events.isEmpty() ? tr("None: write them, one a line, into %1")
                               .arg(QDir::toNativeSeparators(TemplatePath + QStringLiteral("StdEvents.txt")))
                         : QString());
    cboxStandardEvents->setToolTip(cboxStandardEvents->placeholderText());
    lblWhereKept->setText(WhereKept);
    lblWhereKept->setVisible(!WhereKept.isEmpty());
    // The formats address these by position, counted from 0: the title's %1:s is the last name.
    // Changing the order here changes both texts.
    const TFormatArgs patient{PatientID, PatientLastName, PatientFirstName};
    setWindowTitle(Format(tr("Add event for %1:s"), patient, SystemFormatSettings()));
    SetDateTimePickers(*DatePicker, *TimePicker, Time);
    lblPatient->setText(Format(QStringLiteral("%0:s %1:s %2:s"), patient, SystemFormatSettings()));
    memoEventText->clear();
    QDialog::showEvent(Event);
}

void TfrmEvent::cboxStandardEventsSelect(int Index)
{
    const QString event = cboxStandardEvents->itemText(Index);
    if (event.isEmpty())
        return;
    // The event goes to the end of the text wherever the cursor stands. The blanks keep it apart
    // from its neighbours, and btnOKClick trims the outer ones.
    memoEventText->setPlainText(memoEventText->toPlainText() + QLatin1Char(' ') + event + QLatin1Char(' '));
}

void TfrmEvent::btnOKClick()
{
    // Both fields are stored before accept() ends the modal loop, because ExecuteEvent reads them
    // right after it.
    EventText = Trim(memoEventText->toPlainText());
    Time = GetDateTimePickers(*DatePicker, *TimePicker);
    accept();
}

int ExecuteEvent(TEventValues &Values, QWidget *Parent)
{
    TfrmEvent dialog(Parent);
    dialog.PatientFirstName = Values.PatientFirstName;
    dialog.PatientID = Values.PatientID;
    dialog.PatientLastName = Values.PatientLastName;
    dialog.Time = Values.Time;
    dialog.TemplatePath = Values.TemplatePath;
    const int result = RunModal(dialog);
    // After Cancel the caller's Values stay as they were.
    if (result == QDialog::Accepted) {
        Values.EventText = dialog.EventText;
        Values.Time = dialog.Time;
    }
    return result;
}
