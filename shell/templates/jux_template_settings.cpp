/*
 * Runs the modeless dialog that manages template files and edits the one the template controller
 * holds. User actions go through QActions, whose state the dialog's buttons copy; the handlers
 * change the controller, refill the controls from it and post a message that tells the main window
 * to follow. Two pieces of state tie the methods together: HasChanged decides whether a save
 * question is asked, and FFilling marks the time in which the code itself fills the controls.
 * Steps that leave or reorder a page first call SaveCurrentTab on the main window, so that the
 * open windows are in the page before it is written, swapped or left.
 */
#include "shell/templates/jux_template_settings.h"

#include "core/controls/relative_time_edit.h"
#include "core/environment/file_routines.h"
#include "core/environment/settings_paths.h"
#include "platform/base/owner_only_folder.h"
#include "platform/base/path_helpers.h"
#include "platform/base/scope_exit.h"
#include "platform/base/ui_services.h"
#include "platform/messages/messages.h"
#include "platform/registry/registry.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/services/dialog_services.h"
#include "shell/templates/template_controller.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>
#include <optional>

namespace {

// Zero-based index of the page in the controller, kept on tab nodes and graph nodes alike, so that
// either kind leads back to its page. The indexes go stale when pages are added, removed or
// swapped, which is why those steps rebuild the tree.
constexpr int TemplateNodePage = Qt::UserRole;
// Of a graph node: its part's index on the page; -1 on a tab node.
constexpr int TemplateNodePart = Qt::UserRole + 1;

// The list shows names without this ending and it is put back when a path is formed: "Lab.jux" is
// listed as "Lab".
const QString TemplateExtension = QStringLiteral(".jux");

// The button follows its action for its whole life: a click triggers the action, and a change of
// the action is copied to the button. Other code therefore enables or renames the action and
// leaves the button alone.
QPushButton *ActionButton(QAction *Action, QWidget *Parent)
{
    auto *button = new QPushButton(Action->text(), Parent);
    // Enter ends a label edit in the tree; it must not also press a button.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, Action, &QAction::trigger);
    // The button is the context object, so the connection ends when the button is destroyed and
    // the captured pointer is not used after that.
    QObject::connect(Action, &QAction::changed, button, [button, Action] {
        button->setEnabled(Action->isEnabled());
        button->setText(Action->text());
        button->setToolTip(Action->toolTip());
    });
    // Set once by hand, because the changed signal reports later changes only and the constructor
    // took just the text.
    button->setToolTip(Action->toolTip());
    return button;
}

} // namespace

