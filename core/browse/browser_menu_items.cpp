/*
 * Copies a menu entry's fields when the destination is of the same kind, else leaves the copy to
 * the base class.
 */
#include "core/browse/browser_menu_items.h"

void TNewMenuItem::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TNewMenuItem *>(&Dest)) {
        // The destination's Checked is not touched here.
        dest->Caption = Caption;
        dest->OnClick = OnClick;
        dest->Enabled = Enabled;
        return;
    }
    TMenuItem::AssignTo(Dest);
}

void TItemActionMenuItem::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TItemActionMenuItem *>(&Dest)) {
        dest->Caption = Caption;
        dest->OnClick = OnClick;
        dest->Enabled = Enabled;
        dest->Checked = Checked;
        return;
    }
    TMenuItem::AssignTo(Dest);
}
