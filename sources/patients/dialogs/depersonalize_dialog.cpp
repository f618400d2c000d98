/*
 * Builds and runs the form on which a patient's ID and names are replaced. Every edit leads to
 * CheckPatientID or CheckNames; each stores its verdict (FIDRefusal, FNamesFit) and ends in
 * UpdateOK, which alone switches the OK button. The setters for the old values fill the edits as
 * well and call Arrange, because the layout depends on text widths and on which controls are
 * hidden. The wanted values are taken from the controls only when OK is clicked.
 */
#include "sources/patients/dialogs/depersonalize_dialog.h"
#include "sources/patients/dialogs/patient_dialog_layout.h"
#include "sources/patients/new_patient_file.h"

#include "core/controls/form_layout.h"
#include "core/controls/warning_label.h"
#include "core/environment/compatibility.h"
#include "sources/patients/dialogs/patient_id_controls.h"
#include "sources/patients/dialogs/patient_name_controls.h"
#include "sources/patients/new_patient_file.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

QString InParentheses(const QString &Text) { return QLatin1Char('(') + Text + QLatin1Char(')'); }

} // namespace

TfrmDepersonalize::TfrmDepersonalize(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle(tr("Change Patient Information"));
    setProperty("HelpContext", HelpContext);
    lblPatientInformation = new QLabel(tr("Patient Information"), this);
    QFont bold = lblPatientInformation->font();
    bold.setBold(true);
    lblPatientInformation->setFont(bold);
    lblPatientID = new QLabel(tr("Patient ID"), this);
    lblFirstName = new QLabel(tr("First Name"), this);
    lblLastName = new QLabel(tr("Family Name"), this);
    lblOldPatientID = new QLabel(InParentheses(QString()), this);
    lblOldFirstName = new QLabel(InParentheses(QString()), this);
    lblOldLastName = new QLabel(InParentheses(QString()), this);
    meditPatientID = CreatePatientIDEdit(this);
    editFirstName = new QLineEdit(this);
    editLastName = new QLineEdit(this);
    lblNameProblem = CreateWarningLabel(this);
    shapePatientID = new TPatientIDShape(this);
    cboxCopy = new QCheckBox(tr("Duplicate the Patient"), this);
    cboxKeepHistory = new QCheckBox(tr("Trail History"), this);
    cboxKeepHistory->setChecked(true);
    // Both belong to the choice, which is off until the caller enables it.
    cboxCopy->hide();
    cboxKeepHistory->hide();
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);

    connect(meditPatientID, &QLineEdit::textChanged, this, [this] { CheckPatientID(); });
    for (QLineEdit *edit : {editFirstName, editLastName})
        connect(edit, &QLineEdit::textChanged, this, [this] { CheckNames(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Nothing has been typed yet, so no signal has run the checks: these calls give the indicator
    // and the OK button their first state.
    CheckPatientID();
    CheckNames();
    Arrange();
}

TfrmDepersonalize::~TfrmDepersonalize() = default;

// Places everything from the top down and can run any number of times. It asks isHidden rather
// than isVisible, because before the dialog is shown no child is visible, while isHidden tells
// only of those hidden on purpose.
void TfrmDepersonalize::Arrange()
{
    const int rowHeight = meditPatientID->sizeHint().height();
    const int nameWidth = TextWidthOnForm(editFirstName, QString(kNameLength + 2, QLatin1Char('M')));
    const int idWidth = TextWidthOnForm(meditPatientID, QStringLiteral("MMMMMM-MMMMMM"));
    lblPatientInformation->adjustSize();
    lblPatientInformation->move(kMargin, kMargin);
    int top = lblPatientInformation->y() + lblPatientInformation->height() + kMargin;
    const struct
    {
        QLabel *Label;
        QLineEdit *Edit;
        QLabel *Old;
        int Width;
    } rows[] = {{lblPatientID, meditPatientID, lblOldPatientID, idWidth},
                {lblFirstName, editFirstName, lblOldFirstName, nameWidth},
                {lblLastName, editLastName, lblOldLastName, nameWidth}};
    for (const auto &row : rows) {
        // Sized before the hidden row is skipped, because the widths of all old values are read
        // further down.
        row.Label->adjustSize();
        row.Old->adjustSize();
        if (row.Edit->isHidden())
            continue;
        row.Label->move(kMargin * 2, top + (rowHeight - row.Label->height()) / 2);
        // Only the top and the size are final here; the left sides follow once the labels' widths
        // are known.
        row.Edit->setGeometry(0, top, row.Width, rowHeight);
        row.Old->move(0, top + (rowHeight - row.Old->height()) / 2);
        // A quarter of a row is left as a gap: rows 24 pixels high start 30 pixels apart.
        top += rowHeight * 5 / 4;
    }
    QWidget *const labels[] = {lblPatientID, lblFirstName, lblLastName};
    QWidget *const edits[] = {meditPatientID, editFirstName, editLastName};
    AlignEditsRightOfLabels(labels, edits);
    shapePatientID->setGeometry(meditPatientID->x() + meditPatientID->width() + kMargin, meditPatientID->y(), rowHeight,
                                rowHeight);
    const int oldLeft = editFirstName->x() + nameWidth + kMargin;
    for (const auto &row : rows)
        row.Old->move(oldLeft, row.Old->y());
    // This edge bounds the width of the name problem label and, unlike the one for the buttons
    // below, counts hidden old values too.
    int oldRight = oldLeft;
    for (const auto &row : rows)
        oldRight = std::max(oldRight, row.Old->x() + row.Old->width());
    top = PlaceNameProblemLabel(lblNameProblem, kMargin * 2, top, oldRight - kMargin * 2);

    for (QCheckBox *box : {cboxCopy, cboxKeepHistory}) {
        box->adjustSize();
        if (box->isHidden())
            continue;
        box->move(editFirstName->x(), top);
        top += box->height() * 5 / 4;
    }

    // Cancel ends at the wider of the shown old values and the name field. With these ending at
    // 420 and 400 and a button 80 wide, it starts at 340, and OK goes to its left.
    int right = 0;
    for (const QLabel *old : {lblOldPatientID, lblOldFirstName, lblOldLastName})
        if (!old->isHidden())
            right = std::max(right, old->x() + old->width());
    const QSize buttonSize = btnOK->sizeHint().expandedTo(btnCancel->sizeHint());
    const int buttonsTop = top + kMargin;
    btnCancel->setGeometry(std::max(right, editFirstName->x() + nameWidth) - buttonSize.width(), buttonsTop,
                           buttonSize.width(), buttonSize.height());
    btnOK->setGeometry(btnCancel->x() - kMargin - buttonSize.width(), buttonsTop, buttonSize.width(),
                       buttonSize.height());
    AutoSizeForm(this, false);
}

// Checks again because the ID's folder may have come or gone since the setters ran, and lays out
// again before the form appears.
void TfrmDepersonalize::showEvent(QShowEvent *Event)
{
    CheckPatientID();
    Arrange();
    QDialog::showEvent(Event);
}

// The test for a taken ID looks below this path, so the verdict on the ID already entered has to
// be renewed.
void TfrmDepersonalize::SetBasePath(const QString &Value)
{
    FBasePath = Value;
    CheckPatientID();
}

void TfrmDepersonalize::SetIDMustBeFreeFolder(bool Value)
{
    FIDMustBeFreeFolder = Value;
    CheckPatientID();
}

void TfrmDepersonalize::SetOldPatientID(const QString &Value)
{
    // Must be set before the edit's text: setText runs CheckPatientID through textChanged, which
    // compares with this ID.
    FOldPatientID = OldPatientIDForm(Value);
    lblOldPatientID->setText(InParentheses(FOldPatientID));
    meditPatientID->setText(FOldPatientID);
    // Needed as well as the signal: setText emits nothing when the edit already holds this text,
    // yet the ID has just become the patient's own.
    CheckPatientID();
    Arrange();
}

void TfrmDepersonalize::SetOldLastName(const QString &Value)
{
    FOldLastName = Value;
    lblOldLastName->setText(InParentheses(Value));
    // The signal of setText checks the name. No further call is needed, as the verdict depends on
    // the text alone.
    editLastName->setText(Value);
    Arrange();
}

void TfrmDepersonalize::SetOldFirstName(const QString &Value)
{
    FOldFirstName = Value;
    lblOldFirstName->setText(InParentheses(Value));
    editFirstName->setText(Value);
    Arrange();
}

void TfrmDepersonalize::SetNoFirstNames(bool Value)
{
    FNoFirstNames = Value;
    // The list's type is written out because labels and an edit have no common pointer type to
    // deduce.
    for (QWidget *control : std::initializer_list<QWidget *>{lblFirstName, lblOldFirstName, editFirstName})
        control->setHidden(Value);
    // A hidden first name leaves the check, so that it cannot block OK from a field the user does
    // not see.
    CheckNames();
    Arrange();
}

void TfrmDepersonalize::SetEnableCopyAndHistoryChoice(bool Value)
{
    FEnableCopyAndHistoryChoice = Value;
    cboxCopy->setVisible(Value);
    cboxKeepHistory->setVisible(Value);
    Arrange();
}

// Sets the box only; GetKeepHistory follows when OK is clicked.
void TfrmDepersonalize::SetKeepHistory(bool Value) { cboxKeepHistory->setChecked(Value); }

// Judges the ID for both the indicator and the OK button. Only FIDRefusal holds back OK: an empty
// or taken ID turns the indicator to not ready, but can still be accepted.
void TfrmDepersonalize::CheckPatientID()
{
    const QString id = PatientIDEditText(meditPatientID).trimmed();
    // Case does not matter, so "ab1" still counts as the patient's own "AB1" and skips both the
    // date and the folder test.
    const bool oldID = id.compare(FOldPatientID, Qt::CaseInsensitive) == 0;
    // A new ID must name a day, as one of a new patient does; the patient's own stays usable.
    FIDRefusal = !id.isEmpty() && !oldID && !PatientIDDatePartValid(id) ? PatientIDNoDayText(id) : QString();
    if (id.isEmpty())
        shapePatientID->SetReady(false, PatientIDEmptyText());
    else if (!FIDRefusal.isEmpty())
        shapePatientID->SetReady(false, FIDRefusal);
    else if (FIDMustBeFreeFolder && !oldID && PatientIDFolderExists(FBasePath, id, Compatibility()))
        shapePatientID->SetReady(false, PatientIDTakenText());
    else
        shapePatientID->SetReady(true, oldID ? tr("The patient's own ID.") : tr("The ID can be used."));
    UpdateOK();
}

// Each text goes with the caption of its field, and the label shows what is wrong.
void TfrmDepersonalize::CheckNames()
{
    // A name the patient files cannot hold is refused here rather than stored changed.
    FNamesFit = FNoFirstNames ? ShowNameProblems(lblNameProblem, {{lblLastName->text(), editLastName->text()}})
                              : ShowNameProblems(lblNameProblem, {{lblFirstName->text(), editFirstName->text()},
                                                                  {lblLastName->text(), editLastName->text()}});
    UpdateOK();
}

void TfrmDepersonalize::UpdateOK()
{
    btnOK->setEnabled(FNamesFit && FIDRefusal.isEmpty());
    // A name problem goes before an ID problem. When neither exists, FIDRefusal is empty and
    // clears the tooltip.
    btnOK->setToolTip(!FNamesFit ? lblNameProblem->text() : FIDRefusal);
}

// The results are stored before accept ends the dialog, so the caller can read them then; Cancel
// leaves them as they were.
void TfrmDepersonalize::btnOKClick()
{
    FWantedPatientID = WantedPatientIDForm(PatientIDEditText(meditPatientID));
    FWantedLastName = editLastName->text();
    // Taken even when the first name is hidden; it is then the text last set.
    FWantedFirstName = editFirstName->text();
    FCreateCopy = FEnableCopyAndHistoryChoice && cboxCopy->isChecked();
    // The history box starts out checked, so without the test of the choice a caller that never
    // offered it would get true.
    FKeepHistory = FEnableCopyAndHistoryChoice && cboxKeepHistory->isChecked();
    accept();
}
