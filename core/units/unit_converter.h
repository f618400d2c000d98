#pragma once

#include "core/format/format_settings.h"
#include "platform/base/exception.h"
#include "platform/base/tobject.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

// Units of measure and the straight lines between them:
//   value in the output unit = slope × value in the input unit + intercept.
// Unit groups hold one physical quantity. Inside a unit group, a parameter-independent group
// holds the units that convert without knowing the substance; every unit u of it carries
// (Slope, intercept) relative to the group's common reference value:
//   value in u = Slope(u) × reference + intercept(u).
// The parameter-independent groups of one unit group are linked only through substance factors:
// for parameter P, the group's reference = Factor(P) × the unit group's common reference.
// Unit names and parameter identifiers compare exactly, case and blanks included.

class EUnitConversionError : public Exception
{
public:
    using Exception::Exception;
};

class EIncompatibleUnits : public EUnitConversionError
{
public:
    using EUnitConversionError::EUnitConversionError;
};

// An owned, ordered list of items; assigning copies every item.
template <class T>
class TUnitCollection : public TPersistent
{
public:
    int32_t GetCount() const { return static_cast<int32_t>(FItems.size()); }
    T *GetItem(int32_t Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
    // Appends a new item with its defaults and returns it.
    T &Add()
    {
        FItems.push_back(std::make_unique<T>());
        return *FItems.back();
    }
    // Frees Item when it belongs to the list.
    void Remove(const T *Item)
    {
        std::erase_if(FItems, [Item](const std::unique_ptr<T> &own) { return own.get() == Item; });
    }
    void Clear() { FItems.clear(); }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

    void Assign(const TPersistent &Source) override
    {
        const auto *list = dynamic_cast<const TUnitCollection<T> *>(&Source);
        if (list == nullptr) {
            TPersistent::Assign(Source);
            return;
        }
        if (list == this)
            return;
        std::vector<std::unique_ptr<T>> copies;
        copies.reserve(list->FItems.size());
        for (const auto &item : list->FItems) {
            auto copy = std::make_unique<T>();
            copy->Assign(*item);
            copies.push_back(std::move(copy));
        }
        FItems = std::move(copies);
    }

private:
    std::vector<std::unique_ptr<T>> FItems;
};

class TUnit : public TPersistent
{
public:
    QString ClassName() const override { return QStringLiteral("TUnit"); }
    void Assign(const TPersistent &Source) override;
    QString GetDisplayName() const { return FUnitName; }

    const QString &GetUnitName() const { return FUnitName; }
    void SetUnitName(const QString &Value) { FUnitName = Value; }
    double GetSlope() const { return FSlope; }
    // A zero slope would make the line impossible to invert: EUnitConversionError.
    void SetSlope(double Value);
    double GetIntercept() const { return Fintercept; }
    void SetIntercept(double Value) { Fintercept = Value; }

private:
    QString FUnitName;
    double FSlope = 1.0;
    double Fintercept = 0.0;
};

class TUnits : public TUnitCollection<TUnit>
{
public:
    QString ClassName() const override { return QStringLiteral("TUnits"); }
};

class TSubstanceFactor : public TPersistent
{
public:
    QString ClassName() const override { return QStringLiteral("TSubstanceFactor"); }
    void Assign(const TPersistent &Source) override;
    QString GetDisplayName() const { return FParameterID; }

    const QString &GetParameterID() const { return FParameterID; }
    void SetParameterID(const QString &Value) { FParameterID = Value; }
    double GetFactor() const { return FFactor; }
    void SetFactor(double Value) { FFactor = Value; }

private:
    QString FParameterID;
    double FFactor = 0.0;
};

class TSubstanceFactors : public TUnitCollection<TSubstanceFactor>
{
public:
    QString ClassName() const override { return QStringLiteral("TSubstanceFactors"); }
};

class TParameterIndependentGroup : public TPersistent
{
public:
    QString ClassName() const override { return QStringLiteral("TParameterIndependentGroup"); }
    void Assign(const TPersistent &Source) override;
    // The name of the group's first unit (its base), empty while it has none.
    QString GetDisplayName() const;

    TUnits &GetParamIndependentUnits() { return FParamIndependentUnits; }
    const TUnits &GetParamIndependentUnits() const { return FParamIndependentUnits; }
    void SetParamIndependentUnits(const TUnits &Value) { FParamIndependentUnits.Assign(Value); }
    TSubstanceFactors &GetSubstanceFactors() { return FSubstanceFactors; }
    const TSubstanceFactors &GetSubstanceFactors() const { return FSubstanceFactors; }

