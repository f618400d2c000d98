/*
 * Fills the registries through which care objects are read from streams, picked by a factory or
 * created by class name. RegisterCareUnit runs the steps once, guarded by a flag that
 * ResetCareUnitRegistration lowers again. Many classes go into two registries with a separate
 * prototype in each, one for the stream parser and one for their own factory. The reset empties
 * the option, visualizer and event registries and the image list, and leaves the series, stream
 * and browse-item entries in place.
 */
#include "care/care_registration.h"

#include "care/adverse_events/adverse_event_registration.h"
#include "care/browse/care_browse_items.h"
#include "care/category_series/category_series.h"
#include "care/category_series/obsolete_category_points.h"
#include "care/category_series/orthogonal_category_series.h"
#include "care/events/abstract_care_event.h"
#include "care/events/categorization.h"
#include "care/events/custom_text_care_event.h"
#include "care/events/custom_timestamp_care_event.h"
#include "care/events/fixed_simple_care_event.h"
#include "care/events/value_care_events.h"
#include "care/occurrences/care_event_file_info.h"
#include "care/occurrences/care_event_occurrences.h"
#include "care/options/composite_option.h"
#include "care/options/option_item.h"
#include "care/visualizers/care_image_list.h"
#include "care/visualizers/image_category_visualizer.h"
#include "care/visualizers/plain_category_visualizers.h"
#include "care/visualizers/text_category_visualizer.h"
#include "care/visualizers/text_or_image_category_visualizer.h"
#include "core/persist/velt_stream_parser.h"
#include "core/series/serie_registry.h"

namespace {

// The reference lets RegisterCareUnit test and raise the flag and the reset lower it.
bool &StartUpDone()
{
    static bool done = false;
    return done;
}

template <typename T>
void RegisterStreamPrototype()
{
    TVeltStreamParser::RegisterStreamParserObject(std::make_unique<T>());
}

// A series prototype holds a data set of its own kind.
template <typename T>
void RegisterSeriesPrototype()
{
    TVeltStreamParser::RegisterStreamParserObject(std::make_unique<T>(nullptr));
}

} // namespace

void RegisterCareUnit()
{
    if (StartUpDone())
        return;
    // The flag goes up before the steps run, so a nested call returns at once instead of starting
    // them again. A step that throws leaves it up, and later calls then do nothing until the
    // reset.
    StartUpDone() = true;
    RegisterCareSeriesClasses();
    RegisterCareStreamPrototypes();
    RegisterCareOptionItemPrototypes();
    RegisterCareVisualizerPrototypes();
    RegisterCareEventPrototypes();
    RegisterCareBrowseItemClasses();
    LoadCareImageList();
    RegisterAdverseEventUnit();
}

void ResetCareUnitRegistration()
{
    TAbstractOptionItem::ClearOptionItemRegistry();
    TAbstractCategoryVisualizer::ClearCategoryVisualizerRegistry();
    TAbstractCareEvent::ClearCareEventRegistry();
    FreeCareImageList();
    // Without this the next RegisterCareUnit would return early and leave the registries cleared
    // above empty.
    StartUpDone() = false;
}

void RegisterCareSeriesClasses()
{
    RegisterSerieObjectClass(SerieObjectClassOf<TCategorySeries>());
    RegisterSerieObjectClass(SerieObjectClassOf<TOrthogonalCategorySeries>());
}

