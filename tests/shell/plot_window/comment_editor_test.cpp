/*
 * Covers the rich text comment of a plot window: how it travels between plot and editor, and how
 * the formatting bar and the editor act on each other. A comment comes in through
 * SetRichTextComment as a string that packs its bytes, shows in the editor and goes out through
 * GetRichTextComment. The bar belongs to the main window, which passes its clicks to the active
 * window's editor. Commands do nothing while FUpdating is set, and several also need the editor's
 * pane to be open, which OpenEditor arranges through the splitter.
 */
#include "core/controls/color_box.h"
#include "core/controls/qyv_table.h"
#include "plot_window_fixture.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/frame/frame_part.h"
#include "support/qstring_print.h"
#include "support/shell/rich_text_bar_controls.h"

#include <QFontComboBox>
#include <QLineEdit>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace {

// The string a comment of these bytes travels in, written out by hand: as many characters as
// bytes, the bytes two to a character with the low byte first, the rest zero characters.
QString CommentCarrierOf(const QByteArray &Bytes)
{
    // For "abc" this gives 0x6261, 0x0063 and 0x0000: the bytes fill the front half of the string,
    // and its length still tells how many there were, odd or even.
    QString carrier(Bytes.size(), QChar(0));
    for (qsizetype i = 0; i < Bytes.size(); ++i) {
        // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended; where
        // char is signed, 0xE9 would become 0xFFE9 and spill into the other half.
        const auto byte = static_cast<char16_t>(static_cast<unsigned char>(Bytes[i]));
        carrier[i / 2] = QChar(static_cast<char16_t>(carrier[i / 2].unicode() | (i % 2 == 0 ? byte : byte << 8)));
    }
    return carrier;
}

class CommentEditorTest : public PlotWindowFixture
{
protected:
    TPlotMDIChild *Child = nullptr;

    void SetUp() override
    {
        PlotWindowFixture::SetUp();
        std::vector<std::unique_ptr<TSerie>> series;
        series.push_back(Line(QStringLiteral("Glucose"), 0, 10));
        Child = Window(std::move(series));
    }
    void OpenEditor(bool Open) const
    {
        QList<int> sizes = Child->splitterEditor->sizes();
        const int total = sizes[0] + sizes[1];
        // The total is kept and just shared out anew between the two panes; a size of 1 for the
        // editor counts as closed, 80 as open.
        sizes[0] = Open ? 80 : 1;
        sizes[1] = total - sizes[0];
        Child->splitterEditor->setSizes(sizes);
    }
    QTextCharFormat FormatAt(int Position) const
    {
        QTextCursor at(Child->Editor->document());
        // A cursor's charFormat is that of the character before it, so position 3 reads the third
        // character, index 2.
        at.setPosition(Position);
        return at.charFormat();
    }
};

} // namespace

TEST_F(CommentEditorTest, TheCarrierHoldsTheBytesTwoToACharacterLowByteFirst)
{
    const QString carrier = CommentCarrierOf("abc");
    ASSERT_EQ(carrier.size(), 3);
    EXPECT_EQ(carrier[0].unicode(), 0x6261);
    EXPECT_EQ(carrier[1].unicode(), 0x0063);
    EXPECT_EQ(carrier[2].unicode(), 0x0000);
    Child->Plot->SetRichTextComment(carrier);
    EXPECT_EQ(Child->Editor->toPlainText(), QStringLiteral("abc"));
    EXPECT_EQ(Child->Plot->GetRichTextComment(), carrier);
}

