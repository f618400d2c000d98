/*
 * Fills the registry from which TBrowseItem makes items by class name. One function walks a fixed
 * list of records, each pairing a class name with a function that makes an empty item, and hands
 * them to TBrowseItem one at a time. Until it has run, TBrowseItem::CreateBrowseItem answers
 * nullptr for these names unless someone else registered them.
 */
#include "core/browse/browse_item_classes.h"

#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_patients.h"
#include "core/browse/browse_virtual_data.h"

// A kind added to the list needs BROWSE_ITEM_KIND in its own class. Without it the kind would
// answer its parent's ClassName, and of two entries with one name the registry keeps just the
// first.
void RegisterBrowseItemClasses()
{
    // TBrowseItem, TArchiveDatabase and TMonitorParameterDataGroup are not made by name.
    for (const TBrowseItemClass &itemClass : {
             // Of makes a temporary item to ask for its ClassName, so a listed kind must be
             // default-constructible and its constructor runs on every call of this function.
             TBrowseItemClass::Of<TVirtualData>(),
             TBrowseItemClass::Of<TCreatedData>(),
             TBrowseItemClass::Of<TPastedData>(),
             TBrowseItemClass::Of<TImportedData>(),
             TBrowseItemClass::Of<TDiscBrowseItem>(),
             TBrowseItemClass::Of<TVariable>(),
             TBrowseItemClass::Of<TSingleFileVariable>(),
             TBrowseItemClass::Of<TPartOfFileVariable>(),
             TBrowseItemClass::Of<TMultipleFileVariable>(),
             TBrowseItemClass::Of<TGroup>(),
             TBrowseItemClass::Of<TFolder>(),
             TBrowseItemClass::Of<TTopFolder>(),
             TBrowseItemClass::Of<TOnlinePatients>(),
             TBrowseItemClass::Of<TQyv600DataBase>(),
             TBrowseItemClass::Of<TPatientLocation>(),
             TBrowseItemClass::Of<TMonitorDataGroup>(),
             TBrowseItemClass::Of<TDrugDoseGroup>(),
             TBrowseItemClass::Of<TPatient>(),
             TBrowseItemClass::Of<TParameterGroup>(),
             TBrowseItemClass::Of<TCatheter>(),
             TBrowseItemClass::Of<TZivazazaravazData>(),
             TBrowseItemClass::Of<T600EventSerie>(),
             TBrowseItemClass::Of<TExternalParameter>(),
             TBrowseItemClass::Of<TSavedSeriesInPlot>(),
             TBrowseItemClass::Of<TSavedCommentInPlot>(),
             TBrowseItemClass::Of<TSavedPlot>(),
             TBrowseItemClass::Of<TSavedSerie>(),
             TBrowseItemClass::Of<TSingleEventSerie>(),
             TBrowseItemClass::Of<TVideoVariable>(),
             TBrowseItemClass::Of<TImageFile>(),
             TBrowseItemClass::Of<TDrugDoseVariable>(),
             TBrowseItemClass::Of<TUnknownFile>(),
             TBrowseItemClass::Of<TRichTextFile>(),
             TBrowseItemClass::Of<TCalculatedParameter>(),
         })
        TBrowseItem::RegisterBrowseItemClass(itemClass);
}
