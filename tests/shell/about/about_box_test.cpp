/*
 * Drives the about box in its two forms: a black, frameless window that may close only once its
 * timer has fired, and the ordinary dialog that MakeAboutBox turns it into. Clicks on its labels
 * open the versions list or show the credits. The list is filled from a registry file in the
 * sandbox each time it opens, so a test writes the keys and program files before the click. The
 * last test reaches the box through the Help action, with a modal runner in place of the user.
 */
#include "shell/about/about_box.h"

#include "care/dialogs/modal_runner.h"
#include "shell/actions/action_updater.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The bracket is left open on purpose: Key adds a subkey's name and closes it.
const QString CollectKey =
    QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Qyv Zivazazaravaz AB\\Veltrascan\\External Collect\\1.0");

// Sends a left press and release at a point just inside the label. sendEvent returns after the
// handlers have run, so the caller can check the result at once. The release names the left button
// but lists none as held, as Qt does once the button is up.
void Click(QWidget *Label)
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, Label->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Label->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(Label, &press);
    QApplication::sendEvent(Label, &release);
}

QList<QStringList> Rows(const QTreeWidget &List)
{
    QList<QStringList> rows;
    for (int i = 0; i < List.topLevelItemCount(); ++i) {
        QStringList row;
        for (int c = 0; c < List.columnCount(); ++c)
            row << List.topLevelItem(i)->text(c);
        rows << row;
    }
    return rows;
}

class AboutBoxTest : public MainWindowTest
{
protected:
    // A runner set by a test refers to that test's local variables, so it must not stay installed
    // after the test.
    void TearDown() override
    {
        SetModalRunner(nullptr);
        MainWindowTest::TearDown();
    }
    // The machine's registry file with the given keys below the collect programs' key.
    void WriteMachineKeys(const QString &Keys)
    {
        // mkpath also succeeds when the folder is already there, so a test may call this once for
        // each of its cases.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Sandbox.MachineConfig()).path()));
        WriteFileBytes(Sandbox.MachineConfig(), ("Windows Registry Editor Version 5.00\r\n\r\n" + Keys).toUtf8());
    }
    // Builds one subkey as registry text: the bracketed path, the values, and a line end after
    // them. In Values, "Name" is the text to show and @, the key's default value, is the program's
    // path.
    QString Key(const QString &Name, const QString &Values) const
    {
        return CollectKey + "\\" + Name + "]\r\n" + Values + "\r\n";
    }

    QTemporaryDir Dir;
};

TEST_F(AboutBoxTest, TheDialogShowsTheEditionAndItsVersionWithOKAtTheRight)
{
    TfrmAbout box;
    box.MakeAboutBox();
    box.show();
    EXPECT_EQ(box.windowTitle(), "About JUXvorel");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "JUXvorel");
    EXPECT_EQ(box.lblQyvScope->text(), "JUXvorel");
    EXPECT_EQ(box.lblQyvScopeShadow->text(), "JUXvorel");
    // The shadow is a second label with the same text, so the offset is what makes it show.
    EXPECT_EQ(box.lblQyvScopeShadow->pos(), box.lblQyvScope->pos() + QPoint(2, 2));
    EXPECT_EQ(box.lblVersion->text(), "Version 0.1");
    EXPECT_EQ(box.lblFullVersion->text(), "(0.1.0.0)");
    EXPECT_EQ(box.lblRegion->text(), "");
    EXPECT_EQ(box.Image1->size(), QSize(140, 245));
    EXPECT_TRUE(box.listviewVersions->isHidden());
    EXPECT_TRUE(box.btnOK->isVisible());
    EXPECT_TRUE(box.bevelBottomLine->isVisible());
    // A running timer belongs to the other form of the box; the dialog waits for the user.
    EXPECT_FALSE(box.Timer1->isActive());
    EXPECT_FALSE(box.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    // At the right, as far from the edge as the form's margin (a screen's width div 80).
    EXPECT_EQ(box.width() - box.btnOK->geometry().right() - 1, box.screen()->geometry().width() / 80);
    EXPECT_GT(box.btnOK->y(), box.Image1->geometry().bottom());
    // MakeAboutBox has to replace the black background the box is constructed with.
    EXPECT_EQ(box.palette().color(QPalette::Window), QGuiApplication::palette().color(QPalette::Button));

    box.btnOK->click();
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_FALSE(box.isVisible());
}

