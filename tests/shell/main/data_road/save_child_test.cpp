/*
 * Checks how the main window saves a whole plot, chosen series or a text window, and how a saved
 * plot comes back when its file is opened. SetUp installs recording file dialogs and a modal
 * runner that answers the series chooser, then opens a plot window with two series. A plot save
 * goes through the chooser and the file dialog to the file, so ChooserResult and the file answer
 * must be set before it starts. The later tests close the window and reopen its file. Closed
 * windows go by deferred deletion, which the tests flush before they look at what is left.
 */
#include "care/dialogs/modal_runner.h"
#include "core/axis/axis.h"
#include "core/series/serie.h"
#include "plot/control/axis_list.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_list.h"
#include "shell/dialogs/list_box_dialog.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "sources/readers/disc/disc_browser.h"
#include "support/file_bytes.h"
#include "support/plot/overlay_fixture.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/recording_dialog_services.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPointer>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Choosers and Offered grow with each chooser shown and are not cleared in between, so a test that
// saves twice looks at the last entry.
class MainFormSaveTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Dialogs = &InstallRecordingDialogServices();
        // Takes the place of a dialog's modal loop: it notes the title and items and returns at
        // once, and rejects a dialog that is not the series chooser. It captures this, so TearDown
        // has to remove it before the fixture is gone.
        SetModalRunner([this](QDialog &Dialog) {
            auto *chooser = dynamic_cast<TfrmListBox *>(&Dialog);
            if (!chooser)
                return int(QDialog::Rejected);
            Choosers << chooser->windowTitle();
            for (int i = 0; i < chooser->GetlboxItems()->count(); ++i)
                Offered << chooser->GetlboxItems()->item(i)->text();
            // A save asked for while the chooser is open does nothing.
            Main->Save(nullptr, false, QString());
            // With both series selected, a result of ResultOK saves each of them.
            chooser->GetlboxItems()->selectAll();
            return ChooserResult;
        });
        Main->show();
        Window = Main->CreateMDIChild();
        // The order matters: tests rely on Glucose being at index 0 and Lactate at index 1.
        Window->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Glucose"), 4, 6));
        Window->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Lactate"), 1, 2));
        Window->setWindowTitle(QStringLiteral("Patient 19"));
        // The tests save through the action or pass nullptr to Save, so the window meant has to be
        // the active one.
        Main->Frame().ActivateChild(Window);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        SetModalRunner(nullptr);
        SetDialogServices(nullptr);
        MainWindowTest::TearDown();
    }

    // Saves the whole plot into the sandbox under Name and closes its window; the file's path.
    QString SaveWholePlotAndClose(const QString &Name)
    {
        // ChooserResult and FileAnswer are set here and stay set after the return, so a later save
        // in the same test would use them again.
        ChooserResult = TfrmListBox::ResultEntirePlot;
        const QString file = Sandbox.Path() + QLatin1Char('/') + Name;
        Dialogs->FileAnswer = file;
        Main->Save(nullptr, true, Sandbox.Path());
        EXPECT_TRUE(QFileInfo(file).size() > 0);
        // After the flush below, Window points to a destroyed object; a test that goes on must use
        // the window from Reopen. Without the flush the old window could still be counted among
        // the children, and Reopen would return nullptr.
        Window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return file;
    }
    // Opens File as from the command line; its plot window, or nullptr unless it is the only one.
    TPlotMDIChild *Reopen(const QString &File)
    {
        Main->DataRoad().OpenFiles({File});
        // Lets the opened window settle before its place and size are looked at.
        QApplication::processEvents();
        const QList<QMdiSubWindow *> children = Main->Frame().Children();
        return children.size() == 1 ? dynamic_cast<TPlotMDIChild *>(children.front()) : nullptr;
    }

    TRecordingDialogServices *Dialogs = nullptr;
    TPlotMDIChild *Window = nullptr;
    // Cancel is the starting value, so a test that wants something saved has to set another result
    // first.
    int ChooserResult = TfrmListBox::ResultCancel;
    QStringList Choosers;
    QStringList Offered;
};

} // namespace

