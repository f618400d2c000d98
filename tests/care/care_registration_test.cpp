/*
 * Checks what RegisterCareUnit makes available: stream prototypes by record type, care events,
 * visualizers and options by XML element name, series by number, and the browse item classes. The
 * helpers look a key up by creating the object and reading its ClassName, so a wrong class under a
 * right key fails too. Registrations outlive a single test, which is why the fixture clears the
 * stream parser and resets the unit before and after each one.
 */
#include "care/care_registration.h"
#include "care/events/abstract_care_event.h"
#include "care/options/abstract_option_item.h"
#include "care/visualizers/abstract_category_visualizer.h"
#include "core/browse/browse_item.h"
#include "core/persist/velt_stream_parser.h"
#include "core/series/serie_object.h"
#include "core/series/serie_registry.h"
#include "platform/xml/xml_document.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

namespace {

class CareRegistration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Resetting the unit empties the XML factories but leaves the stream prototypes, so the
        // parser's registry needs a call of its own.
        TVeltStreamParser::ClearRegistry();
        ResetCareUnitRegistration();
    }
    void TearDown() override
    {
        ResetCareUnitRegistration();
        TVeltStreamParser::ClearRegistry();
    }

    // A record type without a prototype gives a null object and so an empty string.
    static QString StreamClass(int32_t recordType)
    {
        const std::unique_ptr<TObject> object = TVeltStreamParser::CreateObjectFromID(recordType);
        return object ? object->ClassName() : QString();
    }

    static QString FactoryClass(const char *element)
    {
        TXmlDocument document;
        const TXmlNode node = document.CreateDocumentElement(QString::fromLatin1(element));
        // The factories are asked in turn and the first object wins, so an element name should
        // belong to just one of them: "TextVisualizer" gets nothing from the care events and is
        // answered by the visualizers. The node has a name and no attributes, so each class must
        // also be creatable from a bare element.
        if (const auto careEvent = TAbstractCareEvent::CareEventFactory(node))
            return careEvent->ClassName();
        if (const auto visualizer = TAbstractCategoryVisualizer::CategoryVisualizerFactory(node))
            return visualizer->ClassName();
        if (const auto option = TAbstractOptionItem::OptionItemFactory(node))
            return option->ClassName();
        return QString();
    }
};

} // namespace

TEST_F(CareRegistration, RegistersStreamPrototypesAndBothFactories)
{
    RegisterCareUnit();
    const std::pair<int32_t, const char *> stream[] = {
        {-7, "TCareEventSet"},
        {-6, "TCategorization"},
        {-9, "TOptionItem"},
        {-14, "TCompositeOption"},
        {-15, "TSymbolCategoryVisualizer"},
        {-3, "TFixedSimpleCareEvent"},
        {-4, "TFixedValueCareEvent"},
        {-5, "TCustomValueCareEvent"},
        {-2, "TCustomTextCareEvent"},
        {-32, "TCustomTimestampCareEvent"},
        {-12, "TTextCategoryVisualizer"},
        {-38, "TImageCategoryVisualizer"},
        {-13, "TCategorySeries"},
        {-37, "TOrthogonalCategorySeries"},
        {2015, "TCareEventPointObsolete"},
        {2016, "TCompositeCareEventPointObsolete"},
        {2017, "TCustomCategoryPointObsolete"},
        {-31, "TCareEventOccurrences"},
        {-33, "TCareEventFileInfo"},
        {-40, "TTextOrImageCategoryVisualizer"},
        {-16, ""},
    };
    for (const auto &[recordType, className] : stream)
        EXPECT_EQ(StreamClass(recordType), QString::fromLatin1(className)) << recordType;

    const std::pair<const char *, const char *> factories[] = {
        {"TextEvent", "TCustomTextCareEvent"},
        {"SimpleCareEvent", "TFixedSimpleCareEvent"},
        {"ValueCareEvent", "TFixedValueCareEvent"},
        {"CustomValueCareEvent", "TCustomValueCareEvent"},
        {"TimeStampCareEvent", "TCustomTimestampCareEvent"},
        {"DefaultVisualizer", "TDefaultCategoryVisualizer"},
        {"SymbolVisualizer", "TSymbolCategoryVisualizer"},
        {"TextVisualizer", "TTextCategoryVisualizer"},
        {"ImageVisualizer", "TImageCategoryVisualizer"},
        {"TextOrImageVisualizer", "TTextOrImageCategoryVisualizer"},
        {"OptionItem", "TOptionItem"},
        {"CompositeOptionItem", "TCompositeOption"},
    };
    for (const auto &[element, className] : factories)
        EXPECT_EQ(FactoryClass(element), QString::fromLatin1(className)) << element;

    // CreateSeries is a second way to these two classes, under the same numbers as in the stream
    // table. The null check is an ASSERT because the line after it dereferences the series.
    for (const auto &[recordType, className] :
         {std::pair{-13, "TCategorySeries"}, std::pair{-37, "TOrthogonalCategorySeries"}})
    {
        const std::unique_ptr<TSerieObject> series = CreateSeries(recordType, nullptr);
        ASSERT_NE(series, nullptr) << recordType;
        EXPECT_EQ(series->ClassName(), QString::fromLatin1(className));
    }
}

