#include "core/datasets/qyv_data_set.h"

#include <atomic>

#include "core/browse/browse_item.h"
#include "core/datasets/animation_state.h"
#include "core/datasets/data_set_display_filters.h"
#include "core/model/unique_parameter_information.h"
#include "core/points/plottable_point.h"
#include "core/points/point_order.h"
#include "platform/base/exception.h"
#include "platform/base/rounding.h"
#include "platform/base/tdatetime.h"

#include <QStringList>
#include <algorithm>
#include <iterator>
#include <utility>

void TQyvDataSetFree::operator()(TQyvDataSet *DataSet) const { TQyvDataSet::Free(DataSet); }

TQyvDataSet::TQyvDataSet() = default;

uint64_t TQyvDataSet::NextSerial()
{
    static std::atomic<uint64_t> next{0};
    return ++next;
}

TQyvDataSet::~TQyvDataSet()
{
    // Subscribers first, so that the points go without anyone hearing of it.
    FOnDataSetChangedProcedures.clear();
    // A shared list stays whole for the data set that shares it.
    FList.reset();
    FHiddenPoints.clear();
    FReferencePoints.clear();
    FControlPoints.clear();
    FListWithIndexPoints.clear();
}

TQyvDataSetPtr TQyvDataSet::Create() const { return TQyvDataSetPtr(new TQyvDataSet); }

// Users and subscribers ----------------------------------------------------------------------------

void TQyvDataSet::TryDestroy(TQyvDataSet *DataSet)
{
    if (DataSet == nullptr)
        return;
    --DataSet->FNoOfUsers;
    if (DataSet->FNoOfUsers <= 0) {
        DataSet->DoDataSetChanged(DataSet, dsnDestroying, nullptr);
        delete DataSet;
    } else if (DataSet->OnQyvDatasetDecreasedUsersEvent)
        DataSet->OnQyvDatasetDecreasedUsersEvent(DataSet);
}

void TQyvDataSet::Free(TQyvDataSet *DataSet)
{
    if (DataSet == nullptr)
        return;
    if (DataSet->FNoOfUsers > 1)
        throw Exception(QStringLiteral("Exception:Use TryDestroy instead"));
    delete DataSet;
}

void TQyvDataSet::SetEditingDataChangedCallback(TObject *Sender, const TQyvDataSetChangedEvent &RemoveChangeEvent,
                                                const TQyvDataSetChangedEvent &AddOnChangedEvent)
{
    if (RemoveChangeEvent) {
        for (TSubscription &s : FOnDataSetChangedProcedures)
            if (s.Record.Reciever == Sender && s.Record.OnDataSetChanged.SameCode(RemoveChangeEvent))
                s.Left = true;
        if (FAnnouncing == 0)
            std::erase_if(FOnDataSetChangedProcedures, [](const TSubscription &s) { return s.Left; });
    }
    if (AddOnChangedEvent)
        FOnDataSetChangedProcedures.push_back({{Sender, AddOnChangedEvent}, false});
}

bool TQyvDataSet::GetIsEditing() const
{
    return std::any_of(FOnDataSetChangedProcedures.begin(), FOnDataSetChangedProcedures.end(),
                       [](const TSubscription &s) { return !s.Left; });
}

void TQyvDataSet::ForgetIndexPoint(const TObject *EventObject)
{
    if (FListWithIndexPoints.empty() || EventObject == nullptr)
        return;
    if (std::find(FListWithIndexPoints.begin(), FListWithIndexPoints.end(), EventObject) != FListWithIndexPoints.end())
        FListWithIndexPoints.clear();
}

void TQyvDataSet::DoDataSetChanged(TObject *Sender, TDSNotification Event, TObject *EventObject)
{
    if (Event != dsnSorted)
        FHasChanged = true;
    // A point appended at the end widens the Y summary; a caption, index 100 or read-only change
    // leaves the points as they were (index 100 scales them only as they are drawn); every other
    // change may have moved points. A copy of a series made for one picture sets the index 100
    // of the data set it shares: the summary stays for the picture and for the next paint.
    if (Event == dsnPointAppended && !List().empty() && List().back().get() == EventObject)
        FYSummary.Appended(List());
    else if (Event != dsnCaptionChanged && Event != dsnIndex100Changed && Event != dsnReadOnlyChanged)
        FYSummary.Invalidate();
    if (Event == dsnPointRemoved || Event == dsnPointEdited)
        ForgetIndexPoint(EventObject);
    else if (Event == dsnAllPointsCleared || Event == dsnManyPointsRemoved)
        FListWithIndexPoints.clear();
    // Those who subscribe while the others are told hear the next announcement; the records stay
    // where they are (a deque keeps them in place while it grows).
    const size_t subscribers = FOnDataSetChangedProcedures.size();
    ++FAnnouncing;
    for (size_t i = 0; i < subscribers; ++i) {
        const TSubscription &s = FOnDataSetChangedProcedures[i];
        if (!s.Left && s.Record.OnDataSetChanged)
            s.Record.OnDataSetChanged(Sender, Event, EventObject);
    }
    if (--FAnnouncing == 0)
        std::erase_if(FOnDataSetChangedProcedures, [](const TSubscription &s) { return s.Left; });
}

