/*
 * Checks a unit converter that describes a conversion as a line, out = slope * in + intercept.
 * Units sit in parameter-independent groups, where each has a line from the group's reference;
 * these groups sit in unit groups such as pressure or concentration. Crossing from one
 * parameter-independent group to another inside a unit group needs a factor for the named
 * substance. The fixture tests run on the default table, while the later ones build small
 * converters by hand to show how lines compose, which additions are refused and who owns the
 * converter.
 */
#include "core/units/unit_converter.h"
#include "support/raised_message.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QPointer>
#include <cmath>
#include <functional>

namespace {

// The names hold non-ASCII characters such as µ and °, so the literals are decoded explicitly as
// UTF-8.
QString U(const char *utf8) { return QString::fromUtf8(utf8); }

// Loads the default table afresh for each test, so a test may remove units or clear the groups
// without affecting the next one.
class DefaultConverter : public ::testing::Test
{
protected:
    void SetUp() override { FConverter.LoadDefaultConversions(); }

    struct TLine
    {
        double Slope = 0.0;
        double Intercept = 0.0;
    };
    // Returns the two output arguments as one value. Errors from ConvertUnit pass straight
    // through, which the failure tests rely on. The parameter names the substance and matters only
    // when the units lie in different parameter-independent groups.
    TLine Convert(const QString &in, const QString &out, const QString &parameter = QString()) const
    {
        TLine line;
        FConverter.ConvertUnit(in, out, parameter, line.Slope, line.Intercept);
        return line;
    }

    TUnitConverter FConverter;
};

struct TConversionCase
{
    const char *In;
    const char *Out;
    const char *Parameter;
    double Slope;
    double Intercept;
};

TEST_F(DefaultConverter, ConvertsAlongTheTablesLines)
{
    // Expected lines are worked out by hand. For °F to K, K = (F - 32) / 1.8 + 273.15, which gives
    // slope 1 / 1.8 and intercept 273.15 - 32 / 1.8. For glucose, 1 mM is 180.2 mg/l and so 18.02
    // mg/dl. For doses, mg/kg/min to ug/kg/24h is 1000 * 1440 = 1440000.
    const TConversionCase cases[] = {
        // temperatures carry intercepts
        {"°C", "°F", "", 1.8, 32},
        {"°F", "K", "", 1 / 1.8, 273.15 - 32 / 1.8},
        {"K", "°C", "", 1, -273.15},
        {"Deg C", "degC", "", 1, 0},
        // concentrations through the substance factors
        {"mM", "mg/dl", "Glucose", 18.02, 0},
        {"mM", "mg/dl", "Urea", 6.006, 0},
        {"mmol/l", "mg/dL", "Glucose", 18.02, 0},
        {"mg/dl", "mmol/L", "Lactate", 1 / 9.008, 0},
        {"µmol/L", "g/l", "Glutamate", 147.1e-6, 0},
        {"mg/l", "mM", "Qyv600Substance6", 1 / 88.06, 0},
        {"mM", "ug/ml", "Lactate2", 90.08, 0},
        // composed lines inside one parameter-independent group
        {"mM", "µmol/l", "", 1000, 0},
        {"mM", "nmol/L", "", 1e6, 0},
        {"mol/L", "uM", "", 1e6, 0},
        {"l", "ul", "", 1e6, 0},
        {"m3", "nL", "", 1e12, 0},
        {"ml", "dL", "", 0.01, 0},
        // pressure: one centimetre of water is 98.0665 Pa
        {"cmH2O", "Pa", "", 98.0665, 0},
        {"cm H2O", "kPa", "", 0.0980665, 0},
        {"kPa", "cmH2O", "", 1 / 0.0980665, 0},
        {"cmH2O", "mmHg", "", 98.0665 * 760 / 101325, 0},
        {"mmHg", "kpa", "", 101.325 / 760, 0},
        // the rest of the groups
        {"", "%", "", 100, 0},
        {"ppm", "", "", 1e-6, 0},
        {"1/10%", "%", "", 0.1, 0},
        {"m", "km", "", 0.001, 0},
        {"Hz", "bpm", "", 60, 0},
        {"/h", "breaths/min", "", 1.0 / 60, 0},
        {"l/s", "mL/min", "", 60000, 0},
        {"L/Min", "l/h", "", 60, 0},
        {"kg", "ng", "", 1e12, 0},
        {"mg/kg/min", "ug/kg/24h", "", 1440000, 0},
        {"µg/kg/h", "g/kg/min", "", 1.0 / 60e6, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.In) + " -> " + c.Out + " for '" + c.Parameter + "'");
        const TLine line = Convert(U(c.In), U(c.Out), U(c.Parameter));
        // The slopes run from about 1e-9 to 1e12, so the tolerance is relative to the expected
        // value. Intercepts are mostly 0, where a relative tolerance would allow no error at all,
        // so theirs is absolute.
        EXPECT_NEAR(line.Slope, c.Slope, std::abs(c.Slope) * 1e-12);
        EXPECT_NEAR(line.Intercept, c.Intercept, 1e-10);
    }
}