TEST_F(CommentEditorTest, CommentsComeAndGoAsTheirBytes)
{
    const QByteArray whole = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Shift \\b report\\b0 .\\par}";
    const QByteArray damaged = whole.left(whole.size() - 1);
    struct TCommentCase
    {
        const char *Name;
        QByteArray Bytes;
        QString Shown;
    };
    const TCommentCase cases[] = {
        {"plain text, odd length", "Night shift", QStringLiteral("Night shift")},
        {"plain text, even length", "Day 12", QStringLiteral("Day 12")},
        {"whole rich text", whole, QStringLiteral("Shift report.")},
        {"rich text cut before its last brace", damaged, QStringLiteral("Shift report.")},
    };
    for (const TCommentCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Child->Plot->SetRichTextComment(CommentCarrierOf(c.Bytes));
        // The closing \par can leave an empty last line, which trimmed() takes off; the font table
        // and the bold switches add no text.
        EXPECT_EQ(Child->Editor->toPlainText().trimmed(), c.Shown);
        // Unchanged, the comment goes back exactly as it came.
        EXPECT_EQ(Child->Plot->GetRichTextComment(), CommentCarrierOf(c.Bytes));
        // Changed, it goes back as the editor's rich text.
        QTextCursor end(Child->Editor->document());
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral(" Checked"));
        const QString changed = Child->Plot->GetRichTextComment();
        // The string has one character per byte but needs just half of them, so the first size()
        // bytes of its memory are the comment. Reading them this way relies on a little-endian
        // machine, where the low byte comes first.
        const QByteArray bytes = QByteArray(reinterpret_cast<const char *>(changed.constData()), changed.size());
        EXPECT_TRUE(bytes.startsWith("{\\rtf")) << bytes.left(20).constData();
        EXPECT_TRUE(bytes.contains("Checked"));
        // And it comes in again as what the editor showed.
        Child->Plot->SetRichTextComment(changed);
        EXPECT_TRUE(Child->Editor->toPlainText().contains(QStringLiteral("Checked")));
    }
}

TEST_F(CommentEditorTest, AnEmptyEditorGivesNoComment)
{
    EXPECT_TRUE(Child->Plot->GetRichTextComment().isEmpty());
    Child->Plot->SetRichTextComment(CommentCarrierOf("note"));
    // After clearing by hand, the bytes that came in must not be given back.
    Child->Editor->clear();
    EXPECT_TRUE(Child->Plot->GetRichTextComment().isEmpty());
    Child->Plot->SetRichTextComment(QString());
    EXPECT_TRUE(Child->Editor->toPlainText().isEmpty());
    // A loaded comment leaves nothing to undo.
    EXPECT_FALSE(Child->Editor->document()->isUndoAvailable());
}

TEST_F(CommentEditorTest, TheBarsCommandsActAsTheEditorIsOpenAndNotWhileTheBarIsSet)
{
    struct TCommandCase
    {
        bool Open;
        bool Updating;
        bool StyleApplied;
        bool FontApplied;
    };
    // While the bar is being updated nothing is applied. Otherwise size and colour take effect
    // even with the editor closed, but bold, italic, underline, bullets and alignment need it
    // open.
    const TCommandCase cases[] = {
        {true, false, true, true},
        {false, false, false, true},
        {true, true, false, false},
        {false, true, false, false},
    };
    for (const TCommandCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "open " << c.Open << ", updating " << c.Updating);
        // Fresh text: nothing of the case before stays.
        Child->Editor->clear();
        Child->Editor->setCurrentCharFormat(QTextCharFormat());
        Child->Editor->setPlainText(QStringLiteral("Line one\nLine two"));
        OpenEditor(c.Open);
        Child->Editor->selectAll();
        Child->FUpdating = c.Updating;
        // The bar's control is set first because the command takes no argument and applies what
        // the bar shows; among the commands here, EditAlign is the one that is given its value.
        TRichTextBarControls(*Main).btnRTFBold->setChecked(true);
        Child->EditBold();
        TRichTextBarControls(*Main).btnRTFItalic->setChecked(true);
        Child->EditItalic();
        TRichTextBarControls(*Main).btnRTFUnderline->setChecked(true);
        Child->EditUnderline();
        TRichTextBarControls(*Main).btnRTFBullets->setChecked(true);
        Child->EditBullets();
        Child->EditAlign(Qt::AlignHCenter);
        TRichTextBarControls(*Main).editRTFFontSize->setText(QStringLiteral("21"));
        Child->EditFontSize();
        TRichTextBarControls(*Main).cboxRTFFontColor->SetSelected(clRed);
        Child->EditFontColor();
        Child->FUpdating = false;
        const QTextCharFormat format = FormatAt(3);
        EXPECT_EQ(format.fontWeight() == QFont::Bold, c.StyleApplied);
        EXPECT_EQ(format.fontItalic(), c.StyleApplied);
        EXPECT_EQ(format.fontUnderline(), c.StyleApplied);
        const QTextBlock first = Child->Editor->document()->firstBlock();
        EXPECT_EQ(first.textList() != nullptr, c.StyleApplied);
        EXPECT_EQ(bool(first.blockFormat().alignment() & Qt::AlignHCenter), c.StyleApplied);
        EXPECT_EQ(format.fontPointSize() == 21, c.FontApplied);
        EXPECT_EQ(format.foreground().color() == ToQColor(clRed), c.FontApplied);
    }
}

