/*
 * Enters a care event that happened while the program runs into the category series and the
 * orthogonal series of its patient. EnterNewCareEventToDataSet hands the same point to two passes
 * over the owned series: one looks for the category itself, the other for the care event the point
 * selected in each of its sets. Both passes add copies, so the original stays with the caller's
 * smart pointer, and both finish each copy with Entered.
 */
#include "care/category_series/category_data_set_orthogonal.h"
#include "care/category_series/category_series.h"
#include "care/category_series/orthogonal_category_series.h"
#include "care/events/care_event_set.h"
#include "care/events/categorization.h"
#include "care/occurrences/care_event_occurrence_point.h"
#include "core/browse/browse_item.h"
#include "core/model/unique_patient_information.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <algorithm>

namespace {

bool IsOfPatient(const TSerieObject &ASerie, const QString &patientID)
{
    // A series without a source belongs to no patient, not even to one with an empty ID.
    const TBrowseItem *variable = ASerie.GetDataSet()->GetVariable();
    return variable != nullptr && variable->GetUniquePatientInformation().GetPatientID() == patientID;
}

bool SameSet(const TCareEventSet &Set, const TCareEventSet &SeriesSet)
{
    // The address test settles the common object without comparing contents; separate sets with
    // equal contents count as the same.
    return &Set == &SeriesSet || Set.Equals(SeriesSet);
}

// The position of the categorization among the series', appended when it is not there yet.
int32_t CategorizationIndexIn(TCategoryDataSet_Orthogonal &DataSet, TCategorization *Categorization)
{
    const std::vector<TCategorization *> &list = DataSet.GetCategorizations_ObjectList();
    // Searched by address, so a different categorization object with equal contents counts as new
    // and is appended.
    const auto found = std::find(list.begin(), list.end(), Categorization);
    if (found != list.end())
        return static_cast<int32_t>(found - list.begin());
    // The answer of AddCategorization is used as the new entry's position.
    return DataSet.AddCategorization(Categorization);
}

} // namespace

bool TVeltrascanDataMotor::EnterNewCareEventToDataSet(const QString &patientID, const QString &patientLastName,
                                                      TCategorization *category,
                                                      std::unique_ptr<TCareEventOccurrencePoint> newPoint)
{
    // newPoint is freed when it goes out of scope, whatever was given.
    if (!newPoint || category == nullptr)
        return false;
    // The two results are kept in variables on purpose: joined directly with ||, a hit in the
    // category series would skip the orthogonal ones.
    const bool inCategorySeries = EnterIntoCategorySeries(patientID, patientLastName, *category, *newPoint);
    const bool inOrthogonalSeries = EnterIntoOrthogonalSeries(patientID, *newPoint);
    return inCategorySeries || inOrthogonalSeries;
}

bool TVeltrascanDataMotor::EnterIntoCategorySeries(const QString &patientID, const QString &patientLastName,
                                                   const TCategorization &category,
                                                   const TCareEventOccurrencePoint &newPoint)
{
    bool taken = false;
    const std::vector<std::unique_ptr<TSerieObject>> &series = GetOwnedSerieList();
    // Walked by index with the size read each time, for the same reason as in EachSerie: Entered
    // may lead to changes in the list.
    for (size_t i = 0; i < series.size(); ++i) {
        auto *serie = dynamic_cast<TCategorySeries *>(series[i].get());
        // The category must be the very same object; an equal one at another address does not
        // match.
        if (serie == nullptr || serie->GetCategory() != &category || !IsOfPatient(*serie, patientID))
            continue;
        TQyvDataSet &dataSet = *serie->GetDataSet();
        // Checked before the point is added, so the caption is renewed only for a series without
        // points.
        if (dataSet.GetPoints().empty())
            serie->SetCaption(
                QStringList{category.GetLocalizedCategoryName(), patientLastName, patientID}.join(QLatin1Char(' ')));
        // Create makes a new point and Assign fills it, so each series owns its copy.
        std::unique_ptr<TXYPoint> copy = newPoint.Create(0, 0);
        copy->Assign(newPoint);
        Entered(*serie, dataSet.AddPoint(std::move(copy)));
        taken = true;
    }
    return taken;
}

bool TVeltrascanDataMotor::EnterIntoOrthogonalSeries(const QString &patientID,
                                                     const TCareEventOccurrencePoint &newPoint)
{
    TCategorization *categorization = newPoint.Categorization;
    // Without a categorization there are no sets to compare the selections with.
    if (categorization == nullptr)
        return false;
    bool taken = false;
    const std::vector<std::unique_ptr<TSerieObject>> &series = GetOwnedSerieList();
    for (size_t i = 0; i < series.size(); ++i) {
        auto *serie = dynamic_cast<TOrthogonalCategorySeries *>(series[i].get());
        if (serie == nullptr || serie->GetCareEventSet() == nullptr || !IsOfPatient(*serie, patientID))
            continue;
        // Set and selection are paired by number, so the shorter list sets the limit: with 3 sets
        // and 2 selections, only numbers 0 and 1 are tried.
        const int32_t sets = std::min(categorization->CareEventSetCount(), newPoint.SelectionCount());
        for (int32_t setNo = 0; setNo < sets; ++setNo) {
            const TCareEventSet *set = categorization->GetCareEventSet(setNo);
            if (set == nullptr || !SameSet(*set, *serie->GetCareEventSet()))
                continue;
            // Required by the call as an output; only the yes or no of IsSelected is used.
            const TAbstractPick *pick = nullptr;
            if (!newPoint.GetCareEventSelections(setNo)->IsSelected(serie->GetSelectedIndex(), pick))
                continue;
            auto occurrence = std::make_unique<TCareEventOccurrencePoint_WithCategorizationIndex>();
            occurrence->Assign(newPoint);
            // The index refers to this series' own list of categorizations, so it is worked out
            // per series and set before the point is handed over.
            occurrence->CategorizationIndexWithinSeries =
                CategorizationIndexIn(serie->GetOrthogonalDataSet(), categorization);
            Entered(*serie, serie->GetDataSet()->AddPoint(std::move(occurrence)));
            // The loop goes on after a hit, so each matching set enters an occurrence of its own.
            taken = true;
        }
    }
    return taken;
}
