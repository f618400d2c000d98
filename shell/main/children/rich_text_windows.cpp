// The rich-text windows and the tool bar that serves them and the plot windows' comment editors.

#include "shell/main/children/child_windows_part.h"

#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/window_limit.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "shell/rich_text/rich_text_bar_commands.h"

#include <QAction>
#include <QMdiArea>
#include <QSplitter>
#include <QToolBar>
#include <memory>

TRichEditMDIChild *TChildWindowsPart::CreateRichEditChild()
{
    auto *child = MakeChildWindow(int32_t(FWindow.Frame().MDIArea().subWindowList().size()),
                                  [&] { return new TRichEditMDIChild(FWindow); });
    FWindow.Frame().MDIArea().addSubWindow(child);
    child->show();
    child->ActivateEditor();
    return child;
}

// A file that is already open gets its window activated instead of a second one. The names are
// compared as exact strings, so another spelling of the same path does not match.
TRichEditMDIChild *TChildWindowsPart::OpenRichTextFile(const QString &FileName)
{
    for (QMdiSubWindow *window : FWindow.Frame().MDIArea().subWindowList())
        if (auto *shown = dynamic_cast<TRichEditMDIChild *>(window); shown && shown->FileName == FileName) {
            // Only a minimized window is restored; showNormal on a maximized one would shrink it.
            if (shown->isMinimized())
                shown->showNormal();
            shown->ActivateEditor();
            return shown;
        }
    // Read before the window joins the work area, so a file that fails leaves nothing behind.
    auto child = std::make_unique<TRichEditMDIChild>(FWindow);
    child->PerformFileOpen(FileName);
    FWindow.Frame().MDIArea().addSubWindow(child.get());
    child->show();
    child->ActivateEditor();
    // The work area has owned the window since addSubWindow; without the release the pointer would
    // delete it on return.
    return child.release();
}

// Serves every button of the bar: the sender gives the button, the current window gives the
// receiver. A rich-text window handles all commands itself, a plot window passes them to its
// comment editor, and with another window or none the click has no effect.
void TChildWindowsPart::btnRTFSaveClick(QObject *Sender)
{
    const TRichTextBar::TButton button = FRichTextBar.ButtonOf(Sender);
    // currentSubWindow still names the window when the main window is not the active one, where
    // activeSubWindow can be null.
    QMdiSubWindow *active = FWindow.Frame().MDIArea().currentSubWindow();
    if (auto *child = dynamic_cast<TRichEditMDIChild *>(active)) {
        switch (button) {
        case TRichTextBar::rbSave:
            child->SaveFile();
            break;
        case TRichTextBar::rbPrint:
            child->Print();
            break;
        case TRichTextBar::rbUndo:
            child->EditUndo();
            break;
        case TRichTextBar::rbCut:
            child->EditCut();
            break;
        case TRichTextBar::rbBold:
            child->BoldButtonClick();
            break;
        case TRichTextBar::rbItalic:
            child->ItalicButtonClick();
            break;
        case TRichTextBar::rbUnderline:
            child->UnderlineButtonClick();
            break;
        case TRichTextBar::rbBullets:
            child->BulletsButtonClick();
            break;
        case TRichTextBar::rbAlign:
            // Sender goes along because rbAlign alone does not say which of the three buttons was
            // clicked.
            child->AlignButtonClick(Sender);
            break;
        case TRichTextBar::rbNone:
            break;
        }
        return;
    }
    auto *plot = dynamic_cast<TPlotMDIChild *>(active);
    if (!plot)
        return;
    // A plot window's comment is saved and printed with its plot.
    switch (button) {
    // Goes through the main window's own save action, and only while the comment editor is open;
    // otherwise the click is ignored.
    case TRichTextBar::rbSave:
        if (plot->CommentEditorOpen())
            FWindow.Frame().Action(QStringLiteral("actionFileSave"))->trigger();
        break;
    case TRichTextBar::rbPrint:
        if (plot->CommentEditorOpen())
            FWindow.Frame().Action(QStringLiteral("actionFilePrint"))->trigger();
        break;
    case TRichTextBar::rbUndo:
        plot->EditUndo();
        break;
    case TRichTextBar::rbCut:
        plot->EditCut();
        break;
    case TRichTextBar::rbBold:
        plot->EditBold();
        break;
    case TRichTextBar::rbItalic:
        plot->EditItalic();
        break;
    case TRichTextBar::rbUnderline:
        plot->EditUnderline();
        break;
    case TRichTextBar::rbBullets:
        plot->EditBullets();
        break;
    case TRichTextBar::rbAlign:
        // Sender cannot be null here, since ButtonOf answers rbNone for null.
        plot->EditAlign(AlignmentOfBarButton(*Sender));
        break;
    case TRichTextBar::rbNone:
        break;
    }
}