TEST_F(CareRegistration, RunsOnceUntilReset)
{
    RegisterCareUnit();
    RegisterCareUnit();
    EXPECT_EQ(FactoryClass("TextVisualizer"), QStringLiteral("TTextCategoryVisualizer"));

    ResetCareUnitRegistration();
    // One element for each of the three factories, so a reset that misses one of them is noticed.
    EXPECT_EQ(FactoryClass("TextVisualizer"), QString());
    EXPECT_EQ(FactoryClass("TextEvent"), QString());
    EXPECT_EQ(FactoryClass("OptionItem"), QString());
    EXPECT_EQ(StreamClass(-6), QStringLiteral("TCategorization")) << "the stream parser keeps its prototypes";

    // The unit registers again while the prototypes are still in place, so registration has to
    // cope with record types that are already taken.
    RegisterCareUnit();
    EXPECT_EQ(FactoryClass("TextEvent"), QStringLiteral("TCustomTextCareEvent"));
    TVeltStreamParser::ClearRegistry();
    RegisterCareStreamPrototypes();
    RegisterCareStreamPrototypes();
    // -40 belongs to the last class in the order expected by the next test, so finding it shows
    // that the list was run through to its end after the registry was emptied, and that the
    // doubled call did not disturb it.
    EXPECT_EQ(StreamClass(-40), QStringLiteral("TTextOrImageCategoryVisualizer"));
}

TEST_F(CareRegistration, FillsEachRegistryWithTheStartUpListInOrder)
{
    // The fixture does not clear this list, so it is done here and again at the end. Names left by
    // another test would otherwise mix with the seven expected ones.
    TBrowseItem::ClearBrowseItemClasses();
    RegisterCareUnit();
    const struct
    {
        QStringList Registered;
        QStringList Expected;
    } lists[] = {
        {TVeltStreamParser::RegisteredClassNames(),
         {"TCareEventSet",
          "TCategorization",
          "TOptionItem",
          "TCompositeOption",
          "TSymbolCategoryVisualizer",
          "TFixedSimpleCareEvent",
          "TFixedValueCareEvent",
          "TCustomValueCareEvent",
          "TCustomTextCareEvent",
          "TCustomTimestampCareEvent",
          "TTextCategoryVisualizer",
          "TImageCategoryVisualizer",
          "TCategorySeries",
          "TOrthogonalCategorySeries",
          "TCareEventPointObsolete",
          "TCompositeCareEventPointObsolete",
          "TCustomCategoryPointObsolete",
          "TCareEventFile",
          "TCareEventCategory",
          "TManualEntries",
          "TManualEntry",
          "TCareEventOccurrences",
          "TCareEventFileInfo",
          "TTextOrImageCategoryVisualizer"}},
        {TAbstractOptionItem::RegisteredOptionItemClassNames(), {"TOptionItem", "TCompositeOption"}},
        {TAbstractCategoryVisualizer::RegisteredCategoryVisualizerClassNames(),
         {"TDefaultCategoryVisualizer", "TSymbolCategoryVisualizer", "TTextCategoryVisualizer",
          "TImageCategoryVisualizer", "TTextOrImageCategoryVisualizer"}},
        {TAbstractCareEvent::RegisteredCareEventClassNames(),
         {"TCustomTextCareEvent", "TFixedSimpleCareEvent", "TFixedValueCareEvent", "TCustomValueCareEvent",
          "TCustomTimestampCareEvent"}},
        {TBrowseItem::RegisteredBrowseItemClassNames(),
         {"TCareEventCategory", "TCareEventGroup", "TCareEventGroupOrthogonal", "TCareEventOrthogonalCategory",
          "TManualEntries", "TManualEntry", "TOnceOnlySummary"}},
    };
    // Comparing whole lists checks length and order: a missing, doubled or swapped name fails, and
    // a class added to the registration has to be entered above at its place.
    for (const auto &list : lists)
        EXPECT_EQ(list.Registered, list.Expected);

    RegisterCareBrowseItemClasses();
    EXPECT_EQ(TBrowseItem::RegisteredBrowseItemClassNames().size(), 7) << "a second registration adds nothing";
    TBrowseItem::ClearBrowseItemClasses();
}