// Points ---------------------------------------------------------------------------------------------

void TQyvDataSet::CountAnimated(const TXYPoint &Point)
{
    if (AnimationRunning && !(SortKey(Point) > AnimationTime))
        ++FAnimatedCount;
}

bool TQyvDataSet::Insert(std::unique_ptr<TXYPoint> APoint, bool AtEnd)
{
    if (!AtEnd)
        FYSummary.Invalidate();
    TPointList &list = OwnList();
    if (AtEnd || FInhibitSort || !FListInKeyOrder) {
        list.push_back(std::move(APoint));
        return false;
    }
    // The list is in order: the point goes straight to its place instead of a sort of all.
    const auto place = TPointKeyOrder(FSortOrderOrdinal).UpperBound(list, *APoint);
    list.insert(place, std::move(APoint));
    return true;
}

bool TQyvDataSet::ReduceAfterAddition(const TXYPoint *Watched) { return FReduced && DoReduce(true, true, Watched); }

bool TQyvDataSet::LeavesOut(const TXYPoint &APoint)
{
    if (!FLeavesOutUnplottablePoints || IsPlottable(APoint))
        return false;
    ++FUnplottablePointsLeftOut;
    return true;
}

TXYPoint *TQyvDataSet::AddPoint(std::unique_ptr<TXYPoint> APoint)
{
    if (LeavesOut(*APoint))
        return nullptr;
    TXYPoint *point = APoint.get();
    CountAnimated(*point);
    const double earlierLastKey = List().empty() ? SortKey(*point) : SortKey(*List().back());
    const bool atEnd = !(SortKey(*point) < earlierLastKey);
    const bool inPlace = Insert(std::move(APoint), atEnd);
    // A point older than the time limit may be trimmed at once: it is then gone and not announced.
    if (ReduceAfterAddition(point))
        return nullptr;
    if (atEnd) {
        DoDataSetChanged(this, dsnPointAppended, point);
        return point;
    }
    DoDataSetChanged(this, dsnPointAdded, point);
    if (!inPlace)
        DoQuickSort();
    else {
        // The point list is in order already; the other lists as the sort would leave them.
        if (!FReferencePointsInKeyOrder)
            TPointKeyOrder(FSortOrderOrdinal).Sort(FReferencePoints);
        FReferencePointsInKeyOrder = true;
        FIsSorted = true;
        DoDataSetChanged(this, dsnSorted, nullptr);
    }
    return point;
}

TXYPoint *TQyvDataSet::AppendPoint(std::unique_ptr<TXYPoint> APoint)
{
    if (LeavesOut(*APoint))
        return nullptr;
    TXYPoint *point = APoint.get();
    CountAnimated(*point);
    TPointList &list = OwnList();
    if (!list.empty() && TPointKeyOrder(FSortOrderOrdinal).Less(*point, *list.back()))
        FListInKeyOrder = false;
    list.push_back(std::move(APoint));
    if (ReduceAfterAddition(point))
        return nullptr;
    DoDataSetChanged(this, dsnPointAppended, point);
    return point;
}

void TQyvDataSet::AddPoints(std::vector<std::unique_ptr<TXYPoint>> &&Points) { HandOver(Points, true); }

void TQyvDataSet::AppendPoints(std::vector<std::unique_ptr<TXYPoint>> &&Points) { HandOver(Points, false); }

void TQyvDataSet::HandOver(std::vector<std::unique_ptr<TXYPoint>> &Points, bool Sort)
{
    if (Points.empty())
        return;
    FYSummary.Invalidate();
    const TPointKeyOrder order(FSortOrderOrdinal);
    TPointList &list = OwnList();
    bool inOrder = true;
    for (std::unique_ptr<TXYPoint> &point : Points) {
        if (LeavesOut(*point))
            continue;
        CountAnimated(*point);
        if (inOrder && !list.empty() && order.Less(*point, *list.back()))
            inOrder = false;
        list.push_back(std::move(point));
    }
    Points.clear();
    FinishHandOver(inOrder, Sort);
}

