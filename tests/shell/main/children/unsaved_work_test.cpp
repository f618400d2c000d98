// Work that exists nowhere else, met as a person meets it: a comment typed into a plot window,
// then each road that closes every window. The real message boxes come and are answered by
// key; Cancel keeps the window and its comment, No drops it, Yes saves it first.

#include "core/environment/idle_detector.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/history/jux_idle_warning.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/template_pages/template_page_windows.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "shell/services/message_box_ui_services.h"
#include "shell/templates/jux_template_settings.h"
#include "sources/patients/dialogs/icon_dialog.h"
#include "sources/patients/dialogs/new_patient_dialog.h"
#include "sources/patients/patient_manager.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/shell/message_box_keys.h"
#include "support/shell/recording_dialog_services.h"
#include "support/shell/template_window_fixture.h"
#include "support/warning_capture.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <csignal>
#include <functional>

namespace {

// Runs the main window with real message boxes, while file and input dialogs stay recorded ones
// that give preset answers. Tests queue keys in Keys before they start whatever asks, because a
// box holds the caller until it is answered. Keys also collects the texts of the boxes it
// answered, so comparing them checks how many questions came, in which order and in what words.
class UnsavedWorkTest : public TemplateWindowTest
{
protected:
    void SetUp() override
    {
        TemplateWindowTest::SetUp();
        // Set after the base SetUp, so that the real boxes are the ones in force when the test
        // runs.
        SetUIServices(std::make_unique<TMessageBoxUIServices>());
        Dialogs = &InstallRecordingDialogServices();
        Main->show();
        Main->activateWindow();
        // Typed keys and the Ctrl+Z shortcut need an active window, so the setup fails here if the
        // window does not become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
        Controller().SetFileName(Main->GetTemplatePath() + QStringLiteral("Ward.jux"));
        AddTemplatePages({QStringLiteral("ICU")});
    }
    void TearDown() override
    {
        // A runner set by a test must not outlast it, even when an ASSERT ended the test early, so
        // it is cleared before the base takes the windows down.
        SetModalRunner(nullptr);
        TemplateWindowTest::TearDown();
    }

    // The action is dereferenced without a check, so Name must be that of an existing action.
    QAction &Act(const char *Name) const { return *Main->Frame().Action(QString::fromLatin1(Name)); }

    // A plot window showing the motor's series, its comment editor opened and Comment typed.
    TPlotMDIChild *CommentedPlot(const QString &Caption, const QString &Comment)
    {
        // The template's page may have been made again, its series with it.
        if (Motor().GetCount() == 0)
            AddMotorSeries(QStringLiteral("Glucose"));
        // The window gets a clone of the motor's first series, not the series itself. The flag set
        // next goes with the caption, by which the questions and the log checks tell the windows
        // apart.
        TPlotMDIChild *child = Main->CreateMDIChild();
        const TSerieObject &source = *Motor().GetSerieList().front();
        child->Plot->AttachNewSerieToNewYAxis(source.Clone(source.GetDataSet(), true));
        child->WindowCaptionHasBeenSet = true;
        child->setWindowTitle(Caption);
        child->show();
        // The editor must be opened before the keys are typed. The comment is typed and not set,
        // so that it counts as a person's unsaved work, which the last check confirms.
        SetEditorAndTableHeights(*child, 80, 1);
        QTest::keyClicks(child->Editor, Comment);
        EXPECT_TRUE(child->HoldsUnsavedWork());
        return child;
    }

    QStringList ActivePatientFolders() const
    {
        // The locations are copied out first, because the caller switches patients off one by one
        // and must not walk the manager's own list while it changes.
        QStringList folders;
        for (const TStaticPatient *patient : Main->Bedside().PatientManager1().GetActivePatients())
            folders << patient->GetDataLocation();
        return folders;
    }

