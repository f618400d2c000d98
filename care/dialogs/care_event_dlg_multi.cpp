/*
 * Collects care events for one patient in an input tree and hands them to the input engine, either
 * saved as once-only data or appended as timed events. SetupDialog binds the engine and wipes what
 * the last use left, and showing the dialog then fills the patient line and brings the tree up to
 * date. Both add buttons first stamp the chosen time on the entered points and then store them.
 * With timed events, copies of the valid points and the names of the changed files gather over
 * several adds.
 */
#include "care/dialogs/care_event_dlg_multi.h"

#include "care/engine/care_input_engine.h"
#include "care/input/data_input_tree.h"
#include "care/input/display_handler.h"
#include "care/options/option_tree_root.h"
#include "core/environment/developer_mode.h"
#include "core/format/format_settings.h"
#include "core/format/sysutils_format.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeEdit>
#include <cmath>

namespace {

constexpr int kMargin = 5;

// Bold, 16 pixels high.
QFont BoldFont(const QFont &Base)
{
    QFont font = Base;
    font.setBold(true);
    font.setPixelSize(16);
    return font;
}

// Calls Work for every occurrence point of every occurrence list of every root.
template <typename Work>
void ForEachEnteredOccurrence(const TCareInputEngine &Engine, Work work)
{
    // The counts are read again on each pass and the points are handed out as mutable, so the work
    // may change a point but must not add or remove entries.
    for (int32_t r = 0; r < Engine.TopRootCount(); ++r) {
        const TOptionTreeRoot &root = *Engine.GetTopRoots(r);
        for (int32_t s = 0; s < root.SelectionCount(); ++s) {
            const TCareEventOccurrences &list = *root.GetSelection(s);
            for (int32_t i = 0; i < list.Count(); ++i)
                work(*list.GetItem(i));
        }
    }
}

} // namespace

// With CustomizeWindowHint the title bar gets only the parts listed, so it has no close button.
// The main controls are in no layout: FormResize places them, and it uses nearly all of them, so
// they must exist before the first resize.
TfrmCareEventDlgMulti::TfrmCareEventDlgMulti(QWidget *AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint)
{
    setWindowTitle(tr("Care Events"));
    lblInfo = new QLabel(tr("Add event to patient"), this);
    lblPatient = new QLabel(this);
    lblPatient->setFont(BoldFont(font()));

    grpTime = new QGroupBox(tr("Date-Time for the event(s)"), this);
    dtDate = new QDateEdit(grpTime);
    dtDate->setCalendarPopup(true);
    dtDate->setFont(BoldFont(font()));
    dtTime = new QTimeEdit(grpTime);
    dtTime->setFont(BoldFont(font()));
    auto *timeLayout = new QHBoxLayout(grpTime);
    timeLayout->addWidget(dtDate);
    timeLayout->addWidget(dtTime);

    bbtnAddAndNew = new QPushButton(tr("Add and New"), this);
    bbtnAdd = new QPushButton(tr("Add and Close"), this);
    bbtnAdd->setDefault(true);
    bbtnCancel = new QPushButton(tr("Cancel"), this);
    btnAddRandomForAll = new QPushButton(tr("Add Random For All"), this);
    // One width for the buttons that stand above each other, for the longer caption.
    QSize buttonSize = bbtnAddAndNew->sizeHint().expandedTo(bbtnAdd->sizeHint());
    buttonSize.setWidth(buttonSize.width() + 10);
    for (QPushButton *button : {bbtnAddAndNew, bbtnAdd})
        button->resize(buttonSize);
    // The same height as the add buttons, so that the lower row lines up.
    for (QPushButton *button : {bbtnCancel, btnAddRandomForAll})
        button->resize(button->sizeHint().width() + 10, buttonSize.height());
    btnAddRandomForAll->setVisible(DeveloperMode());

    sbxInputBox = new QScrollArea(this);
    sbxInputBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there, so that the room for the tree does not change as the tree grows.
    sbxInputBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sbxInputBox->setWidgetResizable(false);
    fDataInputTree = new TDataInputTree;
    fDataInputTree->setObjectName(QStringLiteral("DataInputTree1"));
    TFont treeFont = fDataInputTree->GetTreeFont();
    treeFont.SetSize(12);
    fDataInputTree->SetTreeFont(treeFont);
    // The scroll area takes ownership of the tree here, which was created without a parent.
    sbxInputBox->setWidget(fDataInputTree);

    connect(bbtnAddAndNew, &QPushButton::clicked, this, [this] { bbtnAddAndNewClick(); });
    connect(bbtnAdd, &QPushButton::clicked, this, [this] { bbtnAddClick(); });
    connect(bbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAddRandomForAll, &QPushButton::clicked, this, [this] { btnAddRandomForAllClick(); });

    if (const QScreen *screen = this->screen())
        setGeometry(screen->availableGeometry());
    FormResize();
}

