/*
 * Compares, copies and registers the page items, adding the address to what the base class
 * handles.
 */
#include "sources/readers/internet/web_page_items.h"

bool TWebPageItem::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TWebPageItem *>(&BrowseItem);
    return other && FURL == other->FURL && TSingleFileVariable::DoEquals(BrowseItem);
}

void TWebPageItem::AssignTo(TPersistent &Dest) const
{
    // A destination of another kind gets no address but is still passed on to the base class.
    if (auto *dest = dynamic_cast<TWebPageItem *>(&Dest))
        dest->FURL = FURL;
    TSingleFileVariable::AssignTo(Dest);
}

void RegisterWebPageBrowseItemClasses()
{
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TWebPageItem>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TWebPageItemDefault>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TInternetTopFolder>());
}