    // Two commented and three plain windows; Setup › New, Cancel to the windows' question, then
    // Close and Cancel to the template's question: every window stands, while it is open and after.
    void SetupNewThenCloseCancelled()
    {
        // The name given when New asks for one, hence the Night.jux removed further down.
        Dialogs->InputAnswer = QStringLiteral("Night");
        // The windows' question lists its windows in the order they were made here, Night before
        // Day.
        QPointer<TPlotMDIChild> night = CommentedPlot(QStringLiteral("Night plot"), QStringLiteral("Restless"));
        QPointer<TPlotMDIChild> day = CommentedPlot(QStringLiteral("Day plot"), QStringLiteral("Calm"));
        std::vector<QPointer<TPlotMDIChild>> plain;
        for (int i = 0; i < 3; ++i) {
            // These hold no comment, so the question does not name them. They would be closed
            // along with the others all the same, and that is what makes them worth watching.
            TPlotMDIChild *child = Main->CreateMDIChild();
            const TSerieObject &source = *Motor().GetSerieList().front();
            child->Plot->AttachNewSerieToNewYAxis(source.Clone(source.GetDataSet(), true));
            child->show();
            plain.emplace_back(child);
        }
        // The template has to be on disk with something in it, or its question would not come.
        ASSERT_TRUE(Controller().WritePages());
        Act("actionJuxSetup").trigger();
        auto *dialog = Main->TemplatePages().TemplateSettingsDialog();
        ASSERT_NE(dialog, nullptr);
        // A Night.jux left by an earlier run must not get in the way of the new template.
        QFile::remove(Main->GetTemplatePath() + QStringLiteral("Night.jux"));
        dialog->HasChanged = true;
        // New, and Cancel to the windows' question: nothing happens.
        Keys.Queue({Qt::Key_Escape});
        dialog->actionNewTemplate->trigger();
        TemplateDrain();
        // Close: the template's question, and what stands while it is open.
        int windowsWhileAsked = -1;
        // Queued before the click, because the click may not return until the template's question
        // is answered. The condition never holds, so the wait lasts its full 300 ms with events
        // running; the windows are counted next, and only then is Escape queued. Until that moment
        // the question stands open, so a window closed too early would be missing from the count.
        QTimer::singleShot(0, [&] {
            (void)ProcessEventsUntil([] { return false; }, 300);
            windowsWhileAsked = static_cast<int>(Main->Frame().Children().size());
            Keys.Queue({Qt::Key_Escape});
        });
        ASSERT_TRUE(ClickButton(*dialog, QStringLiteral("Close")));
        TemplateDrain();
        // The texts cover both steps: New brought the windows' question and nothing after its
        // Cancel, and Close brought the template's.
        EXPECT_EQ(Keys.Texts, QStringList({QStringLiteral("Save changes to these 2 windows?\n\nNight plot\nDay plot"),
                                           QStringLiteral("Save changes to Ward.jux?")}))
            << Keys.Texts.join(u'|').toStdString();
        // Two commented windows and three plain ones make 5.
        EXPECT_EQ(windowsWhileAsked, 5) << "no window closed while the question was open";
        // Cancel kept the dialog, and every window as it was.
        EXPECT_NE(Main->TemplatePages().TemplateSettingsDialog(), nullptr);
        EXPECT_EQ(Main->Frame().Children().size(), 5);
        for (const QPointer<TPlotMDIChild> &child : plain)
            EXPECT_FALSE(child.isNull());
        // With the flag cleared the dialog closes without asking again.
        dialog->HasChanged = false;
        dialog->close();
        TemplateDrain();
    }

    TRecordingDialogServices *Dialogs = nullptr;
    TMessageBoxKeys Keys;
};

// One way of closing every window, as a row of the table below. Prepare may be null and runs
// before the commented window exists; Take sets off the closing itself.
struct TClosingRoad
{
    const char *Name;
    std::function<void()> Prepare;
    std::function<void()> Take;
    // The idle return goes on after Cancel: the window stays beside the page.
    bool GoesOnAfterCancel;
    // What a road asks of its own once the windows' question let it go on.
    QStringList OwnQuestions = {};
};

} // namespace

