/*
 * Runs a two-page dialog that ends with a patient folder in FNewFolder, either newly made or
 * belonging to a patient already there. Edits of the ID or names and the setters all lead to
 * CheckPatientID, which sets FReadyToCreate, the coloured shape and the OK button. Picking a row
 * on the second page copies that patient into the edits of the first, so both pages pass the same
 * check. btnOKClick then uses FReadyToCreate to choose between creating and offering the existing
 * patient. The list is read again on each show, while its sort order outlives the dialog.
 */
#include "sources/patients/dialogs/new_patient_dialog.h"
#include "sources/patients/dialogs/patient_dialog_layout.h"
#include "sources/patients/new_patient_file.h"

#include "core/browse/browse_patients.h"
#include "core/controls/form_layout.h"
#include "core/controls/warning_label.h"
#include "core/format/sysutils_format.h"
#include "platform/base/exception.h"
#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"
#include "sources/patients/dialogs/patient_id_controls.h"
#include "sources/patients/dialogs/patient_name_controls.h"
#include "sources/patients/free_beds.h"
#include "sources/patients/new_patient_file.h"
#include "sources/patients/patient_db_iterator.h"
#include "sources/patients/patient_name_check.h"
#include "sources/readers/analyzer/patient_folder_names.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>

namespace {

// Gives a negative, zero or positive result, so the caller can reverse the order by multiplying
// with the direction. Column 0 and any unexpected column number fall back to the patient ID.
int CompareBy(const TLocalPatientDemographicsProxy &a, const TLocalPatientDemographicsProxy &b, int32_t Column)
{
    switch (Column) {
    case 1:
        return a.LastName.compare(b.LastName, Qt::CaseInsensitive);
    case 2:
        return a.FirstName.compare(b.FirstName, Qt::CaseInsensitive);
    default:
        return a.PatientID.compare(b.PatientID, Qt::CaseInsensitive);
    }
}

QTableWidgetItem *ReadOnlyItem(const QString &Text)
{
    auto *item = new QTableWidgetItem(Text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

// The state is a function-local static handed out by reference, so a change made through one
// dialog is what the next one starts with.
TNewPatientSortState &TfrmNewPatient::SortState()
{
    static TNewPatientSortState state;
    return state;
}

TfrmNewPatient::TfrmNewPatient(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle(tr("New Patient"));
    setProperty("HelpContext", HelpContext);
    PageControl = new QTabWidget(this);
    tabCreate = new QWidget;
    tabActivate = new QWidget;
    PageControl->addTab(tabCreate, tr("Create New Patient"));
    PageControl->addTab(tabActivate, tr("Activate Existing Patient"));

    lblPatientData = new QLabel(tr("Patient Data"), tabCreate);
    QFont bold = lblPatientData->font();
    bold.setBold(true);
    lblPatientData->setFont(bold);
    lblPatientID = new QLabel(tr("Patient ID"), tabCreate);
    lblFirstName = new QLabel(tr("First Name"), tabCreate);
    lblLastName = new QLabel(tr("Family Name"), tabCreate);
    meditPatientID = CreatePatientIDEdit(tabCreate);
    editFirstName = new QLineEdit(tabCreate);
    editLastName = new QLineEdit(tabCreate);
    lblNameProblem = CreateWarningLabel(tabCreate);
    shapePatientID = new TPatientIDShape(tabCreate);

    // Rows of label and edit, one below the other; the edits wide enough for their texts.
    const int rowHeight = meditPatientID->sizeHint().height();
    lblPatientData->adjustSize();
    lblPatientData->move(kMargin, kMargin);
    // Room for a name of kNameLength wide letters, plus two more as slack.
    const int nameWidth = TextWidthOnForm(editFirstName, QString(kNameLength, QLatin1Char('M')) + QStringLiteral("MM"));
    const int idWidth = TextWidthOnForm(meditPatientID, QStringLiteral("MMMMMM-MMMMMM"));
    int top = lblPatientData->y() + lblPatientData->height() + kMargin;
    const struct
    {
        QLabel *Label;
        QLineEdit *Edit;
        int Width;
    } rows[] = {{lblPatientID, meditPatientID, idWidth},
                {lblFirstName, editFirstName, nameWidth},
                {lblLastName, editLastName, nameWidth}};
    for (const auto &row : rows) {
        row.Label->adjustSize();
        row.Label->move(kMargin * 2, top + (rowHeight - row.Label->height()) / 2);
        // The x of 0 is provisional: the edits move right once all label widths are known.
        row.Edit->setGeometry(0, top, row.Width, rowHeight);
        // The row pitch is a quarter more than the edit height: a height of 24 gives a step of 30,
        // which leaves 6 pixels between rows.
        top += rowHeight * 5 / 4;
    }
    QWidget *const labels[] = {lblPatientID, lblFirstName, lblLastName};
    QWidget *const edits[] = {meditPatientID, editFirstName, editLastName};
    // Must come before the shape and the page width are worked out, since both read the x that the
    // edits get here.
    AlignEditsRightOfLabels(labels, edits);
    shapePatientID->setGeometry(meditPatientID->x() + meditPatientID->width() + kMargin, meditPatientID->y(), rowHeight,
                                rowHeight);
    const int pageWidth = editFirstName->x() + nameWidth + kMargin * 2;
    top = PlaceNameProblemLabel(lblNameProblem, kMargin * 2, top, pageWidth - kMargin * 4);
    const QSize pageSize(pageWidth, top + kMargin);
    tabCreate->setMinimumSize(pageSize);

    lviewPatients = new QTableWidget(0, 3, tabActivate);
    lviewPatients->setHorizontalHeaderLabels({tr("Patient ID"), tr("Last Name"), tr("First Name")});
    lviewPatients->setSelectionBehavior(QAbstractItemView::SelectRows);
    lviewPatients->setSelectionMode(QAbstractItemView::SingleSelection);
    lviewPatients->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lviewPatients->setShowGrid(true);
    lviewPatients->setSortingEnabled(false); // the dialog orders the rows itself
    lviewPatients->verticalHeader()->hide();
    lviewPatients->horizontalHeader()->setSectionsClickable(true);
    lviewPatients->horizontalHeader()->setSortIndicatorShown(true);
    lviewPatients->horizontalHeader()->setStretchLastSection(true);
    lviewPatients->setGeometry(kMargin, kMargin, pageSize.width() - 2 * kMargin, pageSize.height() - 2 * kMargin);

    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    // The pages are laid out by hand, so the page control takes their size plus its tabs and frame.
    PageControl->move(kMargin, kMargin);
    // The tab captions can need more width than the page, for instance when translated, so the
    // larger of the two wins.
    PageControl->resize(std::max(pageSize.width() + 4, PageControl->tabBar()->sizeHint().width() + 4),
                        pageSize.height() + PageControl->tabBar()->sizeHint().height() + 4);
    const QSize buttonSize = btnOK->sizeHint().expandedTo(btnCancel->sizeHint());
    const int buttonsTop = PageControl->y() + PageControl->height() + kMargin;
    btnCancel->setGeometry(PageControl->x() + PageControl->width() - buttonSize.width(), buttonsTop, buttonSize.width(),
                           buttonSize.height());
    btnOK->setGeometry(btnCancel->x() - kMargin - buttonSize.width(), buttonsTop, buttonSize.width(),
                       buttonSize.height());

    // textChanged also fires for setText, so filling the edits from the list runs the check just
    // as typing does.
    connect(meditPatientID, &QLineEdit::textChanged, this, [this] { CheckPatientID(); });
    for (QLineEdit *edit : {editFirstName, editLastName})
        connect(edit, &QLineEdit::textChanged, this, [this] { CheckPatientID(); });
    connect(lviewPatients->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { lviewPatientsColumnClick(section); });
    connect(lviewPatients, &QTableWidget::itemSelectionChanged, this, [this] { lviewPatientsSelectItem(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The ID is still empty here, so this call disables OK without looking at any folder.
    CheckPatientID();
    AutoSizeForm(this, false);
}

TfrmNewPatient::~TfrmNewPatient() = default;

// The folder name of an ID depends on the mode, so an ID that was free may now be taken and the
// check has to run again.
void TfrmNewPatient::SetCompatibility(TCompatibility Value)
{
    FCompatibility = Value;
    CheckPatientID();
}

void TfrmNewPatient::SetBasePath(const QString &Value)
{
    FBasePath = Value;
    CheckPatientID();
}

// The manager decides whether an ID that already has a folder can be confirmed, so OK is judged
// again. The activation tab and the list follow only at the next show.
void TfrmNewPatient::SetPatientManager(TPatientManager *Value)
{
    FPatientManager = Value;
    CheckPatientID();
}

// A failure while reading the database is reported but does not stop the dialog: the rows read up
// to then are listed, and a new patient can still be created.
void TfrmNewPatient::showEvent(QShowEvent *Event)
{
    PageControl->setCurrentWidget(tabCreate);
    const int activateIndex = PageControl->indexOf(tabActivate);
    PageControl->setTabVisible(activateIndex, FPatientManager != nullptr);
    try {
        FillPatients();
    } catch (const Exception &failure) {
        UIServices().ShowMessage(failure.Message(), mtError);
    }
    ShowPatients();
    CheckPatientID();
    QDialog::showEvent(Event);
}

// Keeps only copies of the texts. The iterator and each patient are owned by this function and
// freed as it goes, and the loop ends at the first null patient. Without a manager the list stays
// empty.
void TfrmNewPatient::FillPatients()
{
    FPatients.clear();
    if (!FPatientManager)
        return;
    std::unique_ptr<TPatientDBIterator> iterator = FPatientManager->CreateDatabaseIterator();
    while (std::unique_ptr<TPatient> patient = iterator->NextPatient())
        FPatients.push_back(
            {patient->GetPatientID(), patient->GetPatientFirstName(), patient->GetPatientLastName(), 0.0});
}

// Sorts FPatients itself rather than the table, so table row n is always FPatients[n].
// lviewPatientsSelectItem relies on that to find the picked patient.
void TfrmNewPatient::ShowPatients()
{
    const TNewPatientSortState state = SortState();
    // Equal keys give 0 in both directions, so the comparison stays a strict one and the stable
    // sort keeps their earlier order. Sorting by first name and then by last name therefore leaves
    // people with the same last name ordered by first name.
    std::stable_sort(FPatients.begin(), FPatients.end(),
                     [&](const auto &a, const auto &b) { return CompareBy(a, b, state.Column) * state.Direction < 0; });
    // Keeps the rebuild from running lviewPatientsSelectItem on a half-filled table and
    // overwriting what is in the edits.
    const QSignalBlocker blocker(lviewPatients);
    lviewPatients->clearContents();
    lviewPatients->setRowCount(static_cast<int>(FPatients.size()));
    for (int row = 0; row < static_cast<int>(FPatients.size()); ++row) {
        const TLocalPatientDemographicsProxy &patient = FPatients[static_cast<size_t>(row)];
        lviewPatients->setItem(row, 0, ReadOnlyItem(patient.PatientID));
        lviewPatients->setItem(row, 1, ReadOnlyItem(patient.LastName));
        lviewPatients->setItem(row, 2, ReadOnlyItem(patient.FirstName));
    }
    lviewPatients->horizontalHeader()->setSortIndicator(state.Column,
                                                        state.Direction > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TfrmNewPatient::lviewPatientsColumnClick(int32_t Column)
{
    // Taken by reference, because the change must reach the shared state that ShowPatients reads.
    // From column 0 ascending, a click on column 1 gives 1 ascending, and a second click gives 1
    // descending.
    TNewPatientSortState &state = SortState();
    if (Column == state.Column) {
        state.Direction = -state.Direction;
    } else {
        state.Column = Column;
        state.Direction = 1;
    }
    ShowPatients();
}

void TfrmNewPatient::lviewPatientsSelectItem()
{
    const QList<QTableWidgetItem *> selected = lviewPatients->selectedItems();
    if (selected.isEmpty())
        return;
    const size_t row = static_cast<size_t>(selected.front()->row());
    if (row >= FPatients.size())
        return;
    const TLocalPatientDemographicsProxy &patient = FPatients[row];
    editLastName->setText(patient.LastName);
    editFirstName->setText(patient.FirstName);
    QString id = patient.PatientID;
    // The input mask of the edit supplies its own dash, so the stored one is dropped first:
    // "ABCDEF-1234" is set as "ABCDEF1234".
    const qsizetype dash = id.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        id.remove(dash, 1);
    meditPatientID->setText(id);
    // setText emits no textChanged when the text stays the same, so the check is called directly
    // as well.
    CheckPatientID();
}

QString TfrmNewPatient::PatientIDText() const { return PatientIDEditText(meditPatientID).trimmed(); }

// Decides from the edits, base path, mode and manager what OK may do. The names are checked first,
// so their warning stays current even while the ID is empty. FReadyToCreate covers the ID alone;
// unfit names block the button instead.
void TfrmNewPatient::CheckPatientID()
{
    // A name the patient file cannot hold is refused here rather than stored changed.
    const bool namesFit = ShowNameProblems(
        lblNameProblem, {{lblFirstName->text(), editFirstName->text()}, {lblLastName->text(), editLastName->text()}});
    const QString id = PatientIDText();
    if (id.isEmpty()) {
        FReadyToCreate = false;
        shapePatientID->SetReady(false, PatientIDEmptyText());
        btnOK->setEnabled(false);
        btnOK->setToolTip(PatientIDEmptyText());
        return;
    }
    const bool exists = PatientIDFolderExists(FBasePath, id, FCompatibility);
    // A new ID must name a day; an existing patient may still be activated under its old one.
    const bool dateValid = PatientIDDatePartValid(id);
    FReadyToCreate = dateValid && !exists;
    QString why = tr("The ID is free: OK makes the new patient.");
    if (exists)
        why = FPatientManager ? PatientIDTakenText() + QLatin1Char(' ') + tr("OK offers that patient for activation.")
                              : PatientIDTakenText();
    else if (!dateValid)
        why = PatientIDNoDayText(id);
    shapePatientID->SetReady(FReadyToCreate, why);
    // An existing ID can be confirmed even if its date part names no day, but only with a manager,
    // since activation needs one.
    const bool usable = FReadyToCreate || (FPatientManager != nullptr && exists);
    btnOK->setEnabled(namesFit && usable);
    // A name problem takes precedence over the ID's reason, and the tooltip is cleared once OK can
    // be used.
    btnOK->setToolTip(!namesFit ? lblNameProblem->text() : usable ? QString() : why);
}

// Trusts the result of the last CheckPatientID instead of checking again. The dialog is accepted
// only after the folder was really made; an exception from offering an existing patient is shown
// and leaves the dialog open.
void TfrmNewPatient::btnOKClick()
{
    try {
        if (FReadyToCreate) {
            if (CreatePatient())
                accept();
        } else if (FPatientManager) {
            OfferExistingPatient();
        } else {
            reject();
        }
    } catch (const Exception &failure) {
        UIServices().ShowMessage(failure.Message(), mtError);
    }
}

bool TfrmNewPatient::CreatePatient()
{
    try {
        FNewFolder = CreateNewPatientFolder(FBasePath, PatientIDText(), editLastName->text(), editFirstName->text(),
                                            FCompatibility);
    } catch (const Exception &failure) {
        // The caller would activate a folder that is not there: the dialog stays open.
        FNewFolder.clear();
        UIServices().ShowMessage(QStringLiteral("Exception: ") + failure.Message(), mtError);
        return false;
    }
    return true;
}

// Has three outcomes: accept with FNewFolder set, reject, or stay open when the patient is already
// active and nothing can be changed. An ID that cannot be turned into a folder name throws from
// here, and btnOKClick reports it.
void TfrmNewPatient::OfferExistingPatient()
{
    const QString id = PatientIDText();
    // The folder the patient really has, which a change of the compatibility does not rename.
    const QString existing = ExistingPatientIDFolder(FBasePath, id, FCompatibility);
    FNewFolder = existing.isEmpty()
                     ? IncludeTrailingPathDelimiter(FBasePath) + PatientIDToFolderName(id, FCompatibility)
                     : existing;
    TInternalPatientKeyDB *keys = FPatientManager->GetInternalPatientKeyDB();
    // The lookup is given the folder with a trailing slash, while FNewFolder itself is kept
    // without one. A missing key database is treated like an unknown patient.
    TStaticPatient *key = keys ? keys->GetPatientFromDataLocation(FNewFolder + QLatin1Char('/')) : nullptr;
    if (!key) {
        UIServices().ShowMessage(Format(tr("The patient with ID %s cannot be activated: its folder %s holds no "
                                           "patient of the analyzer."),
                                        {PatientIDDisplayForm(id), FNewFolder}, FormatSettings()),
                                 mtError);
        reject();
        return;
    }
    // Activating again is how a patient who is active without a bed gets one.
    if (key->GetActive() && (!key->GetPatientLocation().isEmpty() || FreeBedsFor(*FPatientManager, *key).isEmpty())) {
        UIServices().ShowMessage(Format(tr("The patient with ID %s has already been activated."),
                                        {PatientIDDisplayForm(id)}, FormatSettings()),
                                 mtInformation);
        return;
    }
    // An active patient who gets this far has no bed while a free one exists, so no question is
    // needed. On the activation tab, pressing OK already was the answer.
    if (key->GetActive() || PageControl->currentWidget() == tabActivate) {
        accept();
        return;
    }
    // Reached only for an inactive patient while the other tab is showing, where the user may have
    // meant to create someone new. No and Cancel both close the dialog without a result.
    const TModalResult answer = UIServices().Ask(
        Format(tr("A patient with ID %s is already registered. Would you like to activate this patient?"),
               {PatientIDDisplayForm(id)}, FormatSettings()),
        mtConfirmation, Buttons({mbYes, mbNo, mbCancel}));
    if (answer == mrYes)
        accept();
    else
        reject();
}