TfrmCareEventDlgMulti::~TfrmCareEventDlgMulti() = default;

// Ownership of the copies passes to the caller and the member is left empty, so a second call
// returns nothing until more events are added.
std::vector<std::unique_ptr<TCareEventOccurrencePoint>> TfrmCareEventDlgMulti::TakeCopiedPoints()
{
    return std::exchange(listWithCopiedPoints, {});
}

// A null engine is accepted: the time group is hidden and adding then succeeds without storing
// anything. The layout runs last because the top of the input box depends on whether the time
// group is shown.
void TfrmCareEventDlgMulti::SetupDialog(TCareInputEngine *aCareInputEngine, bool isOnceOnlyData,
                                        const QString &theDataLocation)
{
    // A dialog kept after Cancel serves the next patient: nothing of the last use may reach it.
    listWithCopiedPoints.clear();
    changedFiles.clear();
    FCareInputEngine = aCareInputEngine;
    setWindowTitle(isOnceOnlyData ? tr("Once-only Care Event") : tr("Episodic Care Event"));
    grpTime->setVisible(aCareInputEngine && !aCareInputEngine->GetOnceOnlyData());
    btnAddRandomForAll->setVisible(DeveloperMode());
    ResetDateTime();
    fDataInputTree->SetCareInputEngine(aCareInputEngine);
    bbtnAddAndNew->setVisible(!isOnceOnlyData);
    OnceOnlyData = isOnceOnlyData;
    bbtnAdd->setText(isOnceOnlyData ? tr("OK") : tr("Add and Close"));
    DataLocation = theDataLocation;
    FormResize();
}

// Rounds the present time to the nearest minute by adding 30 seconds and dropping the seconds:
// 10:15:40 gives 10:16, 10:15:20 gives 10:15. The date comes from the same shifted value, so
// 23:59:45 becomes 00:00 of the next day.
void TfrmCareEventDlgMulti::ResetDateTime()
{
    const TDateTime t = Now() + 30.0 / SecsPerDay;
    const QDateTime shown = DateTimeToQDateTime(t);
    dtDate->setDate(shown.date());
    dtTime->setTime(QTime(shown.time().hour(), shown.time().minute(), 0));
}

// Days are the whole part and the time of day the fraction: day 45000 at 06:00 gives 45000.25.
TDateTime TfrmCareEventDlgMulti::ChosenTime() const
{
    const TDateTime date = QDateToDateTime(dtDate->date());
    const TDateTime time =
        EncodeTime(dtTime->time().hour(), dtTime->time().minute(), dtTime->time().second(), dtTime->time().msec());
    return std::trunc(date) + (time - std::trunc(time));
}

// Runs at every show, so the bed and patient fields must be set before the dialog is shown.
void TfrmCareEventDlgMulti::FormShow()
{
    lblPatient->setText(Format(QStringLiteral("%s %s %s %s"), {BedName, PatientID, PatientLastName, PatientFirstName},
                               SystemFormatSettings()));
    lblPatient->adjustSize();
    fDataInputTree->UpdateDisplayHandlerStructure();
    fDataInputTree->UpdateDisplayHandlers();
    FormResize();
}

// Places the controls from the right edge leftwards, each from the position of the one before, so
// the order matters. At width 1000, an add button 120 wide starts at 875 and a Cancel button 80
// wide at 790.
void TfrmCareEventDlgMulti::FormResize()
{
    const int clientWidth = width();
    bbtnAddAndNew->move(clientWidth - kMargin - bbtnAddAndNew->width(), kMargin);
    bbtnAdd->move(bbtnAddAndNew->x(), bbtnAddAndNew->y() + bbtnAddAndNew->height() + kMargin);
    bbtnCancel->move(bbtnAddAndNew->x() - kMargin - bbtnCancel->width(), bbtnAdd->y());
    grpTime->resize(grpTime->sizeHint());
    grpTime->move(bbtnCancel->x() - kMargin - grpTime->width(), kMargin);
    // This button counts for the top of the input box even while hidden, since it shares the
    // position and height of the lower button row. A hidden time group does not count.
    btnAddRandomForAll->move(grpTime->x() - kMargin - btnAddRandomForAll->width(), bbtnAdd->y());
    // Below the buttons and the time group, whichever reaches further down.
    const int top = std::max({btnAddRandomForAll->y() + btnAddRandomForAll->height(),
                              grpTime->isVisibleTo(this) ? grpTime->y() + grpTime->height() : 0}) +
                    kMargin;
    sbxInputBox->setGeometry(kMargin, top, std::max(1, clientWidth - 2 * kMargin),
                             std::max(1, height() - kMargin - top));
    const QSize client =
        sbxInputBox->maximumViewportSize() - QSize(sbxInputBox->verticalScrollBar()->sizeHint().width(), 0);
    // The limit is set on the class, not on this tree, so it is shared by all trees.
    TDataInputTree::SetMaxWidth(client.width() - 1);
    fDataInputTree->setMinimumSize(std::max(0, client.width() - 1), std::max(0, client.height() - 1));
    fDataInputTree->move(0, 0);
    // The tree only grows here, each side on its own: with a minimum of 973 by 699, a tree of 600
    // by 2000 becomes 973 by 2000 and keeps its scrollable height.
    if (fDataInputTree->width() < client.width() - 1 || fDataInputTree->height() < client.height() - 1)
        fDataInputTree->resize(fDataInputTree->size().expandedTo(fDataInputTree->minimumSize()));
    lblInfo->adjustSize();
    lblInfo->move(kMargin, kMargin);
    lblPatient->move(lblInfo->x() + lblInfo->width() + kMargin, kMargin);
}

