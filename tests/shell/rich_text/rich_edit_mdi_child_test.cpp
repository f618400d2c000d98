/*
 * Drives the rich-text child window through its real editor, ruler, status bar and menu, and
 * checks what the user sees and what reaches the disk, the clipboard and the printer. The fixture
 * opens a main window with one fresh child for each test. Answers to file, font, printer and
 * message dialogs are set before the call that asks, through Dialogs and UI, whose records then
 * show what was asked and how often. Files are written and read back as bytes, so encodings and
 * line ends are compared exactly.
 */
#include "shell/rich_text/rich_edit_mdi_child.h"

#include "platform/base/exception.h"
#include "platform/print/printer.h"
#include "platform/rtf/paragraph_indents.h"
#include "platform/rtf/rtf_reader.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/rich_text/rich_text_ruler.h"
#include "shell/rich_text/status_grip.h"
#include "support/process_events.h"
#include "support/qstring_print.h"
#include "support/recording_printer.h"
#include "support/shell/rich_text_bar_controls.h"
#include "support/shell/rich_text_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QToolButton>
#include <sys/stat.h>

namespace {

class RichEditTest : public RichTextTest
{
protected:
    // Not owned here: the window deletes itself after a successful close(), so a test that closes
    // it must not use this pointer afterwards.
    TRichEditMDIChild *Child = nullptr;

    void SetUp() override
    {
        RichTextTest::SetUp();
        Child = Main->ChildWindows().CreateRichEditChild();
        Child->resize(700, 400);
        // Lets the new size reach the editor and the ruler before a test measures them.
        QApplication::processEvents();
    }

    QString LineAndColumn() const { return Child->StatusBarPanels[0]->text(); }
    // Empty for an unchanged text that can be edited, otherwise "Modified" or "Read only".
    QString State() const { return Child->StatusBarPanels[1]->text(); }

    // X is relative to Target and may lie outside it, as in a drag that leaves the marker. A move
    // names no button of its own but holds the left one; a release names the left one and holds
    // none. The event is delivered at once, so its handlers have run on return.
    void Mouse(QWidget &Target, QEvent::Type Type, int X)
    {
        const QPointF at(X, 3);
        const Qt::MouseButtons buttons = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(Type, at, Target.mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&Target, &event);
    }

    // Reads the indents from the document, not from the ruler, so a test sees what a drag really
    // stored. Block counts from 0.
    static TParagraphIndents IndentsAt(const TRichEditMDIChild &Child, int Block)
    {
        return IndentsOfBlock(Child.Editor->document()->findBlockByNumber(Block).blockFormat());
    }
};

} // namespace