// The dialog keeps references to the main window and its controller and owns neither. As a child
// widget of the main window it is destroyed with it at the latest.
TfrmJuxTemplateSettings::TfrmJuxTemplateSettings(TfrmMain &Main)
    : QDialog(&Main), FMain(Main), FController(Main.TemplatePages().TemplateController1())
{
    setObjectName(QStringLiteral("frmJuxTemplateSettings"));
    setWindowTitle(tr("Jux Templates Settings"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(false);
    // An accepted close deletes the dialog and, with it, its actions. Shrinking to the tool bar
    // must therefore hide the dialog instead of closing it.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("HelpContext", HelpContext);
    // The actions must exist before the controls, since ActionButton reads and connects them at
    // once.
    BuildActions();
    BuildControls();
    // The size has to be settled before the move, which subtracts half of it: with the main window
    // centred on (1000, 600) and a dialog of 400 by 300, rect().center() is (199, 149) and the
    // dialog goes to (801, 451).
    adjustSize();
    move(Main.geometry().center() - rect().center());
}

void TfrmJuxTemplateSettings::BuildActions()
{
    // Execute is a pointer to a member function without parameters, so the lambda drops the
    // checked flag that triggered carries. An empty hint falls back to the caption.
    const auto make = [this](const char *Name, const QString &Caption, const QString &Hint,
                             void (TfrmJuxTemplateSettings::*Execute)()) {
        auto *action = new QAction(Caption, this);
        action->setObjectName(QString::fromLatin1(Name));
        action->setToolTip(Hint.isEmpty() ? Caption : Hint);
        connect(action, &QAction::triggered, this, [this, Execute] { (this->*Execute)(); });
        return action;
    };
    actionNewTemplate = make("actionNewTemplate", tr("New"), tr("Create New Template"),
                             &TfrmJuxTemplateSettings::actionNewTemplateExecute);
    actionDeleteTemplate = make("actionDeleteTemplate", tr("Delete"), tr("Delete Current Template"),
                                &TfrmJuxTemplateSettings::actionDeleteTemplateExecute);
    actionMoveTabUp = make("actionMoveTabUp", tr("Move up"), {}, &TfrmJuxTemplateSettings::actionMoveTabUpExecute);
    actionMoveTabDown =
        make("actionMoveTabDown", tr("Move down"), {}, &TfrmJuxTemplateSettings::actionMoveTabDownExecute);
    actionAddTab = make("actionAddTab", tr("Add Tab"), {}, &TfrmJuxTemplateSettings::actionAddTabExecute);
    actionRemoveTab = make("actionRemoveTab", tr("Remove Tab"), {}, &TfrmJuxTemplateSettings::actionRemoveTabExecute);
    actionRenameTab = make("actionRenameTab", tr("Rename Tab"), {}, &TfrmJuxTemplateSettings::actionRenameTabExecute);
    actionMoreLess = make("actionMoreLess", tr("Minimize"), {}, &TfrmJuxTemplateSettings::actionMoreLessExecute);
    actionClose = make("actionClose", tr("Close"), {}, &TfrmJuxTemplateSettings::actionCloseExecute);
}

// Builds the widgets first and connects their signals last, so the initial settings made here
// reach no handler. The values come later, from RefreshDialog and FillFileList.
void TfrmJuxTemplateSettings::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *files = new QHBoxLayout;
    cboxFiles = new QComboBox(this);
    cboxFiles->setObjectName(QStringLiteral("cboxFiles"));
    cboxFiles->setMinimumWidth(200);
    files->addWidget(cboxFiles, 1);
    Button4 = ActionButton(actionNewTemplate, this);
    Button5 = ActionButton(actionDeleteTemplate, this);
    files->addWidget(Button4);
    files->addWidget(Button5);
    layout->addLayout(files);

    auto *tabs = new QHBoxLayout;
    treeviewTemplate = new QTreeWidget(this);
    treeviewTemplate->setObjectName(QStringLiteral("treeviewTemplate"));
    treeviewTemplate->setHeaderHidden(true);
    treeviewTemplate->setMinimumSize(220, 200);
    // The edit key or a click on the node already selected opens the label editor, and only on
    // nodes that RefreshTree flags as editable. Rename Tab opens it through editItem.
    treeviewTemplate->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    tabs->addWidget(treeviewTemplate, 1);
    auto *tabButtons = new QVBoxLayout;
    Button2 = ActionButton(actionMoveTabUp, this);
    Button3 = ActionButton(actionMoveTabDown, this);
    Button6 = ActionButton(actionAddTab, this);
    Button7 = ActionButton(actionRemoveTab, this);
    Button8 = ActionButton(actionRenameTab, this);
    for (QPushButton *button : {Button2, Button3})
        tabButtons->addWidget(button);
    tabButtons->addSpacing(12);
    for (QPushButton *button : {Button6, Button7, Button8})
        tabButtons->addWidget(button);
    tabButtons->addStretch(1);
    tabs->addLayout(tabButtons);
    layout->addLayout(tabs, 1);

    groupAutomation = new QGroupBox(tr("Automation"), this);
    auto *automation = new QGridLayout(groupAutomation);
    cboxAutoBackToDefault = new QCheckBox(tr("Auto return to template"), groupAutomation);
    cboxAutoBackToDefault->setObjectName(QStringLiteral("cboxAutoBackToDefault"));
    automation->addWidget(cboxAutoBackToDefault, 0, 0, 1, 2);
    automation->addWidget(new QLabel(tr("Time Out"), groupAutomation), 1, 0);
    reltimeTimeout = new TQyvRelativeTimeEdit(groupAutomation);
    reltimeTimeout->setObjectName(QStringLiteral("reltimeTimeout"));
    reltimeTimeout->SetMajorTimeUnit(itsuHours);
    reltimeTimeout->SetAllowNegative(false);
    reltimeTimeout->SetAllowIncDec(false);
    automation->addWidget(reltimeTimeout, 1, 1);
    automation->addWidget(new QLabel(tr("Displayed Tab"), groupAutomation), 2, 0);
    cboxAutoDisplayedTab = new QComboBox(groupAutomation);
    cboxAutoDisplayedTab->setObjectName(QStringLiteral("cboxAutoDisplayedTab"));
    automation->addWidget(cboxAutoDisplayedTab, 2, 1);
    layout->addWidget(groupAutomation);

    auto *bottom = new QHBoxLayout;
    btnMoreLess = ActionButton(actionMoreLess, this);
    btnMoreLess->setObjectName(QStringLiteral("btnMoreLess"));
    Button1 = ActionButton(actionClose, this);
    bottom->addWidget(btnMoreLess);
    bottom->addStretch(1);
    bottom->addWidget(Button1);
    layout->addLayout(bottom);

    // The activated signal of a combo box comes from a choice of the user and not from
    // setCurrentIndex, so neither combo box needs the FFilling test. The same holds for clicked on
    // the check box, which setChecked does not emit.
    connect(cboxFiles, &QComboBox::activated, this, [this] { cboxFilesChange(); });
    // This signal also comes when code sets a node's flags or data. Without the FFilling test,
    // RefreshTree would be taken for a label edit and would start itself again through
    // treeviewTemplateEdited.
    connect(treeviewTemplate, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *Node) {
        if (FFilling == 0 && Node)
            treeviewTemplateEdited(*Node);
    });
    connect(treeviewTemplate, &QTreeWidget::currentItemChanged, this, [this] {
        if (FFilling == 0)
            UpdateActions();
    });
    connect(cboxAutoBackToDefault, &QCheckBox::clicked, this, [this] { cboxAutoBackToDefaultClick(); });
    // The test keeps a value that RefreshDialog puts in from counting as an entry by the user,
    // which would tick the check box and mark the template as changed.
    reltimeTimeout->OnChange = [this](QObject *) {
        if (FFilling == 0)
            reltimeTimeoutChange();
    };
    connect(cboxAutoDisplayedTab, &QComboBox::activated, this, [this] { cboxAutoDisplayedTabChange(); });
}

