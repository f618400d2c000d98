/*
 * Tests the record that identifies a measured parameter by identifier, name, place and extra name,
 * with a displayed name beside them. Setters trim their input, and setting the name also
 * overwrites the displayed name, so a displayed name of its own has to be set afterwards. Equality
 * works on the trimmed texts and leaves the displayed name out, while writing and assignment carry
 * it along.
 */
#include "core/model/unique_parameter_information.h"
#include "identity_stream.h"

#include <gtest/gtest.h>

namespace {

// Goes through the setters, so the texts are trimmed and the displayed name becomes a copy of the
// name.
TUniqueParameterInformation Parameter(const QString &id, const QString &name, const QString &place = QString(),
                                      const QString &extra = QString())
{
    TUniqueParameterInformation p;
    p.SetParameterID(id);
    p.SetParameterName(name);
    p.SetMeasurementPlace(place);
    p.SetParamExtraName(extra);
    return p;
}

} // namespace

TEST(UniqueParameterInformation, WritesEveryItemInTableOrder)
{
    TUniqueParameterInformation p = Parameter(QStringLiteral("G"), QStringLiteral("Glu"));
    p.SetDisplayedName(QStringLiteral("Glucose"));
    // With checksums on, the fold length 83 is the five items, 14 + 18 + 12 + 12 + 26 bytes, and
    // one checksum byte.
    EXPECT_EQ(Written(true, [&](TVeltWriter &w) { p.SaveToStreamI(w); }).toHex(' '),
              Hex(kParameterRecordGlu).toHex(' '));
}

TEST(UniqueParameterInformation, EqualityRules)
{
    struct Case
    {
        const char *what;
        TUniqueParameterInformation a, b;
        bool equal;
    };
    // Place and extra name must match; then either equal non-empty identifiers or equal names are
    // enough. The relation is not transitive: GLC/Glucose equals GLU/Glucose, which equals
    // GLU/Glc, yet GLC/Glucose and GLU/Glc differ.
    const Case cases[] = {
        {"empty identifiers, equal names", Parameter("", "Glucose", "Muscle", "1"),
         Parameter("", "Glucose", "Muscle", "1"), true},
        {"equal identifiers, different names", Parameter("GLU", "Glucose"), Parameter("GLU", "Glc"), true},
        {"different identifiers, equal names", Parameter("GLU", "Glucose"), Parameter("GLC", "Glucose"), true},
        {"different identifiers and names", Parameter("GLU", "Glucose"), Parameter("GLC", "Glc"), false},
        {"empty identifiers, different names", Parameter("", "Glucose"), Parameter("", "Glc"), false},
        {"names differing in case", Parameter("", "Glucose"), Parameter("", "glucose"), false},
        {"different places", Parameter("GLU", "Glucose", "Brain"), Parameter("GLU", "Glucose", "Muscle"), false},
        {"different extra names", Parameter("GLU", "Glucose", "", "1"), Parameter("GLU", "Glucose", "", "2"), false},
        {"blanks trimmed before comparing", Parameter(" GLU", "Glucose ", " Brain "),
         Parameter("GLU", "Glucose", "Brain"), true},
    };
    // Both directions are checked, since Equals is a member of one side and could treat the two
    // differently.
    for (const Case &c : cases) {
        EXPECT_EQ(c.a.Equals(&c.b), c.equal) << c.what;
        EXPECT_EQ(c.b.Equals(&c.a), c.equal) << c.what;
    }
}

TEST(UniqueParameterInformation, DisplayedNameTakesNoPartInEquality)
{
    TUniqueParameterInformation a = Parameter("", "Urea"), b = Parameter("", "Urea");
    b.SetDisplayedName(QStringLiteral("Urea (blood)"));
    EXPECT_TRUE(a.Equals(&b));
}

TEST(UniqueParameterInformation, SettersTrimAndTheNameSetsTheDisplayedName)
{
    TUniqueParameterInformation p;
    p.SetParameterName(QStringLiteral("  Lactate\t "));
    EXPECT_EQ(p.GetParameterName(), QStringLiteral("Lactate"));
    EXPECT_EQ(p.GetDisplayedName(), QStringLiteral("Lactate"));
    p.SetDisplayedName(QStringLiteral(" Lac "));
    EXPECT_EQ(p.GetDisplayedName(), QStringLiteral("Lac"));
    EXPECT_EQ(p.GetParameterName(), QStringLiteral("Lactate"));
    p.SetParameterID(QStringLiteral(" LAC "));
    p.SetMeasurementPlace(QStringLiteral(" Brain"));
    p.SetParamExtraName(QStringLiteral("x "));
    EXPECT_EQ(p.GetParameterID(), QStringLiteral("LAC"));
    EXPECT_EQ(p.GetMeasurementPlace(), QStringLiteral("Brain"));
    EXPECT_EQ(p.GetParamExtraName(), QStringLiteral("x"));
}

TEST(UniqueParameterInformation, AssignKeepsTheDisplayedName)
{
    TUniqueParameterInformation source = Parameter("PYR", "Pyruvate", "Liver", "b");
    // Has to differ from the name: an Assign that went through the name setter last would leave
    // "Pyruvate" in the copy.
    source.SetDisplayedName(QStringLiteral("Pyr."));
    TUniqueParameterInformation copy;
    copy.Assign(source);
    EXPECT_EQ(copy.GetParameterID(), QStringLiteral("PYR"));
    EXPECT_EQ(copy.GetParameterName(), QStringLiteral("Pyruvate"));
    EXPECT_EQ(copy.GetMeasurementPlace(), QStringLiteral("Liver"));
    EXPECT_EQ(copy.GetParamExtraName(), QStringLiteral("b"));
    EXPECT_EQ(copy.GetDisplayedName(), QStringLiteral("Pyr."));
}
