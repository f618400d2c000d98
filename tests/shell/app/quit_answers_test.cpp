// Quitting the program as a person does, with windows open and every order of answers: the
// program ends with exit code 0 and its settings stored, or runs on when the user cancels.

#include "core/environment/settings_paths.h"
#include "platform/ipc/session_bus.h"
#include "shell/app/program_main.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "shell/services/message_box_ui_services.h"
#include "support/file_bytes.h"
#include "support/mouse_clicks.h"
#include "support/qstring_print.h"
#include "support/settings_sandbox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace {

void PressKey(QWidget &Target, Qt::Key Key, const QString &Text = QString())
{
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier, Text);
    QApplication::sendEvent(&Target, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Qt::NoModifier, Text);
    QApplication::sendEvent(&Target, &release);
}

// Types Text, leaves a completion list it opened as Escape does, then presses Key.
void TypeKeys(QWidget &Target, const QString &Text, Qt::Key Key = Qt::Key_unknown)
{
    for (const QChar c : Text)
        PressKey(Target, Qt::Key_unknown, QString(c));
    if (QWidget *completions = QApplication::activePopupWidget())
        PressKey(*completions, Qt::Key_Escape);
    if (Key != Qt::Key_unknown)
        PressKey(Target, Key);
}

TfrmMain *TheMainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *main = dynamic_cast<TfrmMain *>(widget); main && main->isVisible())
            return main;
    return nullptr;
}

// Clicks the menu bar's heading that holds the entry Name, then the entry, as the mouse does.
void ChooseMenuEntry(TfrmMain &Main, const char *Name)
{
    QMenuBar &bar = *Main.menuBar();
    for (QAction *heading : bar.actions()) {
        QMenu *menu = heading->menu();
        if (!menu)
            continue;
        for (QAction *entry : menu->actions()) {
            if (entry->objectName() != QLatin1String(Name))
                continue;
            ClickLeft(bar, bar.actionGeometry(heading).center());
            QCoreApplication::processEvents();
            ASSERT_TRUE(menu->isVisible()) << Name;
            ClickLeft(*menu, menu->actionGeometry(entry).center());
            return;
        }
    }
    FAIL() << "no menu entry " << Name;
}

// One answer to a question the program asks; a Save As dialog is answered with File.
struct TQuitAnswer
{
    QString Question;
    QString Button;
};

class QuitAnswersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!SessionBusAvailable())
            GTEST_SKIP() << "no session bus: the program claims its single instance on it";
        ResetSettingsPathsForTests();
    }
    void TearDown() override
    {
        SetUIServices(nullptr);
        ResetSettingsPathsForTests();
    }

    // Answers every question box that comes up with the next answer meant for it.
    void AnswerTheQuestions()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->isVisible()) {
            if (box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            Asked << box->text();
            // The next answer meant for this question.
            const auto answer = std::find_if(Answers.begin(), Answers.end(), [box](const TQuitAnswer &Answer) {
                return box->text().startsWith(Answer.Question);
            });
            if (answer == Answers.end()) {
                ADD_FAILURE() << "not answered: " << box->text().toStdString();
                return;
            }
            const QString button = answer->Button;
            Answers.erase(answer);
            for (QAbstractButton *choice : box->buttons())
                if (choice->text().remove(u'&') == button) {
                    ClickLeft(*choice, choice->rect().center());
                    return;
                }
            ADD_FAILURE() << "no button " << button.toStdString();
        }
    }

    // Starts the program, lets Prepare open its windows, then chooses File > Exit until the
    // program ends or Rounds exits were chosen.
    int RunAndQuit(const std::function<void(TfrmMain &)> &Prepare, int Rounds)
    {
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [this] { AnswerTheQuestions(); });
        answerer.start(20);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TfrmMain *main = TheMainWindow();
            if (!main || QThread::currentThread()->loopLevel() == 0)
                return;
            poll.stop();
            Prepare(*main);
            for (int round = 0; round < Rounds && TheMainWindow(); ++round) {
                ChooseMenuEntry(*main, "actionFileExit");
                if (TheMainWindow())
                    RanOn = true;
            }
        });
        poll.start(20);
        // A program that never ends must not hang the test.
        QTimer::singleShot(120000, [] { QCoreApplication::exit(1); });
        return RunProgram({}, std::make_unique<TMessageBoxUIServices>());
    }

    SettingsSandbox Sandbox;
    std::deque<TQuitAnswer> Answers;
    QStringList Asked;
    bool RanOn = false;
    // The text file the comment window shows.
    QString TextFile;
};