TEST_F(CommentEditorTest, CutAndUndoActOnlyWhileTheEditorIsOpen)
{
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        // setPlainText empties the undo history, so the cut is the one step EditUndo can take
        // back. With the editor closed, cut and undo both leave the text as it is.
        Child->Editor->setPlainText(QStringLiteral("keep"));
        OpenEditor(open);
        Child->Editor->selectAll();
        Child->EditCut();
        EXPECT_EQ(Child->Editor->toPlainText().isEmpty(), open);
        Child->EditUndo();
        EXPECT_EQ(Child->Editor->toPlainText(), QStringLiteral("keep"));
    }
}

TEST_F(CommentEditorTest, TheBarFollowsTheEditor)
{
    OpenEditor(true);
    Main->Frame().ActivateChild(Child);
    Child->Editor->setPlainText(QStringLiteral("Bold and plain"));
    QTextCursor bold(Child->Editor->document());
    bold.setPosition(0);
    // Selects [0, 4), the word Bold; merging the format sets the weight and leaves other
    // properties alone.
    bold.setPosition(4, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    bold.mergeCharFormat(format);
    Child->Editor->setTextCursor(bold);
    EXPECT_TRUE(TRichTextBarControls(*Main).btnRTFBold->isChecked());
    // Setting the bar from the selection changes nothing of the text.
    EXPECT_EQ(FormatAt(7).fontWeight(), QFont::Normal);
    QTextCursor plain(Child->Editor->document());
    // Position 10 is just past the p of "plain", so the bar has to show the plain weight there.
    plain.setPosition(10);
    Child->Editor->setTextCursor(plain);
    EXPECT_FALSE(TRichTextBarControls(*Main).btnRTFBold->isChecked());
    EXPECT_FALSE(Child->FUpdating);
    // The bar's undo button is there exactly when the editor can undo.
    Child->Editor->document()->clearUndoRedoStacks();
    // Starting from empty stacks, this insertion is the one step that can be undone.
    Child->Editor->insertPlainText(QStringLiteral("x"));
    EXPECT_TRUE(TRichTextBarControls(*Main).btnRTFUndo->isEnabled());
    Child->Editor->document()->clearUndoRedoStacks();
    Child->Editor->setPlainText(QString());
    EXPECT_FALSE(TRichTextBarControls(*Main).btnRTFUndo->isEnabled());
}

TEST_F(CommentEditorTest, TheMainWindowsBarReachesTheActiveWindowsEditor)
{
    OpenEditor(true);
    Main->Frame().ActivateChild(Child);
    Child->Editor->setPlainText(QStringLiteral("Routed"));
    Child->Editor->selectAll();
    TRichTextBarControls(*Main).btnRTFItalic->setChecked(true);
    // One handler serves several buttons and tells them apart by the control passed to it, so
    // italic and right alignment go through the same call.
    Main->btnRTFSaveClick(TRichTextBarControls(*Main).btnRTFItalic);
    EXPECT_TRUE(FormatAt(3).fontItalic());
    Main->btnRTFSaveClick(TRichTextBarControls(*Main).btnRTFRightAlign);
    EXPECT_TRUE(Child->Editor->document()->firstBlock().blockFormat().alignment() & Qt::AlignRight);
    TRichTextBarControls(*Main).editRTFFontSize->setText(QStringLiteral("17"));
    // The handler for the font name takes the size box too, again told apart by its argument.
    Main->comboRTFFontNameChange(TRichTextBarControls(*Main).editRTFFontSize);
    EXPECT_EQ(FormatAt(3).fontPointSize(), 17);
}

TEST_F(CommentEditorTest, TheEditorAndTheTableKeepTheirOwnPlainFontInTheBoldWindow)
{
    EXPECT_TRUE(Child->font().bold());
    // A widget inherits its parent's font for what it does not set itself, so the window's bold
    // would come through unless each of these sets its own weight.
    for (const QWidget *widget :
         {static_cast<const QWidget *>(Child->Editor), static_cast<const QWidget *>(Child->DataTable)})
    {
        EXPECT_EQ(widget->font().family(), QStringLiteral("Arial")) << widget->metaObject()->className();
        // pixelSize() is -1 for a font given in points, so 12 also shows that the size was set in
        // pixels.
        EXPECT_EQ(widget->font().pixelSize(), 12) << widget->metaObject()->className();
        EXPECT_FALSE(widget->font().bold()) << widget->metaObject()->className();
    }
}
