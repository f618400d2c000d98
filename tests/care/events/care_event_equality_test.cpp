/*
 * These tests pin down what makes two care event definitions equal and what a copy takes along,
 * for care events, their sets and whole categorizations. Small builders at the top make
 * definitions that differ in one chosen respect, and each test compares or copies them. Equality
 * works upwards: a categorization compares its sets by position, and a set compares its care
 * events in order. The last tests cover copying, defaults and fallback texts.
 */
#include "care/events/categorization.h"
#include "care/events/custom_text_care_event.h"
#include "care/events/custom_timestamp_care_event.h"
#include "care/events/fixed_simple_care_event.h"
#include "care/events/value_care_events.h"
#include "care/visualizers/image_category_visualizer.h"
#include "care/visualizers/plain_category_visualizers.h"
#include "care/visualizers/text_category_visualizer.h"
#include "support/care/care_test_support.h"

namespace {

class CareEventDefinitions : public CareTest
{};

// Builds any kind of care event with its two common texts. The description has a default, so two
// events of one kind differ only where a test wants them to.
template <typename T>
std::unique_ptr<T> Event(const char *shortName, const char *description = "d")
{
    auto e = std::make_unique<T>();
    e->SetShortName(QString::fromLatin1(shortName));
    e->SetDescription(QString::fromLatin1(description));
    return e;
}

// All value events share the name "v" and the description "d", so only the value can make two of
// them unequal.
std::unique_ptr<TFixedValueCareEvent> ValueEvent(double value)
{
    auto e = Event<TFixedValueCareEvent>("v");
    e->SetValue(value);
    return e;
}

// The lower limit is stored even when it is switched off, which lets a test vary both parts of the
// limit at once.
std::unique_ptr<TCustomValueCareEvent> CustomEvent(double value, bool useMin, double min)
{
    auto e = Event<TCustomValueCareEvent>("v");
    e->SetValue(value);
    e->SetUseMinLimit(useMin);
    e->SetMinValue(min);
    return e;
}

// A set of value events with these values.
std::unique_ptr<TCareEventSet> ValueSet(std::initializer_list<double> values, const char *name = "")
{
    // The order of the values is the order of the care events, and that order counts when sets are
    // compared.
    auto set = std::make_unique<TCareEventSet>();
    set->SetName(QString::fromLatin1(name));
    for (const double v : values)
        set->AddItem(ValueEvent(v));
    return set;
}

// A categorization takes its sets over by move, so a set needed in several categorizations is
// copied first.
std::unique_ptr<TCareEventSet> CopyOf(const TCareEventSet &set)
{
    auto copy = std::make_unique<TCareEventSet>();
    copy->Assign(set);
    return copy;
}

// The name is always "N", which leaves the sets as the only difference between two results. Some
// callers pass a null second set to get a categorization with just one, and the IsNumericSeries
// cases depend on that.
std::unique_ptr<TCategorization> Category(std::vector<std::unique_ptr<TCareEventSet>> sets)
{
    auto c = std::make_unique<TCategorization>();
    c->SetCategoryName(QStringLiteral("N"));
    for (auto &set : sets)
        c->AddCareEventSet(std::move(set));
    return c;
}

// The vector is filled by push_back because the elements of an initializer list are const, and a
// unique_ptr cannot be moved out of them.
std::vector<std::unique_ptr<TCareEventSet>> Sets(std::unique_ptr<TCareEventSet> a, std::unique_ptr<TCareEventSet> b)
{
    std::vector<std::unique_ptr<TCareEventSet>> sets;
    sets.push_back(std::move(a));
    sets.push_back(std::move(b));
    return sets;
}

} // namespace

