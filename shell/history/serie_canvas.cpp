/*
 * Runs the history window: a list handed to the series motor, with handlers that rename, delete
 * and drag out its series. The constructor builds the widgets first and then ties the motor and
 * its series math to parts of the main window, which must therefore exist already. The motor
 * reports back through callbacks: one records an undo step for an added series, the other times
 * full updates for a progress window. User actions start from the selected item, and a rename then
 * refreshes the plot windows. Series handed to a plot or to the undo list go as clones.
 */
#include "shell/history/serie_canvas.h"

#include "care/browse/care_event_reader.h"
#include "care/browse/care_events_switch.h"
#include "care/engine/care_input_engine.h"
#include "core/environment/settings_paths.h"
#include "core/util/monotonic_clock.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_exception.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/math/serie_math.h"
#include "plot/motor/undo_objects.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/drag/internal_drag.h"
#include "shell/history/history_list_view.h"
#include "shell/history/jux_idle_warning.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/services/dialog_services.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QCloseEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Set by the constructor and cleared by the destructor; a plain reference that owns nothing.
TfrmSerieCanvas *TheSerieCanvas = nullptr;

const QString RemoveUnusedSeriesValue = QStringLiteral("Remove Unused Series");
// How long a full update runs before its progress window shows.
constexpr int64_t UpdateProgressDelayMs = 300;

// A copy of the series: of its class, on its data set.
std::unique_ptr<TSerieObject> CopyOfSeries(const TSerieObject &Series)
{
    // The clone is built on the same data set object, so the values are shared between the copy
    // and its source.
    return Series.Clone(Series.GetDataSet(), true);
}

} // namespace

TfrmSerieCanvas *GetSerieCanvas() { return TheSerieCanvas; }

// The window has no Qt parent, so its creator has to delete it. The program-wide reference is set
// before FormCreate, so code called from there can already find the window, and after
// BuildWidgets, so the members it finds are filled.
TfrmSerieCanvas::TfrmSerieCanvas(TfrmMain &Main)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), ProgressClock(&SystemMonotonicClock()), FMain(Main)
{
    setObjectName(QStringLiteral("frmSerieCanvas"));
    setWindowTitle(tr("History"));
    resize(410, 228);
    BuildWidgets();
    TheSerieCanvas = this;
    FormCreate();
}

TfrmSerieCanvas::~TfrmSerieCanvas()
{
    // Nothing reaches the window through the program-wide reference while it goes.
    if (TheSerieCanvas == this)
        TheSerieCanvas = nullptr;
    // The body of the destructor still has the motor and the math, because Qt deletes child
    // objects later, in the base class. The setting is read from the motor, so it must be stored
    // here.
    StoreRemoveUnusedSeries();
    SerieMath1->RefreshPlugins(false);
}

void TfrmSerieCanvas::BuildWidgets()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ListView1 = new THistoryListWidget(this);
    layout->addWidget(ListView1);

    SerieMath1 = new TSerieMath(this);
    SerieMath1->SetCalcType(ctNOP);
    VeltrascanDataMotor1 = new TVeltrascanDataMotor(this);
    VeltrascanDataMotor1->SetListView(new THistoryListItems(*ListView1));
    // The design value; LoadRemoveUnusedSeries replaces it when the registry holds a readable one.
    VeltrascanDataMotor1->SetRemoveUnusedSeries(true);
    VeltrascanDataMotor1->OnProgress = [this](TObject *Sender, TProcess Process, int32_t Percent) {
        VeltrascanDataMotor1Progress(Sender, Process, Percent);
    };
    VeltrascanDataMotor1->OnSerieAdded = [this](TObject *Sender, TSerieObject *Added) {
        VeltrascanDataMotor1SerieAdded(Sender, Added);
    };
    CategoryPool = new TCategoryPool(this);
    CategoryPool->SetOwnsPool(true);
    // The care events entered online go into category series of this pool.
    VeltrascanDataMotor1->SetCategoryPool(CategoryPool);
    CareInputEngine = new TCareInputEngine(this);
    CareInputEngine->SetCategoryPool(CategoryPool);
    // This engine gets its pool only in InitCareEvents, which runs when care events are on.
    CareInputEngineOnceOnly = new TCareInputEngine(this);

    actionDelete = new QAction(tr("Delete"), this);
    actionDelete->setObjectName(QStringLiteral("actionDelete"));
    actionDelete->setStatusTip(tr("Delete"));
    actionDelete->setShortcut(QKeySequence::Delete);
    // Only while the list itself has the focus: Del in the caption editor edits the caption.
    actionDelete->setShortcutContext(Qt::WidgetShortcut);
    actionChangeName = new QAction(tr("Rename"), this);
    actionChangeName->setObjectName(QStringLiteral("actionChangeName"));
    actionChangeName->setStatusTip(tr("Rename"));
    // A shortcut of widget context works only through a widget that holds the action, so the list
    // needs it besides the menu.
    ListView1->addAction(actionDelete);
    connect(actionDelete, &QAction::triggered, this, &TfrmSerieCanvas::actionDeleteExecute);
    connect(actionChangeName, &QAction::triggered, this, &TfrmSerieCanvas::actionChangeNameExecute);
    // Keeps both commands in step with the selection: run on every selection change, before the
    // menu shows, and once now for the empty list.
    const auto update = [this] {
        const bool selected = SelectedSeries() != nullptr;
        actionDelete->setEnabled(selected);
        actionChangeName->setEnabled(selected);
    };
    connect(ListView1, &QListWidget::itemSelectionChanged, this, update);
    update();

    PopupMenuHistory = new QMenu(this);
    PopupMenuHistory->setObjectName(QStringLiteral("PopupMenuHistory"));
    PopupMenuHistory->addActions({actionDelete, actionChangeName});
    connect(PopupMenuHistory, &QMenu::aboutToShow, this, update);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as this list Qt gives the position in viewport coordinates, hence the
    // mapping through the viewport.
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &At) { PopupMenuHistory->popup(ListView1->viewport()->mapToGlobal(At)); });
    // The delegate has written the new caption when it closes its editor.
    connect(ListView1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        // Qt closes the editor after a cancelled edit as well; the item's unchanged text is then
        // simply written to the series again.
        if (QListWidgetItem *item = ListView1->currentItem())
            ListView1Edited(item, item->text());
    });
    ListView1->OnEndDrag = [this](QObject *Target) { ListView1EndDrag(Target); };
    ListView1->setAcceptDrops(true);
    // Drag and drop events of a list arrive at its viewport, not at the list itself, so the filter
    // has to sit there.
    ListView1->viewport()->installEventFilter(this);
}

