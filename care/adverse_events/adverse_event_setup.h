#pragma once

#include <QString>
#include <functional>
#include <memory>

class TSerieMath;

// What a new adverse-event calculation asks of the setup dialog (TfrmAdverseEventSetup, which the
// shell installs at start-up): the calculation fills it, shows it and, on OK, takes the
// definition as "AdverseEventDef" text. The calculation knows only this interface, so it runs
// without a widget in tests.
class IAdverseEventSetup
{
public:
    virtual ~IAdverseEventSetup() = default;

    // An entry of the operator menu: its caption, and the text a click appends to the formula.
    virtual void AddOperationMenuItem(const QString &Caption, const QString &Text) = 0;
    // A parameter row, one per input in input order: the name the formulas use ("[p0]"), the
    // unit the input enters them in, the input series' caption and its parameter ID.
    virtual void AddParameterRow(const QString &Caption, const QString &Unit, const QString &SeriesCaption,
                                 const QString &ParameterID) = 0;
    // Days.
    virtual void SetValidityLimit(double Value) = 0;
    // Checks "Endurance Constraint" and enables its editor accordingly.
    virtual void SetTimeConstraintChecked(bool Checked) = 0;
    virtual void SetTimeConstraint(double Value) = 0;
    // Not owned; its unit converter supplies the unit lists.
    virtual void SetSerieMath(TSerieMath *SerieMath) = 0;

    // Shows the dialog modally; true when it was closed with OK.
    virtual bool ShowModal() = 0;
    // The definition shown, as "AdverseEventDef" text.
    virtual QString GetXML() = 0;
    // After closing: the rows' captions (row i belongs to input i, whatever the user renamed or
    // swapped) and the text of the formula list.
    virtual int ParameterRowCount() const = 0;
    virtual QString ParameterRowCaption(int Row) const = 0;
    virtual QString FormulaListText() const = 0;
};

using TAdverseEventSetupFactory = std::function<std::unique_ptr<IAdverseEventSetup>()>;

// Installed by the shell at start-up (and by tests); an empty factory uninstalls.
void SetAdverseEventSetupFactory(TAdverseEventSetupFactory Factory);
// A new setup dialog; nullptr when none is installed.
std::unique_ptr<IAdverseEventSetup> CreateAdverseEventSetup();

// Whether a formula text names the parameter: the parser matches names ignoring letter case,
// so "[P0]>5" uses [p0]. The dialog and the calculation decide this alike.
bool FormulasUseParameter(const QString &ParameterName, const QString &FormulaText);