void TQyvDataSet::AddPointsInKeyOrder(TPointList &&Points)
{
    if (Points.empty())
        return;
    FYSummary.Invalidate();
    if (AnimationRunning)
        for (const std::unique_ptr<TXYPoint> &point : Points)
            CountAnimated(*point);
    TPointList &list = OwnList();
    const bool inOrder = list.empty() || !TPointKeyOrder(FSortOrderOrdinal).Less(*Points.front(), *list.back());
    if (list.empty())
        list.swap(Points);
    else
        std::move(Points.begin(), Points.end(), std::back_inserter(list));
    Points.clear();
    FinishHandOver(inOrder, true);
}

void TQyvDataSet::AddPointsOf(TQyvDataSet &From)
{
    if (!From.SharesPoints() || !List().empty() || SharesPoints() || AnimationRunning) {
        AddPointsInKeyOrder(From.TakePointList());
        return;
    }
    FYSummary.Invalidate();
    FList = std::exchange(From.FList, std::make_shared<TPointList>());
    FPointsSerial = std::exchange(From.FPointsSerial, From.FSerial);
    FListInKeyOrder = true;
    ++FListChanges;
    From.FListWithIndexPoints.clear();
    From.FListInKeyOrder = true;
    From.DoDataSetChanged(&From, dsnAllPointsCleared, nullptr);
    FinishHandOver(true, true);
}

void TQyvDataSet::FinishHandOver(bool InOrder, bool Sort)
{
    if (!InOrder) {
        FListInKeyOrder = false;
        if (Sort)
            DoQuickSort();
    }
    if (FReduced)
        DoReduce(true, true, nullptr);
    DoDataSetChanged(this, dsnHasBeenUpdated, nullptr);
}

void TQyvDataSet::AddReferencePoint(std::unique_ptr<TXYPoint> APoint)
{
    if (!FReferencePoints.empty() && TPointKeyOrder(FSortOrderOrdinal).Less(*APoint, *FReferencePoints.back()))
        FReferencePointsInKeyOrder = false;
    FReferencePoints.push_back(std::move(APoint));
}

void TQyvDataSet::AddControlPoint(std::unique_ptr<TControlPoint> AControlPoint)
{
    const bool outOfOrder = !FControlPoints.empty() && SortKey(*AControlPoint) < SortKey(*FControlPoints.back());
    FControlPoints.push_back(std::move(AControlPoint));
    if (outOfOrder)
        TPointKeyOrder(FSortOrderOrdinal).Sort(FControlPoints);
}

std::unique_ptr<TXYPoint> TQyvDataSet::Delete(int32_t Index)
{
    Get(Index); // the list-index error outside the list
    TPointList &list = OwnList();
    std::unique_ptr<TXYPoint> point = std::move(list[static_cast<size_t>(Index)]);
    list.erase(list.begin() + Index);
    DoDataSetChanged(this, dsnPointRemoved, point.get());
    return point;
}

std::unique_ptr<TXYPoint> TQyvDataSet::Remove(TXYPoint *AXYPoint)
{
    std::unique_ptr<TXYPoint> point;
    const int32_t index = IndexOf(AXYPoint);
    if (index >= 0) {
        TPointList &list = OwnList();
        point = std::move(list[static_cast<size_t>(index)]);
        list.erase(list.begin() + index);
    }
    DoDataSetChanged(this, dsnPointRemoved, AXYPoint);
    return point;
}

std::vector<std::unique_ptr<TXYPoint>> TQyvDataSet::RemovePoints(std::span<TXYPoint *const> Points)
{
    std::vector<std::unique_ptr<TXYPoint>> taken;
    if (Points.empty())
        return taken;
    // Looked up by address: a bisection per listed point keeps the pass n log k.
    std::vector<const TXYPoint *> doomed(Points.begin(), Points.end());
    std::sort(doomed.begin(), doomed.end());
    // Found before the list becomes this data set's own: a reader's data set that changes a
    // shared list gets copies at other addresses.
    std::vector<size_t> found;
    found.reserve(std::min(doomed.size(), List().size()));
    for (size_t i = 0; i < List().size(); ++i)
        if (std::binary_search(doomed.begin(), doomed.end(), List()[i].get()))
            found.push_back(i);
    if (found.empty())
        return taken;
    TPointList &list = OwnList();
    taken.reserve(found.size());
    size_t kept = 0;
    auto next = found.begin();
    for (size_t i = 0; i < list.size(); ++i) {
        if (next != found.end() && *next == i) {
            taken.push_back(std::move(list[i]));
            ++next;
        } else if (kept++ != i)
            list[kept - 1] = std::move(list[i]);
    }
    list.resize(kept);
    DoDataSetChanged(this, dsnManyPointsRemoved, nullptr);
    return taken;
}