TEST_F(DefaultConverter, EqualNamesConvertOneToOneEvenWhenUnknown)
{
    // Equal names give the identity line without a lookup: "KPA" is not in the table, yet it
    // converts to itself. The result is compared exactly because nothing is computed, and the
    // substance plays no part.
    for (const char *name : {"kPa", "", "no such unit", "KPA"}) {
        SCOPED_TRACE(name);
        const TLine line = Convert(U(name), U(name), QStringLiteral("Glucose"));
        EXPECT_EQ(line.Slope, 1.0);
        EXPECT_EQ(line.Intercept, 0.0);
    }
}

TEST_F(DefaultConverter, FailuresCarryTheirMessages)
{
    struct TErrorCase
    {
        const char *In;
        const char *Out;
        const char *Parameter;
        const char *Message;
    };
    // The first two rows have both units known but in different unit groups, which is reported
    // even when a substance is given. Names and substances must match exactly, so "mmhg", "KPA",
    // "glucose" and "Glucose " with a trailing space are all unknown. The substance is looked up
    // only once both units are found in one unit group.
    const TErrorCase cases[] = {
        {"mM", "mmHg", "Glucose", "The units are not compatible"},
        {"L", "L/s", "", "The units are not compatible"},
        {"mM", "mmhg", "", "Could not find both units"},
        {"no such unit", "mM", "", "Could not find both units"},
        {"KPA", "kPa", "", "Could not find both units"},
        {"mM", "mg/dl", "Unknown", "Could not find parameterdependent conversion factor"},
        {"mM", "mg/dl", "", "Could not find parameterdependent conversion factor"},
        {"mM", "mg/dl", "glucose", "Could not find parameterdependent conversion factor"},
        {"mM", "mg/dl", "Glucose ", "Could not find parameterdependent conversion factor"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.In) + " -> " + c.Out);
        EXPECT_EQ(MessageOf<EUnitConversionError>([&] { Convert(U(c.In), U(c.Out), U(c.Parameter)); }), U(c.Message));
    }
}

TEST_F(DefaultConverter, OnlyUnitsOfDifferentGroupsRaiseIncompatibleUnits)
{
    EXPECT_THROW(Convert("mM", "mmHg"), EIncompatibleUnits);
    // EIncompatibleUnits is also caught as EUnitConversionError, so its handler has to come first;
    // the other way round, the general handler would take both and the test could not tell them
    // apart.
    try {
        Convert("mM", "nope");
        FAIL() << "nothing raised";
    } catch (const EIncompatibleUnits &) {
        FAIL() << "an unknown unit is not an incompatible one";
    } catch (const EUnitConversionError &) {
    }
}