TEST_F(UnsavedWorkTest, EveryRoadThatClosesAllWindowsAsksOnceAndCancelKeepsTheComment)
{
    // Yes saves under the name the recorded file dialog answers with, so this file shows whether
    // anything was saved.
    const QString saved = Sandbox.Path() + QStringLiteral("/kept.vpl");
    Dialogs->FileAnswer = saved;
    Dialogs->InputAnswer = QStringLiteral("Night");
    const std::vector<TClosingRoad> roads = {
        {"Deactivate Patient", [this] { Activate(QStringLiteral("Doe"), -1); },
         [this] {
             // The answer to the dialog is arranged before the trigger, which does not return
             // while the dialog is open.
             ChooseTheFirstPatientWhenAsked();
             Act("actionJuxUnregisterPatient").trigger();
         },
         false},
        {"Activate Patient",
         [this] {
             // The new patient is the only one, and so the focused one, whose page is made.
             for (const QString &folder : ActivePatientFolders())
                 Main->Bedside().PatientManager1().PatientActivation(folder, false, -1);
         },
         [this] {
             // New patients go into a folder of the sandbox, which is made here because it need
             // not exist yet.
             Main->Bedside().PatientManager1().SetDatabasePath(Sandbox.Path() + QStringLiteral("/gox/DATA/"));
             QDir().mkpath(Main->Bedside().PatientManager1().GetDatabasePath());
             TypeTheNextNewPatientWhenAsked();
             Act("actionJuxRegisterPatient").trigger();
         },
         false},
        {"New template",
         nullptr,
         [this] {
             Act("actionJuxSetup").trigger();
             auto *dialog = Main->TemplatePages().TemplateSettingsDialog();
             ASSERT_NE(dialog, nullptr);
             QFile::remove(Main->GetTemplatePath() + QStringLiteral("Night.jux"));
             // An earlier round that went through may have left the controller on Night.jux, while
             // the expected question names Ward.jux.
             Controller().SetFileName(Main->GetTemplatePath() + QStringLiteral("Ward.jux"));
             // A template file the dialog has changed, which it asks about once the windows let
             // it go on (an empty one not on disk yet would hold nothing to ask about).
             ASSERT_TRUE(Controller().WritePages());
             dialog->HasChanged = true;
             dialog->actionNewTemplate->trigger();
         },
         false,
         {QStringLiteral("Save changes to Ward.jux?")}},
        {"Clear All", nullptr, [this] { Act("actionFileClearAll").trigger(); }, false},
        {"the idle return", nullptr,
         [this] {
             TimeOutIdleWithTheReturnOn();
             // The question comes from the idle timing and not from a call made here, so the road
             // runs events until the queued keys are used up.
             ASSERT_TRUE(ProcessEventsUntil([this] { return Keys.AllAnswered(); }));
         },
         true},
    };
    // Escape keeps the window and saves nothing, N drops the comment, and Y writes it to the file
    // before the window goes.
    const struct
    {
        Qt::Key Key;
        bool Kept;
        bool Saved;
    } answers[] = {{Qt::Key_Escape, true, false}, {Qt::Key_N, false, false}, {Qt::Key_Y, false, true}};
    // Five roads with three answers make 15 rounds in one main window, so each round has to clear
    // away what the one before left behind.
    for (const TClosingRoad &road : roads)
        for (const auto &answer : answers) {
            SCOPED_TRACE(std::string(road.Name) + " " + QKeySequence(answer.Key).toString().toStdString());
            // A file from an earlier Yes would otherwise pass for one saved in this round.
            QFile::remove(saved);
            if (road.Prepare)
                road.Prepare();
            // Prepare may change patients and remake the page, so it is finished and drained
            // first. The requests and texts are then cleared, leaving what Take causes, and the
            // commented window is made last so that Prepare cannot close it.
            TemplateDrain();
            Requests.clear();
            Keys.Reset();
            QPointer<TPlotMDIChild> child = CommentedPlot(QStringLiteral("Night plot"), QStringLiteral("Restless"));
            Keys.Queue({answer.Key});
            QStringList questions{QStringLiteral("Save changes to Night plot?")};
            // After Cancel a road does not reach its own question. Otherwise each of those is
            // answered with N: "New template" with Y queues Y, N and expects two texts, while with
            // Escape it queues one key and expects one.
            if (!answer.Kept) {
                questions << road.OwnQuestions;
                Keys.Queue(std::vector<Qt::Key>(road.OwnQuestions.size(), Qt::Key_N));
            }
            road.Take();
            TemplateDrain();
            EXPECT_TRUE(Keys.AllAnswered());
            EXPECT_EQ(Keys.Texts, questions) << Keys.Texts.join(u'|').toStdString();
            // QPointer turns null once the window is destroyed, so this tells closed from kept. It
            // is an ASSERT because the wrong outcome here would make the checks below pointless.
            ASSERT_EQ(!child.isNull(), answer.Kept);
            if (child) {
                EXPECT_EQ(child->Editor->toPlainText(), QStringLiteral("Restless"));
                EXPECT_TRUE(child->HoldsUnsavedWork());
                // Only the idle return goes on, its page beside the window.
                EXPECT_EQ(Requests.filter(QStringLiteral("UpdateTemplatePage")).isEmpty(), !road.GoesOnAfterCancel)
                    << Requests.join(u'|').toStdString();
                // Forgetting the work lets the window close without a question, so the next round
                // starts without it.
                child->ForgetUnsavedWork();
                child->close();
            }
            // The "New template" road can leave its setup dialog open. Clearing the flag first
            // keeps the dialog from asking when it is closed.
            if (auto *dialog = Main->TemplatePages().TemplateSettingsDialog()) {
                dialog->HasChanged = false;
                dialog->close();
                TemplateDrain();
            }
            EXPECT_EQ(QFileInfo::exists(saved), answer.Saved);
            if (answer.Saved) {
                EXPECT_TRUE(ReadFileBytes(saved).contains("Restless"));
            }
            // Roads that open dialogs set a runner to answer them, and the next road must not
            // inherit it.
            SetModalRunner(nullptr);
        }
}

