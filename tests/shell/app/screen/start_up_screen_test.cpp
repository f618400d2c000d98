// The program's start-up on a real (virtual) X screen: what the user sees after it, and after a
// double click on a saved plot in the data browser. Runs under tests/support/run_on_screen.

#include "core/browse/browse_patients.h"
#include "core/browse/browse_variables.h"
#include "core/browse/tree_widget_adapter.h"
#include "core/environment/settings_paths.h"
#include "core/series/serie_object.h"
#include "platform/base/tcolor.h"
#include "platform/base/ui_services.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_list.h"
#include "shell/app/program_main.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/services/message_box_ui_services.h"
#include "support/file_bytes.h"
#include "support/fixture_files.h"
#include "support/pixel_count.h"
#include "support/qstring_print.h"
#include "support/screen_capture.h"
#include "support/settings_sandbox.h"
#include "support/x_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QThread>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// SetUp puts both names side by side in the sandbox's Data folder, and the branch test expects
// exactly those two entries there.
const QString PatientFolder = QStringLiteral("12345678.$90");
const QString PlotFile = QStringLiteral("plot.vrl");

// Gives null until the main window is shown, which the poll in RunProgramWith takes as "not
// started yet".
TfrmMain *TheMainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *main = dynamic_cast<TfrmMain *>(widget); main && main->isVisible())
            return main;
    return nullptr;
}

// A double click as the X server delivers it: press, release, the second press as a double
// click, release.
void DoubleClick(QWidget &Widget, const QPoint &At)
{
    const QPointF local(At);
    const QPointF global(Widget.mapToGlobal(At));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease})
    {
        // The held buttons are the state after the event: a release still names the left button as
        // its cause, but nothing is down any more.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&Widget, &event);
    }
}

// Looks at direct children only and returns the first whose node data satisfies Is; an item
// without a node is passed over, and null means no match.
QTreeWidgetItem *ChildWithData(QTreeWidgetItem &Parent, const std::function<bool(const TBrowseItem *)> &Is)
{
    for (int i = 0; i < Parent.childCount(); ++i)
        if (const TTreeNode *node = TTreeWidgetAdapter::NodeOf(Parent.child(i)); node && Is(node->GetData()))
            return Parent.child(i);
    return nullptr;
}

// Whether the process has the graphics driver mapped (Mesa's GLX library, a DRI driver or LLVM).
bool GraphicsDriverMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    // Files under /proc report a size of zero, so the text is read to its end and not by its size.
    const QByteArray mapped = maps.readAll();
    return mapped.contains("libGLX_mesa") || mapped.contains("_dri.so") || mapped.contains("libLLVM");
}

class StartUpScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // After a skip here googletest still runs TearDown, so nothing there may depend on the
        // lines below.
        SKIP_WITHOUT_AN_X_SCREEN();
        ResetSettingsPathsForTests();
        // The closing slash matters: the branch test looks for a top-level item whose text equals
        // this very path.
        const QString data = Sandbox.Home() + QStringLiteral("/Data/");
        WriteFileBytes(data + PlotFile, ReadFileBytes(FixturePath(QStringLiteral("saved_files/plot.vrl"))));
        WriteFileBytes(data + PatientFolder + QStringLiteral("/PATIENT"),
                       ReadFileBytes(FixturePath(QStringLiteral("analyzer/12345678.$90/PATIENT"))));
    }
    void TearDown() override
    {
        SetUIServices(nullptr);
        ResetSettingsPathsForTests();
    }

    // Starts the program as its main does; While runs inside its message loop once the main
    // window is up, and the main window's close afterwards ends the program.
    int RunProgramWith(const std::function<void(TfrmMain &)> &While)
    {
        auto ui = std::make_unique<RecordingUIServices>();
        // The raw pointer is taken before ownership moves into RunProgram, so that the poll can
        // queue an answer and a test can read the recorded texts.
        UI = ui.get();
        QTimer poll;
        bool ran = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TfrmMain *main = TheMainWindow();
            // A timer can also fire while the start-up merely processes events. At loop level 0 no
            // loop is running yet that the window's close could end.
            if (!main || QThread::currentThread()->loopLevel() == 0)
                return;
            // Stopped before While runs, because While processes events itself and a further
            // timeout would enter this lambda again.
            poll.stop();
            ran = true;
            // A failed ASSERT inside While returns only from that lambda, so the close below still
            // follows and the program ends.
            While(*main);
            // The quit question is answered Yes.
            UI->QueueAnswer(mrYes);
            main->close();
        });
        poll.start(20);
        // A start that never reaches its loop must not hang the test.
        QTimer::singleShot(120000, [] { QCoreApplication::exit(1); });
        // Blocks until the program ends, which keeps the locals captured by reference alive. If
        // the time limit struck, the loop is left with 1 and the callers' comparison with 0 fails.
        const int exitCode = RunProgram({}, std::move(ui));
        EXPECT_TRUE(ran) << "the message loop never ran with the main window up";
        return exitCode;
    }

    SettingsSandbox Sandbox;
    // Not owned, and null until RunProgramWith sets it. A test that installs other services must
    // point it at a live recorder before While returns.
    RecordingUIServices *UI = nullptr;
};

} // namespace

