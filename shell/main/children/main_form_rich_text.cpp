// The main window's rich-text windows and the tool bar that serves them and the plot windows'
// comment editors.

#include "shell/main/main_form.h"

#include "shell/main/children/child_windows_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/window_limit.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "shell/rich_text/rich_text_bar_commands.h"

#include "core/controls/color_box.h"

#include <QAction>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <memory>

TRichEditMDIChild *TfrmMain::CreateRichEditChild()
{
    // The number passed is the count of windows already in the work area; the new one joins only
    // at addSubWindow below.
    auto *child = MakeChildWindow(int32_t(Frame().MDIArea()->subWindowList().size()),
                                  [&] { return new TRichEditMDIChild(*this); });
    Frame().MDIArea()->addSubWindow(child);
    child->show();
    child->ActivateEditor();
    return child;
}

TRichEditMDIChild *TfrmMain::OpenRichTextFile(const QString &FileName)
{
    // Names are compared as they are written, so the same file reached by a differently spelled
    // path counts as another file and opens a second window.
    for (QMdiSubWindow *window : Frame().MDIArea()->subWindowList())
        if (auto *shown = dynamic_cast<TRichEditMDIChild *>(window); shown && shown->FileName == FileName) {
            if (shown->isMinimized())
                shown->showNormal();
            shown->ActivateEditor();
            return shown;
        }
    // Read before the window joins the work area, so a file that fails leaves nothing behind.
    auto child = std::make_unique<TRichEditMDIChild>(*this);
    child->PerformFileOpen(FileName);
    Frame().MDIArea()->addSubWindow(child.get());
    child->show();
    child->ActivateEditor();
    // The work area has been the window's Qt parent since addSubWindow and deletes it in the end;
    // without the release the unique_ptr would delete the window on return.
    return child.release();
}

// Finds the command by comparing Sender's address with each button of the bar; a sender that
// matches none does nothing. The same buttons serve both kinds of window, so a new button needs a
// branch in the rich-text part and one in the plot part.
void TfrmMain::btnRTFSaveClick(QObject *Sender)
{
    const TChildWindowsPart &bar = ChildWindows();
    QMdiSubWindow *active = Frame().MDIArea()->currentSubWindow();
    if (auto *child = dynamic_cast<TRichEditMDIChild *>(active)) {
        if (Sender == bar.btnRTFSave())
            child->SaveFile();
        else if (Sender == bar.btnRTFPrint())
            child->Print();
        else if (Sender == bar.btnRTFUndo())
            child->EditUndo();
        else if (Sender == bar.btnRTFCut())
            child->EditCut();
        else if (Sender == bar.btnRTFBold())
            child->BoldButtonClick();
        else if (Sender == bar.btnRTFItalic())
            child->ItalicButtonClick();
        else if (Sender == bar.btnRTFUnderline())
            child->UnderlineButtonClick();
        else if (Sender == bar.btnRTFBullets())
            child->BulletsButtonClick();
        else if (Sender == bar.btnRTFLeftAlign() || Sender == bar.btnRTFCenterAlign() ||
                 Sender == bar.btnRTFRightAlign())
            child->AlignButtonClick(Sender);
        return;
    }
    // Save and print act on a plot window only while its comment editor is open; the other buttons
    // are passed on without that test. For the alignment a rich-text window gets the button
    // itself, a plot window the alignment worked out from it.
    auto *plot = dynamic_cast<TPlotMDIChild *>(active);
    if (!plot)
        return;
    // A plot window's comment is saved and printed with its plot.
    if (Sender == bar.btnRTFSave() && plot->CommentEditorOpen())
        Frame().ActionList()->Action(QStringLiteral("actionFileSave"))->trigger();
    else if (Sender == bar.btnRTFPrint() && plot->CommentEditorOpen())
        Frame().ActionList()->Action(QStringLiteral("actionFilePrint"))->trigger();
    else if (Sender == bar.btnRTFUndo())
        plot->EditUndo();
    else if (Sender == bar.btnRTFCut())
        plot->EditCut();
    else if (Sender == bar.btnRTFBold())
        plot->EditBold();
    else if (Sender == bar.btnRTFItalic())
        plot->EditItalic();
    else if (Sender == bar.btnRTFUnderline())
        plot->EditUnderline();
    else if (Sender == bar.btnRTFBullets())
        plot->EditBullets();
    else if (Sender == bar.btnRTFLeftAlign() || Sender == bar.btnRTFCenterAlign() || Sender == bar.btnRTFRightAlign())
        plot->EditAlign(AlignmentOfBarButton(*Sender));
}