namespace {

// Takes Point out of List; nullptr when it is not there.
std::unique_ptr<TXYPoint> TakeOut(TPointList &List, const TXYPoint *Point)
{
    const auto it = std::find_if(List.begin(), List.end(), [Point](const auto &p) { return p.get() == Point; });
    if (it == List.end())
        return nullptr;
    std::unique_ptr<TXYPoint> taken = std::move(*it);
    List.erase(it);
    return taken;
}

} // namespace

std::unique_ptr<TXYPoint> TQyvDataSet::TakeOutHiddenOrListed(const TXYPoint *APoint)
{
    if (APoint == nullptr)
        return nullptr;
    if (std::unique_ptr<TXYPoint> hidden = TakeOut(FHiddenPoints, APoint))
        return hidden;
    const int32_t index = IndexOf(APoint);
    if (index < 0)
        return nullptr; // not a point of this data set
    FYSummary.Invalidate();
    TPointList &list = OwnList();
    std::unique_ptr<TXYPoint> point = std::move(list[static_cast<size_t>(index)]);
    list.erase(list.begin() + index);
    return point;
}

void TQyvDataSet::HidePoint(TXYPoint *APoint)
{
    if (std::unique_ptr<TXYPoint> point = TakeOutHiddenOrListed(APoint))
        FHiddenPoints.push_back(std::move(point));
}

void TQyvDataSet::UnHidePoint(TXYPoint *APoint)
{
    if (std::unique_ptr<TXYPoint> point = TakeOutHiddenOrListed(APoint))
        AddPoint(std::move(point));
}

void TQyvDataSet::ClearAndDestroyPoints()
{
    FListWithIndexPoints.clear();
    // A shared list is left to the data set that shares it, not copied to be freed.
    if (SharesPoints())
        FList = std::make_shared<TPointList>();
    else
        FList->clear();
    FReferencePoints.clear();
    FControlPoints.clear();
    FHiddenPoints.clear();
    FListInKeyOrder = true;
    FReferencePointsInKeyOrder = true;
    DoDataSetChanged(this, dsnAllPointsCleared, nullptr);
}

std::vector<std::unique_ptr<TXYPoint>> TQyvDataSet::TakeAllPoints()
{
    TPointList list = TakePointList();
    return {std::make_move_iterator(list.begin()), std::make_move_iterator(list.end())};
}

TPointList TQyvDataSet::TakePointList()
{
    TPointList points;
    points.swap(OwnList());
    FListWithIndexPoints.clear();
    FListInKeyOrder = true;
    DoDataSetChanged(this, dsnAllPointsCleared, nullptr);
    return points;
}

void TQyvDataSet::Pack()
{
    FYSummary.Invalidate();
    std::erase_if(OwnList(), [](const auto &p) { return !p; });
}

int32_t TQyvDataSet::IndexOf(const TXYPoint *AXYPoint) const
{
    if (AXYPoint == nullptr)
        return -1;
    // In a sorted list the point lies among those of its key: found by bisection.
    if (FListInKeyOrder && !FInhibitSort) {
        const double key = TPointKeyOrder(FSortOrderOrdinal).Key(*AXYPoint);
        const TPointKeyOrder order(FSortOrderOrdinal);
        auto it = std::lower_bound(List().begin(), List().end(), key,
                                   [&order](const auto &p, double k) { return order.Key(*p) < k; });
        for (; it != List().end() && order.Key(**it) == key; ++it)
            if (it->get() == AXYPoint)
                return static_cast<int32_t>(it - List().begin());
        // Not where its key says: its X was changed in place.
    }
    const auto it =
        std::find_if(List().begin(), List().end(), [AXYPoint](const auto &p) { return p.get() == AXYPoint; });
    return it == List().end() ? -1 : static_cast<int32_t>(it - List().begin());
}

