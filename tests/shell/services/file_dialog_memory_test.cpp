/*
 * Checks where the program's file dialogs start and which names they hand back. One test asks the
 * memory object directly, while the others open real dialogs through the services. Such a call
 * returns only after the dialog is closed, so a polling timer has to be armed before it. The timer
 * finds the dialog once it is up, notes its folder and file type, and then presses keys in it. One
 * armed timer answers one dialog, so each call that opens a dialog needs its own.
 */
#include "core/environment/home_data_folder.h"
#include "shell/services/dialog_services.h"
#include "shell/services/file_dialog_memory.h"
#include "support/qstring_print.h"
#include "support/settings_sandbox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Sends the events straight to the target, whichever widget has the focus. sendEvent returns only
// after the event is handled, so both the press and the release are done when this returns.
void PressKey(QWidget &Target, Qt::Key Key, const QString &Text = QString())
{
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier, Text);
    QApplication::sendEvent(&Target, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Qt::NoModifier, Text);
    QApplication::sendEvent(&Target, &release);
}

// What a file dialog showed when it opened.
struct TOpenedFileDialog
{
    QString Folder;
    QString FileType;
};

// Answers the next file dialog as a person does once it is up, with Act.
void AnswerNextFileDialog(TOpenedFileDialog &Seen, const std::function<void(QFileDialog &)> &Act)
{
    // The timer must outlive this function, so it lives on the heap and deletes itself once it has
    // found its dialog. Seen is held by reference and must last until then; Act is copied, so a
    // temporary will do.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &Seen, Act] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // With no file dialog up yet the timer keeps running and looks again 20 ms later.
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before Act, because Act may handle events and a further tick would answer the
        // same dialog twice. The timer's own slot is still running, hence deleteLater instead of
        // delete.
        poll->stop();
        poll->deleteLater();
        // Noted before Act, which may change the file type and close the dialog.
        Seen = {dialog->directory().absolutePath(), dialog->selectedNameFilter()};
        Act(*dialog);
    });
    poll->start(20);
}

const QString DialogFilter = QStringLiteral("Plot files (*.vrl);;Text files (*.txt);;All files (*)");

} // namespace

