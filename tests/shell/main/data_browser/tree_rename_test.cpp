// Renaming a file in the data browser as a person does: picked with the mouse, F2, a name typed
// and Return. A rename that leaves the name as it was says why.

#include "core/browse/tree_view_controller.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "sources/readers/internet/internet_page_browser.h"
#include "support/qstring_print.h"
#include "support/shell/rich_text_fixture.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

// Every test starts with a tree of one expanded top item, the temporary folder, whose children are
// the files ward.rtf and icu.rtf.
class TreeRenameTest : public RichTextTest
{
protected:
    void SetUp() override
    {
        RichTextTest::SetUp();
        // The disc browsers go and the internet branch is switched off before the temporary folder
        // is added, because ItemNamed searches top item 0 and the count of one is asserted below.
        Main->FreeDiscBrowsers();
        Main->DataBrowser().SetInternetEnabled(false);
        Write(QStringLiteral("ward.rtf"), kRedBoldRtf);
        Write(QStringLiteral("icu.rtf"), kRedBoldRtf);
        Main->AddBrowserPath(Temporary.path());
        Main->DataBrowser().RebuildTree();
        ASSERT_EQ(Tree().topLevelItemCount(), 1);
        Tree().topLevelItem(0)->setExpanded(true);
        Main->activateWindow();
        // Rename finds the editor through the focus widget, which Qt reports only while a window
        // of the application is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    }

    QTreeWidget &Tree() const { return Main->DataBrowser().TreeView1(); }
    // Matches the start of the text, so it works whether or not the tree shows the extension.
    // Returns the first match, or nullptr when no child fits.
    QTreeWidgetItem *ItemNamed(const QString &Start) const
    {
        QTreeWidgetItem *top = Tree().topLevelItem(0);
        for (int i = 0; i < top->childCount(); ++i)
            if (top->child(i)->text(0).startsWith(Start))
                return top->child(i);
        return nullptr;
    }
    // Picked with the mouse, renamed by F2, the name typed and Return.
    void Rename(QTreeWidgetItem &Item, const QString &Typed)
    {
        // An item outside the visible area has no usable rectangle to click on, so it is scrolled
        // into view first.
        Tree().scrollToItem(&Item);
        QTest::mouseClick(Tree().viewport(), Qt::LeftButton, Qt::NoModifier, Tree().visualItemRect(&Item).center());
        QTest::keyClick(&Tree(), Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        // A failed assertion here leaves only Rename; the calling test goes on and checks its own
        // expectations.
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, Typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        // A second round handles what was queued while the first one ran.
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(TreeRenameTest, ARenameThatLeavesTheNameSaysWhy)
{
    const QString folder = QDir::toNativeSeparators(QDir(Temporary.path()).absolutePath() + QLatin1Char('/'));
    QTreeWidgetItem *ward = ItemNamed(QStringLiteral("ward"));
    ASSERT_NE(ward, nullptr);
    const QString shown = ward->text(0);
    // The typed "icu" has no extension, yet the message names "icu.rtf": the file's own extension
    // is added before the check for an existing file. An empty message means that the user is told
    // nothing.
    const struct
    {
        const char *Name;
        QString Typed;
        QString Message;
    } cases[] = {
        {"another extension", QStringLiteral("ward.txt"),
         QStringLiteral("The name stays \"ward.rtf\": a file keeps its extension \".rtf\".")},
        {"the name of another file", QStringLiteral("icu"),
         QStringLiteral("\"ward.rtf\" could not be renamed: \"icu.rtf\" exists already in %1.").arg(folder)},
        {"a name with a folder in it", QStringLiteral("night/ward"),
         QStringLiteral("\"night/ward\" is not a name a file or folder can have.")},
        {"the name as it was", shown, QString()},
    };
    // The same item serves all cases, so a refused rename has to leave it in the tree with its old
    // text. The entries are cleared each time, which makes the expected count exactly one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        UI->Entries.clear();
        Rename(*ward, c.Typed);
        if (c.Message.isEmpty()) {
            EXPECT_TRUE(UI->Entries.isEmpty());
        } else {
            ASSERT_EQ(UI->Entries.size(), 1);
            EXPECT_EQ(UI->Entries[0].Text, c.Message);
        }
        EXPECT_EQ(ward->text(0), shown);
        EXPECT_TRUE(QFileInfo::exists(PathOf(QStringLiteral("ward.rtf"))));
        EXPECT_TRUE(QFileInfo::exists(PathOf(QStringLiteral("icu.rtf"))));
    }
    // A rename that goes through says nothing.
    UI->Entries.clear();
    // The extension is left out here too: "night" becomes "night.rtf" on disc.
    Rename(*ward, QStringLiteral("night"));
    EXPECT_TRUE(UI->Entries.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(PathOf(QStringLiteral("night.rtf"))));
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("ward.rtf"))));
}
