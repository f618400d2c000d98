// The template controller's work on the series motor: recipes made from series, series made
// from recipes, and the recipes no page needs.

#include "shell/templates/template_controller.h"

#include "care/browse/care_browse_items.h"
#include "care/category_series/category_series.h"
#include "care/category_series/orthogonal_category_series.h"
#include "care/events/categorization.h"
#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_saved_files.h"
#include "core/browse/browse_variables.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "core/series/video_serie.h"
#include "platform/base/ui_services.h"
#include "plot/math/series_math_function.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/shell_log.h"

#include <algorithm>

namespace {

// A stored calculation type outside the enumeration calculates nothing.
TCalcType StoredCalcType(int32_t Value)
{
    // Both ends are included. A type added after ctAdverseEventSummary would be read as ctNOP
    // until this bound is moved.
    return Value >= ctNOP && Value <= ctAdverseEventSummary ? static_cast<TCalcType>(Value) : ctNOP;
}

// The undo list is off while series are rebuilt, and on again however the rebuild ends.
class TUndoSwitchedOff
{
public:
    // List may be null; then nothing is switched in either direction.
    explicit TUndoSwitchedOff(TUndoObjectsList *List) : FList(List)
    {
        if (FList)
            FList->SetEnabled(false);
    }
    // Switches the list on whatever its state was before, so two of these must not be nested: the
    // inner one would end the pause early.
    ~TUndoSwitchedOff()
    {
        if (FList)
            FList->SetEnabled(true);
    }
    // Not copyable, because a copy would switch the list on when it went, with the rebuild still
    // running.
    TUndoSwitchedOff(const TUndoSwitchedOff &) = delete;
    TUndoSwitchedOff &operator=(const TUndoSwitchedOff &) = delete;

private:
    TUndoObjectsList *FList;
};

// Compares addresses without looking into Candidate, so it can be asked about a series that the
// motor has already deleted.
bool IsLoaded(const TSeriesMotor &Motor, const TSerieObject *Candidate)
{
    return std::ranges::any_of(Motor.GetOwnedSerieList(),
                               [Candidate](const std::unique_ptr<TSerieObject> &s) { return s.get() == Candidate; });
}

// The motor's series of those data sets and, recursively, of what they are calculated from.
std::vector<TSerieObject *> SeriesAndTheirInputs(const TSeriesMotor &Motor,
                                                 const std::vector<const TQyvDataSet *> &DataSets)
{
    std::vector<TSerieObject *> found;
    // Works through a list of open data sets. If C is calculated from A and B, and B from A, the
    // result is C, B, A; the second A is dropped because it was found already. The same test ends
    // a circular ancestry.
    std::vector<const TQyvDataSet *> pending = DataSets;
    const std::vector<TSerieObject *> series = Motor.GetSerieList();
    while (!pending.empty()) {
        const TQyvDataSet *dataSet = pending.back();
        pending.pop_back();
        const int32_t index = Motor.IndexOfDataSet(dataSet);
        // A data set that the motor does not hold is passed over, and its ancestors are not
        // followed either. Positions from IndexOfDataSet are used directly in the series list, so
        // both must count alike.
        if (index < 0 || std::ranges::find(found, series[static_cast<size_t>(index)]) != found.end())
            continue;
        TSerieObject *loaded = series[static_cast<size_t>(index)];
        found.push_back(loaded);
        for (const TQyvDataSet *ancestor : loaded->GetDataSet()->GetAncestorDataSets())
            pending.push_back(ancestor);
    }
    return found;
}

} // namespace