TEST_F(MainFormSaveTest, TheChosenSeriesAreSavedOneByOne)
{
    ChooserResult = TfrmListBox::ResultOK;
    // Each save asks for its file; the user cancels both.
    Main->Frame().Action(QStringLiteral("actionFileSave"))->trigger();
    EXPECT_EQ(Choosers, QStringList{QStringLiteral("Choose series to save...")});
    EXPECT_EQ(Offered, (QStringList{QStringLiteral("Glucose"), QStringLiteral("Lactate")}));
    // FileAnswer was never set, so both dialogs act as cancelled. Cancelling the one for Glucose
    // does not end the round: Lactate is still asked about.
    EXPECT_EQ(Dialogs->FileDialogs,
              (QStringList{QStringLiteral("Save Series Glucose"), QStringLiteral("Save Series Lactate")}));
    EXPECT_TRUE(UI->Texts().isEmpty());

    Main->Frame().Action(QStringLiteral("actionFileSaveAs"))->trigger();
    EXPECT_EQ(Choosers.last(), QStringLiteral("Choose series to save as..."));
}

// The file dialog of each series waits for the person: a series that leaves the plot meanwhile
// is not written, the next one is.
TEST_F(MainFormSaveTest, ASeriesThatLeavesThePlotWhileItsNameIsAskedForIsNotWritten)
{
    // Calls WhileAsked before it gives the recorded answer, so the test can change the plot while
    // the save is waiting for a file name.
    class TDialogsThatTakeAWhile : public TRecordingDialogServices
    {
    public:
        std::optional<QString> SaveFileName(const QString &Caption, const QString &Folder, const QString &Filter,
                                            const QString &FileName = QString()) override
        {
            // Has to come before the call to the base class, because the callback sets the
            // FileAnswer that the base then returns.
            if (WhileAsked)
                WhileAsked(Caption);
            return TRecordingDialogServices::SaveFileName(Caption, Folder, Filter, FileName);
        }
        std::function<void(const QString &)> WhileAsked;
    };
    auto owned = std::make_unique<TDialogsThatTakeAWhile>();
    // The reference stays valid after the move, since only ownership passes on. The new services
    // replace those from SetUp, so the fixture's Dialogs must not be used in this test.
    TDialogsThatTakeAWhile &dialogs = *owned;
    SetDialogServices(std::move(owned));
    const QString folder = Sandbox.Path() + QStringLiteral("/saved/");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Keeps the removed series alive until the save is over. The save thus meets a series that has
    // left its plot, not one that has been destroyed.
    std::unique_ptr<TSerieObject> gone;
    dialogs.WhileAsked = [&](const QString &Caption) {
        // The caption's third word onwards names the series: "Save Series Glucose" gives
        // Glucose.vrl.
        dialogs.FileAnswer = folder + Caption.section(' ', 2) + QStringLiteral(".vrl");
        // Glucose is at index 0 when its name is asked for. Once it is removed, Lactate moves up
        // to 0, so an index no longer tells which series comes next.
        if (Caption.endsWith(QStringLiteral("Glucose")))
            gone = Window->Plot->RemoveSerieAndMaybeRemoveAxis(Window->Plot->GetSeries().Get(0));
    };
    ChooserResult = TfrmListBox::ResultOK;
    Main->Frame().Action(QStringLiteral("actionFileSave"))->trigger();
    gone.reset();

    EXPECT_EQ(dialogs.FileDialogs,
              (QStringList{QStringLiteral("Save Series Glucose"), QStringLiteral("Save Series Lactate")}));
    // Glucose got a file name as well, so the missing file is due to its removal and not to a
    // cancelled dialog.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Lactate.vrl")});
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("The series \"Glucose\" left its plot while its file name was "
                                                      "asked for: it was not written.")});
}