// Only which field changed is passed on, not its new value. The casts to QObject let the differing
// widget types be compared with Sender by address.
void TfrmMain::comboRTFFontNameChange(QObject *Sender)
{
    const TChildWindowsPart &bar = ChildWindows();
    QMdiSubWindow *active = Frame().MDIArea()->currentSubWindow();
    const bool name = Sender == static_cast<QObject *>(bar.comboRTFFontName());
    const bool size = Sender == static_cast<QObject *>(bar.editRTFFontSize());
    const bool color = Sender == static_cast<QObject *>(bar.cboxRTFFontColor());
    if (auto *child = dynamic_cast<TRichEditMDIChild *>(active)) {
        if (name)
            child->FontNameChange();
        else if (size)
            child->FontSizeChange();
        else if (color)
            child->FontColorChange();
    } else if (auto *plot = dynamic_cast<TPlotMDIChild *>(active)) {
        if (name)
            plot->EditFontName();
        else if (size)
            plot->EditFontSize();
        else if (color)
            plot->EditFontColor();
    }
}

bool TfrmMain::RichTextBarWanted(const QObject *Leaving) const
{
    for (QMdiSubWindow *window : Frame().MDIArea()->subWindowList()) {
        // The window going must be skipped before the casts below: when its destroyed signal
        // arrives, only its QObject part is left, and dynamic_cast may not be used on it as a
        // window any more.
        if (static_cast<const QObject *>(window) == Leaving)
            continue;
        if (dynamic_cast<TRichEditMDIChild *>(window))
            return true;
        if (auto *plot = dynamic_cast<TPlotMDIChild *>(window); plot && plot->CommentEditorOpen())
            return true;
    }
    return false;
}

void TfrmMain::UpdateToolbarRichTextVisibility()
{
    const bool checked = Frame().ActionList()->Action(QStringLiteral("actionViewToolbarRichText"))->isChecked();
    // No window in the list equals nullptr, so here every open child counts.
    Frame().toolbarRichText()->setVisible(checked && RichTextBarWanted(nullptr));
}

void TfrmMain::Notification(QObject *AComponent, TOperation Operation)
{
    if (!AComponent || !Frame().toolbarRichText())
        return;
    // A new rich-text window is reason enough for the bar, so only the view action is asked and
    // the other windows are not searched. A new plot window changes nothing here; its comment
    // editor reports through the splitter.
    if (Operation == opInsert) {
        if (dynamic_cast<TRichEditMDIChild *>(AComponent))
            Frame().toolbarRichText()->setVisible(
                Frame().ActionList()->Action(QStringLiteral("actionViewToolbarRichText"))->isChecked());
        return;
    }
    // The window going is still listed in the work area, whatever of it is left.
    const bool checked = Frame().ActionList()->Action(QStringLiteral("actionViewToolbarRichText"))->isChecked();
    // What kind of window is going is not asked, as it can no longer be told: the windows that
    // remain decide. If the last rich-text window goes and no plot window has its comment editor
    // open, the bar hides.
    Frame().toolbarRichText()->setVisible(checked && RichTextBarWanted(AComponent));
}

void TfrmMain::WireRichTextBarTo(TPlotMDIChild &Child)
{
    // Moving the splitter can change whether the comment editor counts as open, so the bar's
    // visibility is worked out anew at each move. With the main window as context object, Qt drops
    // both connections when either side is destroyed.
    QObject::connect(Child.splitterEditor, &QSplitter::splitterMoved, this,
                     [this] { UpdateToolbarRichTextVisibility(); });
    // Qt sends destroyed from the QObject destructor, after the plot window's own parts are gone;
    // Gone is therefore good for comparing addresses, not for calling the window.
    QObject::connect(&Child, &QObject::destroyed, this, [this](QObject *Gone) { Notification(Gone, opRemove); });
}