// The two option kinds and the five care events are listed both here and in their factory step,
// since each registry owns its own object. A new stored kind of either sort needs an entry in both
// places.
void RegisterCareStreamPrototypes()
{
    // The default visualizer is never stored as a fold of its own, so it has no prototype.
    RegisterStreamPrototype<TCareEventSet>();
    RegisterStreamPrototype<TCategorization>();
    RegisterStreamPrototype<TOptionItem>();
    RegisterStreamPrototype<TCompositeOption>();
    RegisterStreamPrototype<TSymbolCategoryVisualizer>();
    RegisterStreamPrototype<TFixedSimpleCareEvent>();
    RegisterStreamPrototype<TFixedValueCareEvent>();
    RegisterStreamPrototype<TCustomValueCareEvent>();
    RegisterStreamPrototype<TCustomTextCareEvent>();
    RegisterStreamPrototype<TCustomTimestampCareEvent>();
    RegisterStreamPrototype<TTextCategoryVisualizer>();
    RegisterStreamPrototype<TImageCategoryVisualizer>();
    // The series go through the other template because they are constructed with a pointer
    // argument, passed as null.
    RegisterSeriesPrototype<TCategorySeries>();
    RegisterSeriesPrototype<TOrthogonalCategorySeries>();
    RegisterStreamPrototype<TCareEventPointObsolete>();
    RegisterStreamPrototype<TCompositeCareEventPointObsolete>();
    RegisterStreamPrototype<TCustomCategoryPointObsolete>();
    RegisterStreamPrototype<TCareEventFile>();
    RegisterStreamPrototype<TCareEventCategory>();
    RegisterStreamPrototype<TManualEntries>();
    RegisterStreamPrototype<TManualEntry>();
    RegisterStreamPrototype<TCareEventOccurrences>();
    RegisterStreamPrototype<TCareEventFileInfo>();
    RegisterStreamPrototype<TTextOrImageCategoryVisualizer>();
}

void RegisterCareOptionItemPrototypes()
{
    TAbstractOptionItem::RegisterOptionItem(std::make_unique<TOptionItem>());
    TAbstractOptionItem::RegisterOptionItem(std::make_unique<TCompositeOption>());
}

void RegisterCareVisualizerPrototypes()
{
    // The default kind is in this registry although it has no stream prototype, so five
    // visualizers stand here against four among the stream prototypes.
    TAbstractCategoryVisualizer::RegisterCategoryVisualizer(std::make_unique<TDefaultCategoryVisualizer>());
    TAbstractCategoryVisualizer::RegisterCategoryVisualizer(std::make_unique<TSymbolCategoryVisualizer>());
    TAbstractCategoryVisualizer::RegisterCategoryVisualizer(std::make_unique<TTextCategoryVisualizer>());
    TAbstractCategoryVisualizer::RegisterCategoryVisualizer(std::make_unique<TImageCategoryVisualizer>());
    TAbstractCategoryVisualizer::RegisterCategoryVisualizer(std::make_unique<TTextOrImageCategoryVisualizer>());
}

void RegisterCareEventPrototypes()
{
    // Registration order is the order of trying, so moving a line can change which kind is picked
    // when more than one would accept the input.
    TAbstractCareEvent::RegisterCareEvent(std::make_unique<TCustomTextCareEvent>());
    TAbstractCareEvent::RegisterCareEvent(std::make_unique<TFixedSimpleCareEvent>());
    TAbstractCareEvent::RegisterCareEvent(std::make_unique<TFixedValueCareEvent>());
    TAbstractCareEvent::RegisterCareEvent(std::make_unique<TCustomValueCareEvent>());
    TAbstractCareEvent::RegisterCareEvent(std::make_unique<TCustomTimestampCareEvent>());
}

void RegisterCareBrowseItemClasses()
{
    // TCareEventCategory, TManualEntries and TManualEntry also have stream prototypes; the other
    // four kinds are registered here for creation by class name only.
    for (const TBrowseItemClass &itemClass : {
             TBrowseItemClass::Of<TCareEventCategory>(),
             TBrowseItemClass::Of<TCareEventGroup>(),
             TBrowseItemClass::Of<TCareEventGroupOrthogonal>(),
             TBrowseItemClass::Of<TCareEventOrthogonalCategory>(),
             TBrowseItemClass::Of<TManualEntries>(),
             TBrowseItemClass::Of<TManualEntry>(),
             TBrowseItemClass::Of<TOnceOnlySummary>(),
         })
        TBrowseItem::RegisterBrowseItemClass(itemClass);
}