TEST_F(DefaultConverter, HoldsEveryUnitByteForByteInTableOrder)
{
    // The order matters as well as the names: units are listed group by group as the table adds
    // them, and spellings that differ only in case, such as mmol/L and mmol/l, are separate units.
    const QStringList expected = {
        "", "%", "1/10%", "ppm",
        // Koncentration
        "mM", "mmol/L", "mmol/l", "M", "mol/L", "uM", "umol/L", U("µM"), U("µmol/L"), U("µmol/l"), "nM", "nmol/L",
        "mg/l", "g/l", "mg/dl", "g/dl", "mg/ml", "ug/ml", "mg/dL",
        // Tryck
        "kPa", "Pa", "mmHg", "cmH2O", "cm H2O", "kpa",
        // Temperatur
        U("°C"), U("°F"), "K", "degC", "deg C", "Deg C",
        // Sträcka
        "m", "mm", "cm", "dm", "km",
        // Volym
        "l", "m3", "dl", "cl", "ml", "ul", "nl", "L", "dL", "cL", "mL", "uL", "nL",
        // Frekvens
        "Hz", "/s", "1/s", "1/min", "/min", "Bpm", "bpm", "breaths/min", "1/h", "/h",
        // Flöde
        "l/s", "l/min", "l/h", "ml/s", "ml/min", "L/s", "L/min", "L/Min", "mL/min",
        // Massa
        "g", "kg", "hg", "mg", "ug", "ng",
        // Dos
        "mg/kg/min", "ug/kg/min", "ng/kg/min", U("µg/kg/min"), "g/kg/min", "mg/kg/h", "ug/kg/h", "ng/kg/h",
        U("µg/kg/h"), "g/kg/h", "mg/kg/24h", "ug/kg/24h", "ng/kg/24h", U("µg/kg/24h"), "g/kg/24h"};
    // GetAllUnits appends to the list, so the entry put there beforehand must survive in front.
    QStringList all = {"kept"};
    FConverter.GetAllUnits(all);
    EXPECT_EQ(all, QStringList{"kept"} + expected);
    // "µ" is the micro sign U+00B5 and "°" the degree sign U+00B0.
    EXPECT_EQ(expected[11].at(0).unicode(), 0xB5);
    EXPECT_EQ(expected[29].at(0).unicode(), 0xB0);

    // GetGroups, unlike GetAllUnits, replaces what the list held, so this entry must be gone.
    QStringList groups = {"dropped"};
    FConverter.GetGroups(groups);
    EXPECT_EQ(groups, QStringList({U("Dimensionslös"), "Koncentration", "Tryck", "Temperatur", U("Sträcka"), "Volym",
                                   "Frekvens", U("Flöde"), "Massa", "Dos"}));
}