// FormShow runs at each show, also when the dialog comes back from the tool bar, and it clears
// HasChanged. Code that shows the dialog again must carry the flag over.
void TfrmJuxTemplateSettings::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    FormShow();
}

// Losing the focus while visible marks the template as changed, because the windows that
// SaveCurrentTab stores can be altered in the main window without a notice to this dialog. A
// dialog already hidden is left out.
void TfrmJuxTemplateSettings::changeEvent(QEvent *Event)
{
    QDialog::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        FormDeactivate();
}

// The order matters: the question may still write the template, and FormClose then reads the file
// again, which discards what was not written. A refused close leaves the dialog, the controller
// and HasChanged to go on.
void TfrmJuxTemplateSettings::closeEvent(QCloseEvent *Event)
{
    if (!FormCloseQuery()) {
        Event->ignore();
        return;
    }
    FormClose();
    QDialog::closeEvent(Event);
}

// The file list is filled before the tree, since UpdateActions derives the tab actions from the
// file selected in it. The templates tool bar is hidden while the dialog itself is open.
void TfrmJuxTemplateSettings::FormShow()
{
    FillFileList();
    RefreshDialog();
    HasChanged = false;
    FMain.Frame().toolbarTemplates()->hide();
    BindTemplatesToolBar();
}

bool TfrmJuxTemplateSettings::FormCloseQuery() { return AskSaveChanges(); }

