// The Edit menu: Undo of the newest group, Copy from the active child, Paste and the paste wizard.

#include "shell/main/commands/menu_tables.h"

#include "platform/base/ui_services.h"
#include "platform/clipboard/clipboard.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/undo_objects.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/data_road/edit_paste.h"
#include "shell/main/data_road/edit_undo.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "shell/web/inet_browser.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolTip>

namespace {

bool HasSelection(const QTextEdit &Editor) { return Editor.textCursor().hasSelection(); }

// A collapsed editor that holds the focus (it takes it when its window is activated) counts as
// not focused: the user cannot see it.
bool CommentEditorFocused(const TPlotMDIChild &Child) { return Child.CommentEditorOpen() && Child.Editor->hasFocus(); }

// The plot window's comment editor, when it has the focus and a selection.
QTextEdit *CommentSelectionToCopy(const TPlotMDIChild &Child)
{
    return CommentEditorFocused(Child) && HasSelection(*Child.Editor) ? Child.Editor : nullptr;
}

// How Copy serves one kind of child window: whether it can, and the copy itself.
struct TChildCopy
{
    bool (*CanCopy)(TfrmMain &Main, QMdiSubWindow &Child);
    void (*Copy)(TfrmMain &Main, QMdiSubWindow &Child);
};

bool PlotWindowCanCopy(TfrmMain &, QMdiSubWindow &Child)
{
    auto &window = static_cast<TPlotMDIChild &>(Child);
    if (CommentEditorFocused(window))
        return HasSelection(*window.Editor);
    return window.Plot->CanCopyToClipboard();
}

void PlotWindowCopy(TfrmMain &Main, QMdiSubWindow &Child)
{
    auto &window = static_cast<TPlotMDIChild &>(Child);
    if (QTextEdit *comment = CommentSelectionToCopy(window))
        comment->copy();
    else
        window.Plot->CopyToClipboard(Main.DataRoad().ShowDetailsInTable());
}

bool RichTextWindowCanCopy(TfrmMain &, QMdiSubWindow &Child)
{
    return HasSelection(*static_cast<TRichEditMDIChild &>(Child).Editor);
}

void RichTextWindowCopy(TfrmMain &, QMdiSubWindow &Child)
{
    QTextEdit &editor = *static_cast<TRichEditMDIChild &>(Child).Editor;
    if (HasSelection(editor))
        editor.copy();
}

bool WebBrowserWindowCanCopy(TfrmMain &, QMdiSubWindow &Child)
{
    return static_cast<TfrmINetBrowser &>(Child).CanCopyFromFocusedEdit();
}

void WebBrowserWindowCopy(TfrmMain &, QMdiSubWindow &Child)
{
    static_cast<TfrmINetBrowser &>(Child).CopyFromFocusedEdit();
}

const TChildCopy *ChildCopyOf(QMdiSubWindow &Window)
{
    static const TChildCopy plotWindow{PlotWindowCanCopy, PlotWindowCopy};
    static const TChildCopy richTextWindow{RichTextWindowCanCopy, RichTextWindowCopy};
    static const TChildCopy webBrowserWindow{WebBrowserWindowCanCopy, WebBrowserWindowCopy};
    if (dynamic_cast<TPlotMDIChild *>(&Window))
        return &plotWindow;
    if (dynamic_cast<TRichEditMDIChild *>(&Window))
        return &richTextWindow;
    if (dynamic_cast<TfrmINetBrowser *>(&Window))
        return &webBrowserWindow;
    return nullptr;
}

// Without child windows: the focused text control with a selection, else nullptr.
QWidget *FocusedControlWithSelection()
{
    QWidget *focused = QApplication::focusWidget();
    if (auto *line = qobject_cast<QLineEdit *>(focused))
        return line->hasSelectedText() ? line : nullptr;
    if (auto *edit = qobject_cast<QTextEdit *>(focused))
        return HasSelection(*edit) ? edit : nullptr;
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focused))
        return plain->textCursor().hasSelection() ? plain : nullptr;
    return nullptr;
}

void CopyFromFocusedControl()
{
    QWidget *control = FocusedControlWithSelection();
    if (auto *line = qobject_cast<QLineEdit *>(control))
        line->copy();
    else if (auto *edit = qobject_cast<QTextEdit *>(control))
        edit->copy();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->copy();
}

