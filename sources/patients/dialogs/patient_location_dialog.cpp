/*
 * Lets the person pick a bed for a patient and makes leaving without one a deliberate step. OK
 * with an empty choice, a plain Escape and a window close by the person all go through
 * NoBedAgreed, and a refusal there keeps the dialog open. The caller has to fill the label and the
 * list before the show, because showEvent computes the sizes from their texts and the messages
 * quote the label.
 */
#include "sources/patients/dialogs/patient_location_dialog.h"
#include "sources/patients/dialogs/patient_dialog_layout.h"

#include "core/controls/form_layout.h"
#include "platform/base/ui_services.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

TfrmPatientLocation::TfrmPatientLocation(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle(tr("Location"));
    lblPatient = new QLabel(this);
    cboxLocation = new QComboBox(this);
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->hide();
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    setFocusProxy(cboxLocation);
}

TfrmPatientLocation::~TfrmPatientLocation() = default;

void TfrmPatientLocation::btnOKClick()
{
    // A chosen bed skips the question, since the && stops at the first false test.
    if (cboxLocation->currentText().isEmpty() && !NoBedAgreed())
        return;
    accept();
}

// The caller gives a patient whose dialog was closed no bed, whatever the list shows. Only the
// person's own closing asks: the program's, at a session's end, must not wait for an answer.
void TfrmPatientLocation::keyPressEvent(QKeyEvent *Event)
{
    // QDialog answers a plain Escape by rejecting, so the question has to come first; returning
    // here leaves the dialog open.
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier && !NoBedAgreed())
        return;
    QDialog::keyPressEvent(Event);
}

void TfrmPatientLocation::closeEvent(QCloseEvent *Event)
{
    // spontaneous() is true for a close that comes from the window system and false for a close()
    // call in the program.
    if (Event->spontaneous() && !NoBedAgreed()) {
        Event->ignore();
        return;
    }
    QDialog::closeEvent(Event);
}

bool TfrmPatientLocation::NoBedAgreed() const
{
    // Blank entries are no beds: a list that holds only an empty text counts as offering none.
    bool bedOffered = false;
    for (int i = 0; i < cboxLocation->count(); ++i)
        bedOffered = bedOffered || !cboxLocation->itemText(i).isEmpty();
    // With nothing to pick, refusing would lead nowhere, so the person is only told and the answer
    // is yes.
    if (!bedOffered) {
        UIServices().ShowMessage(tr("There is no free bed for %1: the patient stays without a bed, and no monitor "
                                    "collects data for this patient. Beds are set up in Monitors > Setup.")
                                     .arg(lblPatient->text()),
                                 mtInformation);
        return true;
    }
    return UIServices().Ask(tr("%1 gets no bed: no monitor collects data for this patient until it has a bed. Keep "
                               "the patient without a bed?")
                                .arg(lblPatient->text()),
                            mtConfirmation, Buttons({mbYes, mbNo})) == mrYes;
}

// The caller's texts decide the sizes, so the layout waits for the show.
void TfrmPatientLocation::showEvent(QShowEvent *Event)
{
    lblPatient->adjustSize();
    lblPatient->move(kMargin, kMargin);
    // The box is at least twelve capital M wide, so that an empty or short list still gives a
    // usable field.
    const int width = std::max({lblPatient->width(), cboxLocation->sizeHint().width(),
                                TextWidthOnForm(cboxLocation, QStringLiteral("MMMMMMMMMMMM"))});
    const int boxTop = lblPatient->y() + lblPatient->height() + kMargin;
    cboxLocation->setGeometry(kMargin, boxTop, width, cboxLocation->sizeHint().height());
    const QSize buttonSize = btnOK->sizeHint();
    // Lines up the button's right edge with that of the box: for a width of 200 and a button of 80
    // it starts 120 right of the margin.
    btnOK->setGeometry(kMargin + width - buttonSize.width(), boxTop + cboxLocation->height() + kMargin * 2,
                       buttonSize.width(), buttonSize.height());
    AutoSizeForm(this, false);
    QDialog::showEvent(Event);
    cboxLocation->setFocus();
}