void TfrmJuxTemplateSettings::FormClose()
{
    // This is where the answer No takes effect: TakeAnswer only clears the flag, and reading the
    // file again replaces the pages in memory.
    FController.ReadPages();
    try {
        TRegistry registry;
        if (!registry.OpenKey(RegPathGeneralJux, true))
            throw Exception(tr("The key %1 cannot be opened.").arg(RegPathGeneralJux));
        // Only the name without its folder is stored, for example "Lab.jux". A failure is reported
        // and caught, so that the close goes on and the tool bar below is still hidden.
        registry.WriteString(QStringLiteral("Filename"), QFileInfo(FController.GetFileName()).fileName());
        registry.CloseKey();
    } catch (const std::exception &E) {
        UIServices().ShowMessage(
            tr("The template's name could not be kept for the next start: %1").arg(QString::fromUtf8(E.what())),
            mtError);
    }
    FMain.Frame().toolbarTemplates()->hide();
}

// Question and answer in one step. actionCloseExecute calls the two halves itself, because it has
// to save the current page between them.
bool TfrmJuxTemplateSettings::AskSaveChanges() { return TakeAnswer(AskAboutChanges()); }

TModalResult TfrmJuxTemplateSettings::AskAboutChanges() const
{
    // Without a template file name there is nothing to save to; a file not made yet whose
    // template has no page holds nothing a person made (the dialog counts itself changed
    // whenever it loses the focus).
    const QString file = FController.GetFileName();
    if (!HasChanged || file.isEmpty() || (FController.Count() == 0 && !QFileInfo::exists(file)))
        return mrNone;
    return UIServices().Ask(tr("Save changes to %1?").arg(QFileInfo(file).fileName()), mtConfirmation,
                            Buttons({mbYes, mbNo, mbCancel}));
}

// True lets the caller go on. Yes writes the file and No merely forgets the changes, leaving the
// pages in memory as they are until the caller loads or clears them. Cancel falls to the default
// branch, where HasChanged stays set.
bool TfrmJuxTemplateSettings::TakeAnswer(TModalResult Answer)
{
    switch (Answer) {
    case mrNone:
        return true;
    case mrYes:
        // A template not written keeps the dialog open with its changes; the failure is said.
        if (!WriteTemplate())
            return false;
        HasChanged = false;
        return true;
    case mrNo:
        HasChanged = false;
        return true;
    default:
        return false;
    }
}

bool TfrmJuxTemplateSettings::WriteTemplate()
{
    // A refusal is said by the controller; a failure to write is said here.
    try {
        // False covers both a refusal and an exception, so callers need a single test and must not
        // clear HasChanged on it.
        return FController.WritePages();
    } catch (const std::exception &E) {
        UIServices().ShowMessage(QString::fromUtf8(E.what()), mtError);
    }
    return false;
}

void TfrmJuxTemplateSettings::actionNewTemplateExecute()
{
    // No value means the input was cancelled, which differs from an empty name; both end the step
    // before anything has changed.
    const std::optional<QString> typed =
        DialogServices().InputBox(tr("New Template"), tr("Enter new template name"), tr("New Template"));
    if (!typed)
        return;
    // The name stays a name in the template folder, whatever was typed.
    const QString name = CleanFileName(*typed);
    if (name.isEmpty())
        return;
    const QString folder = FMain.GetTemplatePath();
    // The comparison ignores case, so "lab" is refused when "Lab.jux" exists, even on a file
    // system that would keep both.
    if (!FindFileIgnoringCase(folder, name + TemplateExtension).isEmpty()) {
        UIServices().ShowMessage(tr("%1 does already exist. Please choose a different name.").arg(name), mtInformation);
        return;
    }
    // The new template's page replaces every window.
    if (!FMain.ChildWindows().ReleaseUnsavedWork())
        return;
    // The windows go into the old page before the question, so that Yes writes their present
    // state. The question in turn must come before SetFileName, while the controller still names
    // the old file.
    FMain.SaveCurrentTab();
    if (!AskSaveChanges())
        return;
    // The folder and the name are joined without a separator, so GetTemplatePath has to return a
    // path that ends in one. LoadTemplateFile and FillFileList rely on the same.
    FController.SetFileName(folder + name + TemplateExtension);
    FController.ClearAndFree();
    // The empty template is written before its first tab is added, so that FillFileList finds the
    // file in the folder and can select it.
    if (!WriteTemplate())
        return;
    PostTemplateChanged();
    RefreshDialog();
    FillFileList();
    actionAddTabExecute();
    // The template is made with its first tab: the file holds it at once. Unwritten, the tab
    // counts as a change, which the close asks about.
    HasChanged = !WriteTemplate();
}

