/*
 * Checks what the main window does when a reader or a menu entry calls on it: choosing a name for
 * a save, showing text in a window, and passing an export entry on. The save tests call the
 * handler directly with a name and a cancel flag that it changes in place, while scripted dialogs
 * supply the answers. The text tests look at the windows that result, and the export test at the
 * error raised.
 */
#include "platform/base/exception.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/services/file_filter.h"
#include "sources/exchange/export_plugins/data_export_controller.h"
#include "sources/readers/files/rich_text_reader.h"
#include "sources/readers/reader_set.h"
#include "sources/saved_files/save_it.h"
#include "support/plot/overlay_fixture.h"
#include "support/qstring_print.h"
#include "support/shell/rich_text_fixture.h"

namespace {

using ReaderQuestionsTest = RichTextTest;

} // namespace

// The title depends on the object being saved: a series gives its own name, a plot the title of
// its window, and an object that is neither leaves the bare word.
TEST_F(ReaderQuestionsTest, TheSaveDialogIsTitledAfterWhatIsSaved)
{
    std::unique_ptr<TSerie> series = DaySerie(QStringLiteral("Heart rate"), 0, 10);
    TPlotMDIChild *window = Main->CreateMDIChild();
    window->setWindowTitle(QStringLiteral("Plot 3"));
    TObject none;
    const struct
    {
        TObject *SaveObject;
        QString Title;
    } cases[] = {
        {series.get(), "Save Series Heart rate"},
        {window->Plot, "Save Plot 3"},
        {&none, "Save"},
    };
    for (const auto &c : cases) {
        Dialogs->FileDialogs.clear();
        Dialogs->FileFilters.clear();
        Dialogs->FileAnswer = PathOf(QStringLiteral("chosen.vrl"));
        QString name = PathOf(QStringLiteral("New Plot.vrl"));
        // Starts as true, the opposite of what is expected, so the handler has to clear it itself.
        bool cancel = true;
        Main->VeltrascanReader1GetFileName(name, c.SaveObject, cancel);
        EXPECT_EQ(Dialogs->FileDialogs, QStringList{c.Title});
        EXPECT_EQ(
            Dialogs->FileFilters,
            QStringList{QtFileFilter(QStringLiteral("JUXvorel files(*.vrl;*.yod)|*.vrl;*.yod|All files (*.*)|*.*"))});
        EXPECT_FALSE(cancel);
        EXPECT_EQ(name, PathOf(QStringLiteral("chosen.vrl")));
    }
}

// The name may change only when the save goes ahead. With taken.vrl chosen and mrNo given, cancel
// becomes true and the name is still New Plot.vrl; with mrYes it becomes taken.vrl.
TEST_F(ReaderQuestionsTest, ACancelledOrRefusedSaveKeepsTheName)
{
    Write(QStringLiteral("taken.vrl"), "kept");
    const struct
    {
        const char *Name;
        std::optional<QString> Answer;
        TModalResult Overwrite;
        bool Cancel;
    } cases[] = {
        {"cancelled", std::nullopt, mrYes, true},
        {"an existing file, not replaced", PathOf("taken.vrl"), mrNo, true},
        {"an existing file, replaced", PathOf("taken.vrl"), mrYes, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Dialogs->FileAnswer = c.Answer;
        // The question about replacing follows only a chosen file. After a cancelled dialog
        // nothing would use the queued answer, and it would be left for a later case.
        if (c.Answer)
            UI->QueueAnswer(c.Overwrite);
        QString name = PathOf(QStringLiteral("New Plot.vrl"));
        bool cancel = false;
        // No object is passed here, so the handler has to accept null for it.
        Main->VeltrascanReader1GetFileName(name, nullptr, cancel);
        EXPECT_EQ(cancel, c.Cancel);
        EXPECT_EQ(name, c.Cancel ? PathOf(QStringLiteral("New Plot.vrl")) : *c.Answer);
    }
    // Holds after the agreed replacement too: the handler settles the name and leaves the writing
    // to its caller.
    EXPECT_EQ(Read(PathOf(QStringLiteral("taken.vrl"))), QByteArray("kept"));
}

// FileName holds a caption here and not a path: the file's name and the section's name joined by a
// space.
TEST_F(ReaderQuestionsTest, AnInstrumentSectionOpensReadOnlyUnderItsCaption)
{
    Main->SCGMReader1DisplaySection(QStringLiteral("glucose.txt"), QStringLiteral("Events"), QStringLiteral("a\nb"));
    const std::vector<TRichEditMDIChild *> windows = RichTextWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->FileName, QStringLiteral("glucose.txt Events"));
    EXPECT_EQ(windows[0]->Editor->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_TRUE(windows[0]->Editor->isReadOnly());
}

TEST_F(ReaderQuestionsTest, TheRichTextReaderOpensItsFileInAWindow)
{
    const QString file = Write(QStringLiteral("notes.rtf"), kRedBoldRtf);
    ASSERT_TRUE(Main->DataBrowser().Readers().RichTextReader1()->OnOpenRichTextFile);
    Main->DataBrowser().Readers().RichTextReader1()->OnOpenRichTextFile(file);
    const std::vector<TRichEditMDIChild *> windows = RichTextWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->FileName, file);
    // Asks only whether a handler is connected; the event is not fired.
    EXPECT_TRUE(Main->DataBrowser().Readers().SaveIt1()->OnFileStructureChanged);
}

TEST_F(ReaderQuestionsTest, AnExportEntryGoesToTheExportController)
{
    // Finding the controller by type and object name must lead to the very object the accessor
    // returns, so there is no second one under that name.
    ASSERT_EQ(Main->findChild<TDataExportController *>(QStringLiteral("DataExportController1")),
              &Main->DataRoad().DataExportController1());
    EXPECT_EQ(Main->DataRoad().DataExportController1().objectName(), QStringLiteral("DataExportController1"));
    TExportMenuItem unknown(nullptr);
    unknown.SetFullFileName(PathOf(QStringLiteral("missing.e1")));
    // Caught by hand because the text matters as well as the type. If the call returns normally,
    // ADD_FAILURE records it.
    try {
        Main->ExportMenuItemClick(unknown);
        ADD_FAILURE() << "an entry of no listed plug-in raises";
    } catch (const Exception &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Exception: Unknown export method. Code ads,n987134 "));
    }
}