TEST_F(AboutBoxTest, BeforeItIsADialogItIsBlackAndClosesOnlyOnceItsTimerHasFired)
{
    // MakeAboutBox is left out here, so the box stays as its constructor made it.
    TfrmAbout box;
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(box.Timer1->interval(), 2000);
    EXPECT_TRUE(box.btnOK->isHidden());
    box.show();
    // Until the timer has fired, the query refuses, and both close() and reject() have to respect
    // it: reject() is what Esc calls in a QDialog and would otherwise hide the box.
    EXPECT_FALSE(box.FormCloseQuery());
    box.close();
    box.reject();
    EXPECT_TRUE(box.isVisible());

    // Called directly, which spares the test the 2000 ms wait.
    box.Timer1Timer();
    EXPECT_FALSE(box.isVisible());
    // The permission lasts: shown a second time, the box closes at once without another timer run.
    EXPECT_TRUE(box.FormCloseQuery());
    box.show();
    box.close();
    EXPECT_FALSE(box.isVisible());
}

TEST_F(AboutBoxTest, WithoutTheCollectProgramsKeyTheVersionsListOpensEmpty)
{
    TfrmAbout box;
    box.MakeAboutBox();
    box.show();
    // Kept to check that hiding the list gives back exactly this size.
    const QSize closed = box.size();
    Click(box.lblVersion);
    EXPECT_FALSE(box.listviewVersions->isHidden());
    EXPECT_EQ(box.listviewVersions->topLevelItemCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(Sandbox.MachineConfig())) << "a read creates nothing";
    EXPECT_GT(box.height(), closed.height()) << "the list is inside the box";
    EXPECT_GT(box.btnOK->y(), box.listviewVersions->geometry().bottom());
    const QStringList headers{box.listviewVersions->headerItem()->text(0), box.listviewVersions->headerItem()->text(1),
                              box.listviewVersions->headerItem()->text(2), box.listviewVersions->headerItem()->text(3)};
    EXPECT_EQ(headers, (QStringList{"Module", "Version", "FileName", "Location"}));
    // The widths the columns start from (the version has none of its own); headers show whole.
    const int starts[] = {100, 0, 60, 60};
    for (int column = 0; column < 4; ++column) {
        EXPECT_GE(box.listviewVersions->columnWidth(column), starts[column]) << column;
        // A start width is only a lower bound; a header wider than it has to widen its column.
        EXPECT_GE(box.listviewVersions->columnWidth(column), box.listviewVersions->header()->sectionSizeHint(column))
            << column;
    }

    Click(box.lblVersion);
    EXPECT_TRUE(box.listviewVersions->isHidden());
    EXPECT_EQ(box.size(), closed);
}

TEST_F(AboutBoxTest, TheVersionsListHoldsTheRegisteredProgramsWhoseFilesExist)
{
    const QString program = Dir.path() + "/collect";
    WriteFileBytes(program, "a program");
    // Only "C Valid" meets every condition. A's file is missing, B has no Name, D's path is a
    // folder, E's Name is a number and not a text, and F has no default value.
    WriteMachineKeys(Key("A Gone", "\"Name\"=\"Missing program\"\r\n@=\"" + Dir.path() + "/nothing\"") +
                     Key("B Nameless", "@=\"" + program + "\"") +
                     Key("C Valid", "\"Name\"=\"Bedside Monitor\"\r\n@=\"" + program + "\"") +
                     Key("D Folder", "\"Name\"=\"A folder\"\r\n@=\"" + Dir.path() + "\"") +
                     Key("E Number", "\"Name\"=dword:00000001\r\n@=\"" + program + "\"") +
                     Key("F No default", "\"Name\"=\"No program\""));
    TfrmAbout box;
    box.MakeAboutBox();
    box.show();
    Click(box.lblVersion);
    // The columns are the Name value, the version, the file's name and its folder. The version
    // reads as question marks for this file, which holds nothing but a few words of text.
    EXPECT_EQ(Rows(*box.listviewVersions),
              (QList<QStringList>{{"Bedside Monitor", "???????", "collect", QFileInfo(program).absolutePath()}}));

    // Opened again, the list is filled afresh: the missing program has come.
    Click(box.lblVersion);
    // This is the path "A Gone" has pointed to all along; only the file is new, the registry text
    // stays as it was.
    WriteFileBytes(Dir.path() + "/nothing", "now here");
    Click(box.lblVersion);
    EXPECT_EQ(Rows(*box.listviewVersions).size(), 2);
    EXPECT_EQ(Rows(*box.listviewVersions).front().front(), "Missing program");
}