// Works on the controller's file, not on the text of the combo box. If that file is already gone,
// only the list is brought up to date.
void TfrmJuxTemplateSettings::actionDeleteTemplateExecute()
{
    const QString file = FController.GetFileName();
    if (!QFileInfo::exists(file)) {
        FillFileList();
        return;
    }
    // The desktop's trash asks nothing: no window to keep this one from covering.
    if (!QFile::moveToTrash(file)) {
        UIServices().ShowMessage(tr("%1 could not be moved to the trash.").arg(file), mtError);
        return;
    }
    // The trashed file is no longer listed, so item 0 is the first of the remaining names in
    // alphabetical order. It is loaded without a save question, since the changes belonged to the
    // deleted file.
    FillFileList();
    HasChanged = false;
    if (cboxFiles->count() > 0)
        LoadTemplateFile(cboxFiles->itemText(0));
    RefreshDialog();
    HasChanged = false;
}

void TfrmJuxTemplateSettings::cboxFilesChange()
{
    // Taken at once, because the refusal branches refill the list. The combo box already shows the
    // new name at this point, and the refill sets it back to the file the controller still holds.
    const QString chosen = cboxFiles->currentText();
    if (!FMain.ChildWindows().ReleaseUnsavedWork()) {
        FillFileList();
        return;
    }
    FMain.SaveCurrentTab();
    if (!AskSaveChanges()) {
        FillFileList();
        return;
    }
    LoadTemplateFile(chosen);
}

// Takes a name without its extension. Nothing is asked here, so the caller has to settle unsaved
// changes first: ReadPages replaces the pages in memory. The search ignores case and yields the
// stored spelling; if nothing is found, the path is put together from the name as given.
void TfrmJuxTemplateSettings::LoadTemplateFile(const QString &Name)
{
    const QString folder = FMain.GetTemplatePath();
    const QString found = FindFileIgnoringCase(folder, Name + TemplateExtension);
    FController.SetFileName(found.isEmpty() ? folder + Name + TemplateExtension : found);
    FController.ReadPages();
    // Comes after SetFileName, since the list selects the entry that matches the controller's file
    // name.
    FillFileList();
    RefreshDialog();
    PostTemplateChanged();
    raise();
    HasChanged = false;
}

void TfrmJuxTemplateSettings::actionAddTabExecute()
{
    // The windows of the present page are stored before the new tab takes their place.
    FMain.SaveCurrentTab();
    FMain.CreateNewTab();
    RefreshDialog();
    HasChanged = true;
}

void TfrmJuxTemplateSettings::actionRemoveTabExecute()
{
    if (SelectedPage() < 0)
        return;
    // The controller removes its active page, so the selected one has to be made active first.
    // Otherwise a different tab could be removed.
    ActivateSelectedTab();
    FController.RemoveActivePage();
    RefreshDialog();
    HasChanged = true;
}

// Only opens the label editor. The new text arrives later through itemChanged and is stored by
// treeviewTemplateEdited, for a graph's caption as well as for a tab.
void TfrmJuxTemplateSettings::actionRenameTabExecute()
{
    HasChanged = true;
    if (QTreeWidgetItem *node = treeviewTemplate->currentItem())
        treeviewTemplate->editItem(node);
}

