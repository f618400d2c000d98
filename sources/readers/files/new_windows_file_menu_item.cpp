/*
 * Copies its own two fields only to a target of the same type; the base class copies its part in
 * either case.
 */
#include "sources/readers/files/new_windows_file_menu_item.h"

void TNewWindowsFileMenuItem::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TNewWindowsFileMenuItem *>(&Dest)) {
        dest->Extension = Extension;
        dest->ShellNewPath = ShellNewPath;
    }
    TNewMenuItem::AssignTo(Dest);
}
