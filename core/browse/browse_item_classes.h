#pragma once

// Registers every browse-item kind of the core model for creation by class name, in the order
// the templates' readers expect. A second call changes nothing; other libraries register their
// own kinds with TBrowseItem::RegisterBrowseItemClass afterwards.
void RegisterBrowseItemClasses();