void TfrmJuxTemplateSettings::treeviewTemplateEdited(QTreeWidgetItem &Node)
{
    // Indexes and text are copied out first, because RefreshDialog clears the tree and deletes
    // Node. The reference must not be used after that call.
    const int32_t pageNo = Node.data(0, TemplateNodePage).toInt();
    const int32_t partNo = Node.data(0, TemplateNodePart).toInt();
    QString text = Node.text(0);
    HasChanged = true;
    // The windows go into the page first, so that a caption given here is not saved over.
    FMain.SaveCurrentTab();
    if (pageNo >= 0 && pageNo < FController.Count()) {
        TPageRecipe &page = *FController.Get(pageNo);
        if (partNo < 0) {
            page.PageName = text;
        } else if (partNo < page.Count()) {
            if (auto *graph = dynamic_cast<TGraphPart *>(page.Get(partNo))) {
                // "(Graph)" merely stands in for an empty caption. An edit that leaves it as it
                // was stores an empty caption again, while a graph captioned "Pulse" and renamed
                // to "(Graph)" really gets that text.
                if (graph->PlotSettings.FormCaption.isEmpty() && text == tr("(Graph)"))
                    text.clear();
                graph->PlotSettings.FormCaption = text;
            }
        }
    }
    RefreshDialog();
    PostTemplateChanged();
}

// Step is -1 or 1. A move past either end does nothing: with three pages, page 2 and Step 1 give
// 3, which is not below the count, and page 0 with Step -1 gives -1.
void TfrmJuxTemplateSettings::MoveSelectedTab(int32_t Step)
{
    const int32_t page = SelectedPage();
    const int32_t other = page + Step;
    if (page < 0 || other < 0 || other >= FController.Count())
        return;
    FMain.SaveCurrentTab();
    FController.SwapPages(page, other);
    // The active index follows the moved page, so RefreshTree selects the same tab at its new
    // place.
    FController.SetActivePage(other);
    RefreshTree();
    PostTemplateChanged();
}

void TfrmJuxTemplateSettings::cboxAutoBackToDefaultClick()
{
    FController.AutoBackToDefault = cboxAutoBackToDefault->isChecked();
    HasChanged = true;
}

// Entering a time also switches the automatic return on. The click handler is called directly,
// because setChecked emits no clicked signal.
void TfrmJuxTemplateSettings::reltimeTimeoutChange()
{
    FController.SetBackToDefaultTimeOut(reltimeTimeout->GetDateTimeValue());
    cboxAutoBackToDefault->setChecked(true);
    cboxAutoBackToDefaultClick();
}

void TfrmJuxTemplateSettings::cboxAutoDisplayedTabChange()
{
    // Item 0 is "(Current)" and is stored as -1; item 3 is page 2. RefreshDialog adds the 1 back.
    FController.DefaultTimeoutPage = cboxAutoDisplayedTab->currentIndex() - 1;
    HasChanged = true;
}

// Switches between the dialog and the tool bar. The dialog is hidden and not closed, so its
// actions live on and drive the tool bar's buttons.
void TfrmJuxTemplateSettings::actionMoreLessExecute()
{
    if (isVisible()) {
        hide();
        QToolBar *bar = FMain.Frame().toolbarTemplates();
        // Before the JUX bar, then the JUX bar before it: the templates bar just right of it.
        FMain.insertToolBar(FMain.Frame().toolbarJUX(), bar);
        FMain.insertToolBar(bar, FMain.Frame().toolbarJUX());
        BindTemplatesToolBar();
        bar->show();
        actionMoreLess->setText(tr("Restore Dialog"));
        actionMoreLess->setToolTip(tr("Restore Dialog"));
    } else {
        // show() runs FormShow, which clears HasChanged. The value is kept across the call so that
        // changes made before shrinking are still asked about.
        const bool changed = HasChanged;
        actionMoreLess->setText(tr("Minimize"));
        actionMoreLess->setToolTip(tr("Minimize"));
        show();
        HasChanged = changed;
    }
}