TEST(FileDialogMemory, StartsInAFolderOfItsOwnElseWhereItWasLastUsedElseInTheDataFolder)
{
    SettingsSandbox sandbox;
    const QString data = QDir(HomeDataFolder()).absolutePath();
    const QString own = sandbox.Path() + QStringLiteral("/own");
    const QString used = sandbox.Path() + QStringLiteral("/used");
    ASSERT_TRUE(QDir().mkpath(own) && QDir().mkpath(used));
    TFileDialogMemory memory;
    // The rows share one memory and run in order. Those with AfterUse must stay last, because a
    // remembered folder would change the start of the rows before use.
    const struct
    {
        const char *Name;
        bool AfterUse;
        QString Given;
        QString Start;
    } cases[] = {
        {"a folder of its own", false, own, own},
        {"a file in a folder of its own", false, own + QStringLiteral("/a.vrl"), own + QStringLiteral("/a.vrl")},
        {"nothing", false, QString(), data},
        {"the root", false, QStringLiteral("/"), data},
        {"a bare file name", false, QStringLiteral("a.vrl"), data + QStringLiteral("/a.vrl")},
        {"a folder that is not there", false, own + QStringLiteral("/gone/"), data},
        {"a folder of its own after use", true, own, own},
        {"nothing after use", true, QString(), used},
        {"the root after use", true, QStringLiteral("/"), used},
        {"a bare file name after use", true, QStringLiteral("a.vrl"), used + QStringLiteral("/a.vrl")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // A file is remembered but its folder counts: after used/b.vrl, nothing given starts in
        // used, and a.vrl starts at used/a.vrl.
        if (c.AfterUse)
            memory.Remember(QStringLiteral("Open"), used + QStringLiteral("/b.vrl"), QString());
        EXPECT_EQ(QDir::cleanPath(memory.StartOf(QStringLiteral("Open"), c.Given)), QDir::cleanPath(c.Start));
        // Each dialog remembers for itself.
        EXPECT_EQ(QDir::cleanPath(memory.StartOf(QStringLiteral("Import file..."), QString())), data);
    }
}

TEST(FileDialogMemory, TheProgramsFileDialogsNeverStartAtTheRoot)
{
    SettingsSandbox sandbox;
    TQtDialogServices services;
    const QString data = QDir::cleanPath(HomeDataFolder());
    const auto leave = [](QFileDialog &Dialog) { PressKey(Dialog, Qt::Key_Escape); };
    TOpenedFileDialog opened;
    AnswerNextFileDialog(opened, leave);
    // Escape gives no name, so the result is nullopt; what matters is the folder noted while the
    // dialog was up.
    EXPECT_EQ(services.OpenFileName(QStringLiteral("Import file..."), QStringLiteral("/"), DialogFilter), std::nullopt);
    EXPECT_EQ(QDir::cleanPath(opened.Folder), data);
    EXPECT_EQ(opened.FileType, QStringLiteral("Plot files (*.vrl)"));
    // A text never saved offers its name in the data folder, not in the program's working folder.
    TOpenedFileDialog saved;
    AnswerNextFileDialog(saved, leave);
    EXPECT_EQ(services.SaveFileName(QStringLiteral("Save As"), QString(), DialogFilter, QStringLiteral("Untitled.rtf")),
              std::nullopt);
    EXPECT_EQ(QDir::cleanPath(saved.Folder), data);
}

TEST(FileDialogMemory, ABareNameTakesTheExtensionOfTheChosenFileType)
{
    SettingsSandbox sandbox;
    TQtDialogServices services;
    const QString folder = sandbox.Path() + QStringLiteral("/saves");
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct
    {
        const char *Name;
        QString Filter;
        int FileType;
        QString Typed;
        QString Saved;
    } cases[] = {
        {"a plot", DialogFilter, 1, QStringLiteral("night"), QStringLiteral("night.vrl")},
        {"a rich text", QStringLiteral("Rich Text Files (*.RTF);;Text Files (*.TXT)"), 1, QStringLiteral("night"),
         QStringLiteral("night.rtf")},
        {"the second type", DialogFilter, 2, QStringLiteral("night"), QStringLiteral("night.txt")},
        {"a name with its own extension", DialogFilter, 1, QStringLiteral("night.txt"), QStringLiteral("night.txt")},
        {"every file", DialogFilter, 3, QStringLiteral("night"), QStringLiteral("night")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // FileType counts from 1 and the split list from 0, so type 2 takes element 1, the text
        // files.
        const QString type = c.Filter.split(QStringLiteral(";;")).value(c.FileType - 1);
        const auto typeAndSave = [&](QFileDialog &Dialog) {
            auto *types = Dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            types->setCurrentIndex(types->findText(type));
            auto *name = Dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            // Typing replaces the selection, so a name already offered does not get mixed with the
            // typed one.
            name->selectAll();
            QTest::keyClicks(name, c.Typed);
            QTest::keyClick(name, Qt::Key_Return);
        };
        TOpenedFileDialog opened;
        AnswerNextFileDialog(opened, typeAndSave);
        const std::optional<QString> chosen = services.SaveFileName(QStringLiteral("Save As"), folder, c.Filter);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(QFileInfo(*chosen).fileName(), c.Saved);
        // The file type decides the format where the caller asks for it.
        AnswerNextFileDialog(opened, typeAndSave);
        const std::optional<TSaveFileChoice> choice =
            services.SaveFileNameAndFilter(QStringLiteral("Export"), folder, c.Filter, QString(), 1);
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(QFileInfo(choice->FileName).fileName(), c.Saved);
        // The index counts from 1 too: "night" saved as the third type keeps its bare name and
        // returns 3.
        EXPECT_EQ(choice->FilterIndex, c.FileType);
    }
}