std::unique_ptr<TQyvDataSetTemplate> TTemplateController::MakeTemplateForSeries(const TSerieObject &ASeries) const
{
    // The series must have a data set; it is used without a test.
    const TQyvDataSet &dataSet = *ASeries.GetDataSet();
    auto recipe = std::make_unique<TQyvDataSetTemplate>();
    // A recipe with an empty caption tells ApplyTemplate to leave the new series its own caption.
    if (dataSet.GetCustomCaption())
        recipe->Caption = dataSet.GetCaption();
    recipe->OffsetX = dataSet.GetOffSetX();
    recipe->OffSetY = dataSet.GetOffSetY();
    if (const TBrowseItem *variable = dataSet.GetVariable())
        recipe->Variable = CopyOfBrowseItem(*variable);
    if (TSeriesMotor *motor = GetVeltrascanDataMotor())
        for (const TQyvDataSet *ancestor : dataSet.GetAncestorDataSets()) {
            // Stored as an index, since the series are made anew from the recipes and pointers
            // would not last. ApplyTemplate looks the index up among the series it has made so
            // far, which works while recipes and motor series share one order.
            const int32_t index = motor->IndexOfDataSet(ancestor);
            if (index >= 0)
                recipe->AncestorDataSet.push_back(index);
        }
    recipe->CalcType = dataSet.GetCalcType();
    recipe->CalcConstant = dataSet.GetCalcConstant();
    recipe->CustomCalcData = dataSet.CustomCalcData;
    recipe->AnalysisDelay = dataSet.GetAnalysisDelay();
    recipe->InhibitSort = dataSet.GetInhibitSort();
    recipe->IsReadOnly = dataSet.GetIsReadOnly();
    recipe->IsSyncPointDefined = dataSet.GetIsSyncPointDefined();
    recipe->Index100 = dataSet.GetIndex100();
    recipe->SyncPoint = dataSet.GetTheSyncPoint();
    recipe->SyncPointOrdinal = dataSet.GetTheSyncPointOrdinal();
    recipe->AfterCalcUseDataSetNumber = dataSet.GetAfterCalcUseDataSetNumber();
    recipe->DataSetCalculationBase = dataSet.GetDataSetCalculationBase();
    recipe->OrdinalValuesHasBeenSet = dataSet.GetOrdinalValuesHasBeenSet();
    recipe->SortOrderOrdinal = dataSet.GetSortOrderOrdinal();
    recipe->SupportedAxisFormats_X = dataSet.GetSupportedAxisFormats_X();
    recipe->SupportedAxisFormats_Y = dataSet.GetSupportedAxisFormats_Y();
    return recipe;
}

std::unique_ptr<TSerieObject> TTemplateController::CreateSeriesFor(const TQyvDataSetTemplate &Template)
{
    const TBrowseItem *variable = Template.Variable.get();
    if (!variable) {
        // Tested before the calculation type, so a recipe with an unknown source class gets a
        // plain series even if it stores a calculation.
        if (Template.HasUnknownVariableClass())
            return std::make_unique<TSerie>(nullptr);
        // Without a variable the series is a calculated one, and its class follows from the
        // calculation type. A type for which no object comes back falls through to a plain series.
        if (std::unique_ptr<TSerieObject> calculated = CreateSeriesObject(StoredCalcType(Template.CalcType), nullptr))
            return calculated;
        return std::make_unique<TSerie>(nullptr);
    }
    if (dynamic_cast<const TSingleEventSerie *>(variable) || dynamic_cast<const T600EventSerie *>(variable))
        return std::make_unique<TEventSerie>(nullptr);
    if (dynamic_cast<const TVideoVariable *>(variable))
        return std::make_unique<TVideoSerie>(nullptr);
    if (const auto *category = dynamic_cast<const TCareEventCategory *>(variable)) {
        TCategorization *categorization = category->GetCategory();
        // Numeric categorizations are shown as a plain series, and so is a category that has no
        // categorization to offer.
        if (!categorization || categorization->IsNumericSeries())
            return std::make_unique<TSerie>(nullptr);
        auto series = std::make_unique<TCategorySeries>(nullptr);
        series->SetCategory(categorization);
        return series;
    }
    if (const auto *orthogonal = dynamic_cast<const TCareEventOrthogonalCategory *>(variable)) {
        auto series = std::make_unique<TOrthogonalCategorySeries>(nullptr);
        series->SetCareEventSet(orthogonal->GetCareEventSet());
        series->SetSelectedIndex(orthogonal->GetSelectedIndex());
        return series;
    }
    // The remaining kinds of variable are read into a plain series.
    return std::make_unique<TSerie>(nullptr);
}

