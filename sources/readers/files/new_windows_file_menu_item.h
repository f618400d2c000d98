#pragma once

#include "core/browse/browser_menu_items.h"

// An entry of the "new object" menu that makes an empty file of a desktop file type: the
// extension of the new file and the template it is copied from (empty: an empty file).
class TNewWindowsFileMenuItem : public TNewMenuItem
{
public:
    QString ClassName() const override { return QStringLiteral("TNewWindowsFileMenuItem"); }

    QString Extension;
    QString ShellNewPath;

protected:
    // To a TNewWindowsFileMenuItem: extension and template, then what every new-menu item copies.
    void AssignTo(TPersistent &Dest) const override;
};
