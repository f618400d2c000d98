/*
 * Copies the entire-folder choice between entries of this kind, then lets the base class copy the
 * rest.
 */
#include "sources/readers/disc/disc_menu_items.h"

void TDeidentifyFileMenuItem::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TDeidentifyFileMenuItem *>(&Dest))
        dest->DeIdentifyEntireFolder = DeIdentifyEntireFolder;
    TItemActionMenuItem::AssignTo(Dest);
}