// CreatedBefore holds the series of the recipes ahead of this one, in recipe order, so its
// positions are the recipes' indexes. The data set is filled in here but not read; the caller
// starts the update once the whole list exists.
void TTemplateController::ApplyTemplate(const TQyvDataSetTemplate &Template, TSerieObject &Series,
                                        const std::vector<TSerieObject *> &CreatedBefore)
{
    TQyvDataSet &dataSet = *Series.GetDataSet();
    // Adds the user that DeleteUnprotectDataSets or UnprotectDataSet gives back later. Each call
    // needs that one release.
    DeleteProtectDataSet(&dataSet);
    if (Template.Variable)
        dataSet.SetVariable(CopyOfBrowseItem(*Template.Variable));
    if (!Template.Caption.isEmpty()) {
        dataSet.SetCaption(Template.Caption);
        // Marked as custom so that MakeTemplateForSeries would store the caption again.
        dataSet.SetCustomCaption(true);
    }
    dataSet.SetOffSetX(Template.OffsetX);
    dataSet.SetOffSetY(Template.OffSetY);
    for (const int32_t ancestor : Template.AncestorDataSet)
        if (ancestor >= 0 && static_cast<size_t>(ancestor) < CreatedBefore.size())
            dataSet.GetAncestorDataSets().push_back(CreatedBefore[static_cast<size_t>(ancestor)]->GetDataSet());
    dataSet.SetCalcType(StoredCalcType(Template.CalcType));
    dataSet.SetCalcConstant(Template.CalcConstant);
    dataSet.CustomCalcData = Template.CustomCalcData;
    dataSet.SetAnalysisDelay(Template.AnalysisDelay);
    dataSet.SetInhibitSort(Template.InhibitSort);
    dataSet.SetIndex100(Template.Index100);
    dataSet.SetTheSyncPoint(Template.SyncPoint);
    dataSet.SetTheSyncPointOrdinal(Template.SyncPointOrdinal);
    dataSet.SetIsSyncPointDefined(Template.IsSyncPointDefined);
    dataSet.SetAfterCalcUseDataSetNumber(Template.AfterCalcUseDataSetNumber);
    dataSet.SetDataSetCalculationBase(Template.DataSetCalculationBase);
    dataSet.SetSupportedAxisFormats_X(Template.SupportedAxisFormats_X);
    dataSet.SetSupportedAxisFormats_Y(Template.SupportedAxisFormats_Y);
    dataSet.SetOrdinalValuesHasBeenSet(Template.OrdinalValuesHasBeenSet);
    dataSet.SetSortOrderOrdinal(Template.SortOrderOrdinal);
    dataSet.SetIsReadOnly(Template.IsReadOnly);
    // Reduction comes from the controller's settings and not from the recipe, so it is the same
    // for every series made here. The limit is set before Reduce is called.
    dataSet.SetReduced(ReduceSeries);
    dataSet.SetReduceTimeLimit(ReduceTimeLimit);
    if (dataSet.GetReduced())
        dataSet.Reduce(true, false);
    dataSet.UpdateDataInformation(nullptr, nullptr);
}

void TTemplateController::UpdateCurrentParameters(const std::vector<const TQyvDataSet *> &Kept)
{
    // Without a motor nothing is rebuilt, and the recipes stay as they are.
    TSeriesMotor *motor = GetVeltrascanDataMotor();
    if (!motor)
        return;
    const TUndoSwitchedOff undoOff(UndoList);
    // 1. The old series go, but for those a window that stays shows, with their inputs.
    DeleteUnprotectDataSets();
    // Listed after the protection is released, because that release may already delete series; an
    // earlier list could hold pointers to them.
    const std::vector<TSerieObject *> old = motor->GetSerieList();
    const std::vector<TSerieObject *> kept = SeriesAndTheirInputs(*motor, Kept);
    // With nothing to keep, the whole list can go in one deletion through the work list.
    if (kept.empty()) {
        for (TSerieObject *series : old)
            motor->AddSerieToWorkList(series);
        motor->DoDelete();
    } else {
        // One at a time: series waiting on the work list for an update must not go with them.
        for (TSerieObject *series : old)
            if (std::ranges::find(kept, series) == kept.end() && IsLoaded(*motor, series))
                motor->DeleteDataSet(series->GetDataSet());
    }
    // 2. and 3. One series per recipe, in order, so that recipe i describes motor series i.
    std::vector<TSerieObject *> created;
    created.reserve(FDataSetTemplates.size());
    for (const std::unique_ptr<TQyvDataSetTemplate> &recipe : FDataSetTemplates) {
        std::unique_ptr<TSerieObject> series = CreateSeriesFor(*recipe);
        ApplyTemplate(*recipe, *series, created);
        // Added after ApplyTemplate, so a recipe cannot become its own ancestor. The plain pointer
        // is taken before the motor receives the series.
        created.push_back(series.get());
        motor->AddSerie(std::move(series), 0, false);
    }
    // 4. Read and calculated again, inputs first. What was kept keeps its points: it may hold
    //    edits that a new reading would undo.
    if (kept.empty()) {
        // Nothing was kept, so the motor holds the recipes' series alone and can update them all.
        motor->UpdateAllSeries(true);
        return;
    }
    // The new series were added behind the kept ones, which breaks the match of recipe and motor
    // index. With K1, K2, R0, R1 in the motor, moving K1 and then K2 to the end gives R0, R1, K1,
    // K2. Going through old keeps the order of the kept ones among themselves.
    for (const TSerieObject *series : old)
        if (std::ranges::find(kept, series) != kept.end())
            motor->MoveToEnd(series);
    // Just the new series are listed, so the update does not read the kept ones again.
    for (TSerieObject *series : created)
        motor->AddSerieToWorkList(series);
    motor->DoUpdate(true);
}