// On an X server the program comes up without the graphics driver and without a shared
// graphics context: they come with the first web or video window.
TEST_F(StartUpScreenTest, TheMainWindowComesUpWithoutTheGraphicsDriver)
{
    // Both flags start as true, so the test fails if the lambda that measures them never runs.
    bool driver = true;
    bool sharedContext = true;
    EXPECT_EQ(RunProgramWith([&](TfrmMain &) {
                  LetTheScreenSettleAndIdle();
                  driver = GraphicsDriverMapped();
                  sharedContext = QOpenGLContext::globalShareContext() != nullptr;
              }),
              0);
    EXPECT_FALSE(driver);
    EXPECT_FALSE(sharedContext);
}

TEST_F(StartUpScreenTest, TheDataBranchShowsItsFilesAndASavedPlotOpensByDoubleClick)
{
    const auto whileRunning = [this](TfrmMain &Main) {
        RunUntilIdle();
        TDataBrowserTree &tree = Main.DataBrowser().TreeView1();
        QTreeWidgetItem *branch = nullptr;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            if (tree.topLevelItem(i)->text(0) == Sandbox.Home() + QStringLiteral("/Data/"))
                branch = tree.topLevelItem(i);
        ASSERT_NE(branch, nullptr) << "no data branch at the top of the data browser";
        // The children are counted and searched only after the branch is expanded and the screen
        // has settled.
        tree.expandItem(branch);
        LetTheScreenSettleAndIdle();
        EXPECT_EQ(branch->childCount(), 2);
        // The two entries are told apart by the type of their data, not by their text or order:
        // the plot is a TVariable, the patient a TPatient.
        QTreeWidgetItem *plot =
            ChildWithData(*branch, [](const TBrowseItem *Item) { return dynamic_cast<const TVariable *>(Item); });
        QTreeWidgetItem *patient =
            ChildWithData(*branch, [](const TBrowseItem *Item) { return dynamic_cast<const TPatient *>(Item); });
        ASSERT_NE(plot, nullptr) << "the saved plot is not in the data branch";
        ASSERT_NE(patient, nullptr) << "the analyzer's patient is not in the data branch";
        EXPECT_FALSE(tree.visualItemRect(plot).isEmpty());
        EXPECT_FALSE(tree.visualItemRect(patient).isEmpty());

        // The whole window, so that the picture shows the data browser too.
        const QImage started = Screenshot(Main, QStringLiteral("start_up.png"));
        // The picture covers the whole main window, so the centre of the MDI area is mapped into
        // that window's coordinates before its pixel is read.
        const QPoint areaCentre = Main.Frame().MDIArea().mapTo(&Main, Main.Frame().MDIArea().rect().center());
        // The bare background at the centre shows that no child window covers it before the double
        // click.
        EXPECT_EQ(started.pixelColor(areaCentre), Main.Frame().MDIArea().background().color());

        // The click goes to the viewport: an item view takes its mouse events there, and
        // visualItemRect is in the viewport's coordinates.
        DoubleClick(*tree.viewport(), tree.visualItemRect(plot).center());
        LetTheScreenSettleAndIdle();
        const QList<QMdiSubWindow *> windows = Main.Frame().Children();
        ASSERT_EQ(windows.size(), 1);
        auto *child = dynamic_cast<TPlotMDIChild *>(windows.front());
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->windowTitle(), QStringLiteral("plot"));
        const TSerieList &series = child->Plot->GetSeries();
        // Fatal, because the lines below fetch series 0 and 1 without a further check.
        ASSERT_EQ(series.SerieCount(), 2);
        EXPECT_EQ(series.Get(0)->GetCaption(), QStringLiteral("Heart rate"));
        EXPECT_EQ(series.Get(1)->GetCaption(), QStringLiteral("Events"));

        const QImage shown = Screenshot(*child->Plot, QStringLiteral("start_up_plot.png"));
        const TSerieObject &first = *series.Get(0);
        const QColor colour = ToQColor(first.GetColor());
        // Asks for at least 11 pixels of the series' colour inside its own plot area, so a few
        // stray ones do not pass for a drawn curve.
        EXPECT_GT(PixelsOfColour(shown, first.GetPlotAreaInSuperCoordinates().ToQRect(), colour), 10)
            << "the first series' colour " << colour.name().toStdString() << " is not in its plot area";
    };
    EXPECT_EQ(RunProgramWith(whileRunning), 0);
    // The whole list is compared, so any other message recorded during the run fails the test too.
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("Are You sure that You want to quit?")})
        << UI->Texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(StartUpScreenTest, TheCaptionTurnsToTheDisclaimerAndTheQuitQuestionStandsOverTheWindow)
{
    const QString disclaimer = QStringLiteral("Always verify the data against the original monitor");
    QString caption;
    QString question;
    bool questionOverTheWindow = false;
    const auto whileRunning = [&](TfrmMain &Main) {
        QElapsedTimer clock;
        clock.start();
        // The caption changes while events are processed. After 5 seconds the loop gives up, and
        // the comparison at the end reports the caption it found.
        while (Main.windowTitle() != disclaimer && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        caption = Main.windowTitle();
        LetTheScreenSettleAndIdle();
        Screenshot(Main, QStringLiteral("caption_disclaimer.png"));
        // The real question box, answered Yes once its picture is kept.
        SetUIServices(std::make_unique<TMessageBoxUIServices>());
        // Set before the close, since Main.close() does not return while the question box is open;
        // the timer fires inside the box's own loop.
        QTimer::singleShot(300, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            LetTheScreenSettleAndIdle();
            question = box->text();
            // Both frames are in screen coordinates; it is enough that the box's centre lies
            // within the window.
            questionOverTheWindow = Main.frameGeometry().contains(box->frameGeometry().center());
            WholeScreenScreenshot(QStringLiteral("quit_question.png"));
            // The ampersand marking the keyboard shortcut is removed first, so "&Yes" matches as
            // "Yes".
            for (QAbstractButton *button : box->buttons())
                if (button->text().remove(QLatin1Char('&')) == QLatin1String("Yes")) {
                    button->click();
                    break;
                }
        });
        Main.close();
        // The recorder again, for what the start-up fixture does afterwards.
        auto recorder = std::make_unique<RecordingUIServices>();
        // RunProgramWith queues its answer through UI as soon as this lambda returns, so UI has to
        // name the recorder being installed here.
        UI = recorder.get();
        SetUIServices(std::move(recorder));
    };
    EXPECT_EQ(RunProgramWith(whileRunning), 0);
    // The values were copied out during the run, as the window and the box are not to be used
    // after the program has ended.
    EXPECT_EQ(caption, disclaimer);
    EXPECT_EQ(question, QStringLiteral("Are You sure that You want to quit?"));
    EXPECT_TRUE(questionOverTheWindow);
}
