/*
 * Manages the page list, the active page and patient, and the extra users held on data sets.
 * Changes to the pages or the patient go through TemplateChanged, which first brings the active
 * page back into range and then fires OnTemplateChanged. Empty frees everything silently, so that
 * the caller decides whether a notification follows. FDestroying keeps TemplateChanged and
 * SetActivePatient quiet during destruction.
 */
#include "shell/templates/template_controller.h"

#include "core/datasets/qyv_data_set.h"

#include <algorithm>
#include <cmath>
#include <utility>

TTemplateController::TTemplateController(QObject *AOwner) : TComponent(AOwner) {}

TTemplateController::~TTemplateController()
{
    // Nothing is told while the controller goes.
    FDestroying = true;
    Empty();
}

void TTemplateController::SetFileName(const QString &Value)
{
    // A new name lifts the refusal of WritePages; setting the same name again keeps it.
    if (Value != FFileName)
        FUnreadableFileName.clear();
    FFileName = Value;
}

int32_t TTemplateController::IndexOf(const TPageRecipe *Page) const
{
    for (size_t i = 0; i < FPages.size(); ++i)
        if (FPages[i].get() == Page)
            return static_cast<int32_t>(i);
    return -1;
}

void TTemplateController::AddPage(const QString &Name)
{
    auto page = std::make_unique<TPageRecipe>();
    page->PageName = Name;
    FPages.push_back(std::move(page));
    TemplateChanged();
    SetActivePage(Count() - 1);
}

void TTemplateController::RemoveActivePage()
{
    if (FActivePage < 0 || FActivePage >= Count())
        return;
    FPages.erase(FPages.begin() + FActivePage);
    // The old index now names the following page. Removing page 1 of three keeps index 1, without
    // an event; removing page 2 leaves it past the end, so 0 is taken.
    SetActivePage(FActivePage);
    // After the erase, so that the removed page no longer counts as showing its series, and before
    // listeners hear of the change.
    RemoveUnusedParameters();
    TemplateChanged();
}

void TTemplateController::SwapPages(int32_t PageA, int32_t PageB)
{
    if (PageA < 0 || PageA >= Count() || PageB < 0 || PageB >= Count())
        return;
    std::swap(FPages[static_cast<size_t>(PageA)], FPages[static_cast<size_t>(PageB)]);
    TemplateChanged();
}

void TTemplateController::Empty()
{
    FDataSetTemplates.clear();
    FPages.clear();
    DeleteUnprotectDataSets();
}

void TTemplateController::ClearAndFree()
{
    Empty();
    TemplateChanged();
}

void TTemplateController::DeleteProtectDataSet(TQyvDataSet *ADataSet)
{
    if (!ADataSet)
        return;
    ADataSet->AddUser(1);
    // Each entry stands for one added user, so a data set protected twice is listed twice and
    // released twice.
    FProtectedDataSets.push_back(ADataSet);
}

void TTemplateController::DeleteUnprotectDataSets()
{
    // Releasing may make the motor delete series, which must not meet a list being emptied.
    const std::vector<TQyvDataSet *> released = std::exchange(FProtectedDataSets, {});
    for (TQyvDataSet *dataSet : released)
        TQyvDataSet::TryDestroy(dataSet);
}

void TTemplateController::UnprotectDataSet(TQyvDataSet *ADataSet)
{
    const auto found = std::find(FProtectedDataSets.begin(), FProtectedDataSets.end(), ADataSet);
    if (found == FProtectedDataSets.end())
        return;
    FProtectedDataSets.erase(found);
    TQyvDataSet::TryDestroy(ADataSet);
}

void TTemplateController::SetActivePage(int32_t Value)
{
    const int32_t oldPage = FActivePage;
    if (Value >= 0 && Value < Count())
        FActivePage = Value;
    else if (Count() == 0)
        FActivePage = -1;
    else if (FActivePage < 0 || FActivePage >= Count() || Value >= Count())
        FActivePage = 0;
    if (FActivePage != oldPage && OnActivePageChanged)
        OnActivePageChanged(this, oldPage);
}

void TTemplateController::SetActivePatient(int32_t Value)
{
    if (FDestroying || Value == FActivePatient)
        return;
    FActivePatient = Value;
    for (const std::unique_ptr<TQyvDataSetTemplate> &recipe : FDataSetTemplates)
        if (recipe->Variable)
            recipe->Variable->GetUniquePatientInformation().SetFromRegisteredPatientNumber(Value);
    TemplateChanged();
    // With the default of -1 an active page stays as it is.
    SetActivePage(DefaultTimeoutPage);
}

// Kept as a fraction of a day: the default 5.0 / (24 * 60) is five minutes. The sign is dropped.
void TTemplateController::SetBackToDefaultTimeOut(double Value) { FBackToDefaultTimeOut = std::fabs(Value); }

void TTemplateController::TemplateChanged()
{
    if (FDestroying)
        return;
    SetActivePage(FActivePage);
    if (OnTemplateChanged)
        OnTemplateChanged(this);
}
