/*
 * Drives the rich-text tool bar inside the whole main window, together with the windows it serves.
 * Selecting text in an editor sets the controls, and using the controls formats the selection of
 * the window in front, so the tests check both directions and that neither sets off the other.
 * Further tests follow when the bar is shown, how files and comments become rich-text windows, and
 * how a rename or a drop in the data tree reaches an open window. Most positions refer to one
 * sample text, "plain red bold end" with a centred second paragraph, written to a temporary folder
 * for each test.
 */
#include "care/browse/rich_text_wrapper.h"
#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "core/controls/color_box.h"
#include "platform/base/exception.h"
#include "platform/rtf/rtf_reader.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "sources/readers/files/rich_text_object.h"
#include "sources/readers/internet/internet_page_browser.h"
#include "support/qstring_print.h"
#include "support/shell/rich_text_bar_controls.h"
#include "support/shell/rich_text_fixture.h"

#include <QAction>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Adds to the rich-text fixture what concerns the bar: whether it is shown, the action that
// switches it, and the splitter that opens a plot window's comment editor.
class RichTextBarTest : public RichTextTest
{
protected:
    // Asks isHidden and not isVisible, since a widget whose window is not on screen is not visible
    // even when nobody has hidden it.
    bool BarShown() const { return !Main->Frame().toolbarRichText()->isHidden(); }
    QAction &ViewAction() const { return *Main->Frame().Action(QStringLiteral("actionViewToolbarRichText")); }

    // Opens or collapses the comment editor of a plot window as a drag of its splitter does.
    static void MoveEditorSplitter(TPlotMDIChild &Plot, int EditorHeight)
    {
        // Pane 0 is the editor and the other pane gets the rest: with 300 in all and an
        // EditorHeight of 80 the sizes become 80 and 220, and with 0 the editor is collapsed.
        QList<int> sizes = Plot.splitterEditor->sizes();
        const int total = sizes[0] + sizes[1];
        sizes[0] = EditorHeight;
        sizes[1] = total - EditorHeight;
        Plot.splitterEditor->setSizes(sizes);
        // QSplitter sends this signal for a dragged handle but not for setSizes, so it is sent by
        // hand; otherwise nothing listening to the drag would learn of the new height. The 1 is
        // the index of the handle between the two panes.
        emit Plot.splitterEditor->splitterMoved(EditorHeight, 1);
    }

    TRichEditMDIChild *OpenRedBold()
    {
        TRichEditMDIChild *child = Main->OpenRichTextFile(Write(QStringLiteral("red.rtf"), kRedBoldRtf));
        // What the opening has queued is delivered here, before a test selects text or reads the
        // bar.
        QApplication::processEvents();
        return child;
    }
};

} // namespace