    // Adds NewUnitName so that value in it = slope × value in BaseUnitName + intercept (the
    // first unit of an empty group takes slope and intercept as they are); a unit of that
    // name already present gets the new line.
    void AddUnit(const QString &NewUnitName, const QString &BaseUnitName, double slope, double intercept);
    bool FindUnit(const QString &AUnitName, TUnit *&TheUnit) const;
    bool GetFactorForParameterID(const QString &ParameterID, TSubstanceFactor *&SubstanceFactor) const;
    double GetParameterFactor(const QString &ParameterID) const;
    bool IsCompatible(const TParameterIndependentGroup *AParameterIndependentGroup, const QString &ParameterID) const;

private:
    TUnits FParamIndependentUnits;
    TSubstanceFactors FSubstanceFactors;
};

class TParameterIndependentGroups : public TUnitCollection<TParameterIndependentGroup>
{
public:
    QString ClassName() const override { return QStringLiteral("TParameterIndependentGroups"); }
};

class TUnitGroup : public TPersistent
{
public:
    QString ClassName() const override { return QStringLiteral("TUnitGroup"); }
    void Assign(const TPersistent &Source) override;
    QString GetDisplayName() const { return FDescription; }

    const QString &GetDescription() const { return FDescription; }
    void SetDescription(const QString &Value) { FDescription = Value; }
    TParameterIndependentGroups &GetParameterIndependentGroups() { return FParameterIndependentGroups; }
    const TParameterIndependentGroups &GetParameterIndependentGroups() const { return FParameterIndependentGroups; }
    void SetParameterIndependentGroups(const TParameterIndependentGroups &Value)
    {
        FParameterIndependentGroups.Assign(Value);
    }

    void AddUnit(const QString &NewUnitName, const QString &BaseUnitName, bool NewGroup, double slope,
                 double intercept);
    TParameterIndependentGroup &AddParameterIndependentGroup(const QString &NewUnitName, double slope,
                                                             double intercept);
    bool FindUnit(const QString &AUnitName, TUnit *&TheUnit,
                  TParameterIndependentGroup *&TheParameterIndependentGroup) const;
    void GetCompatibleUnits(const QString &AUnitName, const QString &ParameterID, QStringList &ResultList) const;
    void RemoveUnit(const QString &AUnitName);

private:
    QString FDescription;
    TParameterIndependentGroups FParameterIndependentGroups;
};

class TUnitGroups : public TUnitCollection<TUnitGroup>
{
public:
    QString ClassName() const override { return QStringLiteral("TUnitGroups"); }
};

// The program's one converter, filled with the built-in table when the main window is created.
class TUnitConverter : public TComponent
{
public:
    explicit TUnitConverter(QObject *AOwner = nullptr) : TComponent(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TUnitConverter"); }

    TUnitGroups &GetUnitGroupsList() { return FUnitGroupsList; }
    const TUnitGroups &GetUnitGroupsList() const { return FUnitGroupsList; }
    void SetUnitGroupsList(const TUnitGroups &Value) { FUnitGroupsList.Assign(Value); }

    void AddUnit(const QString &NewUnitName, const QString &UnitNameToCompareWith, bool NewGroup, double slope,
                 double intercept, const QString &ADescription);
    // For ParameterID: value in UnitName = slope × value in UnitNameToCompareWith.
    void AddParameterDependentUnit(const QString &UnitName, const QString &UnitNameToCompareWith,
                                   const QString &ParameterID, double slope, double intercept,
                                   const QString &ADescription);
    // The line from UnitNameIn to UnitNameOut for ParameterID; equal names give 1 and 0.
    // Virtual so that callers that keep the answer can be checked for asking once.
    virtual void ConvertUnit(const QString &UnitNameIn, const QString &UnitNameOut, const QString &ParameterID,
                             double &slope, double &intercept) const;
    void GetAllUnits(QStringList &ResultList) const;
    void GetCompatibleUnits(const QString &AUnitName, const QString &ParameterID, QStringList &ResultList) const;
    void GetGroups(QStringList &GroupDescriptions) const;
    void RemoveUnit(const QString &UnitNameToRemove);
    void SetDescription(const QString &UnitName, const QString &Description);
    void LoadDefaultConversions();
    // The verification report, written atomically; numbers and the date in the given settings.
    // Any failure ends the report silently, keeping the lines made before it.
    void SaveInfoToFile(const QString &FileName, const FormatSettings &Settings = SystemFormatSettings()) const;

    // The first unit of that name, in group order; false when none holds it.
    bool FindUnit(const QString &AUnitName, TUnit *&TheUnit, TParameterIndependentGroup *&TheParameterIndependentGroup,
                  TUnitGroup *&TheUnitGroup) const;

private:
    // The report's lines up to the first failure.
    QStringList InfoLines(const FormatSettings &Settings) const;
    QString ConversionLine(const QString &UnitIn, const QString &UnitOut, const QString &ParameterID,
                           const FormatSettings &Settings) const;

    TUnitGroups FUnitGroupsList;
};