// Needs the finished widgets and the main window's parts. Only addresses of the main window's
// objects are passed on, so they stay its property.
void TfrmSerieCanvas::FormCreate()
{
    // 1. The motor's series math follows the main window's.
    VeltrascanDataMotor1->SetSerieMath(SerieMath1);
    // The two flags have opposite senses: interpolation on in the main window means
    // DoNotInterpolate is false here.
    SerieMath1->DoNotInterpolate = !FMain.DataRoad().Interpolation();
    SerieMath1->SetUnitConverter(&FMain.DataRoad().UnitConverter1());
    // 2. The math plug-ins.
    SerieMath1->RefreshPlugins(true);
    // 3. The main window's patient keys, tree and units; its template controller gets the motor.
    VeltrascanDataMotor1->SetInternalPatientKeyDB(&FMain.Bedside().InternalPatientKeyDB1());
    VeltrascanDataMotor1->SetTreeViewController(&FMain.DataBrowser().TreeViewController1());
    VeltrascanDataMotor1->SetUnitConverter(&FMain.DataRoad().UnitConverter1());
    FMain.TemplatePages().UseSeriesMotor(VeltrascanDataMotor1);
    // 4. Placement.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().width() / 10, screen->geometry().height() / 10);
    // 5. and 6.
    LoadRemoveUnusedSeries();
    // Comes last, since it works on the pool and the engines and may switch care events off again.
    if (GetCareEventsOn())
        InitCareEvents();
}

// Refusing the event keeps the window and, with it, the motor and its series alive; only the
// destructor ends them.
void TfrmSerieCanvas::closeEvent(QCloseEvent *Event)
{
    Event->ignore();
    hide();
}

// A missing key or value leaves the motor's setting as it is.
void TfrmSerieCanvas::LoadRemoveUnusedSeries()
{
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(RegPathGeneral) || !registry.ValueExists(RemoveUnusedSeriesValue))
        return;
    try {
        VeltrascanDataMotor1->SetRemoveUnusedSeries(registry.ReadBool(RemoveUnusedSeriesValue));
    } catch (const ERegistryException &) {
        // A value of another type keeps the design value.
    }
}

void TfrmSerieCanvas::StoreRemoveUnusedSeries()
{
    TRegistry registry;
    if (!registry.OpenKey(RegPathGeneral, true))
        return;
    registry.WriteBool(RemoveUnusedSeriesValue, VeltrascanDataMotor1->GetRemoveUnusedSeries());
    registry.CloseKey();
}

TSerieObject *TfrmSerieCanvas::SelectedSeries() const
{
    // With several items selected the first one in Qt's list counts.
    const QList<QListWidgetItem *> selected = ListView1->selectedItems();
    return selected.isEmpty() ? nullptr : THistoryListWidget::SeriesOf(selected.first());
}

void TfrmSerieCanvas::actionChangeNameExecute()
{
    const QList<QListWidgetItem *> selected = ListView1->selectedItems();
    if (selected.isEmpty())
        return;
    QListWidgetItem *item = selected.first();
    // A dialog left without an answer gives no value, and the old caption is then set again.
    const QString caption =
        DialogServices().InputBox(tr("Change Name"), tr("Enter New Name"), item->text()).value_or(item->text());
    item->setText(caption);
    THistoryListWidget::SeriesOf(item)->SetCaption(caption);
    FMain.UpdateAllMDIChildPlots(false);
}