TEST_F(UnsavedWorkTest, ExitNamesThePlotWindowsWithUnsavedWorkAndCancelKeepsThem)
{
    QPointer<TPlotMDIChild> glucose = CommentedPlot(QStringLiteral("Glucose night"), QStringLiteral("Restless"));
    QPointer<TPlotMDIChild> lactate = CommentedPlot(QStringLiteral("Lactate night"), QStringLiteral("Asleep"));
    // This question warns and does not offer to save: Y means quitting and losing both comments.
    const QString question = QStringLiteral("Are You sure that You want to quit?\n\n2 windows hold work that is saved "
                                            "nowhere and will be lost:\nGlucose night\nLactate night");
    // Cancel has to come first, as the same two windows serve both rounds and are gone after Y.
    const struct
    {
        Qt::Key Key;
        bool Quits;
    } answers[] = {{Qt::Key_Escape, false}, {Qt::Key_Y, true}};
    for (const auto &answer : answers) {
        Keys.Texts.clear();
        Keys.Queue({answer.Key});
        // QWidget::close returns whether the window agreed to close, and the remaining checks must
        // all agree with it.
        EXPECT_EQ(Main->close(), answer.Quits);
        EXPECT_EQ(Keys.Texts, QStringList{question});
        EXPECT_EQ(Main->Frame().GetCloseDone(), answer.Quits);
        EXPECT_EQ(glucose.isNull(), answer.Quits);
        EXPECT_EQ(lactate.isNull(), answer.Quits);
    }
}

