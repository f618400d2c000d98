// The menus of the data browser's tree: the item's actions and its "New" entries, offered by
// the browsers and rebuilt as the menus open.

#include "shell/main/data_browser/data_browser_part.h"

#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"

#include <QAction>
#include <QMenu>

namespace {

// Menu entries offered by the browsers, as actions that keep their entry. An entry captioned
// "-" is a separator.
class TBrowserMenuAction : public QAction
{
public:
    // The base class is initialised before FItem, so the caption is read while Item still holds
    // the entry, and only then does ownership move.
    TBrowserMenuAction(std::unique_ptr<TMenuItem> Item, QObject *Parent)
        : QAction(Item->Caption, Parent), FItem(std::move(Item))
    {
        if (FItem->Caption == QLatin1String("-")) {
            // Some styles draw a separator's text beside its line.
            setText(QString());
            // The early return leaves a separator without enabled or checked state.
            setSeparator(true);
            return;
        }
        setEnabled(FItem->Enabled);
        // An entry offered unchecked is not checkable at all, so it shows no empty check box; the
        // next rebuild makes new actions with the state of that moment.
        setCheckable(FItem->Checked);
        setChecked(FItem->Checked);
    }
    TMenuItem &Item() const { return *FItem; }

private:
    std::unique_ptr<TMenuItem> FItem;
};

// Frees the entries of that kind: each shows in both menus, and freeing it takes it out of both.
template <typename TItem>
void RemoveEntriesOf(const QObject &Owner)
{
    // findChildren returns a list of its own, so deleting an action inside the loop does not
    // disturb the iteration. Direct children are enough because AddBrowserMenuEntry parents its
    // actions to the window.
    for (QAction *action : Owner.findChildren<QAction *>(Qt::FindDirectChildrenOnly))
        if (auto *entry = dynamic_cast<TBrowserMenuAction *>(action); entry && dynamic_cast<TItem *>(&entry->Item()))
            delete entry;
}

} // namespace

void TDataBrowserPart::popupmenuTreeViewPopup()
{
    AddTreeItemActionEntries();
    AddNewObjectEntries();
}

void TDataBrowserPart::mmTreeViewClick() { popupmenuTreeViewPopup(); }

void TDataBrowserPart::AddTreeItemActionEntries()
{
    // The old entries go before the early return, so with no selected node the menus keep no
    // actions of an earlier one.
    RemoveEntriesOf<TItemActionMenuItem>(FWindow);
    TTreeNode *node = FTreeViewAdapter->GetSelected();
    TMenuItemList items;
    if (!node || !FTreeViewController1->GetItemActions(node, items))
        return;
    QMenu *explorer = FWindow.Frame().Action(QStringLiteral("actionTreeView"))->menu();
    for (std::unique_ptr<TMenuItem> &item : items)
        AddBrowserMenuEntry(std::move(item), explorer, FWindow.Frame().PopupMenuTreeView(),
                            [this](TObject *Sender) { PerformItemActionClick(Sender); });
}

void TDataBrowserPart::AddNewObjectEntries()
{
    RemoveEntriesOf<TNewMenuItem>(FWindow);
    TTreeNode *node = FTreeViewAdapter->GetSelected();
    TMenuItemList items;
    // The actionTreeViewEmpty action shows exactly when this is false: no node selected, a refusal
    // by the controller, or an empty list.
    const bool any = node && FTreeViewController1->GetCreatableNewObjects(node, items) && !items.empty();
    FWindow.Frame().Action(QStringLiteral("actionTreeViewEmpty"))->setVisible(!any);
    QMenu *explorerNew = FWindow.Frame().Action(QStringLiteral("actionTreeViewNew"))->menu();
    QMenu *popupNew = FWindow.findChild<QMenu *>(QStringLiteral("actionTreeViewNewPopup"));
    for (std::unique_ptr<TMenuItem> &item : items)
        AddBrowserMenuEntry(std::move(item), explorerNew, popupNew,
                            [this](TObject *Sender) { CreateNewObjectClick(Sender); });
}

void TDataBrowserPart::AddBrowserMenuEntry(std::unique_ptr<TMenuItem> Item, QMenu *Menu, QMenu *PopupMenu,
                                           const std::function<void(TObject *)> &Click)
{
    // The handler is set before the entry moves into its action, since Item is null after the
    // move.
    Item->OnClick = Click;
    // The window owns the action; QMenu::addAction takes no ownership, which lets one action
    // appear in two menus.
    auto *action = new TBrowserMenuAction(std::move(Item), &FWindow);
    // Qt drops the connection when the action is destroyed, so the captured pointer is not used
    // after RemoveEntriesOf frees it.
    QObject::connect(action, &QAction::triggered, &FWindow, [action] {
        TMenuItem &entry = action->Item();
        entry.OnClick(&entry);
    });
    // A menu that was not found arrives as null and is skipped, so the entry still reaches the
    // other one.
    for (QMenu *menu : {Menu, PopupMenu})
        if (menu)
            menu->addAction(action);
}

void TDataBrowserPart::PerformItemActionClick(TObject *Sender)
{
    // Sender is the entry itself, passed by the lambda in AddBrowserMenuEntry; an object of
    // another class is ignored. The selected node is read at the click, not remembered from when
    // the menu was built.
    if (auto *item = dynamic_cast<TItemActionMenuItem *>(Sender))
        FTreeViewController1->PerformItemAction(FTreeViewAdapter->GetSelected(), item);
}

void TDataBrowserPart::CreateNewObjectClick(TObject *Sender)
{
    // Works as PerformItemActionClick does, for the entries made by AddNewObjectEntries.
    if (auto *item = dynamic_cast<TNewMenuItem *>(Sender))
        FTreeViewController1->CreateNewObject(FTreeViewAdapter->GetSelected(), item);
}
