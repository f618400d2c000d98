#pragma once

#include <QDialog>
#include <initializer_list>

class QGroupBox;
class QPushButton;
class QVBoxLayout;
class TAxis;

// What the two axis scale dialogs share: the axis they change, OK and Cancel in a column beside
// the panels, and the show that fills the dialog from the axis or closes it with Cancel when it
// cannot. The caller shows them through RunModal and repaints after OK.
class TAxisScaleDialog : public QDialog
{
public:
    static constexpr int HelpContext = 1030;

    // Fills the dialog from ModifyingAxis; answers false (and the dialog closes with Cancel) when
    // there is no axis, the dialog does not edit it, or filling fails.
    bool FormShow();
    // Applies the dialog to the axis and closes with OK; a text that cannot be read keeps it open
    // with a message naming the field, and nothing changes.
    virtual void btnOKClick() = 0;
    void btnCancelClick() { reject(); }

    TAxis *ModifyingAxis = nullptr;
    // While set, changes of the editors tick no radio button: the dialog is being filled, or the
    // unit of its elapsed-time editors changes.
    bool FInhibitChangeRbtn = false;

    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    TAxisScaleDialog(const QString &Caption, QWidget *parent);

    // Puts the panels, top to bottom, beside the buttons.
    void AddPanels(std::initializer_list<QWidget *> Panels);
    // Each radio button and check box as wide as its caption, the first columns of the panels
    // aligned, the buttons alike, the form at its size and centred.
    void LayOutByCaptions(std::initializer_list<QWidget *> CaptionedControls,
                          std::initializer_list<QGroupBox *> Panels);

    virtual bool Edits(const TAxis &Axis) const;
    virtual void FillFromAxis() = 0;
    virtual void LayOut() = 0;
    void showEvent(QShowEvent *Event) override;

private:
    QVBoxLayout *FPanels;
};