TEST_F(DefaultConverter, ConcentrationGroupsCarryTheSubstanceFactors)
{
    // Groups are reached by position: 1 is Koncentration, the second name GetGroups returns.
    // Inside it, group 0 holds the molar units and group 1 the mass units.
    const TUnitGroup &concentration = *FConverter.GetUnitGroupsList().GetItem(1);
    const TParameterIndependentGroups &groups = concentration.GetParameterIndependentGroups();
    ASSERT_EQ(groups.GetCount(), 2);
    const TSubstanceFactors &molar = groups.GetItem(0)->GetSubstanceFactors();
    const TSubstanceFactors &mass = groups.GetItem(1)->GetSubstanceFactors();
    // Each factor is the amount in the mass group's reference, mg/l, that equals 1 mM. The molar
    // group carries the same substances with factor 1, so going from molar to mass multiplies by
    // the ratio of the two: 180.2 / 1 for glucose.
    const std::pair<const char *, double> expected[] = {
        {"Glucose", 180.2},          {"Lactate", 90.08},
        {"Glycerol", 92.09},         {"Urea", 60.06},
        {"Glutamate", 147.1},        {"Pyruvate", 88.06},
        {"Qyv600Substance1", 180.2}, {"Qyv600Substance2", 90.08},
        {"Qyv600Substance3", 92.09}, {"Qyv600Substance4", 60.06},
        {"Qyv600Substance5", 147.1}, {"Qyv600Substance6", 88.06},
        {"Glucose1", 180.2},         {"Glucose2", 180.2},
        {"Lactate1", 90.08},         {"Lactate2", 90.08},
    };
    ASSERT_EQ(molar.GetCount(), 16);
    ASSERT_EQ(mass.GetCount(), 16);
    for (int i = 0; i < 16; ++i) {
        // Both groups must list the substances in the same order, since one index is used for the
        // two of them.
        EXPECT_EQ(molar.GetItem(i)->GetParameterID(), U(expected[i].first));
        EXPECT_EQ(molar.GetItem(i)->GetFactor(), 1.0);
        EXPECT_EQ(mass.GetItem(i)->GetParameterID(), U(expected[i].first));
        EXPECT_DOUBLE_EQ(mass.GetItem(i)->GetFactor(), expected[i].second);
    }
    // No other unit group has substance factors.
    for (const auto &unitGroup : FConverter.GetUnitGroupsList())
        if (unitGroup.get() != &concentration) {
            // With a single parameter-independent group there is nothing to cross, so these unit
            // groups convert without any substance.
            EXPECT_EQ(unitGroup->GetParameterIndependentGroups().GetCount(), 1)
                << qPrintable(unitGroup->GetDescription());
            EXPECT_EQ(unitGroup->GetParameterIndependentGroups().GetItem(0)->GetSubstanceFactors().GetCount(), 0);
        }
}

TEST_F(DefaultConverter, CompatibleUnitsFollowTheSubstanceFactors)
{
    const QStringList molar = {"mM",     "mmol/L", "mmol/l",    "M",         "mol/L", "uM",
                               "umol/L", U("µM"),  U("µmol/L"), U("µmol/l"), "nM",    "nmol/L"};
    const QStringList mass = {"mg/l", "g/l", "mg/dl", "g/dl", "mg/ml", "ug/ml", "mg/dL"};

    // For a known unit the list is cleared first, so this entry must not show up in the result.
    QStringList list = {"cleared"};
    FConverter.GetCompatibleUnits("mM", "Glucose", list);
    EXPECT_EQ(list, molar + mass);
    // The starting unit does not affect the order: from a mass unit the molar units still come
    // first, as in the table.
    FConverter.GetCompatibleUnits("g/dl", "Urea", list);
    EXPECT_EQ(list, molar + mass);
    // Without a factor for the substance the mass units cannot be reached, so only the units of
    // the starting unit's own parameter-independent group remain.
    FConverter.GetCompatibleUnits("mM", "Unknown", list);
    EXPECT_EQ(list, molar);
    FConverter.GetCompatibleUnits("mg/dl", "", list);
    EXPECT_EQ(list, mass);
    // Temperatures have no substance factors, and a substance that is given anyway does not
    // shorten the list.
    FConverter.GetCompatibleUnits("K", "Glucose", list);
    EXPECT_EQ(list, QStringList({U("°C"), U("°F"), "K", "degC", "deg C", "Deg C"}));

    // An unknown name is appended to what the list holds.
    list = QStringList{"kept"};
    FConverter.GetCompatibleUnits("MM", "Glucose", list);
    EXPECT_EQ(list, QStringList({"kept", "MM"}));
}