TEST_F(UnsavedWorkTest, UndoOfAClosedPlotWindowBringsBackItsCommentSeriesAxesAnnotationsAndCaption)
{
    TPlotMDIChild *child = CommentedPlot(QStringLiteral("Night plot"), QStringLiteral("Restless"));
    const TSerieObject &source = *Motor().GetSerieList().front();
    // Two series on one Y axis, which stays one axis.
    child->Plot->AttachNewSerie(source.Clone(source.GetDataSet(), true), 0, 0);
    // A scale of the user's own.
    child->Plot->GetYAxis().Get(0)->SetAutomaticScale(TAxisAutomaticScale());
    child->Plot->GetYAxis().Get(0)->SetInterval(42);
    // A text annotation beside the plot's own.
    child->Plot->GetAnnotationObjectsList().AddAnnotationObject(CreateAnnotationObject(152, 10, 10, 30, 10));
    // Noted while the window still exists; the one brought back must carry the same handle.
    const int32_t handle = child->GetPlotUndoHandle();
    child->close();
    // Deletions asked for with deleteLater are not carried out by a plain processEvents, so they
    // are sent explicitly. Without this the closed window could still be among the children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(Main->Frame().Children().isEmpty());
    QApplication::processEvents();
    // The shortcut goes to the main window, because the plot window it is to bring back no longer
    // exists.
    QTest::keyClick(Main.get(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Main->Frame().Children().size(), 1);
    auto *back = dynamic_cast<TPlotMDIChild *>(Main->Frame().Children().front());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPlotUndoHandle(), handle);
    EXPECT_EQ(back->Editor->toPlainText(), QStringLiteral("Restless"));
    EXPECT_EQ(back->windowTitle(), QStringLiteral("Night plot"));
    EXPECT_TRUE(back->WindowCaptionHasBeenSet);
    EXPECT_EQ(back->Plot->GetSeries().SerieCount(), 2);
    ASSERT_EQ(back->Plot->GetYAxis().Count(), 1);
    EXPECT_DOUBLE_EQ(back->Plot->GetYAxis().Get(0)->GetInterval(), 42);
    EXPECT_GT(back->Plot->GetXAxis().Count(), 0);
    // The plot's own annotation and the added text make 2, so neither was lost or doubled.
    ASSERT_EQ(back->Plot->GetAnnotationObjectsList().Count(), 2);
    EXPECT_NE(back->Plot->GetAnnotationObjectsList().PlotAnnotation(), nullptr);
    // The comment is still saved nowhere.
    EXPECT_TRUE(back->HoldsUnsavedWork());
}

TEST_F(UnsavedWorkTest, ClearAllAsksOnceForAChangedTextAndCancelKeepsIt)
{
    const QString file = Sandbox.Path() + QStringLiteral("/notes.txt");
    WriteFileBytes(file, "Ward notes\r\n");
    QPointer<TRichEditMDIChild> text = Main->OpenRichTextFile(file);
    ASSERT_TRUE(text);
    // The typed words go after the existing text and so leave it recognisable.
    text->Editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(text->Editor, QStringLiteral(" Night shift"));
    // A text window opened from a file is named in the question by its full path.
    const QString question = QStringLiteral("Save changes to %1?").arg(file);
    const struct
    {
        Qt::Key Key;
        bool Kept;
    } answers[] = {{Qt::Key_Escape, true}, {Qt::Key_N, false}};
    // The text survives Escape and is there for N in the second round.
    for (const auto &answer : answers) {
        Keys.Texts.clear();
        Keys.Queue({answer.Key});
        Act("actionFileClearAll").trigger();
        // One question: the window's own does not follow.
        EXPECT_EQ(Keys.Texts, QStringList{question});
        ASSERT_EQ(!text.isNull(), answer.Kept);
        if (text) {
            EXPECT_TRUE(text->Editor->toPlainText().contains(QStringLiteral("Night shift")));
        }
    }
    // Compared byte for byte, line ending included: neither answer may have touched the file.
    EXPECT_EQ(ReadFileBytes(file), QByteArray("Ward notes\r\n"));
}

