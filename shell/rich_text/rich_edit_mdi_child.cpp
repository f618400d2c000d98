/*
 * Runs a rich-text editing window of the main window's work area: a ruler with indent markers, an
 * editor and a status bar. Signals of the editor lead to SelectionChange and RichEditChange, which
 * refresh markers, menu items and status panels, and the shared tool bar too while it belongs to
 * this window. The tool bar's handlers go the other way: they apply the bar's state to the editor
 * and give it the focus. FUpdating keeps a refresh from coming back as a command, and FDragging
 * keeps it from moving a marker the mouse holds. The widgets must be built before the menu and the
 * ruler's wiring, which use them.
 */
#include "shell/rich_text/rich_edit_mdi_child.h"

#include "core/browse/tree_view_controller.h"
#include "shell/app/guarded_call.h"
#include "shell/drag/internal_drag.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/rich_text/rich_text_bar_commands.h"
#include "shell/rich_text/rich_text_ruler.h"
#include "shell/rich_text/ruler_geometry.h"
#include "shell/rich_text/status_grip.h"
#include "shell/services/dialog_services.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFrame>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The regular files among the local files of a drop, in their order.
QStringList DroppedFilesOf(const QMimeData *Mime)
{
    QStringList files;
    // No data or no URLs gives an empty list, which eventFilter takes as a sign to leave the event
    // to the editor.
    if (!Mime || !Mime->hasUrls())
        return files;
    // Web links are passed over: a drop of one local file and one http address yields a single
    // path.
    for (const QUrl &url : Mime->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

// The bar owns the label, and panels stand from left to right in the order of these calls.
QLabel *NewStatusPanel(QStatusBar &Bar, int Width, Qt::Alignment Alignment)
{
    auto *panel = new QLabel(&Bar);
    panel->setFixedWidth(Width);
    panel->setAlignment(Alignment | Qt::AlignVCenter);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    Bar.addWidget(panel);
    return panel;
}

} // namespace

// The signals are connected only after the three build steps: RichEditChange uses the undo item
// and the status panels without testing them, so a change signalled earlier would meet null
// pointers.
TRichEditMDIChild::TRichEditMDIChild(TfrmMain &Main) : FMain(Main)
{
    setObjectName(QStringLiteral("RichEditMDIChild"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Rich Text Editor"));
    setProperty("HelpContext", HelpContext);
    FileName = UntitledName();
    BuildWidgets();
    BuildEditMenu();
    WireRuler();
    resize(520, 400);
    connect(Editor, &QTextEdit::cursorPositionChanged, this, [this] { SelectionChange(); });
    connect(Editor, &QTextEdit::selectionChanged, this, [this] { SelectionChange(); });
    connect(Editor, &QTextEdit::currentCharFormatChanged, this, [this] { SelectionChange(); });
    connect(Editor, &QTextEdit::textChanged, this, [this] { RichEditChange(); });
    // This connection and the next hang on the document object, not on the editor: an editor given
    // another document would no longer report its modified flag or its undo state here.
    connect(Editor->document(), &QTextDocument::modificationChanged, this, [this] { RichEditChange(); });
    connect(Editor->document(), &QTextDocument::undoAvailable, this, [this] { RichEditChange(); });
    // The clipboard belongs to the whole application, so a copy made in another window or program
    // also brings the Paste item up to date.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdatePaste(); });
    // The tool bar is shared: the window coming to the front shows its own state there.
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] {
        SelectionChange();
        RichEditChange();
    });
    // Announced last, when widgets, menu and connections are in place; the destructor's opRemove
    // is its counterpart.
    FMain.Notification(this, TChildWindowsPart::opInsert);
}

TRichEditMDIChild::~TRichEditMDIChild()
{
    // The editor and its document go after this object's members: nothing of theirs may reach
    // the handlers any more.
    Editor->viewport()->removeEventFilter(this);
    Editor->disconnect(this);
    Editor->document()->disconnect(this);
    QGuiApplication::clipboard()->disconnect(this);
    FMain.Notification(this, TChildWindowsPart::opRemove);
}

QString TRichEditMDIChild::UntitledName() { return tr("Untitled"); }

void TRichEditMDIChild::BuildWidgets()
{
    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Ruler = new TRichTextRuler(client);
    layout->addWidget(Ruler);

    Editor = new TShownTextEditor(client);
    Editor->setObjectName(QStringLiteral("Editor"));
    // The editor's own font, which its document takes as its default: a document font alone
    // would give way to the window's font once the window joins the work area.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    Editor->setFont(font);
    Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Editor->setTabChangesFocus(false);
    Editor->setAcceptRichText(true);
    // The selection stays visible while another control has the focus.
    QPalette palette = Editor->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    Editor->setPalette(palette);
    // Drags reach a scroll area's viewport rather than the editor itself, so the filter has to sit
    // there.
    Editor->viewport()->installEventFilter(this);
    // The ruler draws its bars from the editor's own tab distance; a later change of that distance
    // has to be passed on again.
    Ruler->SetTabDistance(Editor->tabStopDistance());
    ApplyTextMargin();
    // The stretch of 1 gives the spare height to the editor, while the ruler's height is fixed.
    layout->addWidget(Editor, 1);

    StatusBar = new QStatusBar(client);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusGrip = new TStatusGrip(StatusBar);
    StatusGrip->OnStartDrag = [this] { StartGripDrag(); };
    StatusBar->addWidget(StatusGrip);
    StatusBarPanels = {NewStatusPanel(*StatusBar, 120, Qt::AlignLeft), NewStatusPanel(*StatusBar, 60, Qt::AlignHCenter),
                       NewStatusPanel(*StatusBar, 50, Qt::AlignLeft)};
    layout->addWidget(StatusBar);
    setWidget(client);
}

std::vector<QAction *> TRichEditMDIChild::GetMergedMenus() const { return {EditMenu->menuAction()}; }

void TRichEditMDIChild::BuildEditMenu()
{
    EditMenu = new QMenu(tr("&Edit"), this);
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    // Merged into the main window's menu bar with the menus of group 1.
    EditMenu->menuAction()->setProperty("GroupIndex", 1);
    const auto item = [this](const QString &Caption, const QString &Hint, QKeySequence Keys,
                             void (TRichEditMDIChild::*Handler)()) {
        QAction *action = EditMenu->addAction(Caption);
        action->setStatusTip(Hint);
        action->setShortcut(Keys);
        // The shortcut works only while the focus is inside this window, so several open windows
        // can each have their own Ctrl+Z without a clash.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, [this, Handler] { RunGuarded([&] { (this->*Handler)(); }); });
        // A shortcut of this context counts for the widgets that hold the action, so the window
        // must hold it besides the menu; with the menu alone, keys typed in the editor would not
        // reach it.
        addAction(action);
        return action;
    };
    EditUndoItem =
        item(tr("&Undo"), tr("Undo the last action"), QKeySequence(tr("Ctrl+Z")), &TRichEditMDIChild::EditUndo);
    EditMenu->addSeparator();
    EditCutItem = item(tr("Cu&t"), tr("Delete selected item"), QKeySequence(tr("Ctrl+X")), &TRichEditMDIChild::EditCut);
    EditCopyItem = item(tr("&Copy"), tr("Copy selected item to clipboard"), QKeySequence(tr("Ctrl+C")),
                        &TRichEditMDIChild::EditCopy);
    EditPasteItem = item(tr("&Paste"), tr("Paste contents of clipboard"), QKeySequence(tr("Ctrl+V")),
                         &TRichEditMDIChild::EditPaste);
    EditMenu->addSeparator();
    EditFontItem = item(tr("&Font..."), QString(), QKeySequence(), &TRichEditMDIChild::SelectFont);
    // A new document has nothing to undo and nothing selected. RichEditChange later switches Undo,
    // and UpdateCursorPos switches Cut and Copy.
    EditUndoItem->setEnabled(false);
    EditCutItem->setEnabled(false);
    EditCopyItem->setEnabled(false);
    UpdatePaste();
}

void TRichEditMDIChild::WireRuler()
{
    // Press and move are the same for the three markers. Only the release differs, as each marker
    // changes an indent of its own.
    for (TRulerMarker *marker : {Ruler->FirstInd, Ruler->LeftInd, Ruler->RightInd}) {
        marker->OnMouseDown = [this](TRulerMarker &Sender, int32_t X) { RulerItemMouseDown(Sender, X); };
        marker->OnMouseMove = [this](TRulerMarker &Sender, int32_t X) { RulerItemMouseMove(Sender, X); };
    }
    Ruler->FirstInd->OnMouseUp = [this](TRulerMarker &, int32_t) { FirstIndMouseUp(); };
    Ruler->LeftInd->OnMouseUp = [this](TRulerMarker &, int32_t) { LeftIndMouseUp(); };
    Ruler->RightInd->OnMouseUp = [this](TRulerMarker &, int32_t) { RightIndMouseUp(); };
    // Marker positions are computed from the ruler's width, so a new width places them anew even
    // when the cursor stays put.
    Ruler->OnResize = [this] { SelectionChange(); };
}

void TRichEditMDIChild::ApplyTextMargin()
{
    // The text keeps 6 pixels from the editor's left and right edges and none at the top. The
    // margin is a property of the view: neither the undo list nor the modified flag see it.
    QTextDocument &document = *Editor->document();
    const bool undo = document.isUndoRedoEnabled();
    const bool modified = document.isModified();
    // Switching undo off also empties the undo list, so this belongs to a fresh document, not to
    // one whose edits the user may still take back.
    document.setUndoRedoEnabled(false);
    QTextFrameFormat format = document.rootFrame()->frameFormat();
    // setMargin sets all four sides, so it must come before the left and right margins, which it
    // would otherwise reset to 0.
    format.setMargin(0);
    format.setLeftMargin(kRichTextMargin);
    format.setRightMargin(kRichTextMargin);
    document.rootFrame()->setFrameFormat(format);
    if (undo)
        document.setUndoRedoEnabled(true);
    document.setModified(modified);
}

void TRichEditMDIChild::resizeEvent(QResizeEvent *Event)
{
    // The base class goes first so that the contents have their new size; wrapping may then put
    // the cursor on another line although it has not moved in the text.
    QMdiSubWindow::resizeEvent(Event);
    SelectionChange();
}

void TRichEditMDIChild::showEvent(QShowEvent *Event)
{
    QMdiSubWindow::showEvent(Event);
    UpdatePaste();
    SelectionChange();
}

// The selection and the tool bar ------------------------------------------------------------------

void TRichEditMDIChild::SelectionChange()
{
    // Resizes come while the window is still being built.
    if (!Editor || !Ruler || !EditMenu)
        return;
    // While this is set, the tool bar's handlers return at once, so showing the state on the bar
    // cannot format the text.
    FUpdating = true;
    // The flag is cleared by a destructor, so it also falls when one of the calls below throws;
    // left standing, it would make the tool bar's commands dead for this window.
    struct TUpdatingEnd
    {
        bool &Flag;
        ~TUpdatingEnd() { Flag = false; }
    } end{FUpdating};
    // During a drag the markers follow the mouse. Placing them from the paragraph, whose indents
    // change only on release, would pull the marker back.
    if (!FDragging) {
        const TRulerMarkerLefts lefts =
            MarkerLeftsOf(IndentsOfBlock(Editor->textCursor().blockFormat()), Ruler->width());
        Ruler->FirstInd->move(lefts.FirstInd, Ruler->FirstInd->y());
        Ruler->LeftInd->move(lefts.LeftInd, Ruler->LeftInd->y());
        Ruler->RightInd->move(lefts.RightInd, Ruler->RightInd->y());
    }
    if (IsToolBarsWindow())
        MirrorToolBar();
    UpdateCursorPos();
}

bool TRichEditMDIChild::IsToolBarsWindow() const
{
    // A window outside a work area has no say over the bar. Inside one, it also takes the bar when
    // no child is current.
    const QMdiSubWindow *current = FMain.ChildWindows().GetActiveMDIChild();
    return mdiArea() && (current == this || current == nullptr);
}

void TRichEditMDIChild::MirrorToolBar() { FMain.ChildWindows().ShowOnRichTextBar(BarStateOfSelection(*Editor)); }

void TRichEditMDIChild::UpdateCursorPos()
{
    const QTextCursor cursor = Editor->textCursor();
    // With a selection, the panel tells where the selection begins, whichever end the cursor is
    // at.
    const int start = cursor.selectionStart();
    const QTextDocument &document = *Editor->document();
    const QTextBlock block = document.findBlock(start);
    // Lines as the editor shows them: a paragraph that wraps counts each of its lines.
    int line = 0;
    for (QTextBlock before = document.begin(); before.isValid() && before != block; before = before.next())
        line += std::max(1, before.layout() ? before.layout()->lineCount() : 0);
    int lineStart = block.position();
    if (const QTextLayout *layout = block.layout(); layout && layout->lineCount() > 0) {
        // The layout counts from the start of its paragraph, the cursor from the start of the
        // document, hence the subtraction here and the addition to lineStart below.
        const QTextLine shown = layout->lineForTextPosition(start - block.position());
        if (shown.isValid()) {
            line += shown.lineNumber();
            lineStart += shown.textStart();
        }
    }
    // The column is counted from the shown line, not the paragraph: with the paragraph at 200, the
    // line starting 80 characters into it and the cursor at 285, the column is 285 - 280 + 1 = 6.
    const int column = start - lineStart + 1;
    StatusBarPanels[0]->setText(tr("Line: %1  Col: %2").arg(line + 1, 3).arg(column, 3));
    const bool selected = cursor.hasSelection();
    EditCopyItem->setEnabled(selected);
    EditCutItem->setEnabled(selected);
    if (IsToolBarsWindow())
        FMain.ChildWindows().EnableRichTextCut(selected);
}

void TRichEditMDIChild::RichEditChange()
{
    // A read-only window keeps whatever its state panel already says.
    if (!Editor->isReadOnly())
        SetStateText(Editor->document()->isModified() ? tr("Modified") : QString());
    const bool undo = Editor->document()->isUndoAvailable();
    EditUndoItem->setEnabled(undo);
    if (IsToolBarsWindow())
        FMain.ChildWindows().EnableRichTextUndo(undo);
}

void TRichEditMDIChild::SetStateText(const QString &Text) { StatusBarPanels[1]->setText(Text); }

void TRichEditMDIChild::UpdatePaste()
{
    // The item is missing until BuildEditMenu has made it, so an earlier call does nothing.
    if (EditPasteItem)
        EditPasteItem->setEnabled(!Editor->isReadOnly() && Editor->canPaste());
}

// The tool bar's handlers ---------------------------------------------------------------------------

void TRichEditMDIChild::BoldButtonClick()
{
    if (FUpdating)
        return;
    ApplyBarBold(*Editor, FMain.ChildWindows().RichTextBarState());
    ActivateEditor();
}

void TRichEditMDIChild::ItalicButtonClick()
{
    if (FUpdating)
        return;
    ApplyBarItalic(*Editor, FMain.ChildWindows().RichTextBarState());
    ActivateEditor();
}

void TRichEditMDIChild::UnderlineButtonClick()
{
    if (FUpdating)
        return;
    ApplyBarUnderline(*Editor, FMain.ChildWindows().RichTextBarState());
    ActivateEditor();
}

void TRichEditMDIChild::BulletsButtonClick()
{
    if (FUpdating)
        return;
    ApplyBarBullets(*Editor, FMain.ChildWindows().RichTextBarState());
    ActivateEditor();
}

void TRichEditMDIChild::AlignButtonClick(const QObject *Sender)
{
    // The choice lies in the button itself, not in the bar's state, so a call without a sender has
    // nothing to apply.
    if (FUpdating || !Sender)
        return;
    Editor->setAlignment(AlignmentOfBarButton(*Sender));
    ActivateEditor();
}

void TRichEditMDIChild::FontNameChange()
{
    if (FUpdating)
        return;
    ApplyBarFontName(*Editor, FMain.ChildWindows().RichTextBarState());
    ActivateEditor();
}

void TRichEditMDIChild::FontSizeChange()
{
    if (FUpdating)
        return;
    // A size that is no usable number changes nothing, yet the focus still goes back to the
    // editor.
    ApplyBarFontSize(*Editor, FMain.ChildWindows().RichTextBarState());
    ActivateEditor();
}

void TRichEditMDIChild::FontColorChange()
{
    if (FUpdating)
        return;
    ApplyBarFontColor(*Editor, FMain.ChildWindows().RichTextBarState());
    ActivateEditor();
}

void TRichEditMDIChild::EditUndo() { Editor->undo(); }

void TRichEditMDIChild::EditCut() { Editor->cut(); }

void TRichEditMDIChild::EditCopy() { Editor->copy(); }

void TRichEditMDIChild::EditPaste() { Editor->paste(); }

void TRichEditMDIChild::SelectFont()
{
    const QTextCharFormat current = Editor->textCursor().charFormat();
    // The character format may name only some font attributes; the rest come from the document's
    // default font, so the dialog opens with the font as shown.
    const QFont initial = current.font().resolve(Editor->document()->defaultFont());
    if (const std::optional<QFont> chosen = DialogServices().Font(initial)) {
        QTextCharFormat format;
        // All properties are written, so a selection of mixed fonts becomes uniform in each of
        // them. A cancelled dialog gives no font and leaves the text alone.
        format.setFont(*chosen, QTextCharFormat::FontPropertiesAll);
        Editor->mergeCurrentCharFormat(format);
    }
    ActivateEditor();
}

void TRichEditMDIChild::ActivateEditor()
{
    // The window comes to the front before the editor takes the focus. Without a work area only
    // the focus is set.
    if (QMdiArea *area = mdiArea(); area && area->activeSubWindow() != this)
        area->setActiveSubWindow(this);
    Editor->setFocus(Qt::OtherFocusReason);
}

// The ruler -------------------------------------------------------------------------------------------

void TRichEditMDIChild::RulerItemMouseDown(TRulerMarker &Sender, int32_t X)
{
    // X counts from the marker's left edge, and the marker jumps so that its middle is under the
    // mouse. With a marker 9 wide at 100 and a press at X = 7, the offset is 4 and the marker
    // moves to 103, its middle at 107, where the mouse is.
    FDragOfs = Sender.width() / 2;
    Sender.move(Sender.x() + X - FDragOfs, Sender.y());
    FDragging = true;
}

void TRichEditMDIChild::RulerItemMouseMove(TRulerMarker &Sender, int32_t X)
{
    // X is relative to the marker as already moved, so each step adds only the remaining distance.
    // The flag is needed because moves are reported for any held button, while only a left press
    // starts a drag.
    if (FDragging)
        Sender.move(Sender.x() + X - FDragOfs, Sender.y());
}

void TRichEditMDIChild::ApplyIndents(const TParagraphIndents &Indents)
{
    // The format starts empty, so merging it changes only what SetIndentsOfBlock puts in and keeps
    // the paragraphs' other properties. With several paragraphs selected, all of them get these
    // indents.
    QTextBlockFormat format;
    SetIndentsOfBlock(format, Indents);
    Editor->textCursor().mergeBlockFormat(format);
    // The flag must fall before the refresh, or SelectionChange would leave the markers where the
    // mouse dropped them instead of where the new indents put them.
    FDragging = false;
    SelectionChange();
}

void TRichEditMDIChild::FirstIndMouseUp()
{
    // The starting indents are those of the cursor's paragraph, also when the selection covers
    // more. x() is the marker's left edge and FDragOfs the way to its middle, so the geometry gets
    // both. The other two releases work alike.
    const TParagraphIndents now = IndentsOfBlock(Editor->textCursor().blockFormat());
    ApplyIndents(FirstIndDropped(now, Ruler->FirstInd->x(), FDragOfs, Ruler->LeftInd->x()));
}

void TRichEditMDIChild::LeftIndMouseUp()
{
    const TParagraphIndents now = IndentsOfBlock(Editor->textCursor().blockFormat());
    ApplyIndents(LeftIndDropped(now, Ruler->LeftInd->x(), FDragOfs));
}

void TRichEditMDIChild::RightIndMouseUp()
{
    const TParagraphIndents now = IndentsOfBlock(Editor->textCursor().blockFormat());
    ApplyIndents(RightIndDropped(now, Ruler->RightInd->x(), FDragOfs, Ruler->width()));
}

// Drags and drops ---------------------------------------------------------------------------------------

bool TRichEditMDIChild::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched != Editor->viewport())
        return QMdiSubWindow::eventFilter(Watched, Event);
    switch (Event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A drag-enter event is derived from the drag-move event, so one cast serves both cases.
        auto *drag = static_cast<QDragMoveEvent *>(Event);
        // Returning false leaves drags without local files, such as plain text, to the editor's
        // own handling; returning true below keeps the editor from handling the event as well.
        if (DroppedFilesOf(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(Event);
        const QStringList files = DroppedFilesOf(drop->mimeData());
        if (files.isEmpty())
            return false;
        drop->acceptProposedAction();
        FilesDropped(files);
        return true;
    }
    default:
        return false;
    }
}

