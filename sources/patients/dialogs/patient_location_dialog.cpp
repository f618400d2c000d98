#include "sources/patients/dialogs/patient_location_dialog.h"
#include "sources/patients/dialogs/patient_dialog_layout.h"

#include "core/controls/form_layout.h"

#include <QComboBox>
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
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    setFocusProxy(cboxLocation);
}

TfrmPatientLocation::~TfrmPatientLocation() = default;

// The caller's texts decide the sizes, so the layout waits for the show.
void TfrmPatientLocation::showEvent(QShowEvent *Event)
{
    lblPatient->adjustSize();
    lblPatient->move(kMargin, kMargin);
    const int width = std::max({lblPatient->width(), cboxLocation->sizeHint().width(),
                                TextWidthOnForm(cboxLocation, QStringLiteral("MMMMMMMMMMMM"))});
    const int boxTop = lblPatient->y() + lblPatient->height() + kMargin;
    cboxLocation->setGeometry(kMargin, boxTop, width, cboxLocation->sizeHint().height());
    const QSize buttonSize = btnOK->sizeHint();
    btnOK->setGeometry(kMargin + width - buttonSize.width(), boxTop + cboxLocation->height() + kMargin * 2,
                       buttonSize.width(), buttonSize.height());
    AutoSizeForm(this, false);
    QDialog::showEvent(Event);
    cboxLocation->setFocus();
}