TEST_F(UnsavedWorkTest, TheTemplateDialogsQuestionComesAboveItAndBeforeTheProgramsOwn)
{
    const QString quit = QStringLiteral("Are You sure that You want to quit?");
    const QString save = QStringLiteral("Save changes to Ward.jux?");
    // The row that quits comes last, as no further round can use a main window that has closed.
    const struct
    {
        const char *Name;
        bool TemplateLoaded;
        // One key for each question, in the order they come. A cancelled template question ends
        // the closing, so the first row has no second question.
        std::vector<Qt::Key> Keys;
        QStringList Questions;
        bool Quits;
    } cases[] = {
        {"Cancel to the template", true, {Qt::Key_Escape}, {save}, false},
        {"No to the template, Cancel to quitting", true, {Qt::Key_N, Qt::Key_Escape}, {save, quit}, false},
        {"no template loaded", false, {Qt::Key_Escape}, {quit}, false},
        {"Yes to both", true, {Qt::Key_Y, Qt::Key_Y}, {save, quit}, true},
    };
    const QString file = Main->GetTemplatePath() + QStringLiteral("Ward.jux");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // An empty file name stands for no template, and then the changed dialog has nothing to
        // ask about.
        Controller().SetFileName(c.TemplateLoaded ? file : QString());
        // A cancelled round leaves the dialog open, so it is opened again only when it is not
        // there.
        if (!Main->TemplatePages().TemplateSettingsDialog())
            Act("actionJuxSetup").trigger();
        auto *dialog = Main->TemplatePages().TemplateSettingsDialog();
        ASSERT_NE(dialog, nullptr);
        QApplication::processEvents();
        dialog->HasChanged = true;
        // Removed after the round is set up, so the file can exist at the end only if Yes wrote
        // it.
        QFile::remove(file);
        Keys.Queue(c.Keys);
        EXPECT_EQ(Main->close(), c.Quits);
        // Whatever comes later is answered and counted: nothing may.
        Keys.Queue({Qt::Key_Escape});
        TemplateDrain();
        EXPECT_EQ(Keys.Texts, c.Questions) << Keys.Texts.join(u'|').toStdString();
        // Both questions belong to the template dialog, the program's own included, so that
        // neither box ends up behind it.
        EXPECT_EQ(Keys.Parents, QStringList(c.Questions.size(), QStringLiteral("frmJuxTemplateSettings")))
            << Keys.Parents.join(u'|').toStdString();
        EXPECT_EQ(QFileInfo::exists(file), c.Quits);
        EXPECT_EQ(Main->TemplatePages().TemplateSettingsDialog() == nullptr, c.Quits);
        Keys.Reset();
    }
}

TEST_F(UnsavedWorkTest, ACloseWhileADialogIsOpenWaitsForItAndASecondOneDuringTheQuestionIsIgnored)
{
    CommentedPlot(QStringLiteral("Night plot"), QStringLiteral("Restless"));
    QDialog options(Main.get());
    // Starts as true, so the test fails if the timer never runs.
    bool closedUnderTheDialog = true;
    // Runs inside the event loop of exec, while the dialog is modal. Rejecting the dialog
    // afterwards is what lets exec return.
    QTimer::singleShot(50, &options, [&] {
        closedUnderTheDialog = Main->close();
        options.reject();
    });
    options.exec();
    EXPECT_FALSE(closedUnderTheDialog);
    // The close was refused outright, without a question behind the dialog.
    EXPECT_TRUE(Keys.Texts.isEmpty());

    bool secondClose = true;
    // Runs while the quit question below is open. The second request is sent first and Escape
    // queued after it, so the question is still unanswered when the request arrives.
    QTimer::singleShot(50, Main.get(), [&] {
        // As the window system asks.
        QCloseEvent request;
        QCoreApplication::sendEvent(Main.get(), &request);
        secondClose = request.isAccepted();
        Keys.Queue({Qt::Key_Escape});
    });
    EXPECT_FALSE(Main->close());
    EXPECT_FALSE(secondClose);
    // One text for two requests: the second close was turned down without a question of its own.
    ASSERT_EQ(Keys.Texts.size(), 1);
    EXPECT_TRUE(Keys.Texts.front().startsWith(QStringLiteral("Are You sure that You want to quit?")));
    EXPECT_FALSE(Main->Frame().GetCloseDone());
    EXPECT_EQ(Main->Frame().Children().size(), 1);
}