const QString Quit = QStringLiteral("Are You sure that You want to quit?");
const QString SaveChanges = QStringLiteral("Save changes to ");

// A text file opened as from the command line, then changed with the keys.
void OpenModifiedTextWindow(TfrmMain &Main, const QString &File)
{
    Main.DataRoad().OpenFiles({File});
    auto *text = dynamic_cast<TRichEditMDIChild *>(Main.Frame().MDIArea().activeSubWindow());
    ASSERT_NE(text, nullptr);
    text->Editor->moveCursor(QTextCursor::End);
    TypeKeys(*text->Editor, QStringLiteral(" Night shift"));
    ASSERT_TRUE(text->Editor->document()->isModified());
}

} // namespace

TEST_F(QuitAnswersTest, EveryOrderOfAnswersEndsCleanlyWithTheSettingsStoredOrRunsOn)
{
    const struct
    {
        const char *Name;
        bool PlotWindow;
        bool TemplateDialog;
        std::vector<TQuitAnswer> Answers;
        int Rounds;
        bool Saved;
    } cases[] = {
        {"No to saving", false, false, {{SaveChanges, "No"}, {Quit, "Yes"}}, 1, false},
        {"Yes to saving", false, false, {{SaveChanges, "Yes"}, {Quit, "Yes"}}, 1, true},
        {"Cancel to saving, then No",
         false,
         false,
         {{SaveChanges, "Cancel"}, {SaveChanges, "No"}, {Quit, "Yes"}},
         2,
         false},
        {"Cancel to quitting, then Yes",
         false,
         false,
         {{SaveChanges, "No"}, {Quit, "Cancel"}, {SaveChanges, "No"}, {Quit, "Yes"}},
         2,
         false},
        {"a plot window and the template dialog, No to saving",
         true,
         true,
         {{SaveChanges, "No"}, {Quit, "Yes"}},
         1,
         false},
        {"a plot window and the template dialog, Yes to saving",
         true,
         true,
         {{SaveChanges, "Yes"}, {Quit, "Yes"}},
         1,
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Answers.assign(c.Answers.begin(), c.Answers.end());
        Asked.clear();
        RanOn = false;
        TextFile = Sandbox.Path() + QStringLiteral("/notes.txt");
        WriteFileBytes(TextFile, "Ward notes\r\n");
        QFile::remove(Sandbox.UserRegistryFile());
        const int exitCode = RunAndQuit(
            [&](TfrmMain &Main) {
                if (c.PlotWindow)
                    ChooseMenuEntry(Main, "actionFileNewSeries");
                OpenModifiedTextWindow(Main, TextFile);
                if (c.TemplateDialog)
                    ChooseMenuEntry(Main, "actionJuxSetup");
            },
            c.Rounds);
        EXPECT_EQ(exitCode, 0);
        EXPECT_TRUE(Answers.empty()) << "left unasked: " << Answers.size();
        // The text window is asked before the program's own question, in the order answered.
        const QStringList questions = Asked.filter(QStringLiteral("?"));
        ASSERT_EQ(questions.size(), static_cast<qsizetype>(c.Answers.size())) << Asked.join(u'|').toStdString();
        for (size_t i = 0; i < c.Answers.size(); ++i)
            EXPECT_TRUE(questions[static_cast<qsizetype>(i)].startsWith(c.Answers[i].Question))
                << Asked.join(u'|').toStdString();
        EXPECT_EQ(RanOn, c.Rounds > 1);
        EXPECT_EQ(ReadFileBytes(TextFile).contains("Night shift"), c.Saved) << Asked.join(u'|').toStdString();
        ASSERT_TRUE(QFileInfo::exists(Sandbox.UserRegistryFile()));
        EXPECT_TRUE(ReadFileBytes(Sandbox.UserRegistryFile()).toLower().contains("\\general]"));
        ResetSettingsPathsForTests();
    }
}