bool CopyIsPossible(TfrmMain &Main)
{
    if (Main.Frame().MDIArea().subWindowList().isEmpty())
        return FocusedControlWithSelection() != nullptr;
    QMdiSubWindow *active = Main.Frame().MDIArea().currentSubWindow();
    const TChildCopy *copy = active ? ChildCopyOf(*active) : nullptr;
    return copy && copy->CanCopy(Main, *active);
}

void Copy(TfrmMain &Main)
{
    const THourglass hourglass;
    if (Main.Frame().MDIArea().subWindowList().isEmpty()) {
        CopyFromFocusedControl();
        return;
    }
    QMdiSubWindow *active = Main.Frame().MDIArea().currentSubWindow();
    if (const TChildCopy *copy = active ? ChildCopyOf(*active) : nullptr)
        copy->Copy(Main, *active);
}

QString UndoCaption(const TUndoObjectsList &List)
{
    const QString undo = QCoreApplication::translate("TMainActions", "Undo");
    const TUndoObject *newest = List.Last();
    return newest ? undo + QLatin1Char(' ') + newest->Caption : undo;
}

// What an undo takes back, in words: the newest step's caption and the series it was made on.
QString UndoneText(const TUndoObjectsList &List)
{
    const TUndoObject *newest = List.Last();
    if (!newest)
        return QString();
    QString text = QCoreApplication::translate("TMainActions", "Undone: %1").arg(newest->Caption);
    if (const auto *record = dynamic_cast<const TSeriesUndo *>(newest); record && record->GetSeries())
        text += QStringLiteral(" (%1)").arg(record->GetSeries()->GetCaption());
    return text;
}

// Undo goes back to the newest recorded step, which may lie out of sight (an edited cell far
// up the table) behind steps that record nothing: the work area says what it took back.
void ShowUndone(const TfrmMain &Main, const QString &Text)
{
    QWidget &area = Main.Frame().MDIArea();
    QToolTip::showText(area.mapToGlobal(area.rect().center()), Text, &area, QRect(), 5000);
}

void UndoNewest(const TCommandCall &Call)
{
    TfrmMain &main = Call.Main;
    const QString undone = UndoneText(main.DataRoad().UndoList());
    const int32_t records = main.DataRoad().UndoList().Count();
    UndoNewestGroup(main);
    // An undo that failed at once has said so and taken nothing back.
    if (!undone.isEmpty() && main.DataRoad().UndoList().Count() < records)
        ShowUndone(main, undone);
}

constexpr TCommandRow EditRows[] = {
    {.Name = "actionEdit",
     .Caption = "Edit",
     .Kind = TActionKind::Heading,
     .Execute = OpensItsSubmenu,
     .Update = KeepsItsState},
    {.Name = "actionEditUndo",
     .Caption = "Undo",
     .Hint = "Undo",
     .Shortcut = "Ctrl+Z",
     .ImageIndex = 46,
     .Execute = UndoNewest,
     .Update =
         [](const TCommandCall &Call) {
             Call.Action.setEnabled(Call.Main.DataRoad().UndoList().Count() > 0);
             Call.Action.setText(UndoCaption(Call.Main.DataRoad().UndoList()));
         }},
    {.Name = "actionEditCopy",
     .Caption = "Copy",
     .Hint = "Copy",
     .Shortcut = "Ctrl+C",
     .ImageIndex = 30,
     .Execute = [](const TCommandCall &Call) { Copy(Call.Main); },
     .Update = [](const TCommandCall &Call) { Call.Action.setEnabled(CopyIsPossible(Call.Main)); },
     .Prepare = Disable},
    // The main window sets the state, only when it changes, here and on every clipboard change.
    {.Name = "actionEditPaste",
     .Caption = "Paste",
     .Hint = "Paste",
     .Shortcut = "Ctrl+V",
     .ImageIndex = 29,
     .Execute = [](const TCommandCall &Call) { Paste(Call.Main, nullptr); },
     .Update = [](const TCommandCall &Call) { Call.Main.Frame().UpdatePasteAvailability(); }},
    {.Name = "actionEditPasteWizard",
     .Caption = "Paste Wizard...",
     .Execute = [](const TCommandCall &Call) { Call.Main.DataRoad().RunImportWizard(QString(), true); },
     .Update =
         [](const TCommandCall &Call) {
             const QMimeData *held = Clipboard().GetMimeData();
             Call.Action.setEnabled(held && held->hasText());
         }},
};

} // namespace

const TMenuTable EditMenuTable{"Edit", TActionListId::Main, "actionEdit", TPlace::EditMenu, 1, EditRows};