TEST_F(AboutBoxTest, TheVersionColumnsShowTheirTextsWholeAsFarAsThereIsRoom)
{
    // A folder with a short path keeps the location column narrow enough for all four columns to
    // fit. QTemporaryDir replaces the X's with characters that make the name unique.
    QTemporaryDir shortFolder(QStringLiteral("/tmp/ab-XXXXXX"));
    const QString program = shortFolder.path() + "/bedside_collect";
    WriteFileBytes(program, "a program");
    // Two folder names of 40 characters make the location longer than 80 characters, too wide for
    // the list.
    const QString deep = Dir.path() + "/" + QString(40, QLatin1Char('d')) + "/" + QString(40, QLatin1Char('e'));
    ASSERT_TRUE(QDir().mkpath(deep));
    WriteFileBytes(deep + "/far", "a program");
    struct TCase
    {
        const char *Name;
        QString Key;
        int WholeColumns; // from the left
    };
    const TCase cases[] = {
        {"room for every column", Key("A", "\"Name\"=\"Monitor\"\r\n@=\"" + program + "\""), 4},
        {"a folder wider than the list", Key("A", "\"Name\"=\"Monitor\"\r\n@=\"" + deep + "/far\""), 3},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteMachineKeys(c.Key);
        // A new box for each case, so that column widths from the case before cannot carry over.
        TfrmAbout box;
        box.MakeAboutBox();
        box.show();
        Click(box.lblVersion);
        QTreeWidget &list = *box.listviewVersions;
        ASSERT_EQ(list.topLevelItemCount(), 1);
        int total = 0;
        for (int column = 0; column < 4; ++column) {
            // Summed over all columns, cut or whole, for the comparison with the visible width
            // below.
            total += list.columnWidth(column);
            const int text = list.fontMetrics().horizontalAdvance(list.topLevelItem(0)->text(column));
            const int header = list.header()->sectionSizeHint(column);
            // Columns give way from the right: with WholeColumns 3, columns 0 to 2 must show text
            // and header whole, and column 3, the location, must be narrower than its text.
            if (column < c.WholeColumns) {
                EXPECT_GT(list.columnWidth(column), text) << column;
                EXPECT_GE(list.columnWidth(column), header) << column;
            } else {
                EXPECT_LT(list.columnWidth(column), text) << column << " is cut: the list scrolls";
            }
        }
        EXPECT_LE(total, list.viewport()->width());
        // A cut column has to take all the width the others leave. If three columns take 220 of
        // 400 pixels, the fourth must get 180.
        if (c.WholeColumns < 4) {
            EXPECT_EQ(total, list.viewport()->width()) << "no width stays free while a column is cut";
        }
    }
}

TEST_F(AboutBoxTest, TheNameShowsTheCreditsEachOnItsOwnLine)
{
    TfrmAbout box;
    box.MakeAboutBox();
    box.show();
    Click(box.lblQyvScope);
    // ASSERT, as front() on an empty list would be undefined.
    ASSERT_EQ(UI->Entries.size(), 1);
    const QStringList lines = UI->Entries.front().Text.split('\n');
    // One heading and three people; the loop starts at 1 to pass the heading, so line i goes with
    // roles[i - 1].
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "Credentials:");
    const char *roles[] = {"Inspirer", "Developer", "Developer"};
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(lines[i].endsWith(QString(" - ") + roles[i - 1])) << lines[i].toStdString();
        // indexOf gives -1 when the separator is missing and 0 when nothing stands before it; both
        // fail here.
        EXPECT_GT(lines[i].indexOf(" - "), 0) << "a name before the role";
    }
}

TEST_F(AboutBoxTest, TheHelpActionShowsOneBoxAtATimeAndFreesIt)
{
    QAction *about = Main->Frame().Action("actionHelpAbout");
    // Run by hand so that the action's enabled state is up to date before it is checked.
    Main->Frame().RunActionUpdates();
    ASSERT_TRUE(about->isEnabled());
    int shown = 0;
    // A QPointer turns null when its object is destroyed, which is how the test sees that the box
    // was freed.
    QPointer<QDialog> last;
    SetModalRunner([&](QDialog &Dialog) {
        ++shown;
        last = &Dialog;
        // The cast to a reference throws if the action opened some other dialog.
        auto &box = dynamic_cast<TfrmAbout &>(Dialog);
        EXPECT_FALSE(box.Timer1->isActive());
        // isVisibleTo asks whether the button would show if the box did, so the answer does not
        // depend on the box being on the screen.
        EXPECT_TRUE(box.btnOK->isVisibleTo(&box));
        // A second request while this one is open.
        about->trigger();
        return int(QDialog::Accepted);
    });
    about->trigger();
    // The request made from inside the runner must not reach the runner again; if it did, shown
    // would be above 1.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(last.isNull()) << "freed after it closed";
    about->trigger();
    EXPECT_EQ(shown, 2) << "once closed, the next request shows a new one";
}

} // namespace