TEST_F(MainFormSaveTest, EntirePlotSavesThePlotIntoTheFileChosen)
{
    ChooserResult = TfrmListBox::ResultEntirePlot;
    Dialogs->FileAnswer = Sandbox.Path() + QStringLiteral("/plot.vrl");
    // The file goes to the path that the dialog answers, not into the start folder passed here,
    // which the test never creates.
    Main->Save(nullptr, true, Sandbox.Path() + QStringLiteral("/start/"));
    EXPECT_EQ(Dialogs->FileDialogs, QStringList{QStringLiteral("Save Patient 19")});
    EXPECT_TRUE(QFileInfo(*Dialogs->FileAnswer).size() > 0);
    EXPECT_TRUE(UI->Texts().isEmpty());
}

TEST_F(MainFormSaveTest, FailuresSayCouldNotSaveWithTheFileAndTheReason)
{
    // Lies beneath plot.vrl, which the second case makes a plain file, so the file cannot be
    // created whatever rights the test has.
    const QString inside = Sandbox.Path() + QStringLiteral("/plot.vrl/inside/plot.vrl");
    struct Case
    {
        const char *What;
        std::function<void()> Arrange;
        QString Text;
    };
    const Case cases[] = {
        {"a browser that refuses", [this] { Main->DataBrowser().DiscBrowserGeneralPurpose().SetReadOnly(true); },
         QStringLiteral("Could not save: Exception:This branch is read-only: nothing can be added to it or saved in "
                        "it.")},
        {"a folder that cannot be written",
         [&] {
             // Undoes what the case before set; otherwise the read-only refusal would come up
             // again in place of the file error.
             Main->DataBrowser().DiscBrowserGeneralPurpose().SetReadOnly(false);
             Dialogs->FileAnswer = inside;
             WriteFileBytes(Sandbox.Path() + QStringLiteral("/plot.vrl"), "not a folder");
         },
         QStringLiteral("Could not save: Cannot create file \"%1\". ").arg(inside)},
    };
    ChooserResult = TfrmListBox::ResultEntirePlot;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        UI->Entries.clear();
        c.Arrange();
        Main->Frame().Action(QStringLiteral("actionFileSave"))->trigger();
        ASSERT_EQ(UI->Texts().size(), 1);
        // Only the start is compared, because the second message goes on with the system's own
        // wording.
        EXPECT_TRUE(UI->Texts()[0].startsWith(c.Text)) << UI->Texts()[0].toStdString();
        // The system's reason follows the file's name.
        if (c.Text.endsWith(QLatin1Char(' '))) {
            EXPECT_GT(UI->Texts()[0].size(), c.Text.size()) << UI->Texts()[0].toStdString();
        }
    }
}

// A save onto a name that is a link to a file elsewhere asks about the file the link leads to;
// a No leaves it as it was, a Yes writes it through the link.
TEST_F(MainFormSaveTest, ASaveOntoALinkAsksNamingTheFileItLeadsTo)
{
    const QString elsewhere = Sandbox.Path() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    const QString target = elsewhere + QStringLiteral("/letter.txt");
    WriteFileBytes(target, "Dear colleague");
    const QString link = Sandbox.Path() + QStringLiteral("/plot.vrl");
    ASSERT_TRUE(QFile::link(target, link));
    ChooserResult = TfrmListBox::ResultEntirePlot;
    Dialogs->FileAnswer = link;
    // No has to come first: it leaves the letter whole, so the Yes that follows still starts from
    // the original text.
    for (const TModalResult answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer == mrYes ? "yes" : "no");
        UI->Entries.clear();
        UI->QueueAnswer(answer);
        Main->Frame().Action(QStringLiteral("actionFileSave"))->trigger();
        ASSERT_EQ(UI->Texts().size(), 1);
        EXPECT_EQ(UI->Texts()[0], QStringLiteral("%1 is a link to %2. OK to overwrite %2?").arg(link, target));
        // One comparison covers both answers: after No both sides are true, after Yes both are
        // false, because the plot has replaced the letter.
        EXPECT_EQ(ReadFileBytes(target) == "Dear colleague", answer == mrNo);
        // The link itself has to survive. A save that put a new file in its place would leave a
        // plain file here and the letter untouched.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
}