TEST_F(RichEditTest, ANewWindowIsAnUntitledEditorWithItsRulerStatusBarAndEditMenu)
{
    EXPECT_EQ(Child->FileName, QStringLiteral("Untitled"));
    EXPECT_EQ(Child->Ruler->height(), 26);
    EXPECT_EQ(Child->Editor->document()->defaultFont().family(), QStringLiteral("Arial"));
    EXPECT_EQ(Child->Editor->document()->defaultFont().pixelSize(), 12);
    EXPECT_FALSE(Child->Editor->tabChangesFocus());
    EXPECT_EQ(Child->StatusGrip->width(), 22);
    ASSERT_EQ(Child->StatusBarPanels.size(), 3u);
    EXPECT_EQ(Child->StatusBarPanels[0]->width(), 120);
    EXPECT_EQ(Child->StatusBarPanels[1]->width(), 60);
    EXPECT_TRUE(Child->StatusBarPanels[1]->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(Child->StatusBarPanels[2]->width(), 50);
    EXPECT_EQ(Child->EditMenu->menuAction()->property("GroupIndex").toInt(), 1);
    QStringList items;
    // Folds each entry into "text|shortcut|status tip" and each separator into "-", so one
    // comparison covers the order as well. An entry with neither shortcut nor tip ends in "||", as
    // the font entry does.
    for (QAction *action : Child->EditMenu->actions())
        items << (action->isSeparator() ? QStringLiteral("-")
                                        : action->text() + QLatin1Char('|') + action->shortcut().toString() +
                                              QLatin1Char('|') + action->statusTip());
    EXPECT_EQ(items, QStringList({QStringLiteral("&Undo|Ctrl+Z|Undo the last action"), QStringLiteral("-"),
                                  QStringLiteral("Cu&t|Ctrl+X|Delete selected item"),
                                  QStringLiteral("&Copy|Ctrl+C|Copy selected item to clipboard"),
                                  QStringLiteral("&Paste|Ctrl+V|Paste contents of clipboard"), QStringLiteral("-"),
                                  QStringLiteral("&Font...||")}));
    // The text begins 6 pixels in, at the top.
    const QTextFrameFormat frame = Child->Editor->document()->rootFrame()->frameFormat();
    EXPECT_EQ(frame.leftMargin(), 6);
    EXPECT_EQ(frame.rightMargin(), 6);
    EXPECT_EQ(frame.topMargin(), 0);
}

TEST_F(RichEditTest, TheEditMenuStandsInForTheMainWindowsWhileTheWindowIsActive)
{
    // With no child active the bar holds the main window's own menus. The action at position 1 is
    // noted so that the end of the test can prove that the very same one came back.
    Main->Frame().ActivateChild(nullptr);
    const QAction *mainEdit = Main->menuBar()->actions().at(1);
    Main->Frame().ActivateChild(Child);
    ASSERT_EQ(Main->menuBar()->actions().at(1), Child->EditMenu->menuAction());
    Main->Frame().ActivateChild(nullptr);
    EXPECT_EQ(Main->menuBar()->actions().at(1), mainEdit);
}

TEST_F(RichEditTest, TheMarkersShowTheParagraphsIndentsAndFollowTheCursor)
{
    // Makes two paragraphs: "first" takes positions 0 to 5 and "second" begins at 6, so position 8
    // below lies in the second and position 2 in the first.
    Child->PerformDisplayText(QStringLiteral("first\nsecond"), PathOf(QStringLiteral("a.txt")), false);
    QTextCursor second(Child->Editor->document()->findBlockByNumber(1));
    QTextBlockFormat format;
    // In points: the first line's indent, the other lines' indent counted from the first line's,
    // and the right indent.
    SetIndentsOfBlock(format, {18, 9, 0});
    second.mergeBlockFormat(format);
    // A fixed width makes the right marker and the ruler line independent of the window's size.
    // The selection comes after it, so that the markers are placed on the new width.
    Child->Ruler->resize(600, Child->Ruler->height());
    Select(*Child, 8);
    // Indent 0 stands at pixel 2, and a point is 4/3 of a pixel. The first line's 18 points give 2
    // + 24 = 26; the other lines' 18 + 9 = 27 points give 2 + 36 = 38. The right indent of 0
    // leaves its marker at 586.
    EXPECT_EQ(Child->Ruler->FirstInd->x(), 26);
    EXPECT_EQ(Child->Ruler->LeftInd->x(), 38);
    EXPECT_EQ(Child->Ruler->RightInd->x(), 586);
    // The ruler line keeps equal margins.
    EXPECT_EQ(Child->Ruler->RulerLine->x() * 2 + Child->Ruler->RulerLine->width(), 600);
    // The first paragraph has no indents, so both left markers go back to the zero position.
    Select(*Child, 2);
    EXPECT_EQ(Child->Ruler->FirstInd->x(), 2);
    EXPECT_EQ(Child->Ruler->LeftInd->x(), 2);
}

TEST_F(RichEditTest, DraggingTheFirstLineMarkerKeepsTheOtherLinesWhereTheyStand)
{
    Child->PerformDisplayText(QStringLiteral("only"), PathOf(QStringLiteral("a.txt")), false);
    QTextBlockFormat format;
    SetIndentsOfBlock(format, {18, 9, 0});
    Child->Editor->textCursor().mergeBlockFormat(format);
    Child->Ruler->resize(600, Child->Ruler->height());
    // The new format came without a move of the cursor, so the markers are brought up to date by a
    // direct call.
    Child->SelectionChange();
    ASSERT_EQ(Child->Ruler->FirstInd->x(), 26);

    // Pressed at its centre, moved 12 pixels to the right, released.
    TRulerMarker &first = *Child->Ruler->FirstInd;
    // The press point inside the marker is kept as the drag offset. Moving to 16 then shifts the
    // marker by 16 - 4 = 12 pixels, from 26 to 38.
    Mouse(first, QEvent::MouseButtonPress, 4);
    EXPECT_TRUE(Child->FDragging);
    EXPECT_EQ(Child->FDragOfs, 4);
    Mouse(first, QEvent::MouseMove, 16);
    EXPECT_EQ(first.x(), 38);
    // The marker has moved along with the pointer, so the same spot on the screen is 4 again in
    // its own coordinates, and the release adds no further shift.
    Mouse(first, QEvent::MouseButtonRelease, 4);
    EXPECT_FALSE(Child->FDragging);
    // 12 pixels are 9 points, so the first line goes from 18 to 27. The other lines stood at 18 +
    // 9 = 27 and must stay there, so their part, counted from the first line, drops from 9 to 0.
    EXPECT_EQ(IndentsAt(*Child, 0), (TParagraphIndents{27, 0, 0}));
    EXPECT_EQ(Child->Ruler->LeftInd->x(), 38);

    // The right marker 24 pixels to the left: 18 points of right indent.
    TRulerMarker &right = *Child->Ruler->RightInd;
    Mouse(right, QEvent::MouseButtonPress, 4);
    // From 4 to -20 is 24 pixels to the left: the marker goes from 586 to 562.
    Mouse(right, QEvent::MouseMove, -20);
    Mouse(right, QEvent::MouseButtonRelease, 4);
    EXPECT_EQ(IndentsAt(*Child, 0), (TParagraphIndents{27, 0, 18}));
    EXPECT_EQ(right.x(), 562);
}

TEST_F(RichEditTest, TheStatusBarShowsLineAndColumnOfTheSelectionStart)
{
    Child->PerformDisplayText(QStringLiteral("first line\nsecond line"), QString(), false);
    // "first line" and its break take 11 positions, so this is offset 7 in the second line, shown
    // as column 8 because both numbers count from 1.
    Select(*Child, 11 + 7);
    EXPECT_EQ(LineAndColumn(), QStringLiteral("Line:   2  Col:   8"));
    // Four characters are selected from the start; the panel still shows column 1, the start of
    // the selection and not its end.
    Select(*Child, 0, 4);
    EXPECT_EQ(LineAndColumn(), QStringLiteral("Line:   1  Col:   1"));
    EXPECT_TRUE(Child->EditCopyItem->isEnabled());
    EXPECT_TRUE(Child->EditCutItem->isEnabled());
    EXPECT_TRUE(TRichTextBarControls(*Main).btnRTFCut->isEnabled());
    // A bare cursor leaves nothing to cut or copy, so the menu items and the main window's buttons
    // go off together.
    Select(*Child, 3);
    EXPECT_FALSE(Child->EditCopyItem->isEnabled());
    EXPECT_FALSE(TRichTextBarControls(*Main).btnRTFCut->isEnabled());
}

TEST_F(RichEditTest, ChangesShowModifiedAndEnableUndo)
{
    Child->PerformDisplayText(QStringLiteral("text"), PathOf(QStringLiteral("a.txt")), false);
    // Loading a text is neither a change nor a step that can be undone.
    EXPECT_EQ(State(), QString());
    EXPECT_FALSE(Child->EditUndoItem->isEnabled());
    Child->Editor->textCursor().insertText(QStringLiteral("more "));
    EXPECT_EQ(State(), QStringLiteral("Modified"));
    EXPECT_TRUE(Child->EditUndoItem->isEnabled());
    EXPECT_TRUE(TRichTextBarControls(*Main).btnRTFUndo->isEnabled());
    // One step back reaches the text as loaded, so the modified state and the undo item are both
    // cleared again.
    Child->EditUndo();
    EXPECT_EQ(Child->Editor->toPlainText(), QStringLiteral("text"));
    EXPECT_EQ(State(), QString());
    EXPECT_FALSE(Child->EditUndoItem->isEnabled());
}

TEST_F(RichEditTest, PasteFollowsTheClipboard)
{
    QGuiApplication::clipboard()->clear();
    // News of a clipboard change may arrive through the event loop, so the item is checked only
    // after the events have run.
    QApplication::processEvents();
    EXPECT_FALSE(Child->EditPasteItem->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    // The wait is bounded by the condition and not a fixed pause. Without an enabled item the
    // paste below would prove nothing, hence the ASSERT.
    ASSERT_TRUE(ProcessEventsUntil([&] { return Child->EditPasteItem->isEnabled(); }));
    Child->EditPaste();
    EXPECT_EQ(Child->Editor->toPlainText(), QStringLiteral("pasted"));
}

TEST_F(RichEditTest, FilesOpenByTheirContentAndReadOnlyTextSaysSo)
{
    // RTF under a ".txt" name is read as RTF; text under an ".rtf" name as text.
    const QString rtfAsText = Write(QStringLiteral("rich.txt"), kRedBoldRtf);
    Child->PerformFileOpen(rtfAsText);
    EXPECT_EQ(Child->Editor->toPlainText(), QStringLiteral("plain red bold end\ncentred"));
    EXPECT_EQ(Child->FileName, rtfAsText);
    // The title shows the bare file name, while FileName keeps the whole path.
    EXPECT_EQ(Child->windowTitle(), QStringLiteral("rich.txt - ") + QGuiApplication::applicationDisplayName());
    EXPECT_FALSE(Child->Editor->document()->isModified());

    // A lone E9 byte is not valid UTF-8, so the text is read in a one-byte encoding where it
    // stands for é. CR LF becomes a single paragraph break.
    const QString textAsRtf = Write(QStringLiteral("plain.rtf"), QByteArrayLiteral("caf\xE9\r\nsecond"));
    Child->PerformFileOpen(textAsRtf);
    EXPECT_EQ(Child->Editor->toPlainText(), QStringLiteral("caf\u00E9\nsecond"));

    // The last argument makes the text read-only.
    Child->PerformDisplayText(QStringLiteral("summary"), QString(), true);
    EXPECT_TRUE(Child->Editor->isReadOnly());
    EXPECT_EQ(State(), QStringLiteral("Read only"));
    EXPECT_FALSE(Child->EditPasteItem->isEnabled());
    // None of the three loads may bring up a message.
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(RichEditTest, AFileThatCannotBeReadChangesNothingAndDamagedRtfShowsWhatWasRead)
{
    // A known text in the editor, so that a failed open which clears or replaces it is noticed.
    Child->PerformDisplayText(QStringLiteral("kept"), QString(), false);
    const QString missing = PathOf(QStringLiteral("missing.rtf"));
    // Caught by hand because the message is checked too. Only its beginning is compared; the
    // reason that follows is left open.
    try {
        Child->PerformFileOpen(missing);
        ADD_FAILURE() << "no error";
    } catch (const EInOutError &error) {
        EXPECT_TRUE(
            error.Message().startsWith(QStringLiteral("Cannot open file \"") + missing + QStringLiteral("\". ")))
            << error.Message().toStdString();
    }
    EXPECT_EQ(Child->Editor->toPlainText(), QStringLiteral("kept"));

    // Cut before the bold is switched off, so the groups are never closed. Unlike the missing file
    // this does not throw: the part read so far is shown and a warning names the file.
    const QString cut = Write(QStringLiteral("cut.rtf"), kRedBoldRtf.left(kRedBoldRtf.indexOf("\\b0")));
    Child->PerformFileOpen(cut);
    EXPECT_EQ(Child->Editor->toPlainText(), QStringLiteral("plain red bold"));
    ASSERT_EQ(UI->Entries.size(), 1);
    EXPECT_TRUE(UI->Entries[0].Text.contains(cut));
    EXPECT_EQ(UI->Entries[0].Type, mtWarning);
}

TEST_F(RichEditTest, SavingWritesWhereAndHowTheDocumentBelongs)
{
    // A new document asks for a name, under the rich-text and text filters.
    Child->Editor->setPlainText(QStringLiteral("new"));
    // The answer must be in place before SaveFile, which asks for the name while it runs.
    Dialogs->FileAnswer = PathOf(QStringLiteral("new.rtf"));
    EXPECT_TRUE(Child->SaveFile());
    EXPECT_EQ(Dialogs->FileDialogs, QStringList{QStringLiteral("Save As")});
    EXPECT_EQ(Dialogs->FileFilters,
              QStringList{QStringLiteral("Rich Text Files (*.RTF *.rtf);;Text Files (*.TXT *.txt)")});
    EXPECT_TRUE(Read(PathOf(QStringLiteral("new.rtf"))).startsWith("{\\rtf1"));
    EXPECT_EQ(Child->FileName, PathOf(QStringLiteral("new.rtf")));
    EXPECT_FALSE(Child->Editor->document()->isModified());

    // An opened ".rtf" is written in place, asking nothing, and keeps its formats.
    const QString rich = Write(QStringLiteral("Comment.RTF"), kRedBoldRtf);
    Child->PerformFileOpen(rich);
    Select(*Child, 0);
    Child->Editor->textCursor().insertText(QStringLiteral("new "));
    EXPECT_TRUE(Child->SaveFile());
    // Still the one dialog from the new document above: saving in place asked for nothing.
    EXPECT_EQ(Dialogs->FileDialogs.size(), 1);
    QTextDocument back;
    // The saved bytes need not match the source, so the file is read back and its text and formats
    // are compared instead.
    ASSERT_EQ(RtfToDocument(Read(rich), back), TRtfReading::Whole);
    EXPECT_EQ(back.toPlainText(), QStringLiteral("new plain red bold end\ncentred"));
    QTextCursor bold(&back);
    // The inserted "new " moves "red" to characters 10 to 12. A cursor reports the format of the
    // character before it, so position 12 gives that of the "e".
    bold.setPosition(12);
    EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(bold.charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(back.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(State(), QString());

    // Opened ".txt" files stay plain text in their own encoding, with CR LF line ends.
    struct TextCase
    {
        // The extension varies in case as well, to show that ".TXT" is treated like ".txt".
        const char *Name;
        // The bytes on disk before opening, and those expected after "!" is typed at the end and
        // the text is saved.
        QByteArray Before;
        QByteArray After;
    };
    // The first stays in its one-byte encoding while its bare LF becomes CR LF. The second keeps
    // its UTF-8 byte order mark. The third is UTF-8 without a mark and must not gain one.
    const TextCase texts[] = {
        {"latin.txt", QByteArrayLiteral("caf\xE9\nline"), QByteArrayLiteral("caf\xE9\r\nline!")},
        {"marked.TXT", QByteArrayLiteral("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9"),
         QByteArrayLiteral("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9!")},
        {"utf8.txt", QByteArrayLiteral("\xC3\xA9t\xC3\xA9\r\nx"), QByteArrayLiteral("\xC3\xA9t\xC3\xA9\r\nx!")},
    };
    for (const TextCase &c : texts) {
        SCOPED_TRACE(c.Name);
        const QString file = Write(QString::fromLatin1(c.Name), c.Before);
        Child->PerformFileOpen(file);
        Child->Editor->moveCursor(QTextCursor::End);
        Child->Editor->textCursor().insertText(QStringLiteral("!"));
        EXPECT_TRUE(Child->SaveFile());
        EXPECT_EQ(Read(file), c.After);
    }
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(RichEditTest, AReadOnlyTextIsNeverWrittenAndAnExistingTargetNeedsAYes)
{
    const QString shown = PathOf(QStringLiteral("summary.txt"));
    Child->PerformDisplayText(QStringLiteral("summary"), shown, true);
    // Saving a read-only text reports success without writing or asking.
    EXPECT_TRUE(Child->SaveFile());
    EXPECT_FALSE(QFileInfo::exists(shown));
    EXPECT_TRUE(Dialogs->FileDialogs.isEmpty());

    Child->PerformDisplayText(QStringLiteral("mine"), QString(), false);
    const QString existing = Write(QStringLiteral("existing.rtf"), QByteArrayLiteral("old"));
    Dialogs->FileAnswer = existing;
    // No and Cancel end alike here: the save returns false and the file on disk keeps its bytes.
    for (TModalResult answer : {mrNo, mrCancel}) {
        UI->QueueAnswer(answer);
        EXPECT_FALSE(Child->SaveFileAs());
        EXPECT_EQ(Read(existing), QByteArrayLiteral("old"));
    }
    UI->QueueAnswer(mrYes);
    EXPECT_TRUE(Child->SaveFileAs());
    EXPECT_TRUE(Read(existing).startsWith("{\\rtf1"));
    // One question for each of the three attempts, so a refusal is not remembered.
    ASSERT_EQ(UI->Entries.size(), 3);
    EXPECT_EQ(UI->Entries[0].Text, QStringLiteral("OK to overwrite %1?").arg(existing));
    EXPECT_EQ(UI->Entries[0].Type, mtConfirmation);
    EXPECT_EQ(UI->Entries[0].Buttons, Buttons({mbYes, mbNo, mbCancel}));
    EXPECT_EQ(Child->FileName, existing);
}

TEST_F(RichEditTest, AFailedSaveKeepsTheOldFileAndTheModifiedText)
{
    const QString file = Write(QStringLiteral("kept.rtf"), kRedBoldRtf);
    Child->PerformFileOpen(file);
    Child->Editor->textCursor().insertText(QStringLiteral("changed "));
    // The folder of the file gives way to a file of the same name: nothing can be written there.
    const QString gone = PathOf(QStringLiteral("gone/kept.rtf"));
    ASSERT_TRUE(Folder.mkdir(QStringLiteral("gone")));
    // The copy gives the document a target inside the folder; SetFileName then points the window
    // there without a save, so the text stays modified.
    QFile::copy(file, gone);
    Child->SetFileName(gone);
    ASSERT_TRUE(QDir(PathOf(QStringLiteral("gone"))).removeRecursively());
    // A plain file in the folder's place makes the write fail for every user, which taking away
    // permissions would not do for root.
    Write(QStringLiteral("gone"), QByteArrayLiteral("not a folder"));

    // The failure comes as a false result and an error message, not as an exception, and the text
    // stays modified so that it can be saved elsewhere.
    EXPECT_FALSE(Child->SaveFile());
    ASSERT_EQ(UI->Entries.size(), 1);
    EXPECT_EQ(UI->Entries[0].Type, mtError);
    EXPECT_TRUE(UI->Entries[0].Text.startsWith(QStringLiteral("Cannot save the file \"") + gone + QLatin1Char('"')));
    EXPECT_TRUE(Child->Editor->document()->isModified());
    EXPECT_EQ(State(), QStringLiteral("Modified"));
    EXPECT_EQ(Read(file), kRedBoldRtf);
    EXPECT_EQ(Read(PathOf(QStringLiteral("gone"))), QByteArrayLiteral("not a folder"));
}

TEST_F(RichEditTest, ClosingAModifiedWindowOffersToSaveAndCancelKeepsIt)
{
    const QString file = Write(QStringLiteral("notes.rtf"), kRedBoldRtf);
    Child->PerformFileOpen(file);
    Child->Editor->textCursor().insertText(QStringLiteral("x"));
    // Turns null by itself once the window is destroyed, which a plain pointer could not show.
    QPointer<TRichEditMDIChild> window = Child;

    UI->QueueAnswer(mrCancel);
    // Cancel refuses the close, so the window lives on and the same change can be offered again
    // below.
    EXPECT_FALSE(Child->close());
    ASSERT_EQ(UI->Entries.size(), 1);
    EXPECT_EQ(UI->Entries[0].Text, QStringLiteral("Save changes to %1?").arg(file));
    EXPECT_EQ(UI->Entries[0].Buttons, Buttons({mbYes, mbNo, mbCancel}));
    EXPECT_EQ(Read(file), kRedBoldRtf);

    UI->QueueAnswer(mrYes);
    EXPECT_TRUE(Child->close());
    EXPECT_TRUE(Read(file).startsWith("{\\rtf1"));
    // The file already began with the RTF header before, so the test also needs the bytes to
    // differ to prove that something was written.
    EXPECT_NE(Read(file), kRedBoldRtf);
    // close() only schedules the deletion; this carries it out now, so the pointer can be checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());

    // No: closed without writing.
    TRichEditMDIChild *other = Main->OpenRichTextFile(file);
    const QByteArray saved = Read(file);
    other->Editor->textCursor().insertText(QStringLiteral("y"));
    UI->QueueAnswer(mrNo);
    EXPECT_TRUE(other->close());
    EXPECT_EQ(Read(file), saved);
}

TEST_F(RichEditTest, ThePrintoutCarriesTheFileNameAfterThePrinterDialog)
{
    auto printer = std::make_unique<TRecordingPrinter>(800, 1000, 96);
    // Taken before the move; it is valid only as long as the printer installed by SetPrinter
    // exists.
    TRecordingPrinter &recording = *printer;
    SetPrinter(std::move(printer));
    Child->PerformDisplayText(QStringLiteral("to paper"), PathOf(QStringLiteral("page.txt")), false);
    // No answer has been set yet, which counts as a refused dialog: it is shown once and no
    // document is begun.
    Child->Print();
    EXPECT_EQ(Dialogs->PrinterDialogs, 1);
    EXPECT_EQ(recording.BeginCount, 0);

    Dialogs->PrinterAnswer = true;
    Child->Print();
    EXPECT_EQ(recording.BeginCount, 1);
    EXPECT_EQ(recording.EndCount, 1);
    EXPECT_EQ(recording.Title, PathOf(QStringLiteral("page.txt")));
    ASSERT_NE(recording.Page(), nullptr);
    // A line may be drawn in several calls, so their texts are joined before the search, which
    // asks for a single word and not for the spacing.
    QString printed;
    for (const TCanvasCall &call : recording.Page()->Calls())
        printed += call.Text;
    EXPECT_TRUE(printed.contains(QStringLiteral("paper"))) << printed.toStdString();
    SetPrinter(nullptr);
}

TEST_F(RichEditTest, APrintedListKeepsItsBulletsAndNumbers)
{
    // Reads the printed text back out of the PDF. Where the tool is missing the test fails, naming
    // the package that has it, and is not skipped.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "poppler-utils";
    // Lists in the older RTF form: each \pntext group holds the ready-made mark, and the \pn group
    // describes the list, first with bullets, then with decimal numbers from 1 followed by a
    // point. The paragraphs hang by 360 twips, which are 18 points.
    Child->PerformFileOpen(Write(QStringLiteral("plan.rtf"),
                                 "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}"
                                 "\\pard\\f0\\fs24 Plan\\par"
                                 "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
                                 "\\fi-360\\li360 fluids\\par"
                                 "\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec"
                                 "{\\pntxta.}}\\fi-360\\li360 insulin\\par"
                                 "{\\pntext\\f0 2.\\tab}glucose\\par}"));
    const QString pdf = PathOf(QStringLiteral("plan.pdf"));
    auto qprinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    qprinter->setOutputFormat(QPrinter::PdfFormat);
    qprinter->setOutputFileName(pdf);
    SetPrinter(std::make_unique<TQtPrinter>(std::move(qprinter)));
    Dialogs->PrinterAnswer = true;
    Child->Print();
    SetPrinter(nullptr);

    QProcess process;
    // "-layout" keeps a mark on the line of its text, and the last "-" sends the result to
    // standard output.
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QStringList printed;
    // simplified() shrinks the gap between mark and text to one space, so the comparison does not
    // depend on its printed width.
    for (const QString &line : lines)
        if (!line.simplified().isEmpty()) // the page's form feed
            printed << line.simplified();
    EXPECT_EQ(printed, QStringList({QStringLiteral("Plan"), QString(QChar(0x2022)) + QStringLiteral(" fluids"),
                                    QStringLiteral("1. insulin"), QStringLiteral("2. glucose")}));
}

TEST_F(RichEditTest, TheFontDialogStartsAtTheSelectionAndAppliesItsChoice)
{
    Child->PerformFileOpen(Write(QStringLiteral("fonts.rtf"), kRedBoldRtf));
    // Three characters from position 6 are "red", the bold word.
    Select(*Child, 6, 3);
    QFont chosen(QStringLiteral("DejaVu Sans"));
    chosen.setPointSize(20);
    chosen.setItalic(true);
    Dialogs->FontAnswer = chosen;
    Child->SelectFont();
    ASSERT_EQ(Dialogs->Fonts.size(), 1u);
    // The dialog was opened with the bold font of the selection, not with the editor's default
    // font.
    EXPECT_TRUE(Dialogs->Fonts[0].bold());
    QTextCursor at(Child->Editor->document());
    at.setPosition(8);
    EXPECT_EQ(at.charFormat().fontPointSize(), 20);
    EXPECT_TRUE(at.charFormat().fontItalic());
    // Position 2 lies in "plain", outside the selection, and must keep its format.
    at.setPosition(2);
    EXPECT_FALSE(at.charFormat().fontItalic());
}

// A text of one long line is shown whole, broken into lines of the window's width; a text of
// words still breaks between its words only.
TEST_F(RichEditTest, ALongLineStaysWholeAndIsBrokenWhereverTheWindowEndsWordsStayWhole)
{
    // There is no space in it, so it can be broken only inside the text. The pieces are 22
    // characters long and the loop stops at 60016.
    QByteArray line;
    while (line.size() < 60000)
        line += "Glucose4711Lactate0815";
    Child->PerformFileOpen(Write(QStringLiteral("one line.txt"), line));
    EXPECT_EQ(Child->Editor->toPlainText(), QString::fromLatin1(line));
    // The lines are counted below, so the layout must have been done for the new text.
    QApplication::processEvents();
    const QTextBlock block = Child->Editor->document()->firstBlock();
    ASSERT_NE(block.layout(), nullptr);
    ASSERT_GT(block.layout()->lineCount(), 1);
    // The viewport is what the text can really use, without the editor's frame and scroll bar.
    const qreal width = Child->Editor->viewport()->width();
    for (int i = 0; i < block.layout()->lineCount(); ++i)
        EXPECT_LE(block.layout()->lineAt(i).naturalTextWidth(), width) << "line " << i;

    QByteArray words;
    while (words.size() < 2000)
        words += "alpha beta gamma ";
    Child->PerformFileOpen(Write(QStringLiteral("words.txt"), words));
    QApplication::processEvents();
    const QTextBlock wordBlock = Child->Editor->document()->firstBlock();
    ASSERT_GT(wordBlock.layout()->lineCount(), 1);
    // Starts at 1 because the first line has no character before it. The text is plain ASCII in a
    // single paragraph, so a line's start in the block is also its index in `words`, and the byte
    // before it must be a space.
    for (int i = 1; i < wordBlock.layout()->lineCount(); ++i) {
        const int start = wordBlock.layout()->lineAt(i).textStart();
        EXPECT_EQ(words[start - 1], ' ') << "line " << i << " starts inside a word";
    }
}

// A paragraph too long to edit: the window shows it whole, read-only and saying so; a click in
// it puts no blinking cursor there and typing changes nothing. One just short of it is edited.
TEST_F(RichEditTest, AParagraphTooLongToEditIsShownReadOnlyWithAWord)
{
    // Taken from the window's own limit, so the cases stay on either side of it if it changes.
    const qsizetype longest = TRichEditMDIChild::LongestEditableParagraph;
    const struct
    {
        const char *Name;
        qsizetype Length;
        bool ReadOnly;
    } cases[] = {{"just editable", longest - 1, false}, {"too long", longest + 1, true}, {"2 MB", 2000000, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Messages of the round before must not count towards this one.
        UI->Entries.clear();
        const QByteArray line(c.Length, 'g');
        Child->PerformFileOpen(Write(QStringLiteral("one line.txt"), line));
        QApplication::processEvents();
        EXPECT_EQ(Child->Editor->isReadOnly(), c.ReadOnly);
        EXPECT_EQ(State(), c.ReadOnly ? QStringLiteral("Read only") : QString());
        // A text too long to edit brings exactly one message, an editable one none.
        EXPECT_EQ(UI->Texts().size(), c.ReadOnly ? 1 : 0);
        // The cursor put into the line by a click, then a key.
        QTest::mouseClick(Child->Editor->viewport(), Qt::LeftButton, {}, QPoint(40, 8));
        // The key adds one character to an editable text and none to a read-only one, which is why
        // the length expected next differs by one.
        QTest::keyClick(Child->Editor->viewport(), Qt::Key_X);
        // Shown in paragraphs that lay out quickly; the text itself is the same.
        EXPECT_EQ(Child->Editor->toPlainText().remove(QLatin1Char('\n')).size(), c.ReadOnly ? c.Length : c.Length + 1);
        EXPECT_EQ(Child->Editor->textInteractionFlags().testFlag(Qt::TextEditable), !c.ReadOnly);
        // The typed letter left the editable text modified; clearing that keeps an unsaved change
        // out of the next round.
        Child->Editor->document()->setModified(false);
    }
}

// A line too long to edit is shown in paragraphs, yet what leaves the window is the text as it
// was: a copy by the keys, and a save under another name, carry no break of the showing.
TEST_F(RichEditTest, AParagraphShownInPiecesLeavesTheWindowWhole)
{
    QByteArray line;
    while (line.size() < 250000)
        line += "Glucose4711 Lactate0815 ";
    // Line ends are CR LF here, so the save at the end can also show that they come back
    // unchanged.
    const QByteArray bytes = "first line\r\n" + line + "\r\nlast line\r\n";
    Child->PerformFileOpen(Write(QStringLiteral("long.txt"), bytes));
    QApplication::processEvents();
    ASSERT_TRUE(Child->Editor->isReadOnly());
    // Three lines and the empty paragraph after the last break make 4 blocks. More than that means
    // the long line was split for showing.
    ASSERT_GT(Child->Editor->document()->blockCount(), 4) << "shown in pieces";

    QTest::mouseClick(Child->Editor->viewport(), Qt::LeftButton, {}, QPoint(40, 8));
    // Sent as keys to the editor itself and not through the Edit menu, so the editor's own copying
    // is tested.
    QTest::keyClick(Child->Editor->viewport(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Child->Editor->viewport(), Qt::Key_C, Qt::ControlModifier);
    // The clipboard text has plain LF at the real line ends and nothing at the places where the
    // showing was split.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "first line\n" + QString::fromLatin1(line) + "\nlast line\n");

    const QString copy = PathOf(QStringLiteral("copy.txt"));
    Dialogs->FileAnswer = copy;
    // Read-only stops typing, but a save under another name is still carried out and must give the
    // file's bytes exactly.
    EXPECT_TRUE(Child->SaveFileAs());
    EXPECT_EQ(Read(copy), bytes);
}

TEST_F(RichEditTest, ANamedPipeIsRefusedWithoutWaitingForAWriter)
{
    Child->PerformDisplayText(QStringLiteral("kept"), QString(), false);
    const QString pipe = PathOf(QStringLiteral("pipe.txt"));
    // Opening a pipe for reading blocks until someone opens it for writing. Nobody does so here,
    // so an open without a look at the file's kind first would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    try {
        Child->PerformFileOpen(pipe);
        ADD_FAILURE() << "no error";
    } catch (const EInOutError &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot open \"%1\": it is not a file.").arg(pipe));
    }
    // The refusal comes before the shown text is touched.
    EXPECT_EQ(Child->Editor->toPlainText(), QStringLiteral("kept"));
}