// The table holds pairs with their expected answer, and the checks after it change one further
// field at a time.
TEST_F(CareEventDefinitions, CareEventEquality)
{
    struct Case
    {
        const char *Name;
        std::unique_ptr<TAbstractCareEvent> A, B;
        bool Equal;
    };
    auto localized = Event<TFixedSimpleCareEvent>("s");
    localized->SetLocalizedShortName(QStringLiteral("other"));
    // A fixed and a custom value are compared in both directions. A custom value is also a fixed
    // value, so a check of the type from one side only could let one direction pass.
    Case cases[] = {
        {"localized texts do not count", Event<TFixedSimpleCareEvent>("s"), std::move(localized), true},
        {"short names are case-sensitive", Event<TFixedSimpleCareEvent>("s"), Event<TFixedSimpleCareEvent>("S"), false},
        {"descriptions count", Event<TCustomTextCareEvent>("s", "a"), Event<TCustomTextCareEvent>("s", "b"), false},
        {"custom values differing only in their limits", CustomEvent(1, true, 0), CustomEvent(1, false, 5), true},
        {"custom values differing in value", CustomEvent(1, false, 0), CustomEvent(2, false, 0), false},
        {"a fixed and a custom value with the same texts and value", ValueEvent(1), CustomEvent(1, false, 0), false},
        {"a custom and a fixed value", CustomEvent(1, false, 0), ValueEvent(1), false},
        {"timestamps", Event<TCustomTimestampCareEvent>("t"), Event<TCustomTimestampCareEvent>("t"), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.A->Equals(*c.B), c.Equal) << c.Name;

    // The two events agree in texts, value and limits, so the Integers flag alone makes them
    // unequal.
    auto integers = CustomEvent(1, false, 0);
    integers->SetIntegers(true);
    EXPECT_FALSE(integers->Equals(*CustomEvent(1, false, 0)));
    auto exportAs = Event<TFixedSimpleCareEvent>("s");
    exportAs->SetExportAs(QStringLiteral("x"));
    EXPECT_FALSE(exportAs->Equals(*Event<TFixedSimpleCareEvent>("s")));
    auto text = Event<TCustomTextCareEvent>("s");
    text->SetEvent(QStringLiteral("x"));
    EXPECT_FALSE(text->Equals(*Event<TCustomTextCareEvent>("s")));
    // Equals accepts an object of another family and answers false instead of failing.
    const TCareEventSet notAnEvent;
    EXPECT_FALSE(text->Equals(notAnEvent));
    EXPECT_TRUE(text->Equals(*text));
}

// Starts from one set and varies one property per check. The name is the only property tried here
// that may differ.
TEST_F(CareEventDefinitions, SetEquality)
{
    const auto s = ValueSet({1, 2}, "S");
    EXPECT_TRUE(s->Equals(*ValueSet({1, 2}, "other name"))) << "names do not count";
    EXPECT_FALSE(s->Equals(*ValueSet({2, 1}))) << "care events pair in order";
    EXPECT_FALSE(s->Equals(*ValueSet({1}))) << "counts";
    auto composite = ValueSet({1, 2});
    composite->SetComposite(true);
    EXPECT_FALSE(s->Equals(*composite));
    auto orthogonal = ValueSet({1, 2});
    orthogonal->SetOrthogonal_DisplayInTreeAsGroup(true);
    EXPECT_FALSE(s->Equals(*orthogonal));
    auto unit = ValueSet({1, 2});
    unit->SetStoredUnit(QStringLiteral("mg"));
    EXPECT_FALSE(s->Equals(*unit));

    // The contents match, so only the ownership flags decide. As soon as both sets belong to the
    // pool, identity alone counts: pooledA equals itself but no longer pooledB.
    auto pooledA = ValueSet({1, 2});
    auto pooledB = ValueSet({1, 2});
    pooledA->SetOwnedByPool(true);
    EXPECT_TRUE(pooledA->Equals(*pooledB)) << "only one of them is pooled";
    pooledB->SetOwnedByPool(true);
    EXPECT_FALSE(pooledA->Equals(*pooledB)) << "two pool-owned sets are never equal";
    EXPECT_TRUE(pooledA->Equals(*pooledA));
}

// Builds categorizations from the same two sets in different orders and with a repeated set, to
// show that place i is compared with place i.
TEST_F(CareEventDefinitions, CategorizationEqualityMatchesSetsByPosition)
{
    const auto s = ValueSet({1});
    const auto t = ValueSet({2});
    const auto st = Category(Sets(CopyOf(*s), CopyOf(*t)));
    const auto copy = Category(Sets(CopyOf(*s), CopyOf(*t)));
    const auto ts = Category(Sets(CopyOf(*t), CopyOf(*s)));
    const auto ss = Category(Sets(CopyOf(*s), CopyOf(*s)));
    struct Case
    {
        const char *Name;
        const TCategorization &A, &B;
        bool Equal;
    };
    // The repeated set is the telling case. Both sets of (S, S) can be found somewhere in (S, T),
    // so a search without regard to position would call them equal. Each unequal pair is tried in
    // both directions for the same reason.
    const Case cases[] = {
        {"(S, T) and a copy (S', T')", *st, *copy, true}, {"(S, T) and (T, S)", *st, *ts, false},
        {"(T, S) and (S, T)", *ts, *st, false},           {"(S, S) and (S, T)", *ss, *st, false},
        {"(S, T) and (S, S)", *st, *ss, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.A.Equals(c.B), c.Equal) << c.Name;

    // Differs from (S, T) in everything that describes or displays the data, but not in the data
    // itself, and therefore still equals it.
    const auto renamedSets = Category(Sets(ValueSet({1}, "x"), ValueSet({2}, "y")));
    renamedSets->SetLocalizedCategoryName(QStringLiteral("L"));
    renamedSets->SetCategoryGroup({QStringLiteral("g")});
    renamedSets->SetExportNodeName(QStringLiteral("e"));
    renamedSets->SetCategoryVisualizer(std::make_unique<TSymbolCategoryVisualizer>());
    EXPECT_TRUE(st->Equals(*renamedSets)) << "localized texts, groups, export name and visualizer do not count";
    // The description and the DataArray flag do count, and each is changed alone on a fresh copy.
    const auto described = Category(Sets(CopyOf(*s), CopyOf(*t)));
    described->SetCategoryDescription(QStringLiteral("D"));
    EXPECT_FALSE(st->Equals(*described));
    const auto dataArray = Category(Sets(CopyOf(*s), CopyOf(*t)));
    dataArray->SetDataArray(true);
    EXPECT_FALSE(st->Equals(*dataArray));

    // With one side owned by the pool the contents still decide. Only after the flag is set on
    // both does the comparison fall back to identity.
    copy->SetOwnedByPool(true);
    EXPECT_TRUE(st->Equals(*copy));
    st->SetOwnedByPool(true);
    EXPECT_FALSE(st->Equals(*copy)) << "two pool-owned categorizations are never equal";
    EXPECT_TRUE(st->Equals(*st));
}

// A numeric series has exactly one set, which is not composite, is not empty and holds nothing but
// value events, fixed or custom. Each false case breaks one of these conditions.
TEST_F(CareEventDefinitions, IsNumericSeries)
{
    auto composite = ValueSet({1, 2});
    composite->SetComposite(true);
    // One simple care event beside a value event is enough to spoil the series.
    auto withSimple = ValueSet({1});
    withSimple->AddItem(Event<TFixedSimpleCareEvent>("s"));
    auto custom = ValueSet({1});
    custom->AddItem(CustomEvent(3, false, 0));
    struct Case
    {
        const char *Name;
        std::unique_ptr<TCategorization> C;
        bool Numeric;
    };
    Case cases[] = {
        {"one set of value events", Category(Sets(ValueSet({1, 2}), nullptr)), true},
        {"fixed and custom values", Category(Sets(std::move(custom), nullptr)), true},
        {"a second set", Category(Sets(ValueSet({1}), ValueSet({2}))), false},
        {"a composite set", Category(Sets(std::move(composite), nullptr)), false},
        {"a simple care event", Category(Sets(std::move(withSimple), nullptr)), false},
        {"an empty set", Category(Sets(ValueSet({}), nullptr)), false},
        {"no set", Category({}), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.C->IsNumericSeries(), c.Numeric) << c.Name;
}

// Copying takes two steps: Clone makes an empty object of the same class, and Assign then fills
// it.
TEST_F(CareEventDefinitions, CopyingACareEventTakesTextsAndKindDataOnly)
{
    auto source = CustomEvent(2.5, true, 1);
    source->SetIntegers(true);
    source->SetLocalizedShortName(QStringLiteral("L"));
    const std::unique_ptr<TAbstractCareEvent> copy = source->Clone();
    EXPECT_EQ(copy->ClassName(), QStringLiteral("TCustomValueCareEvent"));
    EXPECT_FALSE(copy->Equals(*source)) << "Clone copies nothing";
    copy->Assign(*source);
    EXPECT_TRUE(copy->Equals(*source));
    // The copy is held by its abstract base, so the limits can be read only after the cast.
    const auto &custom = dynamic_cast<TCustomValueCareEvent &>(*copy);
    // The source has its lower limit switched on, so false shows that the limit stayed behind even
    // though Equals calls the two equal.
    EXPECT_FALSE(custom.GetUseMinLimit()) << "limits are not copied";
    // The source's localized name is "L". The copy has none and falls back to its plain short
    // name.
    EXPECT_EQ(custom.GetLocalizedShortName(), QStringLiteral("v")) << "localized texts are not copied";

    // Assigning to the base kind works and takes the value 2.5 along.
    TFixedValueCareEvent fixed;
    fixed.Assign(*source);
    EXPECT_EQ(fixed.GetValue(), 2.5) << "a custom value is a fixed value";
    // Between unrelated classes Assign raises an error that names both the source and the target
    // class.
    TCategorization notAnEvent;
    EXPECT_EQ(MessageOf([&] { notAnEvent.Assign(*source); }),
              QStringLiteral("Cannot assign a TCustomValueCareEvent to a TCategorization."));
}

// Unlike a care event, a set keeps its localized name when copied, and it gets care events of its
// own.
TEST_F(CareEventDefinitions, CopyingASetCopiesItsCareEvents)
{
    auto source = ValueSet({1, 2}, "n");
    source->SetComposite(true);
    source->SetLocalizedName(QStringLiteral("L"));
    source->SetStoredUnit(QStringLiteral("mg"));
    TCareEventSet copy;
    copy.Assign(*source);
    EXPECT_TRUE(copy.Equals(*source));
    EXPECT_EQ(copy.GetName(), QStringLiteral("n"));
    EXPECT_EQ(copy.GetLocalizedName(), QStringLiteral("L"));
    // No export node name was set on the source, so this is the name a set has by itself.
    EXPECT_EQ(copy.GetExportNodeName(), QStringLiteral("Item"));
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_NE(copy.GetItem(0), source->GetItem(0)) << "copies, not the same objects";
    // Self-assignment needs care, since emptying the target first would also empty the source.
    source->Assign(*source);
    EXPECT_EQ(source->Count(), 2) << "a set assigned to itself stays as it is";
}

// Copies the properties and the visualizer but not the sets, so the result describes the same
// category without its care events. Two kinds of visualizer are tried, each with data that only
// its own class has.
TEST_F(CareEventDefinitions, CopyingACategorizationCopiesItsVisualizer)
{
    auto source = Category(Sets(ValueSet({1}), nullptr));
    source->SetCategoryAssembly(QStringLiteral("a"));
    source->SetCategoryDescription(QStringLiteral("D"));
    source->SetCategoryGroup({QStringLiteral("g1"), QStringLiteral("g2")});
    source->SetDataArray(true);
    source->SetExportNodeName(QStringLiteral("e"));
    auto visualizer = std::make_unique<TTextCategoryVisualizer>();
    visualizer->AddItem(QStringLiteral("one"));
    visualizer->AddItem(QStringLiteral("two"));
    source->SetCategoryVisualizer(std::move(visualizer));

    TCategorization copy;
    copy.Assign(*source);
    EXPECT_EQ(copy.GetCategoryAssembly(), QStringLiteral("a"));
    EXPECT_EQ(copy.GetCategoryName(), QStringLiteral("N"));
    EXPECT_EQ(copy.GetCategoryDescription(), QStringLiteral("D"));
    EXPECT_EQ(copy.GetCategoryGroup(), (QStringList{"g1", "g2"}));
    EXPECT_TRUE(copy.GetDataArray());
    EXPECT_EQ(copy.GetExportNodeName(), QStringLiteral("e"));
    EXPECT_EQ(copy.CareEventSetCount(), 0) << "sets are not copied";
    // No localized name was set, so the plain name is returned.
    EXPECT_EQ(copy.GetLocalizedCategoryName(), QStringLiteral("N"));
    const auto *copied = dynamic_cast<TTextCategoryVisualizer *>(copy.GetCategoryVisualizer());
    ASSERT_NE(copied, nullptr);
    // The copy needs its own visualizer, because each categorization owns the one it is given.
    EXPECT_NE(copied, source->GetCategoryVisualizer());
    EXPECT_EQ(copied->GetText(), (QStringList{"one", "two"})) << "the texts come along";

    // The second copy goes to the same target, whose text visualizer must give way to one of
    // another class.
    auto images = std::make_unique<TImageCategoryVisualizer>();
    images->AddImageMap(4);
    source->SetCategoryVisualizer(std::move(images));
    copy.Assign(*source);
    const auto *copiedImages = dynamic_cast<TImageCategoryVisualizer *>(copy.GetCategoryVisualizer());
    ASSERT_NE(copiedImages, nullptr);
    EXPECT_EQ(copiedImages->ImageMapCount(), 1);
    EXPECT_EQ(copiedImages->GetImageNo(0), 4);
}

// Walks through what a new categorization answers before anything is set, and what it returns to
// when a value is taken away again.
TEST_F(CareEventDefinitions, DefaultsFallbacksAndAddDefaultIfNeeded)
{
    TCategorization c;
    EXPECT_EQ(c.GetExportNodeName(), QStringLiteral("data"));
    EXPECT_NE(dynamic_cast<TDefaultCategoryVisualizer *>(c.GetCategoryVisualizer()), nullptr);
    // Taking the visualizer away brings back the default one, so the getter still has something to
    // return.
    c.SetCategoryVisualizer(nullptr);
    EXPECT_NE(dynamic_cast<TDefaultCategoryVisualizer *>(c.GetCategoryVisualizer()), nullptr);
    c.SetExportNodeName(QStringLiteral("x"));
    // Setting an empty name undoes "x" and makes the default show again.
    c.SetExportNodeName(QString());
    EXPECT_EQ(c.GetExportNodeName(), QStringLiteral("data"));
    c.SetCategoryDescription(QStringLiteral("D"));
    EXPECT_EQ(c.GetLocalizedCategoryDescription(), QStringLiteral("D"));

    c.AddDefaultIfNeeded();
    ASSERT_EQ(c.CareEventSetCount(), 1);
    // The second call must add nothing, as the empty set from the first call is already there.
    c.AddDefaultIfNeeded();
    EXPECT_EQ(c.CareEventSetCount(), 1);
    EXPECT_EQ(c.GetCareEventSet(0)->Count(), 0);
    EXPECT_FALSE(MessageOf([&] { c.GetCareEventSet(1); }).isEmpty());
    EXPECT_FALSE(MessageOf([&] { c.GetCategoryItem(0, 0); }).isEmpty());

    const TCategorization withSet(ValueSet({1}));
    EXPECT_EQ(withSet.CareEventSetCount(), 1);

    // On a care event the same method behaves differently: it blanks texts that were already
    // filled in, whereas a categorization keeps the set it has.
    auto text = Event<TCustomTextCareEvent>("s", "d");
    text->SetEvent(QStringLiteral("e"));
    text->AddDefaultIfNeeded();
    EXPECT_TRUE(text->GetShortName().isEmpty());
    EXPECT_TRUE(text->GetDescription().isEmpty());
    EXPECT_TRUE(text->GetEvent().isEmpty());
}