TEST_F(MainFormSaveTest, ARichTextWindowSavesItself)
{
    TRichEditMDIChild *notes = Main->ChildWindows().CreateRichEditChild();
    Main->Frame().ActivateChild(notes);
    notes->Editor->setPlainText(QStringLiteral("Calm night."));
    Dialogs->FileAnswer = Sandbox.Path() + QStringLiteral("/notes.rtf");
    Main->Frame().Action(QStringLiteral("actionFileSaveAs"))->trigger();
    // The active window decides what is saved: with a text window in front, the series chooser
    // does not come up.
    EXPECT_TRUE(Choosers.isEmpty());
    EXPECT_EQ(Dialogs->FileDialogs, QStringList{QStringLiteral("Save As")});
    // The window takes over the chosen path as its own file name.
    EXPECT_EQ(notes->FileName, *Dialogs->FileAnswer);
    EXPECT_TRUE(QFileInfo::exists(*Dialogs->FileAnswer));
}

namespace {

// Makes a rectangle readable in a failure message: x 20, y 30, width 520 and height 460 give
// "20,30 520x460".
std::string SavedPlotRectText(const QRect &Rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(Rect.x()).arg(Rect.y()).arg(Rect.width()).arg(Rect.height()).toStdString();
}

} // namespace

TEST_F(MainFormSaveTest, ASavedPlotReopenedOnASmallerWorkAreaShowsEveryAxisAndTheLastHours)
{
    // Saved from a window larger than the work area it comes back to.
    Window->setGeometry(300, 200, 1400, 900);
    QApplication::processEvents();
    const QString file = SaveWholePlotAndClose(QStringLiteral("day.vrl"));
    // Shrunk only after the save, so the file still holds a window of 1400 by 900 that cannot fit
    // into this main window.
    Main->resize(900, 600);
    QApplication::processEvents();

    TPlotMDIChild *child = Reopen(file);
    ASSERT_NE(child, nullptr);
    const QRect area = Main->Frame().MDIArea().viewport()->rect();
    // A child's geometry is relative to the viewport it sits in, so it can be compared with the
    // viewport's rectangle directly.
    EXPECT_TRUE(area.contains(child->geometry()))
        << SavedPlotRectText(child->geometry()) << " in " << SavedPlotRectText(area);
    TQyvObjectPlot &plot = *child->Plot;
    // The plot lies deeper in the window, so its corner is first mapped to the viewport. Checking
    // the window alone would miss a plot that reaches beyond it.
    const QRect shown(plot.mapTo(Main->Frame().MDIArea().viewport(), QPoint(0, 0)), plot.size());
    EXPECT_TRUE(area.contains(shown)) << SavedPlotRectText(shown) << " in " << SavedPlotRectText(area);
    const QRect inside = plot.rect();
    std::vector<TAxis *> axes = plot.GetYAxis().Items();
    ASSERT_EQ(axes.size(), 2U);
    // The X axis joins the two Y axes, so that one loop checks both end points of all three.
    axes.push_back(plot.GetXAxis().Get(0));
    for (const TAxis *axis : axes) {
        EXPECT_TRUE(inside.contains(QPoint(axis->StartPoint.X, axis->StartPoint.Y)));
        EXPECT_TRUE(inside.contains(QPoint(axis->StopPoint.X, axis->StopPoint.Y)));
    }
    // The last hour's sample lies on the X axis, inside the window.
    const TSerieObject &first = *plot.GetSeries().Get(0);
    // Turns the X value of the last sample into a position along the axis, in the same units as
    // the axis's end points.
    const int32_t last = plot.GetXAxis().Get(0)->GetXValue(first.GetMaxX(), 0);
    EXPECT_GE(last, plot.GetXAxis().Get(0)->StartPoint.X);
    EXPECT_LE(last, plot.GetXAxis().Get(0)->StopPoint.X);
}