TEST_F(UnsavedWorkTest, SigtermDuringAQuestionClosesWithoutAnotherAndTheLogNamesTheWork)
{
    // The title names the patient; the log, always written, names the window by kind and number.
    CommentedPlot(QStringLiteral("Tolvansson 19121212-1212 day 1"), QStringLiteral("Restless"));
    TWarningCapture warnings;
    // The signal is raised from inside the loop of the question that Clear All opens below, with
    // no key queued to answer it.
    QTimer::singleShot(50, Main.get(), [this] {
        ::raise(SIGTERM);
        // Whatever comes once the request is taken is answered and counted: nothing may.
        QTimer::singleShot(200, Main.get(), [this] { Keys.Queue({Qt::Key_Escape}); });
    });
    Act("actionFileClearAll").trigger();
    ASSERT_TRUE(ProcessEventsUntil([this] { return Main->Frame().GetCloseDone(); }));
    TemplateDrain();
    // Texts are recorded as boxes are answered. The question of Clear All was taken away
    // unanswered and leaves none, so a text here would mean that another one had come.
    EXPECT_TRUE(Keys.Texts.isEmpty()) << Keys.Texts.join(u'|').toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Main->Frame().Children().isEmpty());
    const QStringList logged = warnings.InCategory("vorel.core");
    // Exactly one line: the lost work is reported, and not once for every step of the closing.
    EXPECT_EQ(logged.filter(QStringLiteral("the work in plot window 1 was not saved")).size(), 1)
        << warnings.All().toStdString();
    for (const char *part : {"Tolvansson", "19121212", "day 1"})
        EXPECT_TRUE(logged.filter(QString::fromLatin1(part)).isEmpty()) << logged.join(u'|').toStdString();
    // The settings are written on this way out too. The text is lowered first, so the check does
    // not depend on how the section's name is capitalised.
    ASSERT_TRUE(QFileInfo::exists(Sandbox.UserRegistryFile()));
    EXPECT_TRUE(ReadFileBytes(Sandbox.UserRegistryFile()).toLower().contains("\\general]"));
}

TEST_F(UnsavedWorkTest, TheIdleReturnsQuestionUnansweredKeepsTheWindowMinimisedBesideTheDefaultPage)
{
    // The default page that comes back is the template file's.
    ASSERT_TRUE(Controller().WritePages());
    QPointer<TPlotMDIChild> child = CommentedPlot(QStringLiteral("Night plot"), QStringLiteral("Restless"));
    Requests.clear();
    // The idle warning is modal and blocks the call below, so its acceptance is queued beforehand.
    // The cast leaves any other modal widget alone, and the question that follows is left without
    // an answer.
    QTimer::singleShot(0, [] {
        if (auto *warning = dynamic_cast<TfrmJuxIdleWarning *>(QApplication::activeModalWidget()))
            warning->done(QDialog::Accepted);
    });
    // Nobody at the bed: the question comes and gives way after its wait.
    Main->TemplatePages().IdleDetector1IdleTimeout(200);
    TemplateDrain();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // An unanswered question counts as neither Yes nor No: the comment stays, and the window is
    // minimised to make room for the page.
    ASSERT_FALSE(child.isNull());
    EXPECT_TRUE(child->isMinimized());
    EXPECT_EQ(child->Editor->toPlainText(), QStringLiteral("Restless"));
    EXPECT_FALSE(Requests.filter(QStringLiteral("UpdateTemplatePage")).isEmpty()) << Requests.join(u'|').toStdString();
}

TEST_F(UnsavedWorkTest, SetupNewThenCloseClosesNoWindowBeforeItsQuestionIsAnswered) { SetupNewThenCloseCancelled(); }

// A template without a page yet, as on a first start: saving the windows into it empties the
// template and frees the series no page holds, so a save before the question took the plain
// windows away whatever the answer.
TEST_F(UnsavedWorkTest, SetupNewThenCloseOfATemplateWithoutPagesKeepsThePlainWindowsOnCancel)
{
    // Removing the only page leaves the template at 0 pages, as the ASSERT confirms. If the motor
    // has lost its series with the page, CommentedPlot adds a new one.
    Controller().RemoveActivePage();
    TemplateDrain();
    ASSERT_EQ(Controller().Count(), 0);
    SetupNewThenCloseCancelled();
}