void TTemplateController::RemoveUnusedParameters()
{
    TSeriesMotor *motor = GetVeltrascanDataMotor();
    // With an empty motor there are no ancestors to follow and no indexes to match, so the recipes
    // stay.
    if (!motor || motor->GetCount() == 0)
        return;
    const TUndoSwitchedOff undoOff(UndoList);
    try {
        // A snapshot: the indexes used below are positions in this list, even after the motor has
        // begun to drop series.
        const std::vector<TSerieObject *> series = motor->GetSerieList();
        const size_t count = series.size();
        // 1. What a page shows, and what that is calculated from.
        std::vector<bool> used(count, false);
        std::vector<size_t> pending;
        // Ignores an index outside the list, such as the -1 for an ancestor the motor does not
        // hold. An index is queued just the first time it is marked, so shared or circular
        // ancestors do not keep the loop below going.
        const auto markUsed = [&](int32_t index) {
            if (index >= 0 && static_cast<size_t>(index) < count && !used[static_cast<size_t>(index)]) {
                used[static_cast<size_t>(index)] = true;
                pending.push_back(static_cast<size_t>(index));
            }
        };
        for (const std::unique_ptr<TPageRecipe> &page : FPages)
            for (int32_t p = 0; p < page->Count(); ++p)
                if (const auto *part = dynamic_cast<const TGraphPart *>(page->Get(p)))
                    for (const std::unique_ptr<TSeriesTemplate> &shown : part->TheSeriesTemplates)
                        markUsed(shown->SerieCanvasPosition);
        // Each marked series marks its direct ancestors, which are queued in turn, until the whole
        // ancestry is covered.
        while (!pending.empty()) {
            const size_t index = pending.back();
            pending.pop_back();
            for (const TQyvDataSet *ancestor : series[index]->GetDataSet()->GetAncestorDataSets())
                markUsed(motor->IndexOfDataSet(ancestor));
        }
        // 2. The new index of every series.
        std::vector<int32_t> newIndex(count, 0);
        int32_t next = 0;
        // Each entry counts the used series before it. With series 0, 2 and 3 of four in use,
        // newIndex is 0, 1, 1, 2, so old 3 becomes 2. The entry of unused series 1 is not asked
        // for by a page, since what pages show is marked as used.
        for (size_t i = 0; i < count; ++i) {
            newIndex[i] = next;
            if (used[i])
                ++next;
        }
        // 3. The unused ones go, from the last. Releasing a data set may let the motor drop
        //    series by itself, so the series are only looked at while the motor holds them;
        //    the data sets, kept by their protection, are known from before.
        std::vector<TQyvDataSet *> dataSets(count);
        // Taken before the first release, because series[i] may be gone afterwards.
        for (size_t i = 0; i < count; ++i)
            dataSets[i] = series[i]->GetDataSet();
        // Backwards, so that erasing a recipe does not shift those still to be visited. With 1 and
        // 3 unused, 3 goes first and 1 is still in its place.
        for (size_t i = count; i-- > 0;) {
            if (used[i])
                continue;
            // There can be fewer recipes than series, since series kept by UpdateCurrentParameters
            // stand behind the recipes' and have none.
            if (i < FDataSetTemplates.size())
                FDataSetTemplates.erase(FDataSetTemplates.begin() + static_cast<std::ptrdiff_t>(i));
            // Does nothing for a data set that is not on the protected list.
            UnprotectDataSet(dataSets[i]);
        }
        // What the motor kept of them goes too, or the new indexes would not match it. One at a
        // time: series waiting on the work list for an update must not go with them.
        for (size_t i = count; i-- > 0;)
            if (!used[i] && IsLoaded(*motor, series[i]))
                motor->DeleteDataSet(dataSets[i]);
        // 4. Everything refers to the new indexes.
        const auto renumbered = [&](int32_t index) {
            // An index outside the old list is handed back unchanged.
            return index >= 0 && static_cast<size_t>(index) < count ? newIndex[static_cast<size_t>(index)] : index;
        };
        // Pages and recipes are renumbered in the same run, because both refer to series by index.
        // Each value must pass through here once: a second pass would turn the 2 of the example
        // above into 1.
        for (const std::unique_ptr<TPageRecipe> &page : FPages)
            for (int32_t p = 0; p < page->Count(); ++p)
                if (auto *part = dynamic_cast<TGraphPart *>(page->Get(p)))
                    for (const std::unique_ptr<TSeriesTemplate> &shown : part->TheSeriesTemplates)
                        shown->SerieCanvasPosition = renumbered(shown->SerieCanvasPosition);
        for (const std::unique_ptr<TQyvDataSetTemplate> &recipe : FDataSetTemplates)
            for (int32_t &ancestor : recipe->AncestorDataSet)
                ancestor = renumbered(ancestor);
    } catch (const std::exception &E) {
        // The error is logged and shown but not passed on, so RemoveActivePage still goes on to
        // TemplateChanged. The undo list is switched on again after this, when undoOff goes.
        qCWarning(lcShell).noquote()
            << QStringLiteral("Dropping the unused template series failed: %1").arg(QString::fromUtf8(E.what()));
        UIServices().ShowMessage(QStringLiteral("Error"), mtError);
    }
}