// A saved plot comes back in its own window's place and size with its comment editor as open as
// it was, not in the size of the main window with an empty editor over the work area.
TEST_F(MainFormSaveTest, ASavedPlotReopensInItsWindowsSizeWithItsCommentEditorAsItWas)
{
    Main->resize(1100, 800);
    // At 20,30 with 520 by 460 the window ends at 540 and 490, inside the main window's 1100 by
    // 800. It needs no shrinking on reopening, so the geometry is expected back exactly.
    Window->setGeometry(20, 30, 520, 460);
    QApplication::processEvents();
    // The editor opened as the user opens it: its handle dragged down with the mouse.
    QSplitterHandle &handle = *Window->splitterEditor->handle(1);
    const QPoint from = handle.rect().center();
    // Sends each event directly to the handle and at once. Button is the one that changes and Held
    // are those down afterwards, so a move has no Button but the left one held, and the release
    // has it the other way round.
    const auto send = [&handle](QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Held) {
        QMouseEvent event(Type, QPointF(At), handle.mapToGlobal(QPointF(At)), Button, Held, Qt::NoModifier);
        QApplication::sendEvent(&handle, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(0, 40), Qt::NoButton, Qt::LeftButton);
    // Both moves are measured from the starting point, so the drag comes to 80 pixels in all, not
    // 120.
    send(QEvent::MouseMove, from + QPoint(0, 80), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPoint(0, 80), Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    // Copied before the save closes the window, since the splitter goes with it. Entry 0 is the
    // comment editor and entry 2 the table.
    const QList<int> saved = Window->splitterEditor->sizes();
    // Makes sure that the drag really opened the editor; otherwise equal sizes after reopening
    // would prove nothing.
    ASSERT_GT(saved[0], 60);
    TPlotMDIChild *child = Reopen(SaveWholePlotAndClose(QStringLiteral("sized.vrl")));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->geometry(), QRect(20, 30, 520, 460));
    const QList<int> reopened = child->splitterEditor->sizes();
    EXPECT_EQ(reopened[0], saved[0]) << "the editor as open as it was";
    EXPECT_EQ(reopened[2], 1) << "the table still closed";
}

// Two Y axes fixed by the user, saved and reopened, closed and brought back by Undo: each axis
// keeps its scale, or a lower curve would look higher.
TEST_F(MainFormSaveTest, AFixedAxisOfAReopenedPlotKeepsItsScaleThroughUndoClose)
{
    for (TAxis *axis : Window->Plot->GetYAxis().Items()) {
        // The automatic scale is cleared before the start and the interval are set, so that the
        // range from 0 to 12 is a fixed one and not left to the data.
        axis->SetAutomaticScale(TAxisAutomaticScale());
        axis->SetStartValue(0);
        axis->SetInterval(12);
    }
    ASSERT_NE(Reopen(SaveWholePlotAndClose(QStringLiteral("fixed.vrl"))), nullptr);
    // Looks up the first child window at each call, because the window that Undo brings back is
    // not the one that was closed. With no window, value(0) gives a null pointer and the list
    // stays empty.
    const auto scales = [this] {
        QList<QPair<double, double>> seen;
        if (auto *child = dynamic_cast<TPlotMDIChild *>(Main->Frame().Children().value(0)))
            for (const TAxis *axis : child->Plot->GetYAxis().Items())
                seen << qMakePair(axis->GetStartValue(), axis->GetStartValue() + axis->GetInterval());
        return seen;
    };
    const QList<QPair<double, double>> fixed{{0, 12}, {0, 12}};
    ASSERT_EQ(scales(), fixed);
    Main->Frame().Children().front()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window has to be gone before the key is pressed, or the checks below could be reading
    // the old one.
    ASSERT_TRUE(Main->Frame().Children().isEmpty());
    QApplication::processEvents();
    QTest::keyClick(Main.get(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(Main->Frame().Children().size(), 1);
    EXPECT_EQ(scales(), fixed);
}

// A series deleted from a reopened saved plot leaves the plot different from its file: Exit names
// the window and Cancel keeps it. The same deletion from a plot of read data loses nothing.
TEST_F(MainFormSaveTest, ASeriesDeletedFromAReopenedSavedPlotIsWorkThatExitNames)
{
    // Deletes the series as a user does, by clicking its caption and running the action.
    // Assertions in a lambda only leave the lambda, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    const auto deleteLactate = [this](TPlotMDIChild &Child) {
        Main->Frame().ActivateChild(&Child);
        Child.resize(600, 400);
        QApplication::processEvents();
        // The axes are arranged anew after the resize, before the caption's rectangle is read for
        // the click.
        Child.Plot->ArrangeAllAxis();
        const TSerieObject *lactate = Child.Plot->GetSeries().Get(1);
        ASSERT_EQ(lactate->GetCaption(), QStringLiteral("Lactate"));
        const TRect caption = lactate->CaptionRect;
        QTest::mouseClick(Child.Plot, Qt::LeftButton, Qt::NoModifier,
                          QPoint((caption.Left + caption.Right) / 2, (caption.Top + caption.Bottom) / 2));
        // Brings the actions up to date with the click; otherwise isEnabled() could still show the
        // state from before it.
        Main->Frame().RunActionUpdates();
        QAction &deleteSeries = *Main->Frame().Action(QStringLiteral("actionPlotDeleteSeries"));
        ASSERT_TRUE(deleteSeries.isEnabled());
        deleteSeries.trigger();
        ASSERT_EQ(Child.Plot->GetSeries().SerieCount(), 1);
    };
    const QString exit = QStringLiteral("Are You sure that You want to quit?");

    ASSERT_NO_FATAL_FAILURE(deleteLactate(*Window));
    EXPECT_FALSE(Window->HoldsUnsavedWork()) << "the series is still where it was read from";
    Window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Window is set again because SaveWholePlotAndClose closes whatever it points to, and the
    // first window is gone.
    Window = Main->CreateMDIChild();
    Window->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Glucose"), 4, 6));
    Window->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Lactate"), 1, 2));
    Window->setWindowTitle(QStringLiteral("Patient 19"));
    // A QPointer turns null when its window is destroyed, so it can tell after the refused exit
    // whether the window is still there; a raw pointer would dangle.
    QPointer<TPlotMDIChild> reopened = Reopen(SaveWholePlotAndClose(QStringLiteral("two.vrl")));
    ASSERT_FALSE(reopened.isNull());
    // Checked before the deletion too, so that the change to true can be put down to the deletion
    // alone.
    EXPECT_FALSE(reopened->HoldsUnsavedWork());
    ASSERT_NO_FATAL_FAILURE(deleteLactate(*reopened));
    EXPECT_TRUE(reopened->HoldsUnsavedWork());

    UI->Entries.clear();
    // No answer was queued for the question, and it counts as Cancel: close() returns false and
    // the main window stays.
    EXPECT_FALSE(Main->close());
    EXPECT_EQ(UI->Texts(), QStringList{exit +
                                       QStringLiteral("\n\n1 window holds work that is saved nowhere and "
                                                      "will be lost:\n") +
                                       reopened->windowTitle()});
    EXPECT_FALSE(reopened.isNull()) << "Cancel keeps the window";
    // Takes the mark away, so that the window no longer counts as unsaved work when the fixture is
    // torn down.
    reopened->ForgetUnsavedWork();
}