TEST_F(RichTextBarTest, TheBarHoldsItsButtonsAndFields)
{
    // Direct children only, so the inner widgets of the combo box and the other fields stay out of
    // the list.
    QStringList names;
    for (QWidget *widget :
         Main->Frame().toolbarRichText()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (widget->objectName().startsWith(QStringLiteral("btnRTF")) ||
            widget->objectName().contains(QStringLiteral("RTF")))
            names << widget->objectName();
    for (const char *name :
         {"btnRTFSave", "btnRTFPrint", "btnRTFUndo", "btnRTFCut", "btnRTFBold", "btnRTFItalic", "btnRTFUnderline",
          "btnRTFLeftAlign", "btnRTFCenterAlign", "btnRTFRightAlign", "btnRTFBullets", "comboRTFFontName",
          "editRTFFontSize", "updownRTFUpFontSize", "cboxRTFFontColor"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
    // The tags tell the three alignment buttons apart. They run left, right, centre, which is not
    // the order in which the buttons are listed above.
    EXPECT_EQ(TRichTextBarControls(*Main).btnRTFLeftAlign->property("Tag").toInt(), 0);
    EXPECT_EQ(TRichTextBarControls(*Main).btnRTFRightAlign->property("Tag").toInt(), 1);
    EXPECT_EQ(TRichTextBarControls(*Main).btnRTFCenterAlign->property("Tag").toInt(), 2);
    // With no window open that needs it the bar stays hidden.
    EXPECT_FALSE(BarShown());
}

TEST_F(RichTextBarTest, TheBarMirrorsTheSelectionWithoutChangingTheText)
{
    TRichEditMDIChild *child = OpenRedBold();
    // Position 8 lies inside "red", which takes up characters 6 to 8. Position 2 further down lies
    // inside "plain", which is neither bold nor red.
    Select(*child, 8);
    EXPECT_TRUE(TRichTextBarControls(*Main).btnRTFBold->isChecked());
    EXPECT_EQ(TRichTextBarControls(*Main).cboxRTFFontColor->GetSelected(), clRed);
    EXPECT_EQ(TRichTextBarControls(*Main).editRTFFontSize->text(), QStringLiteral("12"));
    EXPECT_TRUE(TRichTextBarControls(*Main).btnRTFLeftAlign->isChecked());
    Select(*child, 2);
    EXPECT_FALSE(TRichTextBarControls(*Main).btnRTFBold->isChecked());
    EXPECT_EQ(TRichTextBarControls(*Main).cboxRTFFontColor->GetSelected(), clBlack);
    // The last paragraph starts at 19, after 18 characters and the paragraph break, so this is
    // position 21, inside "centred".
    Select(*child, child->Editor->document()->lastBlock().position() + 2);
    EXPECT_TRUE(TRichTextBarControls(*Main).btnRTFCenterAlign->isChecked());
    EXPECT_FALSE(TRichTextBarControls(*Main).btnRTFLeftAlign->isChecked());
    // Setting the controls to match the selection must not come back as a person's edit. Had it
    // done so, the document would be marked modified or hold an undo step.
    EXPECT_FALSE(child->Editor->document()->isModified());
    EXPECT_FALSE(child->Editor->document()->isUndoAvailable());
}

TEST_F(RichTextBarTest, TheBarsButtonsAndFieldsFormatTheSelection)
{
    TRichEditMDIChild *child = OpenRedBold();
    QTextDocument &document = *child->Editor->document();
    // A cursor of its own reads the format, so the editor's selection stays where the bar has to
    // act. charFormat describes the character before the position: formatAt(3) reads the "a" of
    // "plain".
    const auto formatAt = [&](int Position) {
        QTextCursor at(&document);
        at.setPosition(Position);
        return at.charFormat();
    };
    Select(*child, 0, 5);
    TRichTextBarControls(*Main).btnRTFBold->click();
    EXPECT_EQ(formatAt(3).fontWeight(), QFont::Bold);
    TRichTextBarControls(*Main).btnRTFItalic->click();
    EXPECT_TRUE(formatAt(3).fontItalic());
    TRichTextBarControls(*Main).btnRTFUnderline->click();
    EXPECT_TRUE(formatAt(3).fontUnderline());
    // The second click on the same button takes the bold away again.
    TRichTextBarControls(*Main).btnRTFBold->click();
    EXPECT_NE(formatAt(3).fontWeight(), QFont::Bold);

    // The new size applies as soon as the text changes, with no Return pressed.
    TRichTextBarControls(*Main).editRTFFontSize->setText(QStringLiteral("18"));
    EXPECT_EQ(formatAt(3).fontPointSize(), 18);
    // No number, or none above 0: the size stays.
    for (const char *size : {"x", "0", "-3", ""}) {
        TRichTextBarControls(*Main).editRTFFontSize->setText(QString::fromLatin1(size));
        EXPECT_EQ(formatAt(3).fontPointSize(), 18) << size;
    }
    TRichTextBarControls(*Main).comboRTFFontName->setCurrentFont(QFont(QStringLiteral("DejaVu Serif")));
    EXPECT_EQ(formatAt(3).font().family(), QFont(QStringLiteral("DejaVu Serif")).family());
    TRichTextBarControls(*Main).cboxRTFFontColor->SetSelected(clBlue);
    // The handler is named for the font list but serves the colour too: what it applies depends on
    // the control it is handed, here the colour box.
    Main->comboRTFFontNameChange(TRichTextBarControls(*Main).cboxRTFFontColor);
    EXPECT_EQ(formatAt(3).foreground().color(), ToQColor(clBlue));

    TRichTextBarControls(*Main).btnRTFRightAlign->click();
    // The mask drops the vertical flags an alignment may carry, leaving the horizontal part to
    // compare.
    EXPECT_EQ(document.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    TRichTextBarControls(*Main).btnRTFBullets->click();
    // A paragraph outside any list has a null textList, so the pointer tells whether the bullets
    // are on.
    EXPECT_NE(document.firstBlock().textList(), nullptr);
    TRichTextBarControls(*Main).btnRTFBullets->click();
    EXPECT_EQ(document.firstBlock().textList(), nullptr);
    // The text itself is as it was.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("plain red bold end\ncentred"));

    // Undo and cut act on the window's editor too.
    TRichTextBarControls(*Main).btnRTFCut->click();
    EXPECT_EQ(document.toPlainText(), QStringLiteral(" red bold end\ncentred"));
    TRichTextBarControls(*Main).btnRTFUndo->click();
    EXPECT_EQ(document.toPlainText(), QStringLiteral("plain red bold end\ncentred"));
}

TEST_F(RichTextBarTest, TheBarShowsWithRichTextWindowsAndOpenCommentEditors)
{
    // Two things must hold for the bar to show: this action is checked and a window needs the bar.
    // The action starts checked, so the window alone decides at first.
    ASSERT_TRUE(ViewAction().isChecked());
    TRichEditMDIChild *child = Main->ChildWindows().CreateRichEditChild();
    EXPECT_TRUE(BarShown());
    ViewAction().setChecked(false);
    EXPECT_FALSE(BarShown());
    ViewAction().setChecked(true);
    EXPECT_TRUE(BarShown());
    // Deleted outright and not closed, so the bar has to follow the window's destruction as well.
    delete child;
    EXPECT_FALSE(BarShown());

    TPlotMDIChild *plot = Main->CreateMDIChild();
    // The window needs some height for the splitter to have 80 to give to the editor.
    plot->resize(500, 400);
    QApplication::processEvents();
    // A plot window with its comment editor collapsed has no rich text to format, so it does not
    // bring up the bar.
    MoveEditorSplitter(*plot, 0);
    EXPECT_FALSE(BarShown());
    MoveEditorSplitter(*plot, 80);
    EXPECT_TRUE(BarShown());
    delete plot;
    EXPECT_FALSE(BarShown());
}

TEST_F(RichTextBarTest, WithAPlotWindowInFrontTheBarLeavesRichTextAlone)
{
    TRichEditMDIChild *child = OpenRedBold();
    TPlotMDIChild *plot = Main->CreateMDIChild();
    plot->resize(500, 400);
    QApplication::processEvents();
    // With its editor collapsed the plot window offers nothing to format either, so a click that
    // had any effect would have to show in the rich-text window behind it.
    MoveEditorSplitter(*plot, 0);
    Main->Frame().ActivateChild(plot);
    // The rest means nothing unless the plot window really is in front, hence the ASSERT.
    ASSERT_EQ(Main->ChildWindows().GetActiveMDIChild(), plot);
    Select(*child, 0, 5);
    for (QToolButton *button :
         {TRichTextBarControls(*Main).btnRTFSave, TRichTextBarControls(*Main).btnRTFPrint,
          TRichTextBarControls(*Main).btnRTFBold, TRichTextBarControls(*Main).btnRTFCut,
          TRichTextBarControls(*Main).btnRTFCenterAlign, TRichTextBarControls(*Main).btnRTFBullets})
        button->click();
    TRichTextBarControls(*Main).editRTFFontSize->setText(QStringLiteral("30"));
    EXPECT_EQ(child->Editor->document()->toPlainText(), QStringLiteral("plain red bold end\ncentred"));
    QTextCursor at(child->Editor->document());
    at.setPosition(3);
    EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_NE(at.charFormat().fontPointSize(), 30);
    EXPECT_FALSE(child->Editor->document()->isModified());
    // Save and Print were clicked too, and neither may have got as far as asking for a file or a
    // printer.
    EXPECT_TRUE(Dialogs->FileDialogs.isEmpty());
    EXPECT_EQ(Dialogs->PrinterDialogs, 0);
}

TEST_F(RichTextBarTest, AFileOpensInOneWindowAndAFileThatFailsLeavesNone)
{
    const QString file = Write(QStringLiteral("once.rtf"), kRedBoldRtf);
    TRichEditMDIChild *first = Main->OpenRichTextFile(file);
    TRichEditMDIChild *second = Main->OpenRichTextFile(file);
    // Opening the same path again hands back the window that shows it.
    EXPECT_EQ(first, second);
    EXPECT_EQ(RichTextWindows().size(), 1u);

    // The error reaches the caller, and no empty window is left behind for the file that could not
    // be read.
    EXPECT_THROW(Main->OpenRichTextFile(PathOf(QStringLiteral("missing.rtf"))), EInOutError);
    EXPECT_EQ(RichTextWindows().size(), 1u);
}

TEST_F(RichTextBarTest, CommentsNoPlotWindowTakesOpenInRichTextWindows)
{
    // Three kinds of comment go in: one that names a file, one that carries RTF bytes, and a
    // summary built from plain text. They open as an editable window under the file's name, an
    // editable "Untitled" one and a read-only one.
    const QString file = Write(QStringLiteral("comment.rtf"), kRedBoldRtf);
    TGetDataResultList list;
    auto named = std::make_unique<TRichTextObject>();
    named->SetFullFileName(file);
    list.push_back(std::move(named));
    auto bytes = std::make_unique<TRichTextObject>();
    bytes->SetRichTextCommentStream(QByteArrayLiteral("{\\rtf1\\ansi {\\b loose} bytes\\par}"));
    list.push_back(std::move(bytes));
    auto summary = std::make_unique<TRichTextWrapper>();
    summary->Append(QStringLiteral("Care summary"));
    list.push_back(std::move(summary));
    Main->ShowDataObjects(QString(), list, Main.get(), gdrtComment);
    // The objects are taken out of the caller's list, which must be empty afterwards.
    EXPECT_TRUE(list.empty());

    const std::vector<TRichEditMDIChild *> windows = RichTextWindows();
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[0]->FileName, file);
    // The blanks after the RTF control words end those words and are not text, and the closing
    // \par adds no empty line here.
    EXPECT_EQ(windows[1]->Editor->toPlainText(), QStringLiteral("loose bytes"));
    EXPECT_EQ(windows[1]->FileName, QStringLiteral("Untitled"));
    EXPECT_FALSE(windows[1]->Editor->isReadOnly());
    EXPECT_EQ(windows[2]->Editor->toPlainText(), QStringLiteral("Care summary"));
    EXPECT_TRUE(windows[2]->Editor->isReadOnly());
    EXPECT_EQ(windows[2]->StatusBarPanels[1]->text(), QStringLiteral("Read only"));

    // The file already shown comes to the front instead of opening twice.
    TGetDataResultList again;
    auto same = std::make_unique<TRichTextObject>();
    same->SetFullFileName(file);
    again.push_back(std::move(same));
    Main->ShowDataObjects(QString(), again, Main.get(), gdrtComment);
    EXPECT_EQ(RichTextWindows().size(), 3u);
    EXPECT_EQ(Main->ChildWindows().GetActiveMDIChild(), windows[0]);
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(RichTextBarTest, TheTreeRenamesTheWindowsFileAndTheGripSavesIntoAFolder)
{
    // Without the disc browsers and the internet branch, the folder added below is the one top
    // item, as the ASSERT on the count checks.
    Main->FreeDiscBrowsers();
    Main->DataBrowser().SetInternetEnabled(false);
    ASSERT_TRUE(Folder.mkdir(QStringLiteral("notes")));
    const QString file = Write(QStringLiteral("notes/ward.rtf"), kRedBoldRtf);
    Main->AddBrowserPath(Temporary.path());
    Main->DataBrowser().RebuildTree();
    ASSERT_EQ(Main->DataBrowser().TreeView1().topLevelItemCount(), 1);
    QTreeWidgetItem *top = Main->DataBrowser().TreeView1().topLevelItem(0);
    // Each level is expanded before its children are looked at, since a folder's entries need not
    // be in the tree before that.
    top->setExpanded(true);
    QTreeWidgetItem *notes = nullptr;
    // Searched by name, because the top folder may hold other entries beside "notes".
    for (int i = 0; i < top->childCount(); ++i)
        if (top->child(i)->text(0) == QStringLiteral("notes"))
            notes = top->child(i);
    ASSERT_NE(notes, nullptr);
    notes->setExpanded(true);
    ASSERT_EQ(notes->childCount(), 1);
    QTreeWidgetItem *ward = notes->child(0);

    TRichEditMDIChild *child = Main->OpenRichTextFile(file);
    // The name is given without its extension, and ".rtf" stays: notes/ward.rtf becomes
    // notes/icu.rtf, on disk and in the window that has it open.
    QString newName = QStringLiteral("icu");
    ASSERT_TRUE(Main->TreeView1Edited(TTreeWidgetAdapter::NodeOf(ward), newName));
    EXPECT_EQ(child->FileName, PathOf(QStringLiteral("notes/icu.rtf")));
    EXPECT_TRUE(QFileInfo::exists(child->FileName));

    // The grip dropped on the folder: a new rich-text file there, which the window then shows.
    child->Editor->textCursor().insertText(QStringLiteral("dragged "));
    // visualItemRect is of use only for an item in view, so the item is scrolled to and laid out
    // before its centre is taken as the drop point.
    Main->DataBrowser().TreeView1().scrollToItem(top);
    QApplication::processEvents();
    const QPoint onTop = Main->DataBrowser().TreeView1().visualItemRect(top).center();
    child->StatusBarEndDrag(&Main->DataBrowser().TreeView1(), onTop.x(), onTop.y());
    // The top item stands for the temporary folder itself, so the new file lands there and not in
    // "notes".
    EXPECT_EQ(QFileInfo(child->FileName).path(), QDir(Temporary.path()).absolutePath());
    EXPECT_TRUE(child->FileName.endsWith(QStringLiteral(".rtf")));
    QTextDocument saved;
    ASSERT_EQ(RtfToDocument(Read(child->FileName), saved), TRtfReading::Whole);
    EXPECT_TRUE(saved.toPlainText().startsWith(QStringLiteral("dragged plain")));
    EXPECT_FALSE(child->Editor->document()->isModified());

    // Onto nothing of the tree: nothing saved, the name kept.
    const QString before = child->FileName;
    // The first point is just above the lower edge of the tree, beneath its few rows; the second
    // drop lands on a widget that is not the tree.
    child->StatusBarEndDrag(&Main->DataBrowser().TreeView1(), 5,
                            Main->DataBrowser().TreeView1().viewport()->height() - 2);
    child->StatusBarEndDrag(&Main->Frame().MDIArea(), 5, 5);
    EXPECT_EQ(child->FileName, before);
}