void TfrmJuxTemplateSettings::actionCloseExecute()
{
    // Asked before the page is saved from the windows: Cancel keeps the page and every window.
    const TModalResult answer = AskAboutChanges();
    // Cancel and answers other than these three stop here, before SaveCurrentTab touches the page.
    if (answer != mrNone && answer != mrYes && answer != mrNo)
        return;
    FMain.SaveCurrentTab();
    // Yes writes only now, after the windows have gone into the page. If writing fails, the dialog
    // stays open with HasChanged set.
    if (!TakeAnswer(answer))
        return;
    // Answered: the close does not ask again.
    HasChanged = false;
    close();
}

// The buttons are looked up by object name, and a name that is not found is skipped. As default
// action, the dialog's action gives the button its text, tool tip and enabled state, so
// UpdateActions governs the tool bar too.
void TfrmJuxTemplateSettings::BindTemplatesToolBar()
{
    const struct
    {
        const char *Name;
        QAction *Action;
    } bindings[] = {
        {"tbtnAddTab", actionAddTab}, {"tbtnRemoveTab", actionRemoveTab}, {"tbtnShowTemplateDlg", actionMoreLess}};
    for (const auto &binding : bindings)
        if (auto *button = FMain.Frame().toolbarTemplates()->findChild<QToolButton *>(QLatin1String(binding.Name)))
            button->setDefaultAction(binding.Action);
}

void TfrmJuxTemplateSettings::RefreshDialog()
{
    // A counter and not a flag, because RefreshTree is called below and raises it again: it goes
    // 1, 2, 1, 0. The scope guard lowers it on every way out, exceptions included.
    ++FFilling;
    const TScopeExit filled([this] { --FFilling; });
    reltimeTimeout->SetDateTimeValue(FController.GetBackToDefaultTimeOut());
    cboxAutoDisplayedTab->clear();
    cboxAutoDisplayedTab->addItem(tr("(Current)"));
    for (int32_t page = 0; page < FController.Count(); ++page)
        cboxAutoDisplayedTab->addItem(FController.Get(page)->PageName);
    // Shifted by one for "(Current)". With three pages the list has four items, so a stored page
    // of 5 gives 6 and shows "(Current)"; the controller's value is not changed by that.
    const int displayed = FController.DefaultTimeoutPage + 1;
    cboxAutoDisplayedTab->setCurrentIndex(displayed < 0 || displayed >= cboxAutoDisplayedTab->count() ? 0 : displayed);
    RefreshTree();
    cboxAutoBackToDefault->setChecked(FController.AutoBackToDefault);
    FController.AutoBackToDefault = cboxAutoBackToDefault->isChecked();
}

void TfrmJuxTemplateSettings::RefreshTree()
{
    ++FFilling;
    const TScopeExit filled([this] { --FFilling; });
    // Deletes the nodes, so pointers to them held from before are invalid from here on.
    treeviewTemplate->clear();
    QTreeWidgetItem *active = nullptr;
    for (int32_t pageNo = 0; pageNo < FController.Count(); ++pageNo) {
        const TPageRecipe &page = *FController.Get(pageNo);
        auto *tab = new QTreeWidgetItem(treeviewTemplate, {page.PageName});
        tab->setFlags(tab->flags() | Qt::ItemIsEditable);
        tab->setData(0, TemplateNodePage, pageNo);
        tab->setData(0, TemplateNodePart, -1);
        for (int32_t partNo = 0; partNo < page.Count(); ++partNo) {
            // Only graph parts get a node, yet partNo stays the index on the page. If part 0 is
            // something else and part 1 a graph, the tab's first child carries 1.
            const auto *graph = dynamic_cast<const TGraphPart *>(page.Get(partNo));
            if (!graph)
                continue;
            const QString caption = graph->PlotSettings.FormCaption;
            auto *node = new QTreeWidgetItem(tab, {caption.isEmpty() ? tr("(Graph)") : caption});
            node->setFlags(node->flags() | Qt::ItemIsEditable);
            node->setData(0, TemplateNodePage, pageNo);
            node->setData(0, TemplateNodePart, partNo);
        }
        if (pageNo == FController.GetActivePage())
            active = tab;
    }
    treeviewTemplate->expandAll();
    // The active page becomes the current node while FFilling is above 0, so this selection does
    // not activate a page. If the active index matches no page, no node is chosen here.
    if (active) {
        treeviewTemplate->setCurrentItem(active);
        treeviewTemplate->scrollToItem(active);
    }
    UpdateActions();
}

