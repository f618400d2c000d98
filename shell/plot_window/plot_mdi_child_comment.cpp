// The comment editor above the plot: the rich-text tool bar's commands and the transfer of the
// comment to and from the plot.

#include "core/text/text_file_decoding.h"
#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_writer.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_text_bar_commands.h"
#include "sources/readers/files/rich_text_object.h"

#include <QMdiArea>
#include <QSplitter>
#include <QTextEdit>

// The editor counts as open when the splitter's first pane is higher than one pixel: sizes of 0
// and 600 mean closed, 120 and 480 open.
bool TPlotMDIChild::CommentEditorOpen() const
{
    const QList<int> heights = splitterEditor->sizes();
    return !heights.isEmpty() && heights.first() > 1;
}

// FUpdating is set while EditorSelectionChange() fills the tool bar. Without this test, controls
// changed by that filling could send their state back as formatting of the text.
void TPlotMDIChild::EditBold()
{
    if (CommentEditorOpen() && !FUpdating)
        ApplyBarBold(*Editor, FMain.ChildWindows().RichTextBarState());
}

void TPlotMDIChild::EditItalic()
{
    if (CommentEditorOpen() && !FUpdating)
        ApplyBarItalic(*Editor, FMain.ChildWindows().RichTextBarState());
}

void TPlotMDIChild::EditUnderline()
{
    if (CommentEditorOpen() && !FUpdating)
        ApplyBarUnderline(*Editor, FMain.ChildWindows().RichTextBarState());
}

void TPlotMDIChild::EditBullets()
{
    if (CommentEditorOpen() && !FUpdating)
        ApplyBarBullets(*Editor, FMain.ChildWindows().RichTextBarState());
}

void TPlotMDIChild::EditAlign(Qt::Alignment Align)
{
    if (CommentEditorOpen() && !FUpdating)
        Editor->setAlignment(Align);
}

void TPlotMDIChild::EditFontName()
{
    if (!FUpdating)
        ApplyBarFontName(*Editor, FMain.ChildWindows().RichTextBarState());
}

void TPlotMDIChild::EditFontSize()
{
    if (!FUpdating)
        ApplyBarFontSize(*Editor, FMain.ChildWindows().RichTextBarState());
}

void TPlotMDIChild::EditFontColor()
{
    if (!FUpdating)
        ApplyBarFontColor(*Editor, FMain.ChildWindows().RichTextBarState());
}

void TPlotMDIChild::EditCut()
{
    if (CommentEditorOpen())
        Editor->cut();
}

void TPlotMDIChild::EditUndo()
{
    if (CommentEditorOpen())
        Editor->undo();
}

void TPlotMDIChild::EditorChange()
{
    // Changed, the editor no longer holds the comment as it came.
    FCommentAsLoaded.clear();
    FMain.ChildWindows().EnableRichTextUndo(Editor->document()->isUndoAvailable());
}

void TPlotMDIChild::EditorSelectionChange()
{
    // The bar serves the active window; a comment loaded into another leaves it alone.
    if (const QMdiSubWindow *active = FMain.ChildWindows().GetActiveMDIChild(); active && active != this)
        return;
    // Must enclose the call that fills the bar, since the bar commands return early while it is
    // set.
    FUpdating = true;
    FMain.ChildWindows().ShowOnRichTextBar(BarStateOfSelection(*Editor));
    FUpdating = false;
}

// With GetComment the editor's comment is packed into RTFComment; otherwise RTFComment is unpacked
// into the editor. An empty editor with nothing kept from loading packs an object without a
// comment stream.
void TPlotMDIChild::PlotRichTextComment(QString &RTFComment, bool GetComment)
{
    QTextDocument &document = *Editor->document();
    if (GetComment) {
        TRichTextObject packed;
        // Unchanged since it was loaded, the comment goes back as it came, damaged or plain.
        if (!FCommentAsLoaded.isEmpty())
            packed.SetRichTextCommentStream(FCommentAsLoaded);
        else if (!Editor->toPlainText().isEmpty())
            packed.SetRichTextCommentStream(DocumentToRtf(document));
        packed.GetAsString(RTFComment);
        return;
    }
    TRichTextObject unpacked;
    unpacked.SetFromString(RTFComment);
    const QByteArray &bytes = unpacked.GetRichTextCommentStream();
    // Switching undo off drops the document's undo history, so the user cannot undo back into the
    // comment that was shown before.
    document.setUndoRedoEnabled(false);
    Editor->clear();
    // Bytes that are not RTF are decoded and shown as plain text.
    if (RtfToDocument(bytes, document) == TRtfReading::NotRtf)
        Editor->setPlainText(DecodeTextFileBytes(bytes));
    document.setUndoRedoEnabled(true);
    document.setModified(false);
    // Has to come last: clearing and filling the editor sets off EditorChange(), which empties
    // this field. Set earlier, it would be lost, and an untouched comment would be written anew
    // instead of going back byte for byte.
    FCommentAsLoaded = bytes;
}