void TQyvDataSet::RaiseListIndexError(int32_t Index)
{
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

TXYPoint *TQyvDataSet::GetReferencePoints(int32_t Index) const
{
    if (Index < 0 || static_cast<size_t>(Index) >= FReferencePoints.size())
        RaiseListIndexError(Index);
    return FReferencePoints[static_cast<size_t>(Index)].get();
}

namespace {

bool Matches(const TXYPoint &a, const TXYPoint &p) { return a.XValue == p.XValue && a.YValue == p.YValue; }

} // namespace

TXYPoint *TQyvDataSet::GetSimilarPoint(const TXYPoint &P) const
{
    const auto at = [this](int64_t i) { return List()[static_cast<size_t>(i)].get(); };
    if (FInhibitSort) {
        for (const auto &p : List())
            if (Matches(*p, P))
                return p.get();
        return nullptr;
    }
    // Interpolation search on X.
    const double x = P.XValue;
    int64_t lo = 0;
    int64_t hi = static_cast<int64_t>(List().size()) - 1;
    int64_t mid = 0;
    bool found = false;
    while (hi >= lo) {
        const double xlo = at(lo)->XValue;
        const double xhi = at(hi)->XValue;
        if (xlo == xhi) {
            for (int64_t i = lo; i <= hi; ++i)
                if (Matches(*at(i), P))
                    return at(i);
            return nullptr;
        }
        const double guess = (x - xlo) / (xhi - xlo) * static_cast<double>(hi - lo) + static_cast<double>(lo);
        if (!(guess >= static_cast<double>(lo) - 0.5 && guess <= static_cast<double>(hi) + 0.5))
            return nullptr; // outside lo..hi (also for a missing number)
        mid = Round(guess);
        if (mid < lo || mid > hi)
            return nullptr;
        if (at(mid)->XValue == x) {
            found = true;
            break;
        }
        if (x > at(mid)->XValue)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    if (!found)
        return nullptr;
    if (Matches(*at(mid), P))
        return at(mid);
    for (int64_t i = mid - 1; i >= 0 && at(i)->XValue == x; --i)
        if (Matches(*at(i), P))
            return at(i);
    for (int64_t i = mid + 1; i < static_cast<int64_t>(List().size()) && at(i)->XValue == x; ++i)
        if (Matches(*at(i), P))
            return at(i);
    return nullptr;
}

namespace {

// Sorts a list unless it is in order already: lists are mostly filled in order, and one pass
// that checks costs far less than a sort. Points whose key was changed in place are caught too.
template <typename List>
bool InOrder(const TPointKeyOrder &Order, const List &Points)
{
    return std::is_sorted(Points.begin(), Points.end(),
                          [&Order](const auto &a, const auto &b) { return Order.Less(*a, *b); });
}

template <typename List>
void SortUnlessInOrder(const TPointKeyOrder &Order, List &Points)
{
    if (!InOrder(Order, Points))
        Order.Sort(Points);
}

} // namespace

void TQyvDataSet::SortAllLists()
{
    FYSummary.Invalidate();
    const TPointKeyOrder order(FSortOrderOrdinal);
    // A shared list in order stays shared; it is known to be in order when the reader's data set
    // it is shared with was (its keys are changed only in a list of one's own).
    if (!(SharesPoints() && FListInKeyOrder) && !InOrder(order, List()))
        order.Sort(OwnList());
    SortUnlessInOrder(order, FControlPoints);
    SortUnlessInOrder(order, FReferencePoints);
    FListInKeyOrder = true;
    FReferencePointsInKeyOrder = true;
}

void TQyvDataSet::DoQuickSort()
{
    if (FInhibitSort)
        return;
    if (List().size() > 1) {
        SortAllLists();
        DoDataSetChanged(this, dsnSorted, nullptr);
    }
    FIsSorted = true;
}

void TQyvDataSet::Reduce(bool fromNow, bool SendNotifications) { DoReduce(fromNow, SendNotifications, nullptr); }

namespace {

// The leading run of points before Limit: the first point when it lies before it and every
// following point up to the first beyond it.
size_t LeadingRun(const TPointList &List, double Limit)
{
    if (List.empty() || !(List.front()->XValue < Limit))
        return 0;
    size_t n = 1;
    while (n < List.size() && List[n]->XValue <= Limit)
        ++n;
    return n;
}

} // namespace

bool TQyvDataSet::DoReduce(bool fromNow, bool SendNotifications, const TXYPoint *Watched)
{
    if (List().empty())
        return false;
    FListWithIndexPoints.clear();
    FYSummary.Invalidate();
    const double limit = (fromNow ? Now() : List().back()->XValue) - FReduceTimeLimit;
    if (!FIsSorted)
        return false;
    bool watchedRemoved = false;

    const size_t n = LeadingRun(List(), limit);
    if (n > 0) {
        TPointList &list = OwnList();
        TPointList removed;
        for (size_t i = 0; i < n; ++i) {
            watchedRemoved = watchedRemoved || list.front().get() == Watched;
            removed.push_back(std::move(list.front()));
            list.pop_front();
        }
        if (SendNotifications) {
            if (n == 1) {
                UpdateDataInformation(nullptr, removed.front().get());
                DoDataSetChanged(this, dsnPointRemoved, removed.front().get());
            } else {
                DoDataSetChanged(this, dsnHasBeenUpdated, nullptr);
                UpdateDataInformation(nullptr, nullptr);
            }
        }
    }
    for (TPointList *list : {&FHiddenPoints, &FReferencePoints})
        for (size_t k = LeadingRun(*list, limit); k > 0; --k)
            list->pop_front();
    return watchedRemoved;
}

void TQyvDataSet::Widen(const TXYPoint &Point)
{
    // A point without a place in the plot would make the axes' range NaN or infinite.
    if (!IsPlottable(Point))
        return;
    if (Point.XValue > FMaxX)
        FMaxX = Point.XValue;
    else if (Point.XValue < FMinX)
        FMinX = Point.XValue;
    if (Point.OrdinalNo > FOrdinalMaxX)
        FOrdinalMaxX = Point.OrdinalNo;
    else if (Point.OrdinalNo < FOrdinalMinX)
        FOrdinalMinX = Point.OrdinalNo;
    if (Point.YValue > FMaxY)
        FMaxY = Point.YValue;
    else if (Point.YValue < FMinY)
        FMinY = Point.YValue;
}

void TQyvDataSet::UpdateDataInformation(const TXYPoint *addedPoint, const TXYPoint *removedPoint)
{
    if (FDataSetDisplayFilterHandler)
        FDataSetDisplayFilterHandler->Update();
    if (addedPoint != nullptr) {
        const TPointList &list = List();
        if (!list.empty() && list.back().get() == addedPoint) {
            // A point appended gets the number a full pass would give it, so that a copy sharing
            // the list finds it numbered; the statistics still follow the list.
            const bool followed = list.size() > 1 && FInformed.List == &list && FInformed.Size == list.size() - 1 &&
                                  FInformed.Changes + 1 == FListChanges;
            if (!FOrdinalValuesHasBeenSet && !SharesPoints())
                list.back()->OrdinalNo = static_cast<int32_t>(list.size());
            Widen(*addedPoint);
            if (followed)
                NoteInformationFollowsList();
            return;
        }
        Widen(*addedPoint);
        return;
    }
    // A full pass follows edits made in place (values, units, ordinals).
    FYSummary.Invalidate();
    // A shared list is changed in place only after it became one data set's own (OwnPoints), so
    // statistics taken over with it from the reader's data set still hold.
    if (SharesPoints() && InformationFollowsList()) {
        if (!FIsSyncPointDefined && FVariable) {
            FSyncPoint = GetMinX_InDataSource();
            FSyncPointOrdinal = 0;
        }
        return;
    }
    const int32_t count = Count();
    if (removedPoint != nullptr && FIsSorted && count > 0 && removedPoint->YValue != FMaxY &&
        removedPoint->YValue != FMinY && removedPoint->OrdinalNo == FOrdinalMinX && removedPoint->XValue == FMinX &&
        IsPlottable(*List().front()))
    {
        // The first point went and it held no Y extreme: only the low X ends move.
        FOrdinalMinX = FOrdinalMaxX;
        FMinX = FMaxX;
        Widen(*List().front());
        return;
    }
    // The extremes are those of the points that have a place in the plot; without any, those of
    // an empty data set.
    const auto firstPlottable =
        std::find_if(List().begin(), List().end(), [](const auto &point) { return IsPlottable(*point); });
    if (firstPlottable == List().end()) {
        FOrdinalMinX = 1;
        FOrdinalMaxX = 10;
        FMinY = 0;
        FMaxY = 1;
        FMinX = Now();
        FMaxX = FMinX + 1;
        FIsSyncPointDefined = false;
        if (count < 1)
            return;
    } else {
        const TXYPoint &first = **firstPlottable;
        FMinX = FMaxX = first.XValue;
        FMinY = FMaxY = first.YValue;
        const auto firstNumber = static_cast<int32_t>(std::distance(List().begin(), firstPlottable)) + 1;
        FOrdinalMinX = FOrdinalMaxX = FOrdinalValuesHasBeenSet ? first.OrdinalNo : firstNumber;
    }
    const TPointList *list = &List();
    auto point = list->begin();
    for (int32_t i = 0; i < count; ++i, ++point) {
        // Written only where it changes: a list numbered already (a refreshed copy, a second
        // pass, a list shared with a reader's data set) is then only read, and its memory needs
        // no writing back.
        if (!FOrdinalValuesHasBeenSet && (*point)->OrdinalNo != i + 1) {
            if (SharesPoints()) {
                list = &OwnList();
                point = list->begin() + i;
            }
            (*point)->OrdinalNo = i + 1;
        }
        Widen(**point);
    }
    if (count == static_cast<int32_t>(list->size()))
        NoteInformationFollowsList();
    if (!FIsSyncPointDefined && FVariable) {
        FSyncPoint = GetMinX_InDataSource();
        FSyncPointOrdinal = 0;
    }
}

bool TQyvDataSet::InformationFollowsList() const
{
    const TPointList &list = List();
    return !list.empty() && FInformed.List == &list && FInformed.Size == list.size() &&
           FInformed.Changes == FListChanges;
}

void TQyvDataSet::NoteInformationFollowsList() { FInformed = {&List(), List().size(), FListChanges}; }

// Identity and units ---------------------------------------------------------------------------------

void TQyvDataSet::SetVariable(std::unique_ptr<TBrowseItem> Value) { FVariable = std::move(Value); }

void TQyvDataSet::SetCustomUniqueParameterInformation(std::unique_ptr<TUniqueParameterInformation> Value)
{
    FCustomUniqueParameterInformation = std::move(Value);
}

void TQyvDataSet::SetCaption(const QString &Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    DoDataSetChanged(this, dsnCaptionChanged, nullptr);
}

void TQyvDataSet::SetUnitInDataSourceX(const QString &Value)
{
    FUnitInDataSourceX = Value.trimmed();
    if (GetUnitInUseX().isEmpty())
        SetUnitInUseX(FUnitInDataSourceX);
}

void TQyvDataSet::SetUnitInDataSourceY(const QString &Value)
{
    FUnitInDataSourceY = Value.trimmed();
    if (GetUnitInUseY().isEmpty())
        SetUnitInUseY(FUnitInDataSourceY);
}

QString TQyvDataSet::GetUnitInUseX() const
{
    if (FVariable)
        return FUnitInUseX;
    if (FCalcType == ctYvsY && FAncestorDataSets.size() == 2 && FAncestorDataSets[1] != nullptr)
        return FAncestorDataSets[1]->GetUnitInUseY();
    // A histogram's X values are its input's values, in the unit the calculation gave it.
    if (FCalcType == ctHistogram || FCalcType == ctDependentHistogram)
        return FUnitInUseX;
    return {};
}

void TQyvDataSet::SetSupportedAxisFormats_X(TTheSerieAxisCapabilities Value)
{
    FSupportedAxisFormats_X = Value;
    if (Value == TTheSerieAxisCapabilities{sacOrdinal})
        FOrdinalValuesHasBeenSet = true;
}

// Offsets, synchronisation, index 100 ----------------------------------------------------------------

void TQyvDataSet::SetOffSetX(double Value)
{
    FOffSetX = Value;
    DoDataSetChanged(this, dsnOffsetChanged, nullptr);
}

void TQyvDataSet::SetOffSetY(double Value)
{
    FOffSetY = Value;
    DoDataSetChanged(this, dsnOffsetChanged, nullptr);
}

void TQyvDataSet::SetIndex100(double Value)
{
    if (Value == FIndex100)
        return;
    FIndex100 = Value == 0 ? 100 : Value;
    FListWithIndexPoints.clear();
    DoDataSetChanged(this, dsnIndex100Changed, nullptr);
}

std::pair<int32_t, int32_t> TQyvDataSet::IndexRangeOfX(double FirstX, double LastX) const
{
    if (FIsSorted && !FInhibitSort && !FSortOrderOrdinal && FListInKeyOrder) {
        const auto from = std::lower_bound(List().begin(), List().end(), FirstX,
                                           [](const auto &p, double x) { return p->XValue < x; });
        const auto to =
            std::upper_bound(from, List().end(), LastX, [](double x, const auto &p) { return x < p->XValue; });
        return {static_cast<int32_t>(from - List().begin()), static_cast<int32_t>(to - List().begin())};
    }
    return {0, static_cast<int32_t>(List().size())};
}

bool TQyvDataSet::SetIndex100FromSpan(double FirstX, double LastX)
{
    if (Count() == 0) {
        SetIndex100(100);
        return false;
    }
    const auto [from, to] = IndexRangeOfX(FirstX, LastX);
    const int32_t end = std::min(to, Count());
    std::vector<TXYPoint *> inside;
    double sum = 0;
    for (int32_t i = from; i < end; ++i) {
        TXYPoint *p = List()[static_cast<size_t>(i)].get();
        if (p->XValue >= FirstX && p->XValue <= LastX) {
            inside.push_back(p);
            sum += p->YValue;
        }
    }
    // No points inside: a mean of nothing would be no number; the reference stays.
    if (inside.empty())
        return false;
    SetIndex100(sum / static_cast<double>(inside.size()));
    FListWithIndexPoints = std::move(inside);
    return true;
}

// Order and state ------------------------------------------------------------------------------------

void TQyvDataSet::SetSortOrderOrdinal(bool Value)
{
    if (Value == FSortOrderOrdinal)
        return;
    FSortOrderOrdinal = Value;
    // Ordered by the other key now, until the next sort.
    FListInKeyOrder = List().size() < 2;
    FReferencePointsInKeyOrder = FReferencePoints.size() < 2;
}

void TQyvDataSet::SetInhibitSort(bool Value)
{
    if (Value == FInhibitSort)
        return;
    FInhibitSort = Value;
    FIsSorted = false;
    if (Value)
        FListInKeyOrder = false;
}

void TQyvDataSet::SetIsReadOnly(bool Value)
{
    FIsReadOnly = Value;
    DoDataSetChanged(this, dsnReadOnlyChanged, nullptr);
}

// Statistics -----------------------------------------------------------------------------------------

void TQyvDataSet::RenumberShownPoints()
{
    if (FOrdinalValuesHasBeenSet)
        return;
    FYSummary.Invalidate();
    // Written only where it changes: a list numbered already (a refreshed copy, a second pass, a
    // list shared with a reader's data set) is then only read, and stays shared.
    const int32_t count = Count();
    const TPointList *list = &List();
    for (int32_t i = 0; i < count; ++i) {
        if ((*list)[static_cast<size_t>(i)]->OrdinalNo == i + 1)
            continue;
        list = &OwnList();
        (*list)[static_cast<size_t>(i)]->OrdinalNo = i + 1;
    }
}

double TQyvDataSet::MeanOf(double TXYPoint::*Field)
{
    RenumberShownPoints();
    const int32_t count = Count();
    if (count == 0)
        return 0;
    double sum = 0;
    int32_t plottable = 0;
    for (int32_t i = 0; i < count; ++i) {
        const TXYPoint &point = *List()[static_cast<size_t>(i)];
        if (IsPlottable(point)) {
            sum += point.*Field;
            ++plottable;
        }
    }
    return plottable == 0 ? 0 : sum / plottable;
}

double TQyvDataSet::GetMeanX() { return MeanOf(&TXYPoint::XValue); }

double TQyvDataSet::GetMeanY() { return MeanOf(&TXYPoint::YValue); }

double TQyvDataSet::TotalAreaUnderCurve() const
{
    double area = 0;
    const int32_t count = Count();
    for (int32_t i = 0; i + 1 < count; ++i) {
        const TXYPoint &a = *List()[static_cast<size_t>(i)];
        const TXYPoint &b = *List()[static_cast<size_t>(i) + 1];
        area += (SortKey(b) - SortKey(a)) * (a.YValue + b.YValue) / 2;
    }
    return area;
}

// Display filter -------------------------------------------------------------------------------------

void TQyvDataSet::SetDatasetDisplayFilter(TDataSetDisplayFilter Value)
{
    if (Value == FDatasetDisplayFilter)
        return;
    FDatasetDisplayFilter = Value;
    FDataSetDisplayFilterHandler.reset();
    if (Value == dsdfCandleStick)
        FDataSetDisplayFilterHandler = std::make_unique<TDatasetFilterHandler_CandleStick>(this);
    else if (Value == dsdfBarChart)
        FDataSetDisplayFilterHandler = std::make_unique<TDatasetFilterHandler_BarChart>(this);
}

// Axis texts -----------------------------------------------------------------------------------------

QString TQyvDataSet::DoGetYAxisText() const
{
    if (FVariable)
        return FVariable->GetUniqueParameterInformation().GetDisplayedName().trimmed();
    // Sorted without regard to case, each name once.
    QStringList names;
    for (const TQyvDataSet *ancestor : FAncestorDataSets) {
        if (ancestor == nullptr)
            continue;
        const QString name = ancestor->GetYAxisText().trimmed();
        const auto place = std::lower_bound(names.begin(), names.end(), name, [](const QString &a, const QString &b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        if (place == names.end() || QString::compare(*place, name, Qt::CaseInsensitive) != 0)
            names.insert(place, name);
    }
    names.removeAll(QString());
    const QString joined = names.join(QStringLiteral(", "));
    return joined.isEmpty() ? joined : QStringLiteral("(") + joined + QStringLiteral(")");
}