TEST_F(DefaultConverter, RemovingUnitsAndRenamingGroups)
{
    // Only the spelling "kpa" goes; "kPa" is a unit of its own. Converting from the removed name
    // then fails like any unknown name.
    FConverter.RemoveUnit("kpa");
    EXPECT_EQ(MessageOf<EUnitConversionError>([&] { Convert("kpa", "kPa"); }),
              QStringLiteral("Could not find both units"));
    FConverter.RemoveUnit("kpa"); // unknown names are ignored
    // Removing a group's first unit keeps the others' lines: they refer to the group's reference.
    FConverter.RemoveUnit("mM");
    // Both lines still start from the removed mM: µM has slope 1000 and mmol/L slope 1, so one to
    // the other gives 1 / 1000.
    EXPECT_NEAR(Convert(U("µM"), "mmol/L").Slope, 0.001, 1e-15);
    EXPECT_NEAR(Convert("mmol/l", "mg/dl", "Glucose").Slope, 18.02, 1e-12);

    // Any unit of a group serves to name the group; here °F selects the one at position 3, which
    // until now was called Temperatur.
    FConverter.SetDescription(U("°F"), "Temperature");
    QStringList groups;
    FConverter.GetGroups(groups);
    EXPECT_EQ(groups.at(3), QStringLiteral("Temperature"));
    EXPECT_EQ(MessageOf<EUnitConversionError>([&] { FConverter.SetDescription("nope", "x"); }),
              QStringLiteral("No such unit exists"));
}

TEST_F(DefaultConverter, AssigningTheGroupListCopiesIt)
{
    QObject owner;
    // The owner deletes the converter when it leaves scope, so there is no delete here.
    QPointer<TUnitConverter> copy = new TUnitConverter(&owner);
    copy->SetUnitGroupsList(FConverter.GetUnitGroupsList());
    // The source is changed and then emptied after the assignment. The copy must still convert
    // through mg/dl and list the full table, which fails if the two share groups or units.
    FConverter.RemoveUnit("mg/dl");
    FConverter.GetUnitGroupsList().Clear();

    double slope = 0;
    double intercept = 0;
    copy->ConvertUnit("mM", "mg/dl", "Glucose", slope, intercept);
    EXPECT_NEAR(slope, 18.02, 1e-12);
    copy->ConvertUnit(U("°C"), U("°F"), "", slope, intercept);
    EXPECT_DOUBLE_EQ(intercept, 32.0);
    QStringList all;
    copy->GetAllUnits(all);
    // This is the full number of names in the default table, including the mg/dl that was removed
    // from the source.
    EXPECT_EQ(all.size(), 93);
    // A list assigned to itself stays as it is.
    copy->SetUnitGroupsList(copy->GetUnitGroupsList());
    // GetAllUnits appends, so without this the second count would be 186.
    all.clear();
    copy->GetAllUnits(all);
    EXPECT_EQ(all.size(), 93);
}

// Building a converter by hand.

TEST(UnitConverterBuilding, LinesComposeWithTheCompareUnitsLine)
{
    TUnitConverter converter;
    // The flag true starts a new unit group with the given description. The later units pass false
    // and join the group of their compare unit, so the description "ignored" has no effect.
    converter.AddUnit("A", "", true, 1, 0, "Test");
    converter.AddUnit("B", "A", false, 2, 1, "ignored");
    converter.AddUnit("C", "B", false, 3, 4, "");
    double slope = 0;
    double intercept = 0;
    // B = 2A + 1 and C = 3B + 4, so C = 3(2A + 1) + 4 = 6A + 7.
    converter.ConvertUnit("A", "C", "", slope, intercept);
    EXPECT_DOUBLE_EQ(slope, 6.0);
    EXPECT_DOUBLE_EQ(intercept, 7.0);
    // Going back, A = (C - 7) / 6, and B = 2A + 1 = C / 3 - 7 / 3 + 1.
    converter.ConvertUnit("C", "B", "", slope, intercept);
    EXPECT_DOUBLE_EQ(slope, 1.0 / 3);
    EXPECT_DOUBLE_EQ(intercept, 1.0 - 7.0 / 3);

    const TUnitGroup &group = *converter.GetUnitGroupsList().GetItem(0);
    EXPECT_EQ(group.GetDisplayName(), QStringLiteral("Test"));
    // A parameter-independent group has no description of its own and shows the name of its first
    // unit.
    EXPECT_EQ(group.GetParameterIndependentGroups().GetItem(0)->GetDisplayName(), QStringLiteral("A"));
    TUnit *unit = nullptr;
    TParameterIndependentGroup *pig = nullptr;
    // FindUnit hands out the unit and the group that holds it as plain pointers into the
    // converter, so nothing here deletes them.
    ASSERT_TRUE(group.FindUnit("C", unit, pig));
    EXPECT_EQ(unit->GetDisplayName(), QStringLiteral("C"));
    // The stored line is the composed one from the group's reference A, not the 3 and 4 that were
    // given relative to B. This is why a compare unit can be removed later without harm to the
    // others.
    EXPECT_DOUBLE_EQ(unit->GetSlope(), 6.0);
    EXPECT_DOUBLE_EQ(unit->GetIntercept(), 7.0);

    // Adding a known name to the group itself replaces its line.
    pig->AddUnit("C", "A", 5, 0);
    // The count stays at 3 because the line of C was replaced, now C = 5A, and no second C was
    // added. TUnitConverter::AddUnit refuses a known name instead.
    EXPECT_EQ(pig->GetParamIndependentUnits().GetCount(), 3);
    converter.ConvertUnit("A", "C", "", slope, intercept);
    EXPECT_DOUBLE_EQ(slope, 5.0);
    EXPECT_DOUBLE_EQ(intercept, 0.0);
}

