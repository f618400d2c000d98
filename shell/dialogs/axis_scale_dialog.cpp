/*
 * Runs the part of an axis scale dialog that does not depend on the kind of axis. Each show event
 * leads to FormShow, which asks Edits whether the axis suits the dialog, then has the derived
 * class fill its controls and lay them out. If there is no axis, or any of these steps declines or
 * throws, the dialog is closed as rejected.
 */
#include "shell/dialogs/axis_scale_dialog.h"

#include "shell/dialogs/axis_limit_editors.h"
#include "shell/dialogs/dialog_layout.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TAxisScaleDialog::TAxisScaleDialog(const QString &Caption, QWidget *parent)
    : QDialog(parent), btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)), FPanels(new QVBoxLayout)
{
    setWindowTitle(Caption);
    setProperty("HelpContext", HelpContext);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    FPanels->addStretch();
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto *form = new QHBoxLayout(this);
    form->addLayout(FPanels);
    form->addLayout(buttons);
    form->setSizeConstraint(QLayout::SetFixedSize);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &TAxisScaleDialog::btnCancelClick);
}

void TAxisScaleDialog::AddPanels(std::initializer_list<QWidget *> Panels)
{
    // The stretch added in the constructor stays the last item, so each panel goes in just before
    // it: the first at index 0, the second at index 1.
    for (QWidget *panel : Panels)
        FPanels->insertWidget(FPanels->count() - 1, panel);
}

bool TAxisScaleDialog::Edits(const TAxis &) const { return true; }

void TAxisScaleDialog::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    FormShow();
}

bool TAxisScaleDialog::FormShow()
{
    bool filled = false;
    if (ModifyingAxis && Edits(*ModifyingAxis)) {
        try {
            // Filling the editors sets off their change handlers, which would otherwise tick the
            // "fixed" radio buttons. The handler below clears the flag as well, or a failed fill
            // would leave it set for good.
            FInhibitChangeRbtn = true;
            FillFromAxis();
            FInhibitChangeRbtn = false;
            LayOut();
            filled = true;
        } catch (...) {
            FInhibitChangeRbtn = false;
        }
    }
    if (!filled)
        CloseSoonWith(*this, QDialog::Rejected);
    return filled;
}

void TAxisScaleDialog::LayOutByCaptions(std::initializer_list<QWidget *> CaptionedControls,
                                        std::initializer_list<QGroupBox *> Panels)
{
    for (QWidget *control : CaptionedControls)
        SizeToCaption(*control);
    AlignFirstColumns(Panels);
    SizeButtonsAlike({btnOK, btnCancel});
    CentreOnScreen(*this);
}
