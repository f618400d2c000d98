/*
 * Holds one process-wide factory, empty until installed, through which the calculation obtains a
 * dialog whose class it never learns.
 */
#include "care/adverse_events/adverse_event_setup.h"

namespace {

TAdverseEventSetupFactory &InstalledFactory()
{
    static TAdverseEventSetupFactory factory;
    return factory;
}

} // namespace

void SetAdverseEventSetupFactory(TAdverseEventSetupFactory Factory) { InstalledFactory() = std::move(Factory); }

std::unique_ptr<IAdverseEventSetup> CreateAdverseEventSetup()
{
    const TAdverseEventSetupFactory &factory = InstalledFactory();
    return factory ? factory() : nullptr;
}

bool FormulasUseParameter(const QString &ParameterName, const QString &FormulaText)
{
    // An empty name would be found in any text, hence the first test.
    return !ParameterName.isEmpty() && FormulaText.contains(ParameterName, Qt::CaseInsensitive);
}
