/*
 * Drives the Edit menu's paste, copy and undo actions on a real main window and checks the
 * resulting windows, series, messages and clipboard. The fixture replaces the clipboard with one
 * in memory, attaches a series history to the window, and runs a timer that notes and cancels the
 * import wizard. A test typically builds a plot window, fills the clipboard or the shared undo
 * list, and calls Run, which refreshes the actions before and after triggering one. Wizard results
 * may be read only after WaitForTheWizardWatch has given the timer time to fire.
 */
#include "core/axis/axis.h"
#include "core/controls/qyv_table.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "platform/base/exception.h"
#include "platform/clipboard/clipboard.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/annotations/annotation_plot.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/undo_objects.h"
#include "plot/motor/undo_objects_list.h"
#include "plot/persist/plot_clipboard_formats.h"
#include "shell/actions/action_updater.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/text_drop_target.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "sources/exchange/text_import/import_wizard.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "support/plot/overlay_fixture.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/series_update_counter.h"

#include <QAction>
#include <QDropEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>

namespace {

class EditMenuTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        auto clipboard = std::make_unique<TMemoryClipboard>();
        // SetClipboard takes the ownership, so this plain pointer is kept for the tests to reach
        // the memory clipboard directly.
        Board = clipboard.get();
        SetClipboard(std::move(clipboard));
        History = std::make_unique<TfrmSerieCanvas>(*Main);
        Main->show();
        QApplication::processEvents();
        // The wizard is recorded and cancelled.
        QObject::connect(&WizardWatch, &QTimer::timeout, [this] {
            // A timer also fires inside the event loop of a modal dialog, so the wizard can be
            // closed while the action that opened it is still running.
            if (auto *wizard = dynamic_cast<TfrmImportWizard *>(QApplication::activeModalWidget())) {
                // Noted before the reject; the tests compare this list to learn whether a wizard
                // came up and whether it was to read the clipboard.
                WizardOnClipboard.push_back(wizard->UseClipBoard);
                wizard->reject();
            }
        });
        WizardWatch.start(20);
    }
    void TearDown() override
    {
        // Stopped first, so that no tick runs while the windows are being torn down. The history
        // was built on Main and has to go before the base class's TearDown; after
        // SetClipboard(nullptr) Board must no longer be used.
        WizardWatch.stop();
        Main->ClearAll(true);
        History.reset();
        SetClipboard(nullptr);
        MainWindowTest::TearDown();
    }

    // The result is dereferenced at once, so Name must be that of an existing action.
    QAction &Act(const char *Name) { return *Main->Frame().Action(QString::fromLatin1(Name)); }
    void Run(const char *Name)
    {
        // QAction::trigger() does nothing on a disabled action, so the enabled state must fit the
        // current window and clipboard first. The second update lets a test read the text and
        // state that follow from the action.
        Main->Frame().RunActionUpdates();
        Act(Name).trigger();
        Main->Frame().RunActionUpdates();
    }
    // Counts children of every kind, while PlotWindows below keeps only the plot windows.
    int Windows() const { return static_cast<int>(Main->Frame().Children().size()); }
    std::vector<TPlotMDIChild *> PlotWindows() const
    {
        std::vector<TPlotMDIChild *> windows;
        for (QMdiSubWindow *child : Main->Frame().Children())
            if (auto *window = dynamic_cast<TPlotMDIChild *>(child))
                windows.push_back(window);
        // Keeps the order of Children(); the tests take back() as the newest window.
        return windows;
    }
    TSeriesMotor &Motor() const { return *History->VeltrascanDataMotor1; }
    // The history's series on the data set.
    int HistoryCopiesOf(const TQyvDataSet *DataSet) const
    {
        // Compares addresses, not contents: a series with an equal but separate data set does not
        // count.
        int copies = 0;
        for (const TSerieObject *series : Motor().GetSerieList())
            copies += series->GetDataSet() == DataSet ? 1 : 0;
        return copies;
    }
    TPlotMDIChild *PlotWindowWith(std::initializer_list<const char *> Captions)
    {
        TPlotMDIChild *child = Main->CreateMDIChild();
        // The level rises by one per caption, so the first series is made with 1 and 11, the
        // second with 2 and 12. The undo test relies on the first one's starting value of 1.
        double level = 1;
        for (const char *caption : Captions)
            child->Plot->AttachNewSerieToNewYAxis(DaySerie(QString::fromLatin1(caption), level, level + 10)), ++level;
        child->Plot->ArrangeAllAxis();
        // The Edit actions work on the active child, so the new window is activated and the events
        // are processed before a test goes on.
        Main->Frame().ActivateChild(child);
        QApplication::processEvents();
        return child;
    }
    static QStringList CaptionsOf(const TQyvObjectPlot &Plot)
    {
        QStringList captions;
        for (const TSerieObject *series : Plot.GetSeries().Items())
            captions << series->GetCaption();
        return captions;
    }
    void PlaceText(const QString &Text)
    {
        TClipboardContents contents;
        contents.SetText(Text);
        contents.Place();
    }
    void PlaceData(const QString &Format, const QByteArray &Data)
    {
        TClipboardContents contents;
        contents.AddData(Format, Data);
        contents.Place();
    }
    // The text dragged from elsewhere and dropped on the main window.
    void DropText(const QString &Text)
    {
        // Lives on the stack through both events; sendEvent() returns only after delivery, so the
        // pointer in the event stays valid.
        QMimeData mime;
        mime.setText(Text);
        // A drop is preceded by a drag entering the target, so both events are sent in that order.
        for (QEvent::Type type : {QEvent::DragEnter, QEvent::Drop}) {
            QDropEvent event(QPointF(50, 50), Qt::CopyAction | Qt::MoveAction, &mime, Qt::NoButton, Qt::NoModifier,
                             type);
            QApplication::sendEvent(Main->Frame().MDIArea().viewport(), &event);
        }
    }
    void WaitForTheWizardWatch()
    {
        // A real event loop of 100 ms leaves room for several of the watch's 20 ms ticks, so a
        // wizard opened late is still seen. It also makes an empty WizardOnClipboard meaningful.
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Not owned; valid from SetUp until TearDown resets the clipboard.
    TMemoryClipboard *Board = nullptr;
    std::unique_ptr<TfrmSerieCanvas> History;
    QTimer WizardWatch;
    std::vector<bool> WizardOnClipboard;
};

