/*
 * Keeps units in a tree of three levels and works out the straight line that converts one unit
 * into another. A TUnitGroup holds one quantity, its TParameterIndependentGroup members hold units
 * related in the same way for every substance, and each TUnit stores its value as slope times the
 * group's reference plus intercept. Groups within one quantity are linked by substance factors,
 * one per ParameterID. Units are entered relative to a unit already present, so bases come first;
 * ConvertUnit then needs only the two stored lines and, between groups, the two factors.
 */
#include "core/units/unit_converter.h"

#include "core/format/date_time_format.h"
#include "core/format/sysutils_format.h"
#include "platform/base/tdatetime.h"
#include "platform/base/whole_file_save.h"
#include "platform/base/windows1252.h"

namespace {

// Checked before anything is appended, so a refused line leaves no empty group behind.
void CheckSlope(double slope)
{
    // Slopes end up as divisors in ConvertUnit, so zero is refused on the way in.
    if (slope == 0.0)
        throw EUnitConversionError(QStringLiteral("Slope may not be zero!"));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Items

void TUnit::Assign(const TPersistent &Source)
{
    // A source of another type is left to the base class, and none of the fields here change.
    const auto *unit = dynamic_cast<const TUnit *>(&Source);
    if (unit == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FUnitName = unit->FUnitName;
    FSlope = unit->FSlope;
    Fintercept = unit->Fintercept;
}

void TUnit::SetSlope(double Value)
{
    // The setter checks too, because a slope composed from two non-zero ones can still underflow
    // to zero.
    if (Value == 0.0)
        throw EUnitConversionError(QStringLiteral("Slope can not be zero"));
    FSlope = Value;
}

void TSubstanceFactor::Assign(const TPersistent &Source)
{
    const auto *factor = dynamic_cast<const TSubstanceFactor *>(&Source);
    if (factor == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // A factor says how many of its group's reference make one common measure of the substance.
    // Only the ratio of two groups' factors for the same ParameterID matters.
    FParameterID = factor->FParameterID;
    FFactor = factor->FFactor;
}

// ---------------------------------------------------------------------------------------------
// TParameterIndependentGroup

void TParameterIndependentGroup::Assign(const TPersistent &Source)
{
    const auto *group = dynamic_cast<const TParameterIndependentGroup *>(&Source);
    if (group == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FParamIndependentUnits.Assign(group->FParamIndependentUnits);
    FSubstanceFactors.Assign(group->FSubstanceFactors);
}

QString TParameterIndependentGroup::GetDisplayName() const
{
    // The first unit names the group; a group whose units have all been removed gives an empty
    // name.
    return FParamIndependentUnits.GetCount() > 0 ? FParamIndependentUnits.GetItem(0)->GetUnitName() : QString();
}

void TParameterIndependentGroup::AddUnit(const QString &NewUnitName, const QString &BaseUnitName, double slope,
                                         double intercept)
{
    CheckSlope(slope);
    // The first unit of an empty group needs no base: BaseUnitName is ignored and the line is
    // stored as given. Later units must name a base from this same group.
    if (FParamIndependentUnits.GetCount() > 0) {
        TUnit *base = nullptr;
        if (!FindUnit(BaseUnitName, base))
            throw EUnitConversionError(BaseUnitName + QStringLiteral(" finns inte med i denna grupp"));
        // Both lines are relative to the group's reference: compose the new one onto the base's.
        intercept = slope * base->GetIntercept() + intercept;
        // The intercept had to be computed first, as it needs the slope still as given. On a base
        // with slope 1.8 and intercept 32, a new line of slope 2 and intercept 1 is stored as
        // intercept 2 * 32 + 1 = 65 and slope 3.6.
        slope = slope * base->GetSlope();
    }
    // Made apart first, so a line that fails leaves no half-made unit behind.
    TUnit line;
    line.SetUnitName(NewUnitName);
    // Raises if the composed slope is zero, while the list is still unchanged.
    line.SetSlope(slope);
    line.SetIntercept(intercept);
    TUnit *unit = nullptr;
    // A name already in this group gets the new line instead of a second entry.
    // TUnitGroup::AddUnit refuses known names earlier, so this matters to direct callers.
    if (!FindUnit(NewUnitName, unit))
        unit = &FParamIndependentUnits.Add();
    unit->Assign(line);
}

bool TParameterIndependentGroup::FindUnit(const QString &AUnitName, TUnit *&TheUnit) const
{
    // Names are compared exactly, including case, which is why the built-in table lists both "ml"
    // and "mL". The pointer handed out refers to the group's own unit, so changing it changes
    // later conversions.
    for (const auto &unit : FParamIndependentUnits) {
        if (unit->GetUnitName() == AUnitName) {
            TheUnit = unit.get();
            return true;
        }
    }
    TheUnit = nullptr;
    return false;
}

bool TParameterIndependentGroup::GetFactorForParameterID(const QString &ParameterID,
                                                         TSubstanceFactor *&SubstanceFactor) const
{
    // The first factor with this ID wins; AddParameterDependentUnit keeps IDs unique by looking
    // here before it adds one.
    for (const auto &factor : FSubstanceFactors) {
        if (factor->GetParameterID() == ParameterID) {
            SubstanceFactor = factor.get();
            return true;
        }
    }
    SubstanceFactor = nullptr;
    return false;
}

double TParameterIndependentGroup::GetParameterFactor(const QString &ParameterID) const
{
    TSubstanceFactor *factor = nullptr;
    // A missing factor raises instead of counting as 1, which would give a wrong number without
    // notice.
    if (!GetFactorForParameterID(ParameterID, factor))
        throw EUnitConversionError(QStringLiteral("Could not find parameterdependent conversion factor"));
    return factor->GetFactor();
}

bool TParameterIndependentGroup::IsCompatible(const TParameterIndependentGroup *AParameterIndependentGroup,
                                              const QString &ParameterID) const
{
    // Units of one group convert into each other for any parameter, even an unknown one, so no
    // factor is looked up.
    if (AParameterIndependentGroup == this)
        return true;
    if (AParameterIndependentGroup == nullptr)
        return false;
    TSubstanceFactor *own = nullptr;
    TSubstanceFactor *other = nullptr;
    // Between different groups a conversion needs both factors, the same condition that
    // ConvertUnit meets by raising when one is missing.
    return GetFactorForParameterID(ParameterID, own) &&
           AParameterIndependentGroup->GetFactorForParameterID(ParameterID, other);
}

// ---------------------------------------------------------------------------------------------
// TUnitGroup

void TUnitGroup::Assign(const TPersistent &Source)
{
    const auto *group = dynamic_cast<const TUnitGroup *>(&Source);
    if (group == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FDescription = group->FDescription;
    FParameterIndependentGroups.Assign(group->FParameterIndependentGroups);
}

void TUnitGroup::AddUnit(const QString &NewUnitName, const QString &BaseUnitName, bool NewGroup, double slope,
                         double intercept)
{
    TUnit *unit = nullptr;
    TParameterIndependentGroup *group = nullptr;
    // The name must be new in the whole unit group, not just in one of its parameter independent
    // groups, because FindUnit looks through them all and stops at the first match.
    if (FindUnit(NewUnitName, unit, group))
        throw EUnitConversionError(QStringLiteral("Enheten ") + NewUnitName + QStringLiteral(" finns redan inlagd!"));
    // BaseUnitName plays no part here: a new group starts its own reference and is tied to the
    // others only by substance factors.
    if (NewGroup) {
        AddParameterIndependentGroup(NewUnitName, slope, intercept);
        return;
    }
    if (!FindUnit(BaseUnitName, unit, group))
        throw EUnitConversionError(QStringLiteral("Hittade inte enheten ") + BaseUnitName);
    group->AddUnit(NewUnitName, BaseUnitName, slope, intercept);
}

TParameterIndependentGroup &TUnitGroup::AddParameterIndependentGroup(const QString &NewUnitName, double slope,
                                                                     double intercept)
{
    CheckSlope(slope);
    TParameterIndependentGroup &group = FParameterIndependentGroups.Add();
    // The empty base name is never looked up, since the group has no units yet.
    group.AddUnit(NewUnitName, QString(), slope, intercept);
    return group;
}

bool TUnitGroup::FindUnit(const QString &AUnitName, TUnit *&TheUnit,
                          TParameterIndependentGroup *&TheParameterIndependentGroup) const
{
    for (const auto &group : FParameterIndependentGroups) {
        // The inner search clears TheUnit on each miss, so after a hit both outputs belong to the
        // same group.
        if (group->FindUnit(AUnitName, TheUnit)) {
            TheParameterIndependentGroup = group.get();
            return true;
        }
    }
    TheUnit = nullptr;
    TheParameterIndependentGroup = nullptr;
    return false;
}

void TUnitGroup::GetCompatibleUnits(const QString &AUnitName, const QString &ParameterID, QStringList &ResultList) const
{
    ResultList.clear();
    TUnit *unit = nullptr;
    TParameterIndependentGroup *own = nullptr;
    if (!FindUnit(AUnitName, unit, own)) {
        // A unit that is not known is compatible with itself alone.
        ResultList.append(AUnitName);
        return;
    }
    for (const auto &group : FParameterIndependentGroups) {
        // The unit's own group passes this test, so the result includes AUnitName itself. In the
        // built-in table "mM" with "Glucose" gives the molar and the mass units, but with an
        // unknown parameter only the molar ones.
        if (!own->IsCompatible(group.get(), ParameterID))
            continue;
        for (const auto &candidate : group->GetParamIndependentUnits())
            ResultList.append(candidate->GetUnitName());
    }
}

void TUnitGroup::RemoveUnit(const QString &AUnitName)
{
    TUnit *unit = nullptr;
    TParameterIndependentGroup *group = nullptr;
    if (!FindUnit(AUnitName, unit, group))
        throw EUnitConversionError(AUnitName + QStringLiteral(" is not present"));
    // The other units keep their lines, which refer to the group's reference and not to the
    // removed unit, so they still convert. The group stays in place even when this was its last
    // unit.
    group->GetParamIndependentUnits().Remove(unit);
}

// ---------------------------------------------------------------------------------------------
// TUnitConverter

bool TUnitConverter::FindUnit(const QString &AUnitName, TUnit *&TheUnit,
                              TParameterIndependentGroup *&TheParameterIndependentGroup,
                              TUnitGroup *&TheUnitGroup) const
{
    // Unit groups are searched in the order they were added, so a name present in two of them
    // resolves to the earlier one.
    for (const auto &unitGroup : FUnitGroupsList) {
        if (unitGroup->FindUnit(AUnitName, TheUnit, TheParameterIndependentGroup)) {
            TheUnitGroup = unitGroup.get();
            return true;
        }
    }
    TheUnit = nullptr;
    TheParameterIndependentGroup = nullptr;
    TheUnitGroup = nullptr;
    return false;
}

void TUnitConverter::AddUnit(const QString &NewUnitName, const QString &UnitNameToCompareWith, bool NewGroup,
                             double slope, double intercept, const QString &ADescription)
{
    if (NewGroup) {
        // TUnitGroup::AddUnit checks the slope as well, but by then a new unit group would already
        // be in the list.
        CheckSlope(slope);
        TUnitGroup &group = FUnitGroupsList.Add();
        group.SetDescription(ADescription);
        group.AddUnit(NewUnitName, UnitNameToCompareWith, true, slope, intercept);
        return;
    }
    TUnit *unit = nullptr;
    TParameterIndependentGroup *group = nullptr;
    TUnitGroup *unitGroup = nullptr;
    // The compared unit decides which unit group receives the new one; ADescription is used only
    // when a new group is made.
    if (!FindUnit(UnitNameToCompareWith, unit, group, unitGroup))
        throw EUnitConversionError(QStringLiteral("Hittade inte ") + UnitNameToCompareWith);
    unitGroup->AddUnit(NewUnitName, UnitNameToCompareWith, false, slope, intercept);
}

void TUnitConverter::AddParameterDependentUnit(const QString &UnitName, const QString &UnitNameToCompareWith,
                                               const QString &ParameterID, double slope, double intercept,
                                               const QString & /*ADescription*/)
{
    TUnit *compareUnit = nullptr;
    TParameterIndependentGroup *compareGroup = nullptr;
    TUnitGroup *unitGroup = nullptr;
    if (!FindUnit(UnitNameToCompareWith, compareUnit, compareGroup, unitGroup))
        throw EUnitConversionError(UnitNameToCompareWith + QStringLiteral(" kunde inte hittas."));
    // Checked before the first factor is added, so a zero slope changes nothing.
    CheckSlope(slope);

    TSubstanceFactor *compareFactor = nullptr;
    // The first relation for a parameter gives the compared group the factor 1, which makes its
    // reference the common measure. Later relations build on the factor already there.
    if (!compareGroup->GetFactorForParameterID(ParameterID, compareFactor)) {
        compareFactor = &compareGroup->GetSubstanceFactors().Add();
        compareFactor->SetParameterID(ParameterID);
        compareFactor->SetFactor(1.0);
    }

    TUnit *unit = nullptr;
    TParameterIndependentGroup *unitPIGroup = nullptr;
    TUnitGroup *unitUnitGroup = nullptr;
    if (FindUnit(UnitName, unit, unitPIGroup, unitUnitGroup)) {
        TSubstanceFactor *existing = nullptr;
        // This also refuses a unit from the compared unit's own group, which has its factor by
        // now: two units of one group are already related by their slopes.
        if (unitPIGroup->GetFactorForParameterID(ParameterID, existing))
            throw EUnitConversionError(QStringLiteral("Denna relation finns redan definierad"));
    } else {
        // The given slope holds for this parameter only, so it goes into the factor, while the
        // unit itself starts with slope 1.0 as the first of its own group.
        unitPIGroup = &unitGroup->AddParameterIndependentGroup(UnitName, 1.0, intercept);
        unitPIGroup->FindUnit(UnitName, unit);
    }
    TSubstanceFactor &factor = unitPIGroup->GetSubstanceFactors().Add();
    factor.SetParameterID(ParameterID);
    // Dividing by the unit's own slope refers the factor to its group's reference. For glucose,
    // "mg/l" against "mM" gives 180.2 * 1 * 1 / 1 = 180.2; entered against "uM" with slope 0.1802,
    // it would give 0.1802 * 1000 * 1 / 1, the same factor.
    factor.SetFactor(slope * compareUnit->GetSlope() * compareFactor->GetFactor() / unit->GetSlope());
}

void TUnitConverter::ConvertUnit(const QString &UnitNameIn, const QString &UnitNameOut, const QString &ParameterID,
                                 double &slope, double &intercept) const
{
    // Equal names need no lookup, so this works even for a unit that the converter does not know.
    if (UnitNameIn == UnitNameOut) {
        slope = 1.0;
        intercept = 0.0;
        return;
    }
    TUnit *unitIn = nullptr;
    TUnit *unitOut = nullptr;
    TParameterIndependentGroup *groupIn = nullptr;
    TParameterIndependentGroup *groupOut = nullptr;
    TUnitGroup *unitGroupIn = nullptr;
    TUnitGroup *unitGroupOut = nullptr;
    if (!FindUnit(UnitNameIn, unitIn, groupIn, unitGroupIn) || !FindUnit(UnitNameOut, unitOut, groupOut, unitGroupOut))
        throw EUnitConversionError(QStringLiteral("Could not find both units"));
    // Different quantities raise an exception type of their own, apart from the one for unknown
    // names.
    if (unitGroupIn != unitGroupOut)
        throw EIncompatibleUnits(QStringLiteral("The units are not compatible"));
    double newSlope = 0.0;
    if (groupIn == groupOut)
        newSlope = unitOut->GetSlope() / unitIn->GetSlope();
    else {
        const double factorOut = groupOut->GetParameterFactor(ParameterID);
        const double factorIn = groupIn->GetParameterFactor(ParameterID);
        // Each product leads from the common measure to a unit. From "g/l" to "mM" for glucose
        // this is 1 * 1 / (180.2 * 0.001), so 1 g/l is about 5.549 mM.
        newSlope = factorOut * unitOut->GetSlope() / (factorIn * unitIn->GetSlope());
    }
    // The results are assigned only after the last step that can raise, so a failed call leaves
    // the caller's values alone.
    slope = newSlope;
    // The input's intercept is taken off before scaling and the output's added after. From °F to K
    // the slope is 1 / 1.8 and the intercept 273.15 - 32 / 1.8, about 255.37, so 32 °F gives
    // 273.15 K.
    intercept = unitOut->GetIntercept() - newSlope * unitIn->GetIntercept();
}

void TUnitConverter::GetAllUnits(QStringList &ResultList) const
{
    // Names are appended to what ResultList already holds, in the order of the tree.
    for (const auto &unitGroup : FUnitGroupsList)
        for (const auto &group : unitGroup->GetParameterIndependentGroups())
            for (const auto &unit : group->GetParamIndependentUnits())
                ResultList.append(unit->GetUnitName());
}

void TUnitConverter::GetCompatibleUnits(const QString &AUnitName, const QString &ParameterID,
                                        QStringList &ResultList) const
{
    TUnit *unit = nullptr;
    TParameterIndependentGroup *group = nullptr;
    TUnitGroup *unitGroup = nullptr;
    if (!FindUnit(AUnitName, unit, group, unitGroup)) {
        ResultList.append(AUnitName);
        return;
    }
    // Only this unit group is asked, because units of different unit groups never convert into
    // each other.
    unitGroup->GetCompatibleUnits(AUnitName, ParameterID, ResultList);
}

void TUnitConverter::GetGroups(QStringList &GroupDescriptions) const
{
    GroupDescriptions.clear();
    // One entry per unit group in stored order, so equal descriptions are repeated.
    for (const auto &unitGroup : FUnitGroupsList)
        GroupDescriptions.append(unitGroup->GetDescription());
}

void TUnitConverter::RemoveUnit(const QString &UnitNameToRemove)
{
    TUnit *unit = nullptr;
    TParameterIndependentGroup *group = nullptr;
    TUnitGroup *unitGroup = nullptr;
    // An unknown name is passed over here, whereas TUnitGroup::RemoveUnit raises for it.
    if (FindUnit(UnitNameToRemove, unit, group, unitGroup))
        unitGroup->RemoveUnit(UnitNameToRemove);
}

void TUnitConverter::SetDescription(const QString &UnitName, const QString &Description)
{
    TUnit *unit = nullptr;
    TParameterIndependentGroup *group = nullptr;
    TUnitGroup *unitGroup = nullptr;
    if (!FindUnit(UnitName, unit, group, unitGroup))
        throw EUnitConversionError(QStringLiteral("No such unit exists"));
    // The text belongs to the whole unit group, so it changes for every unit in it.
    unitGroup->SetDescription(Description);
}

// ---------------------------------------------------------------------------------------------
// The built-in table

namespace {

// One row reads Unit = Slope * Base + Intercept. Base must be the group's first unit or one from
// an earlier row.
struct TTableEntry
{
    const char *Unit; // UTF-8
    const char *Base; // UTF-8
    double Slope;
    double Intercept;
};

// FirstUnit becomes the reference of the group, with slope 1 and intercept 0.
struct TTableGroup
{
    const char *Description;
    const char *FirstUnit;
    std::vector<TTableEntry> Entries;
};

// The molar mass in g/mol is also the number of mg in one mmol, and so the number of mg/l in one
// mM.
struct TSubstance
{
    const char *ParameterID;
    double MolarMass;
};

QString Utf8(const char *text) { return QString::fromUtf8(text); }

void AddGroup(TUnitConverter &converter, const TTableGroup &group)
{
    converter.AddUnit(Utf8(group.FirstUnit), QString(), true, 1.0, 0.0, Utf8(group.Description));
    // The base is looked up in the whole converter, so a base name that also occurs in an earlier
    // group would draw the row into that group.
    for (const TTableEntry &entry : group.Entries)
        converter.AddUnit(Utf8(entry.Unit), Utf8(entry.Base), false, entry.Slope, entry.Intercept, QString());
}

} // namespace

void TUnitConverter::LoadDefaultConversions()
{
    // Call this once on a converter without these units: a second run raises at a row whose name
    // is already there. In this first group a ratio of 0.02 reads 2 %, or 20000 ppm.
    AddGroup(*this, {"Dimensionslös", "", {{"%", "", 100, 0}, {"1/10%", "", 1000, 0}, {"ppm", "", 1000000, 0}}});

    // Rows may build on earlier rows: "nM" is 1000 times "uM", itself 1000 times "mM", and is
    // stored with slope 1000000.
    AddGroup(*this, {"Koncentration",
                     "mM",
                     {{"mmol/L", "mM", 1, 0},
                      {"mmol/l", "mM", 1, 0},
                      {"M", "mM", 0.001, 0},
                      {"mol/L", "mM", 0.001, 0},
                      {"uM", "mM", 1000, 0},
                      {"umol/L", "mM", 1000, 0},
                      {"µM", "mM", 1000, 0},
                      {"µmol/L", "mM", 1000, 0},
                      {"µmol/l", "µmol/L", 1, 0},
                      {"nM", "uM", 1000, 0},
                      {"nmol/L", "uM", 1000, 0}}});
    static const TSubstance substances[] = {
        {"Glucose", 180.2},          {"Lactate", 90.08},
        {"Glycerol", 92.09},         {"Urea", 60.06},
        {"Glutamate", 147.1},        {"Pyruvate", 88.06},
        {"Qyv600Substance1", 180.2}, {"Qyv600Substance2", 90.08},
        {"Qyv600Substance3", 92.09}, {"Qyv600Substance4", 60.06},
        {"Qyv600Substance5", 147.1}, {"Qyv600Substance6", 88.06},
        {"Glucose1", 180.2},         {"Glucose2", 180.2},
        {"Lactate1", 90.08},         {"Lactate2", 90.08},
    };
    // The first pass creates the group of "mg/l"; the later ones find the unit and only add their
    // factor to it and to the group of "mM".
    for (const TSubstance &substance : substances)
        AddParameterDependentUnit(QStringLiteral("mg/l"), QStringLiteral("mM"), Utf8(substance.ParameterID),
                                  substance.MolarMass, 0, QStringLiteral("Koncentration"));
    static const TTableEntry massConcentrations[] = {
        {"g/l", "mg/l", 0.001, 0},   {"mg/dl", "mg/l", 0.1, 0},   {"g/dl", "mg/dl", 0.001, 0},
        {"mg/ml", "mg/l", 0.001, 0}, {"ug/ml", "mg/ml", 1000, 0}, {"mg/dL", "mg/dl", 1, 0},
    };
    // These rows need "mg/l" as a base, so they come after the loop that creates it. They hold for
    // every substance and need no factors.
    for (const TTableEntry &entry : massConcentrations)
        AddUnit(Utf8(entry.Unit), Utf8(entry.Base), false, entry.Slope, entry.Intercept, QString());

    // One centimetre of water is 98.0665 Pa by definition (standard gravity).
    AddGroup(*this, {"Tryck",
                     "kPa",
                     {{"Pa", "kPa", 1000, 0},
                      {"mmHg", "kPa", 760.0 / 101.325, 0},
                      {"cmH2O", "Pa", 1.0 / 98.0665, 0},
                      {"cm H2O", "cmH2O", 1, 0},
                      {"kpa", "kPa", 1, 0}}});

    // The only quantity here with intercepts: 100 °C is 1.8 * 100 + 32 = 212 °F and 373.15 K.
    AddGroup(*this, {"Temperatur",
                     "°C",
                     {{"°F", "°C", 1.8, 32},
                      {"K", "°C", 1, 273.15},
                      {"degC", "°C", 1, 0},
                      {"deg C", "°C", 1, 0},
                      {"Deg C", "°C", 1, 0}}});

    AddGroup(*this,
             {"Sträcka", "m", {{"mm", "m", 1000, 0}, {"cm", "m", 100, 0}, {"dm", "m", 10, 0}, {"km", "m", 0.001, 0}}});

    // The spellings with a capital L are units of their own with slope 1, since lookup
    // distinguishes case.
    AddGroup(*this, {"Volym",
                     "l",
                     {{"m3", "l", 0.001, 0},
                      {"dl", "l", 10, 0},
                      {"cl", "l", 100, 0},
                      {"ml", "l", 1000, 0},
                      {"ul", "ml", 1000, 0},
                      {"nl", "ul", 1000, 0},
                      {"L", "l", 1, 0},
                      {"dL", "dl", 1, 0},
                      {"cL", "cl", 1, 0},
                      {"mL", "ml", 1, 0},
                      {"uL", "ul", 1, 0},
                      {"nL", "nl", 1, 0}}});

    // The slope counts how many of the unit make one Hz: 60 per minute, 3600 per hour.
    AddGroup(*this, {"Frekvens",
                     "Hz",
                     {{"/s", "Hz", 1, 0},
                      {"1/s", "Hz", 1, 0},
                      {"1/min", "Hz", 60, 0},
                      {"/min", "Hz", 60, 0},
                      {"Bpm", "Hz", 60, 0},
                      {"bpm", "Hz", 60, 0},
                      {"breaths/min", "Hz", 60, 0},
                      {"1/h", "Hz", 3600, 0},
                      {"/h", "Hz", 3600, 0}}});

    // Slopes multiply along the chain: "ml/min" on "ml/s" is stored as 60 * 1000 = 60000 per l/s.
    AddGroup(*this, {"Flöde",
                     "l/s",
                     {{"l/min", "l/s", 60, 0},
                      {"l/h", "l/s", 3600, 0},
                      {"ml/s", "l/s", 1000, 0},
                      {"ml/min", "ml/s", 60, 0},
                      {"L/s", "l/s", 1, 0},
                      {"L/min", "l/min", 1, 0},
                      {"L/Min", "l/min", 1, 0},
                      {"mL/min", "ml/min", 1, 0}}});

    AddGroup(*this, {"Massa",
                     "g",
                     {{"kg", "g", 0.001, 0},
                      {"hg", "g", 0.01, 0},
                      {"mg", "g", 1000, 0},
                      {"ug", "mg", 1000, 0},
                      {"ng", "ug", 1000, 0}}});

    // A longer time gives a larger number: 1 mg/kg/min is 60 mg/kg/h and 60 * 24 = 1440 mg/kg/24h.
    AddGroup(*this, {"Dos",
                     "mg/kg/min",
                     {{"ug/kg/min", "mg/kg/min", 1000, 0},
                      {"ng/kg/min", "ug/kg/min", 1000, 0},
                      {"µg/kg/min", "ug/kg/min", 1, 0},
                      {"g/kg/min", "mg/kg/min", 0.001, 0},
                      {"mg/kg/h", "mg/kg/min", 60, 0},
                      {"ug/kg/h", "mg/kg/h", 1000, 0},
                      {"ng/kg/h", "ug/kg/h", 1000, 0},
                      {"µg/kg/h", "ug/kg/h", 1, 0},
                      {"g/kg/h", "mg/kg/h", 0.001, 0},
                      {"mg/kg/24h", "mg/kg/h", 24, 0},
                      {"ug/kg/24h", "mg/kg/24h", 1000, 0},
                      {"ng/kg/24h", "ug/kg/24h", 1000, 0},
                      {"µg/kg/24h", "ug/kg/24h", 1, 0},
                      {"g/kg/24h", "mg/kg/24h", 0.001, 0}}});
}

// ---------------------------------------------------------------------------------------------
// The verification report

namespace {

// A group whose units were all removed has no first unit to write a line for; that ends the
// report like any other failure.
const QString &FirstUnitName(const TParameterIndependentGroup &group)
{
    if (group.GetParamIndependentUnits().GetCount() == 0)
        throw EUnitConversionError(QStringLiteral("Empty unit group"));
    return group.GetParamIndependentUnits().GetItem(0)->GetUnitName();
}

} // namespace

QString TUnitConverter::ConversionLine(const QString &UnitIn, const QString &UnitOut, const QString &ParameterID,
                                       const FormatSettings &Settings) const
{
    double slope = 0.0;
    double intercept = 0.0;
    ConvertUnit(UnitIn, UnitOut, ParameterID, slope, intercept);
    // The placeholders carry argument numbers, so the text can repeat the unit names, and leave
    // out ParameterID or a zero intercept, with one argument list for all forms.
    QString format = ParameterID.isEmpty() ? QStringLiteral("\tY(%1:s) =") : QStringLiteral("\t %0:s:\tY(%1:s) =");
    format += intercept != 0.0 ? QStringLiteral(" %2:g*X(%3:s) + %4:g") : QStringLiteral(" %2:g*X(%3:s)");
    format += QStringLiteral("   Exempelvis: 1 %3:s = %5:g %1:s och 1 %1:s = %6:g %3:s");
    // The last two arguments are the examples: X = 1 put into the line, and the line solved for Y
    // = 1. From °F to °C, 1 °F is about -17.22 °C and 1 °C is 33.8 °F.
    return Format(format,
                  {ParameterID, UnitOut, slope, UnitIn, intercept, slope + intercept, (1.0 - intercept) / slope},
                  Settings);
}

QStringList TUnitConverter::InfoLines(const FormatSettings &Settings) const
{
    QStringList lines;
    lines << QStringLiteral("File created: ") + DateTimeToStr(Now(), Settings) << QStringLiteral("TUnitConverter")
          << QStringLiteral("Unit converter component, version 2.0")
          << QStringLiteral("---------------------------------------") << QString();
    try {
        for (const auto &unitGroup : FUnitGroupsList) {
            lines << unitGroup->GetDescription();
            const TParameterIndependentGroup *previous = nullptr;
            for (const auto &group : unitGroup->GetParameterIndependentGroups()) {
                if (previous != nullptr) {
                    lines << QString();
                    // Each factor gives one line from this group's first unit to that of the group
                    // before. If that group lacks the parameter, ConvertUnit raises and the report
                    // ends there.
                    for (const auto &factor : group->GetSubstanceFactors())
                        lines << ConversionLine(FirstUnitName(*group), FirstUnitName(*previous),
                                                factor->GetParameterID(), Settings);
                    lines << QString();
                }
                const TUnits &units = group->GetParamIndependentUnits();
                // Starts at 1 because each unit is converted to the one listed before it; a group
                // with a single unit gets no line.
                for (int32_t i = 1; i < units.GetCount(); ++i)
                    lines << ConversionLine(units.GetItem(i)->GetUnitName(), units.GetItem(i - 1)->GetUnitName(),
                                            QString(), Settings);
                previous = group.get();
            }
            lines << QString() << QString() << QString();
        }
    } catch (const Exception &) {
        // The report stops at the first line that cannot be made; what came before stays.
    }
    return lines;
}

void TUnitConverter::SaveInfoToFile(const QString &FileName, const FormatSettings &Settings) const
{
    // The whole report is built in memory before the file is touched.
    QByteArray text;
    for (const QString &line : InfoLines(Settings))
        text += StringToWindows1252(line) + "\r\n";
    // The report is a courtesy: a file that cannot be written is left as it was, without a word.
    SaveWholeFile(FileName, text);
}