void TfrmCareEventDlgMulti::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    FormShow();
}

void TfrmCareEventDlgMulti::resizeEvent(QResizeEvent *Event)
{
    QDialog::resizeEvent(Event);
    FormResize();
}

// All points get the same time, valid or not. This has to come before the copying, because the
// copies take over XValue.
void TfrmCareEventDlgMulti::StampEnteredOccurrences()
{
    if (!FCareInputEngine)
        return;
    const TDateTime chosen = ChosenTime();
    ForEachEnteredOccurrence(*FCareInputEngine, [chosen](TCareEventOccurrencePoint &point) { point.XValue = chosen; });
}

// The engine must not be null here; AddEnteredData checks it first.
void TfrmCareEventDlgMulti::CopyValidOccurrences()
{
    // Only entries that will be saved may reach the plots; AppendData drops the others (a data
    // array's prepared entry, say).
    ForEachEnteredOccurrence(*FCareInputEngine, [this](TCareEventOccurrencePoint &point) {
        if (!point.GetSelectionIsValid())
            return;
        // The unique_ptr owns the new point until Assign is done, so a point of another type or an
        // exception in Assign still frees it.
        std::unique_ptr<TXYPoint> created = point.Create(point.XValue, point.YValue);
        auto *copy = dynamic_cast<TCareEventOccurrencePoint *>(created.get());
        if (!copy)
            return;
        copy->Assign(point);
        created.release();
        listWithCopiedPoints.emplace_back(copy);
    });
}

// True means the caller may go on, which includes having no location or engine to store to. An
// Exception is shown to the user and gives false.
bool TfrmCareEventDlgMulti::AddEnteredData()
{
    if (DataLocation.isEmpty() || !FCareInputEngine)
        return true;
    try {
        if (OnceOnlyData)
            FCareInputEngine->SaveData(DataLocation, PatientID);
        else {
            // The copies are made before the append, so a failed append must take them back: with
            // 3 held and 2 new, the list shrinks to 3 again and the earlier adds stay.
            const size_t copiedBefore = listWithCopiedPoints.size();
            CopyValidOccurrences();
            QStringList appended;
            try {
                FCareInputEngine->AppendData(DataLocation, PatientID, appended);
            } catch (...) {
                listWithCopiedPoints.resize(copiedBefore);
                throw;
            }
            // The caller refreshes these files once, after the last add.
            for (const QString &file : appended)
                if (!changedFiles.contains(file))
                    changedFiles.append(file);
            // Reached only after a successful append, so after a failure the entries remain for
            // another try.
            fDataInputTree->ClearAllSelections();
        }
    } catch (const Exception &failure) {
        UIServices().ShowMessage(failure.Message(), mtError);
        return false;
    }
    return true;
}

// On failure the entries and the chosen time stay as they are; only a successful add resets the
// time for the next event.
void TfrmCareEventDlgMulti::bbtnAddAndNewClick()
{
    StampEnteredOccurrences();
    if (!AddEnteredData())
        return;
    fDataInputTree->UpdateDisplayHandlers();
    ResetDateTime();
}

// The dialog stays open when storing fails.
void TfrmCareEventDlgMulti::bbtnAddClick()
{
    StampEnteredOccurrences();
    if (AddEnteredData())
        accept();
}

// Nothing is stored here; the random entries wait for an add button like typed ones.
void TfrmCareEventDlgMulti::btnAddRandomForAllClick()
{
    if (!FCareInputEngine)
        return;
    try {
        FCareInputEngine->Verification_AddRandomSelectionsForAll();
    } catch (const Exception &failure) {
        UIServices().ShowMessage(failure.Message(), mtError);
        return;
    }
    // The engine was filled without the tree, so its selections are attached to the top handler
    // afterwards.
    if (TAbstractDisplayHandler *top = fDataInputTree->GetTopDisplayHandler())
        for (int32_t r = 0; r < FCareInputEngine->TopRootCount(); ++r) {
            const TOptionTreeRoot &root = *FCareInputEngine->GetTopRoots(r);
            for (int32_t s = 0; s < root.SelectionCount(); ++s)
                top->AttachSelection(root.GetSelection(s));
        }
    fDataInputTree->update();
}