// The counterpart of btnRTFSaveClick for the font fields. It tells the window only which field
// changed, not the new value; a sender that is no field gives rfNone and matches no branch.
void TChildWindowsPart::comboRTFFontNameChange(QObject *Sender)
{
    const TRichTextBar::TField field = FRichTextBar.FieldOf(Sender);
    QMdiSubWindow *active = FWindow.Frame().MDIArea().currentSubWindow();
    if (auto *child = dynamic_cast<TRichEditMDIChild *>(active)) {
        if (field == TRichTextBar::rfFontName)
            child->FontNameChange();
        else if (field == TRichTextBar::rfFontSize)
            child->FontSizeChange();
        else if (field == TRichTextBar::rfFontColor)
            child->FontColorChange();
    } else if (auto *plot = dynamic_cast<TPlotMDIChild *>(active)) {
        if (field == TRichTextBar::rfFontName)
            plot->EditFontName();
        else if (field == TRichTextBar::rfFontSize)
            plot->EditFontSize();
        else if (field == TRichTextBar::rfFontColor)
            plot->EditFontColor();
    }
}

// True when a rich-text window or a plot window with an open comment editor exists, leaving out
// Leaving; null leaves out none.
bool TChildWindowsPart::RichTextBarWanted(const QObject *Leaving) const
{
    for (QMdiSubWindow *window : FWindow.Frame().MDIArea().subWindowList()) {
        // Must come before the casts: Leaving may be in the middle of its destruction, when it is
        // good for nothing but a comparison of addresses.
        if (static_cast<const QObject *>(window) == Leaving)
            continue;
        if (dynamic_cast<TRichEditMDIChild *>(window))
            return true;
        if (auto *plot = dynamic_cast<TPlotMDIChild *>(window); plot && plot->CommentEditorOpen())
            return true;
    }
    return false;
}

void TChildWindowsPart::UpdateToolbarRichTextVisibility()
{
    const bool checked = FWindow.Frame().Action(QStringLiteral("actionViewToolbarRichText"))->isChecked();
    // The bar needs both: the user's tick in the view menu and a window that can use it.
    FWindow.Frame().toolbarRichText()->setVisible(checked && RichTextBarWanted(nullptr));
}

void TChildWindowsPart::Notification(QObject *AComponent, TOperation Operation)
{
    if (!AComponent || !FWindow.Frame().toolbarRichText())
        return;
    // A new rich-text window is reason enough for the bar, so the other windows are not asked.
    // Other insertions change nothing here; a plot window counts only once its comment editor is
    // open.
    if (Operation == opInsert) {
        if (dynamic_cast<TRichEditMDIChild *>(AComponent))
            FWindow.Frame().toolbarRichText()->setVisible(
                FWindow.Frame().Action(QStringLiteral("actionViewToolbarRichText"))->isChecked());
        return;
    }
    // The window going is still listed in the work area, whatever of it is left.
    const bool checked = FWindow.Frame().Action(QStringLiteral("actionViewToolbarRichText"))->isChecked();
    FWindow.Frame().toolbarRichText()->setVisible(checked && RichTextBarWanted(AComponent));
}

void TChildWindowsPart::WireRichTextBarTo(TPlotMDIChild &Child)
{
    // Moving the splitter can open or close the comment editor, so the need for the bar is worked
    // out again.
    QObject::connect(Child.splitterEditor, &QSplitter::splitterMoved, &FWindow,
                     [this] { UpdateToolbarRichTextVisibility(); });
    // destroyed is emitted from the QObject destructor, when the TPlotMDIChild part is already
    // gone. That is why the removal path of Notification must not cast or call into Gone.
    QObject::connect(&Child, &QObject::destroyed, &FWindow, [this](QObject *Gone) { Notification(Gone, opRemove); });
}