// A record that fails when it is taken back.
class TFailingUndo : public TUndoObject
{
protected:
    // Throws on every call, so the undo of its group stops at this record.
    void DoUndo() override { throw Exception(QStringLiteral("broken")); }
};

} // namespace

TEST_F(EditMenuTest, PastedTextBecomesAPlotWindowOrGoesToTheWizard)
{
    // Tab-separated, with a heading line and two rows: this should give one series "Glc" with two
    // points.
    const QString table = QStringLiteral("Time\tGlc\r\n1\t2\r\n2\t3\r\n");
    // Wizard lists the expected UseClipBoard values: {true} means one wizard reading the
    // clipboard, {} none. Empty text must lead to neither a window nor a wizard.
    const struct
    {
        const char *Name;
        QString Text;
        bool Dropped;
        int Windows;
        std::vector<bool> Wizard;
    } cases[] = {
        {"a table", table, false, 1, {}},
        {"prose", QStringLiteral("hello world"), false, 0, {true}},
        {"empty", QString(), false, 0, {}},
        {"a dropped table", table, true, 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Main->ClearAll(true);
        WizardOnClipboard.clear();
        if (c.Dropped) {
            // The counter is cleared so that the check after the drop proves that dropped text
            // does not pass through the clipboard.
            Board->SetCalls = 0;
            DropText(c.Text);
            EXPECT_EQ(Board->SetCalls, 0);
        } else {
            PlaceText(c.Text);
            Run("actionEditPaste");
        }
        WaitForTheWizardWatch();
        EXPECT_EQ(WizardOnClipboard, c.Wizard);
        // Fatal, because front() below needs a window.
        ASSERT_EQ(Windows(), c.Windows);
        if (c.Windows == 0)
            continue;
        const TQyvObjectPlot &plot = *PlotWindows().front()->Plot;
        ASSERT_EQ(CaptionsOf(plot), QStringList{QStringLiteral("Glc")});
        const TQyvDataSet *dataSet = plot.GetSeries().Get(0)->GetDataSet();
        EXPECT_EQ(dataSet->Count(), 2);
        // The history must hold one series that shares the plot's data set object, neither missing
        // nor entered twice.
        EXPECT_EQ(HistoryCopiesOf(dataSet), 1);
    }
}

TEST_F(EditMenuTest, AnEmptyTextFilesOrAddressesAreNotTakenAsText)
{
    // QMimeData offers a list of URLs as plain text too, so asking it for text alone would not
    // tell files and addresses from real text.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
    QMimeData empty;
    empty.setText(QString());
    QMimeData address;
    address.setUrls({QUrl(QStringLiteral("https://example.org/a.txt"))});
    QMimeData text;
    text.setText(QStringLiteral("1\t2"));
    EXPECT_EQ(TTextDropTarget::DroppableTextOf(&files), QString());
    EXPECT_EQ(TTextDropTarget::DroppableTextOf(&address), QString());
    EXPECT_EQ(TTextDropTarget::DroppableTextOf(&empty), QString());
    EXPECT_EQ(TTextDropTarget::DroppableTextOf(&text), QStringLiteral("1\t2"));
}

TEST_F(EditMenuTest, TextPastedWhileALineEditHasTheFocusGoesIntoItOnly)
{
    QLineEdit edit(Main.get());
    edit.show();
    edit.setFocus();
    QApplication::processEvents();
    // If the edit had no focus, the paste would take the other path and the checks below would say
    // nothing about this one.
    ASSERT_EQ(QApplication::focusWidget(), &edit);
    // A table: without the focused edit it would make a plot window.
    PlaceText(QStringLiteral("1\t2"));
    Run("actionEditPaste");
    WaitForTheWizardWatch();
    EXPECT_EQ(edit.text(), QStringLiteral("1\t2"));
    EXPECT_EQ(Windows(), 0);
    EXPECT_TRUE(WizardOnClipboard.empty());
}

TEST_F(EditMenuTest, ACopiedPlotPastesBackIntoANewWindow)
{
    TPlotMDIChild *source = PlotWindowWith({"Glucose", "Lactate"});
    // Counted before the copy: a plot may already have annotations, and the pasted one must have
    // as many.
    const int annotations = source->Plot->GetAnnotationObjectsList().Count();
    // With no object active, the whole plot is written, in the plot format checked next; the
    // following test shows the other format.
    source->Plot->CopyToClipboard(false);
    ASSERT_TRUE(Clipboard().GetMimeData()->hasFormat(VorelPlotObjectFormat));
    Run("actionEditPaste");
    ASSERT_EQ(Windows(), 2);
    const TQyvObjectPlot &pasted = *PlotWindows().back()->Plot;
    EXPECT_EQ(CaptionsOf(pasted), CaptionsOf(*source->Plot));
    EXPECT_EQ(pasted.GetYAxis().Count(), source->Plot->GetYAxis().Count());
    EXPECT_EQ(pasted.GetXAxis().Count(), source->Plot->GetXAxis().Count());
    EXPECT_EQ(pasted.GetAnnotationObjectsList().Count(), annotations);
    for (const TSerieObject *series : pasted.GetSeries().Items())
        EXPECT_EQ(HistoryCopiesOf(series->GetDataSet()), 1);
    // A successful paste must not show any message.
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(EditMenuTest, CopiedSeriesAndAnnotationsPasteIntoANewWindow)
{
    TPlotMDIChild *source = PlotWindowWith({"Glucose", "Lactate"});
    TQyvObjectPlot &plot = *source->Plot;
    TSerieObject *lactate = plot.GetSeries().Get(1);
    // With an active object, the copy holds just that object and uses the object format instead of
    // the plot format.
    plot.AddActivePlotObjects(lactate, lactate);
    plot.CopyToClipboard(false);
    ASSERT_TRUE(Clipboard().GetMimeData()->hasFormat(VorelObjectFormat));
    Run("actionEditPaste");
    ASSERT_EQ(Windows(), 2);
    const TQyvObjectPlot &withSeries = *PlotWindows().back()->Plot;
    ASSERT_EQ(CaptionsOf(withSeries), QStringList{QStringLiteral("Lactate")});
    EXPECT_EQ(withSeries.GetSeries().Get(0)->GetDataSet()->Count(), lactate->GetDataSet()->Count());
    EXPECT_EQ(HistoryCopiesOf(withSeries.GetSeries().Get(0)->GetDataSet()), 1);

    // Cleared first, or Lactate would still be active and be copied along with the annotation.
    plot.ClearActivePlotObjects();
    plot.AddActivePlotObjects(plot.GetAnnotationObjectsList().PlotAnnotation(), nullptr);
    plot.CopyToClipboard(false);
    // The window pasted from a series alone serves as the measure of what a new plot has by
    // itself; the pasted annotation must add exactly one to it.
    const int annotationsOfANewPlot = withSeries.GetAnnotationObjectsList().Count();
    Run("actionEditPaste");
    ASSERT_EQ(Windows(), 3);
    const TQyvObjectPlot &withAnnotation = *PlotWindows().back()->Plot;
    EXPECT_EQ(withAnnotation.GetSeries().SerieCount(), 0);
    EXPECT_EQ(withAnnotation.GetAnnotationObjectsList().Count(), annotationsOfANewPlot + 1);
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join('|').toStdString();
    // Zero means that the hourglass calls made while pasting were balanced.
    EXPECT_EQ(UI->HourglassDepth, 0);
}

TEST_F(EditMenuTest, DamagedObjectDataAreReportedOnce)
{
    TPlotMDIChild *source = PlotWindowWith({"Glucose"});
    TSerieObject *series = source->Plot->GetSeries().Get(0);
    source->Plot->AddActivePlotObjects(series, series);
    source->Plot->CopyToClipboard(false);
    const QByteArray objects = Clipboard().GetMimeData()->data(VorelObjectFormat);
    // The caption is searched for as UTF-16: seven characters of two bytes each make 14 bytes.
    const QByteArray caption(reinterpret_cast<const char *>(QStringLiteral("Glucose").utf16()), 14);
    const qsizetype at = objects.indexOf(caption);
    ASSERT_GE(at, 0);

    // One payload byte flipped: "Glucose" becomes "Glucosf", the checksum no longer matches.
    QByteArray flipped = objects;
    // The seventh character, "e", starts at byte 6 * 2 = 12 of the caption, and its low byte comes
    // first. Replacing it by "f" changes the text but not the length, so the data can still be
    // read.
    flipped[at + 12] = 'f';
    PlaceData(VorelObjectFormat, flipped);
    Run("actionEditPaste");
    ASSERT_EQ(UI->Texts(), QStringList{QStringLiteral("Checksum error. The data might be corrupted")});
    // The checksum message does not stop the paste: the window is made, with the altered caption.
    ASSERT_EQ(Windows(), 2);
    EXPECT_EQ(CaptionsOf(*PlotWindows().back()->Plot), QStringList{QStringLiteral("Glucosf")});
    EXPECT_EQ(HistoryCopiesOf(PlotWindows().back()->Plot->GetSeries().Get(0)->GetDataSet()), 1);

    // Cut short: the reader's one message, no window, the clipboard as it was.
    UI->Entries.clear();
    const QByteArray truncated = objects.left(objects.size() / 2);
    PlaceData(VorelObjectFormat, truncated);
    // Reset after PlaceData, whose own placing would otherwise be counted; from here on only the
    // paste could touch the clipboard.
    Board->SetCalls = 0;
    Run("actionEditPaste");
    EXPECT_EQ(UI->Entries.size(), 1);
    EXPECT_EQ(Windows(), 2);
    EXPECT_EQ(Board->SetCalls, 0);
    EXPECT_EQ(Clipboard().GetMimeData()->data(VorelObjectFormat), truncated);

    // The same for a whole plot cut short.
    UI->Entries.clear();
    // Without this the series would still be active and the copy would again hold objects, not the
    // plot.
    source->Plot->ClearActivePlotObjects();
    source->Plot->CopyToClipboard(false);
    const QByteArray plot = Clipboard().GetMimeData()->data(VorelPlotObjectFormat);
    PlaceData(VorelPlotObjectFormat, plot.left(plot.size() - 9));
    Run("actionEditPaste");
    // A window discarded with deleteLater() goes only when its deferred delete is delivered, so
    // this is forced before the windows are counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(UI->Entries.size(), 1);
    EXPECT_EQ(Windows(), 2);
}

TEST_F(EditMenuTest, OneUndoTakesBackTheNewestGroupOnly)
{
    TPlotMDIChild *child = PlotWindowWith({"Glucose"});
    TSerieObject *series = child->Plot->GetSeries().Get(0);
    TAxis &x = *child->Plot->GetXAxis().Get(0);
    TUndoObjectsList &list = Main->DataRoad().UndoList();
    // Starts from an empty list, so that the counts and indexes below cover only the records made
    // here.
    list.ClearAndFree();
    list.SetCurrentGroupNumber(6);

    auto create = std::make_unique<TUndoCreateSeries>();
    create->Caption = QStringLiteral("Display Series");
    create->SetOwnedSeries(DaySerie(QStringLiteral("Shown"), 0, 1));
    // The second argument closes the group: this record is 6 and the next one gets 7.
    list.Add(std::move(create), true);

    // Group 7: a zoom, an offset and a point edit, in that order.
    const double start = x.GetStartValue();
    const double interval = x.GetInterval();
    child->CreateZoomUndo();
    // The zoom closed its group: the next records join it.
    list.SetCurrentGroupNumber(7);
    x.SetAutomaticScale({});
    // Zooms to the middle half of the axis: a start of 0 and an interval of 8 would become 2 and
    // 4, showing 2 to 6.
    x.SetStartValue(start + interval / 4);
    x.SetInterval(interval / 2);
    auto offset = std::make_unique<TUndoChangeSerieOffsetX>();
    offset->Caption = QStringLiteral("Move Series");
    offset->SetSeries(series);
    offset->EarlierOffsetX = 0;
    series->GetDataSet()->SetOffSetX(0.25);
    // False leaves the group open for the point edit, which closes it.
    list.Add(std::move(offset), false);
    auto edit = std::make_unique<TUndoEditPoint>();
    edit->Caption = QStringLiteral("Edit Point");
    edit->SetSeries(series);
    TXYPoint &first = *series->GetDataSet()->Get(0);
    // The old values must be copied before first is changed; the point is edited in place and the
    // undo has no other source for them.
    edit->AddCopyOfOldPoint(std::make_unique<TXYPoint>(first.XValue, first.YValue));
    first.YValue = 99;
    edit->AddEditedPoint(std::make_unique<TXYPoint>(first.XValue, first.YValue));
    list.Add(std::move(edit), true);
    ASSERT_EQ(list.Count(), 4);
    ASSERT_EQ(list.Get(0)->GroupIndex, 6);
    for (int32_t i = 1; i < 4; ++i)
        ASSERT_EQ(list.Get(i)->GroupIndex, 7);
    Main->Frame().RunActionUpdates();
    // The menu names the newest record, though the undo takes back its whole group.
    EXPECT_EQ(Act("actionEditUndo").text(), QStringLiteral("Undo Edit Point"));

    TSeriesUpdateCounter updates;
    Main->installEventFilter(&updates);
    Run("actionEditUndo");
    // Delivers requests still waiting in the event queue, so that they are counted before the
    // filter is removed.
    QApplication::processEvents();
    Main->removeEventFilter(&updates);
    // The offset's own request, then the one for the queued series.
    EXPECT_EQ(updates.Count, 2);
    // The edit may lie out of sight, behind steps that record nothing: the undo says what it
    // took back.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Undone: Edit Point (Glucose)"));
    // All three records of group 7 are gone after one undo; the series of group 6 remains and now
    // names the action.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(Act("actionEditUndo").text(), QStringLiteral("Undo Display Series"));
    EXPECT_TRUE(Act("actionEditUndo").isEnabled());
    EXPECT_DOUBLE_EQ(x.GetStartValue(), start);
    EXPECT_DOUBLE_EQ(x.GetInterval(), interval);
    EXPECT_DOUBLE_EQ(series->GetDataSet()->GetOffSetX(), 0);
    EXPECT_DOUBLE_EQ(series->GetDataSet()->Get(0)->YValue, 1);

    Run("actionEditUndo");
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Undone: Display Series (Shown)"));
    EXPECT_EQ(list.Count(), 0);
    // With an empty list the text loses its caption and the action is disabled.
    EXPECT_EQ(Act("actionEditUndo").text(), QStringLiteral("Undo"));
    EXPECT_FALSE(Act("actionEditUndo").isEnabled());
}

TEST_F(EditMenuTest, UndoRecreatesAClosedWindowUnderItsHandle)
{
    TPlotMDIChild *window = PlotWindowWith({"A", "B", "C"});
    const int32_t handle = window->GetPlotUndoHandle();
    TSerieObject *b = window->Plot->GetSeries().Get(1);
    // Kept to be compared by address later, not to be read after the window is closed.
    const TQyvDataSet *bData = b->GetDataSet();
    // A window built directly leaves the history alone, so the copy found at the end must come
    // from the undo.
    ASSERT_EQ(HistoryCopiesOf(bData), 0);
    // The deletion and the closing are recorded as two groups, hence two undos, the closing first.
    window->DeleteDraggedSeries(b);
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Windows(), 0);
    // Read without using it up; the last check shows that recreating the window under its old
    // handle did not consume a new one.
    const int32_t nextHandle = TPlotMDIChild::PeekNextPlotUndoHandle();

    // The close's group first: A and C in a window carrying the handle.
    Run("actionEditUndo");
    ASSERT_EQ(PlotWindows().size(), 1U);
    // The reference is used again after the second undo, which must therefore reuse this window
    // and not replace it.
    TPlotMDIChild &carrier = *PlotWindows().front();
    EXPECT_EQ(carrier.GetPlotUndoHandle(), handle);
    EXPECT_EQ(CaptionsOf(*carrier.Plot), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    // Then the deletion: B back at its place, in the same window.
    Run("actionEditUndo");
    ASSERT_EQ(PlotWindows().size(), 1U);
    // B must return between A and C, not be appended at the end.
    EXPECT_EQ(CaptionsOf(*carrier.Plot), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    // The same data set object comes back, so it outlived the closed window.
    EXPECT_EQ(HistoryCopiesOf(bData), 1);
    // The history's copies left no records of their own.
    for (int32_t i = 0; i < Main->DataRoad().UndoList().Count(); ++i)
        EXPECT_EQ(dynamic_cast<TUndoCreateSeries *>(Main->DataRoad().UndoList().Get(i)), nullptr);
    EXPECT_EQ(Main->CreateMDIChild()->GetPlotUndoHandle(), nextHandle);
}

TEST_F(EditMenuTest, AFailingRecordEndsTheUndoWithAMessage)
{
    TPlotMDIChild *child = PlotWindowWith({"Glucose"});
    TUndoObjectsList &list = Main->DataRoad().UndoList();
    list.ClearAndFree();
    auto older = std::make_unique<TUndoChangeSerieOffsetX>();
    older->Caption = QStringLiteral("Older");
    // Closes a group of its own, so the single undo below must not reach this record.
    list.Add(std::move(older), true);
    auto failing = std::make_unique<TFailingUndo>();
    failing->Caption = QStringLiteral("Failing");
    // Leaves the group open: Failing and Newest are undone together, Newest first.
    list.Add(std::move(failing), false);
    auto newest = std::make_unique<TUndoChangeSerieOffsetX>();
    newest->Caption = QStringLiteral("Newest");
    list.Add(std::move(newest), true);

    Run("actionEditUndo");
    ASSERT_EQ(UI->Texts(),
              QStringList{QStringLiteral("An error occurred during the undo operation. It is advisable to restart "
                                         "JUXvorel .")});
    // Newest was taken back before the exception; the failing record stays in the list together
    // with Older.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0)->Caption, QStringLiteral("Older"));
    EXPECT_EQ(list.Get(1)->Caption, QStringLiteral("Failing"));
    // Redrawing must be allowed again even when the undo ends in an exception, or the table would
    // stay frozen.
    EXPECT_TRUE(child->DataTable->GetAllowRedraw());
}

TEST_F(EditMenuTest, TheRulesOfCopyPasteAndTheWizard)
{
    enum TChild : uint8_t { NoChild, PlotWindow, PlotWithAxisSelected, RichTextWithSelection, RichTextWithout };
    enum THeld : uint8_t { Nothing, PlotRecord, Objects, Text, Picture, Html };
    // In these rows the wizard is offered only for text, and HTML can be pasted only into rich
    // text. A plot window can be copied unless just an axis is selected, and rich text needs a
    // selection.
    const struct
    {
        TChild Child;
        THeld Held;
        bool Copy, Paste, Wizard;
    } cases[] = {
        {NoChild, Nothing, false, false, false},
        {NoChild, PlotRecord, false, true, false},
        {NoChild, Text, false, true, true},
        {NoChild, Html, false, false, false},
        {PlotWindow, Objects, true, true, false},
        {PlotWindow, Picture, true, false, false},
        {PlotWithAxisSelected, Text, false, true, true},
        {RichTextWithSelection, Html, true, true, false},
        {RichTextWithout, Picture, false, false, false},
        {RichTextWithout, Nothing, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Child) << "/" << int(c.Held));
        // Removes the window of the previous case, which would otherwise still be active in a
        // NoChild case.
        Main->ClearAll(true);
        if (c.Child == PlotWindow || c.Child == PlotWithAxisSelected) {
            TPlotMDIChild *child = PlotWindowWith({"Glucose"});
            if (c.Child == PlotWithAxisSelected)
                child->Plot->AddActivePlotObjects(child->Plot->GetYAxis().Get(0), nullptr);
        } else if (c.Child != NoChild) {
            auto *child = new TRichEditMDIChild(*Main);
            // The MDI area becomes the window's parent and so its owner, which is why nothing here
            // deletes it.
            Main->Frame().MDIArea().addSubWindow(child);
            child->show();
            child->Editor->setPlainText(QStringLiteral("some words"));
            if (c.Child == RichTextWithSelection)
                child->Editor->selectAll();
            Main->Frame().ActivateChild(child);
        }
        QApplication::processEvents();
        auto mime = std::make_unique<QMimeData>();
        // The content "x" is no valid record. That is enough because nothing is pasted here: the
        // actions are to be enabled by the format alone.
        if (c.Held == PlotRecord)
            mime->setData(VorelPlotObjectFormat, "x");
        else if (c.Held == Objects)
            mime->setData(VorelObjectFormat, "x");
        else if (c.Held == Text)
            mime->setText(QStringLiteral("1\t2"));
        else if (c.Held == Picture)
            mime->setData(QStringLiteral("image/png"), "x");
        else if (c.Held == Html)
            mime->setHtml(QStringLiteral("<b>x</b>"));
        // Set on the memory clipboard directly; an empty clipboard is given as null, not as a mime
        // object without formats.
        Board->SetMimeData(c.Held == Nothing ? nullptr : std::move(mime));
        Main->Frame().RunActionUpdates();
        EXPECT_EQ(Act("actionEditCopy").isEnabled(), c.Copy);
        EXPECT_EQ(Act("actionEditPaste").isEnabled(), c.Paste);
        // The frame's own answer must agree with the state of the paste action.
        EXPECT_EQ(Main->Frame().GetPasteAvailable(), c.Paste);
        EXPECT_EQ(Act("actionEditPasteWizard").isEnabled(), c.Wizard);
    }
}

TEST_F(EditMenuTest, CopyOfAPlotWindowPutsThePlotOnTheClipboard)
{
    PlotWindowWith({"Glucose"});
    // Cleared after the window is built, so that the 1 below means a single write by the copy
    // action.
    Board->SetCalls = 0;
    Run("actionEditCopy");
    EXPECT_EQ(Board->SetCalls, 1);
    EXPECT_TRUE(Clipboard().GetMimeData()->hasFormat(VorelPlotObjectFormat));
    EXPECT_EQ(UI->HourglassDepth, 0);
}
