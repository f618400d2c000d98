#pragma once

#include "platform/base/tobject.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// A menu entry as the browsers offer it; the shell shows it as an action. Copying one menu item
// to another is left to the kinds that know how (the default raises the assignment error).
class TMenuItem : public TPersistent
{
public:
    QString ClassName() const override { return QStringLiteral("TMenuItem"); }

    // The click handler: its code together with the object it runs on.
    using TNotifyEvent = std::function<void(TObject *Sender)>;

    QString Caption;
    TNotifyEvent OnClick;
    bool Enabled = true;
    bool Checked = false;
};

// An entry of the "new object" menu of a branch. Kinds copy their own data and then this copy.
class TNewMenuItem : public TMenuItem
{
public:
    QString ClassName() const override { return QStringLiteral("TNewMenuItem"); }

protected:
    // To a TNewMenuItem: caption, click handler and enabled state.
    void AssignTo(TPersistent &Dest) const override;
};

// An entry of the item-specific actions of a branch.
class TItemActionMenuItem : public TMenuItem
{
public:
    QString ClassName() const override { return QStringLiteral("TItemActionMenuItem"); }

protected:
    // To a TItemActionMenuItem: caption, click handler, enabled and checked state.
    void AssignTo(TPersistent &Dest) const override;
};

// Menu items offered by a branch; the caller owns them.
using TMenuItemList = std::vector<std::unique_ptr<TMenuItem>>;