void TRichEditMDIChild::FilesDropped(const QStringList &Files)
{
    // Only one file is opened: from a folder, a.rtf and b.rtf, the folder is passed over, a.rtf
    // opens and b.rtf is ignored.
    const auto first =
        std::find_if(Files.begin(), Files.end(), [](const QString &Name) { return QFileInfo(Name).isFile(); });
    if (first == Files.end())
        return;
    const QString name = *first;
    RunGuarded([&] {
        // The new file replaces the present text, so the user is asked about unsaved changes
        // first; a refusal keeps the window as it is.
        if (CloseQuery())
            PerformFileOpen(name);
    });
}

void TRichEditMDIChild::StartGripDrag()
{
    TDragRecord record;
    record.Source = StatusBar;
    record.EndDrag = [this](QObject *Target, int32_t X, int32_t Y) { StatusBarEndDrag(Target, X, Y); };
    auto *drag = new QDrag(StatusGrip);
    // QDrag takes ownership of the data, hence the release.
    drag->setMimeData(BeginInternalDrag(std::move(record)).release());
    // exec returns when the drag is over. IgnoreAction means that no target took it, so the
    // internal drag begun above is called off.
    if (drag->exec(Qt::CopyAction) == Qt::IgnoreAction)
        CancelInternalDrag();
}

void TRichEditMDIChild::StatusBarEndDrag(QObject *Target, int32_t X, int32_t Y)
{
    // Only the data browser's tree takes the text, and only on a node; any other end of the drag
    // changes nothing.
    if (Target != &FMain.DataBrowser().TreeView1())
        return;
    TTreeNode *node = FMain.DataBrowser().TreeView1().NodeAt(X, Y);
    if (!node)
        return;
    // The save works with a copy of the name, so FileName stays as it was unless the save
    // succeeds.
    QString name = FileName;
    if (FMain.DataBrowser().TreeViewController1().SaveRTFTo(Editor, name, node))
        SetFileName(name);
    RichEditChange();
}