void TfrmJuxTemplateSettings::FillFileList()
{
    ++FFilling;
    const TScopeExit filled([this] { --FFilling; });
    const QString folder = FMain.GetTemplatePath();
    // The folder is made ready before it is listed, so that a first start has a place for the
    // files.
    MakeOwnerOnlyFolder(folder);
    cboxFiles->clear();
    const QStringList files = QDir(folder).entryList({QStringLiteral("*") + TemplateExtension},
                                                     QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        cboxFiles->addItem(file.chopped(TemplateExtension.size()));
        // The matching entry is the one just added, hence the last index. Case is ignored here as
        // in the search for files.
        if ((folder + file).compare(FController.GetFileName(), Qt::CaseInsensitive) == 0)
            cboxFiles->setCurrentIndex(cboxFiles->count() - 1);
    }
    // A combo box selects its first item by itself when it is filled. With a.jux and b.jux listed
    // while the controller names c.jux, index 0 would present the wrong file, so the selection is
    // cleared, which also disables Add Tab. Items and files share one order, so one index serves
    // both.
    if (cboxFiles->count() > 0 &&
        (folder + files.value(cboxFiles->currentIndex())).compare(FController.GetFileName(), Qt::CaseInsensitive) != 0)
        cboxFiles->setCurrentIndex(-1);
    UpdateActions();
}

int32_t TfrmJuxTemplateSettings::SelectedPage() const
{
    const QTreeWidgetItem *node = treeviewTemplate->currentItem();
    return node ? node->data(0, TemplateNodePage).toInt() : -1;
}

// The page being left is saved while it is still the active one; after SetActivePage the windows
// would belong to the wrong page. Choosing the page already active does nothing, so its windows
// are not replaced.
void TfrmJuxTemplateSettings::ActivateSelectedTab()
{
    const int32_t page = SelectedPage();
    if (page < 0 || page == FController.GetActivePage())
        return;
    FMain.SaveCurrentTab();
    FController.SetActivePage(page);
    PostTemplateChanged();
}

// Enables the actions from the two selections. The move actions stay enabled on the first and last
// tab, where MoveSelectedTab ignores the step.
void TfrmJuxTemplateSettings::UpdateActions()
{
    const bool fileSelected = cboxFiles->currentIndex() >= 0;
    const QTreeWidgetItem *node = treeviewTemplate->currentItem();
    const bool tabSelected = node && node->data(0, TemplateNodePart).toInt() < 0;
    actionAddTab->setEnabled(fileSelected);
    actionRemoveTab->setEnabled(fileSelected && tabSelected);
    actionRenameTab->setEnabled(treeviewTemplate->topLevelItemCount() > 0);
    actionMoveTabUp->setEnabled(tabSelected);
    actionMoveTabDown->setEnabled(tabSelected);
    // Here a selection by the user switches the page: choosing a tab node makes it the active one.
    // A graph node leaves Remove Tab disabled and so changes nothing, and during filling the test
    // keeps rebuilt nodes from switching pages.
    if (actionRemoveTab->isEnabled() && FFilling == 0)
        ActivateSelectedTab();
}

void TfrmJuxTemplateSettings::PostTemplateChanged() { PostMessage(&FMain, TfrmMain::WMTemplateChangedMessage); }
