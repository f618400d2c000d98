/*
 * Copies the SQL text between query items and registers the branch's item classes.
 */
#include "sources/exchange/database/db_query_items.h"

void TAbstractDBQuery::AssignTo(TPersistent &Dest) const
{
    // A destination that is no query still receives the base item's data.
    if (auto *dest = dynamic_cast<TAbstractDBQuery *>(&Dest))
        dest->FqueryXml = FqueryXml;
    TBrowseItem::AssignTo(Dest);
}

void RegisterDBBrowserItemClasses()
{
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TDBRootFolder>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TCompositeDBQuery>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TLeafDBQuery>());
}