TEST(UnitConverterBuilding, RefusedAdditionsLeaveTheConverterAsItWas)
{
    TUnitConverter converter;
    converter.AddUnit("kPa", "", true, 1, 0, "Tryck");
    converter.AddUnit("mM", "", true, 1, 0, "Koncentration");
    // These references point into the converter's own list, so the actions below can call the
    // group levels directly and the checks at the end see the same objects.
    TUnitGroup &pressure = *converter.GetUnitGroupsList().GetItem(0);
    TParameterIndependentGroup &kPaGroup = *pressure.GetParameterIndependentGroups().GetItem(0);

    struct TCase
    {
        const char *Message;
        std::function<void()> Action;
    };
    // The same mistake gives a different message depending on the level that finds it: the
    // converter, the unit group or the parameter-independent group. The texts are compared whole,
    // so changing one here means changing it in the converter too.
    const TCase cases[] = {
        {"Enheten kPa finns redan inlagd!", [&] { converter.AddUnit("kPa", "kPa", false, 1, 0, ""); }},
        {"Hittade inte xyz", [&] { converter.AddUnit("Pa", "xyz", false, 1000, 0, ""); }},
        {"Hittade inte KPA", [&] { converter.AddUnit("Pa", "KPA", false, 1000, 0, ""); }},
        {"Slope may not be zero!", [&] { converter.AddUnit("Pa", "kPa", false, 0, 0, ""); }},
        {"Slope may not be zero!", [&] { converter.AddUnit("X", "", true, 0, 0, "Empty"); }},
        {"Hittade inte enheten xyz", [&] { pressure.AddUnit("Pa", "xyz", false, 1, 0); }},
        {"Enheten kPa finns redan inlagd!", [&] { pressure.AddUnit("kPa", "", true, 1, 0); }},
        {"xyz finns inte med i denna grupp", [&] { kPaGroup.AddUnit("Pa", "xyz", 1000, 0); }},
        {"xyz is not present", [&] { pressure.RemoveUnit("xyz"); }},
        {"Slope can not be zero", [&] { kPaGroup.GetParamIndependentUnits().GetItem(0)->SetSlope(0); }},
        {"Could not find parameterdependent conversion factor", [&] { kPaGroup.GetParameterFactor("Glucose"); }},
        {"xyz kunde inte hittas.",
         [&] { converter.AddParameterDependentUnit("mg/l", "xyz", "Glucose", 180.2, 0, ""); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Message);
        EXPECT_EQ(MessageOf<EUnitConversionError>(c.Action), QString::fromUtf8(c.Message));
    }
    QStringList all;
    converter.GetAllUnits(all);
    EXPECT_EQ(all, QStringList({"kPa", "mM"}));
    // The refused unit X asked for a new group called Empty; a count of 2 shows that no empty
    // group was left behind.
    EXPECT_EQ(converter.GetUnitGroupsList().GetCount(), 2);
    // The refused SetSlope(0) must leave the old slope in place.
    EXPECT_DOUBLE_EQ(kPaGroup.GetParamIndependentUnits().GetItem(0)->GetSlope(), 1.0);
}

TEST(UnitConverterBuilding, ParameterDependentUnits)
{
    TUnitConverter converter;
    converter.AddUnit("mM", "", true, 1, 0, "Koncentration");
    converter.AddUnit("kPa", "", true, 1, 0, "Tryck");
    // Added while the concentration group is not the last one: it joins the compare unit's group.
    converter.AddParameterDependentUnit("mg/l", "mM", "Glucose", 180.2, 0, "");
    // The compare unit mg/l is in the mass group, so mg/dl joins it with a plain line and gets its
    // glucose conversion through the factor already there.
    converter.AddUnit("mg/dl", "mg/l", false, 0.1, 0, "");
    double slope = 0;
    double intercept = 0;
    converter.ConvertUnit("mM", "mg/l", "Glucose", slope, intercept);
    EXPECT_DOUBLE_EQ(slope, 180.2);
    QStringList list;
    converter.GetCompatibleUnits("mM", "Glucose", list);
    // Both parameter-independent groups are listed, though kPa was added between them: the order
    // follows the groups, not the calls.
    EXPECT_EQ(list, QStringList({"mM", "mg/l", "mg/dl"}));

    EXPECT_EQ(MessageOf<EUnitConversionError>(
                  [&] { converter.AddParameterDependentUnit("mg/l", "mM", "Glucose", 180.2, 0, ""); }),
              QStringLiteral("Denna relation finns redan definierad"));

    // A factor stated through a unit that is not its group's base is taken back to the base:
    // 1 mM lactate = 9.008 mg/dl means 90.08 mg/l.
    converter.AddParameterDependentUnit("mg/dl", "mM", "Lactate", 9.008, 0, "");
    converter.ConvertUnit("mM", "mg/l", "Lactate", slope, intercept);
    EXPECT_DOUBLE_EQ(slope, 90.08);
    // The opposite direction divides by the factor: 1 mg/dl is 10 mg/l, and 10 / 90.08 = 1 / 9.008
    // mM.
    converter.ConvertUnit("mg/dl", "mM", "Lactate", slope, intercept);
    EXPECT_DOUBLE_EQ(slope, 1 / 9.008);

    // A zero slope would make the factor zero and the backward line infinite: refused before
    // anything is added.
    EXPECT_EQ(
        MessageOf<EUnitConversionError>([&] { converter.AddParameterDependentUnit("g/l", "mM", "Urea", 0, 0, ""); }),
        QStringLiteral("Slope may not be zero!"));
    // The missing factor shows that the refused call left nothing registered for Urea.
    EXPECT_EQ(MessageOf<EUnitConversionError>([&] { converter.ConvertUnit("mM", "mg/l", "Urea", slope, intercept); }),
              QStringLiteral("Could not find parameterdependent conversion factor"));
}

TEST(UnitConverterBuilding, TheConverterIsAComponentOfItsOwner)
{
    auto owner = std::make_unique<QObject>();
    // QPointer becomes null when its object is destroyed, which lets the test see the deletion
    // without touching freed memory.
    QPointer<TUnitConverter> converter = new TUnitConverter(owner.get());
    converter->LoadDefaultConversions();
    EXPECT_EQ(converter->parent(), owner.get());
    EXPECT_EQ(converter->ClassName(), QStringLiteral("TUnitConverter"));
    // Deleting the parent deletes its children, so the converter goes with its owner, loaded table
    // and all.
    owner.reset();
    EXPECT_TRUE(converter.isNull());
}

} // namespace