// Brings a caption edited in place over to the series; the item already shows it.
void TfrmSerieCanvas::ListView1Edited(QListWidgetItem *Item, const QString &S)
{
    TSerieObject *series = THistoryListWidget::SeriesOf(Item);
    if (!series)
        return;
    series->SetCaption(S);
    // The flag is worked out after SetCaption, from the data set's own caption rather than from S:
    // it is on when that caption is not empty.
    if (TQyvDataSet *dataSet = series->GetDataSet())
        dataSet->SetCustomCaption(!dataSet->GetCaption().isEmpty());
    FMain.UpdateAllMDIChildPlots(false);
}

bool TfrmSerieCanvas::ListView1DragOver(QObject *Source) const
{
    // The list accepts its own drag only with a series selected; any other source is judged by the
    // main window's rule.
    return Source == ListView1 ? SelectedSeries() != nullptr : FMain.FormDragOver(Source);
}

// Handled events return true, which keeps the list's built-in drag handling from seeing them and
// moving items by itself.
bool TfrmSerieCanvas::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched != ListView1->viewport())
        return QWidget::eventFilter(Watched, Event);
    switch (Event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A drag-enter event is a subclass of the drag-move event in Qt, so one cast serves both
        // cases.
        auto *drag = static_cast<QDragMoveEvent *>(Event);
        // A drag without an internal record gives nullptr here and is refused.
        const TDragRecord *record = InternalDragOf(drag->mimeData());
        if (record && ListView1DragOver(record->Source))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(Event);
        if (DeliverInternalDrop(drop->mimeData(), ListView1, drop->position().toPoint()))
            drop->acceptProposedAction();
        // The drop counts as handled even when it was not delivered; it is then just not accepted.
        return true;
    }
    default:
        return QWidget::eventFilter(Watched, Event);
    }
}

// Deletion goes through the motor and not the list, so the item is never removed behind the
// motor's back.
void TfrmSerieCanvas::actionDeleteExecute()
{
    if (TSerieObject *series = SelectedSeries())
        VeltrascanDataMotor1->DeleteItem(series);
}

void TfrmSerieCanvas::ListView1EndDrag(QObject *Target)
{
    const TSerieObject *series = SelectedSeries();
    if (!series || !Target)
        return;
    if (FMain.Frame().IsWorkArea(Target)) {
        // A new plot window starts without this series, so its axes are calculated and arranged
        // once the copy is attached; an existing plot only gets the copy.
        TPlotMDIChild *child = FMain.CreateMDIChild();
        child->setWindowTitle(tr("Series"));
        child->Plot->AttachNewSerieToNewYAxis(CopyOfSeries(*series));
        child->Plot->RecalcAllMaxAndMinsForTheAxes();
        child->Plot->ArrangeAllAxis();
    } else if (auto *plot = dynamic_cast<TQyvObjectPlot *>(Target)) {
        plot->AttachNewSerieToNewYAxis(CopyOfSeries(*series));
    }
}

void TfrmSerieCanvas::VeltrascanDataMotor1SerieAdded(TObject *, TSerieObject *AddedSeries)
{
    auto record = std::make_unique<TUndoCreateSeries>();
    record->Caption = tr("Display Series");
    // The record owns a copy of its own, so it does not depend on the lifetime of the series in
    // the history.
    record->SetOwnedSeries(CopyOfSeries(*AddedSeries));
    TUndoObjectsList &undo = FMain.DataRoad().UndoList();
    // The group is opened before the record is added, which keeps this step apart from earlier
    // undo steps.
    undo.StartOwnGroup();
    undo.Add(std::move(record), true);
}

void TfrmSerieCanvas::VeltrascanDataMotor1Progress(TObject *, TProcess Process, int32_t Percent)
{
    if (Process != pUpdatingAllParameters)
        return;
    // Any value from 100 up ends the update: the window goes and the start time is reset for the
    // next one.
    if (Percent > 99) {
        ProgressForm.reset();
        FUpdateStartMs = -1;
        return;
    }
    // Collect programs ask for an update every round: one that ends at once shows nothing.
    const int64_t now = ProgressClock->MilliSecondsNow();
    if (FUpdateStartMs < 0)
        FUpdateStartMs = now;
    // With a first report at 1000 ms, one at 1250 ms shows nothing and one at 1300 ms opens the
    // window, as 300 >= 300. The delay is checked only when a report arrives.
    if (!ProgressForm && now - FUpdateStartMs >= UpdateProgressDelayMs) {
        ProgressForm = std::make_unique<TfrmJuxIdleWarning>();
        ProgressForm->TurnIntoSimpleProgress(EditionName, tr("Updating. Please wait..."));
    }
    if (ProgressForm)
        ProgressForm->SetProgress(Percent);
}
