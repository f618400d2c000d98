#pragma once

#include "core/datasets/animation_state.h"
#include "core/datasets/calc_type.h"
#include "core/datasets/data_set_notification.h"
#include "core/datasets/point_list.h"
#include "core/datasets/y_summary.h"
#include "core/persist/velt_reader.h"
#include "core/persist/velt_writer.h"
#include "core/points/xy_point.h"
#include "core/series/serie_axis_capabilities.h"
#include "platform/base/tobject.h"
#include "platform/base/tset.h"

#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class TAbstractDatasetFilterHandler;
class TBrowseItem;
class TQyvDataSet;
class TUniqueParameterInformation;

// How readers treat values under the detection limit.
enum TUndetectableValues : uint8_t { uvInclude, uvSetToZero, uvSkip };
// The kind of point edit a plot reports.
enum TPointEditAction : uint8_t { peaEditing, peaAdding, peaRemoving };
// How the inputs of a calculation were read.
enum TQyvDataSetCalculationItems : uint8_t {
    dsciIndex,
    dsciSynchronized,
    dsciOrdinalXScale,
    dsci1900DateTimeXScale,
    dsciRelativeDateTimeXScale,
    dsciValueXScale
};
using TQyvDataSetCalculationBase = TSet<TQyvDataSetCalculationItems>;
enum TDataSetDisplayFilter : uint8_t { dsdfNone, dsdfCandleStick, dsdfBarChart };

// Frees a data set through TQyvDataSet::Free, for owners that hold one before a series takes it.
struct TQyvDataSetFree
{
    void operator()(TQyvDataSet *DataSet) const;
};
using TQyvDataSetPtr = std::unique_ptr<TQyvDataSet, TQyvDataSetFree>;

// The points of one series and what belongs to the values rather than to their drawing: units,
// offsets, synchronisation point, index-100 reference, how a calculated set was derived, the
// identity it came from and running statistics. Several series share one data set; it counts its
// users and is freed by the last one (TryDestroy). Every change is announced synchronously, in
// subscription order, to the subscribers.
class TQyvDataSet : public TPersistent
{
public:
    TQyvDataSet();
    TQyvDataSet(const TQyvDataSet &) = delete;
    TQyvDataSet &operator=(const TQyvDataSet &) = delete;
    QString ClassName() const override { return QStringLiteral("TQyvDataSet"); }

    // A new empty data set of the same kind.
    virtual TQyvDataSetPtr Create() const;

    // Users and subscribers -------------------------------------------------------------------
    int32_t GetNoOfUsers() const { return FNoOfUsers; }
    void AddUser(int32_t NoOfNewUsers) { FNoOfUsers += NoOfNewUsers; }
    // One user lets go: the last one announces dsnDestroying and frees the data set; otherwise
    // OnQyvDatasetDecreasedUsersEvent is called. Nothing for nullptr.
    static void TryDestroy(TQyvDataSet *DataSet);
    // Frees the data set directly; refused ("Exception:Use TryDestroy instead") while more than
    // one user holds it. Nothing for nullptr.
    static void Free(TQyvDataSet *DataSet);
    std::function<void(TObject *Sender)> OnQyvDatasetDecreasedUsersEvent;

    // Removes every subscription of Sender with RemoveChangeEvent's code (when given), then
    // subscribes (Sender, AddOnChangedEvent) at the end (when given).
    void SetEditingDataChangedCallback(TObject *Sender, const TQyvDataSetChangedEvent &RemoveChangeEvent,
                                       const TQyvDataSetChangedEvent &AddOnChangedEvent);
    bool GetIsEditing() const;
    // Announces a change to every subscriber in order (other parts announce their own edits).
    void DoDataSetChanged(TObject *Sender, TDSNotification Event, TObject *EventObject);
    void TriggerHasBeenUpdatedEvent() { DoDataSetChanged(this, dsnHasBeenUpdated, nullptr); }

    // Points -----------------------------------------------------------------------------------
    // Adds a point whose place is unknown: announced as appended when it belongs at the end,
    // else as added, followed by the sort. Answers the point, or nullptr when a reduction of the
    // data set removed the point at once (it is then not announced as added).
    TXYPoint *AddPoint(std::unique_ptr<TXYPoint> APoint);
    // Adds a point known to belong at the end; answers as AddPoint.
    TXYPoint *AppendPoint(std::unique_ptr<TXYPoint> APoint);
    // Adds many points at once, for those who fill a data set: appended in the order given and
    // sorted once when they do not all follow in order (dsnSorted), reduced once when Reduced,
    // then one dsnHasBeenUpdated instead of one announcement per point. Statistics are left to
    // the caller, as after AddPoint. Points is left empty with its room, for a caller that fills
    // it again.
    void AddPoints(std::vector<std::unique_ptr<TXYPoint>> &&Points);
    // Adds many points at once that a reader hands over in the order of its source: the list is
    // left as AppendPoint for each would leave it (never sorted here; out of order it is marked
    // so), reduced once when Reduced, then one dsnHasBeenUpdated. Otherwise as AddPoints.
    void AppendPoints(std::vector<std::unique_ptr<TXYPoint>> &&Points);
    // As AddPoints, for points that the caller knows to be in this data set's key order among
    // themselves (a list sorted by the same key and left alone since): only the first is compared
    // with the end of the list, and into an empty list they move whole, without a pass over them.
    void AddPointsInKeyOrder(TPointList &&Points);
    // As AddPointsInKeyOrder(From.TakePointList()), but a list From shares with the reader's data
    // set it was assigned from moves into an empty list whole and stays shared: no point is copied.
    void AddPointsOf(TQyvDataSet &From);
    // While set, AddPoint, AppendPoint, AddPoints and AppendPoints leave out the points that are
    // not plottable (IsPlottable), counting them instead, so that a reader checks its points in
    // the pass that adds them; AddPoint and AppendPoint then answer nullptr.
    void SetLeavesOutUnplottablePoints(bool Value) { FLeavesOutUnplottablePoints = Value; }
    int64_t GetUnplottablePointsLeftOut() const { return FUnplottablePointsLeftOut; }
    void AddReferencePoint(std::unique_ptr<TXYPoint> APoint);
    void AddControlPoint(std::unique_ptr<TControlPoint> AControlPoint);
    // Frees the control points alone, for a calculation that marks its gaps afresh. Nothing is
    // announced.
    void ClearControlPoints() { FControlPoints.clear(); }
    // Take a point out of the list and hand it over; dsnPointRemoved is announced with it (Remove
    // announces also for a point that was not in the list, and then answers nullptr).
    std::unique_ptr<TXYPoint> Delete(int32_t Index);
    std::unique_ptr<TXYPoint> Remove(TXYPoint *AXYPoint);
    // Takes the given points out of the list in one pass and hands them over in list order:
    // one dsnManyPointsRemoved instead of a removal per point, for those who delete many at
    // once. Points not in the list (hidden, foreign, repeated) are passed over; nothing taken,
    // nothing announced.
    std::vector<std::unique_ptr<TXYPoint>> RemovePoints(std::span<TXYPoint *const> Points);
    // Moves a point of the data set to the hidden points, once. Nothing is announced.
    void HidePoint(TXYPoint *APoint);
    // Moves a hidden point (or a point of the list) back through AddPoint.
    void UnHidePoint(TXYPoint *APoint);
    void ClearAndDestroyPoints();
    // Hands every point of the list over in its order, for points that move to another data set:
    // one dsnAllPointsCleared instead of a removal per point. Hidden, reference and control
    // points stay.
    std::vector<std::unique_ptr<TXYPoint>> TakeAllPoints();
    // As TakeAllPoints, in the list's own container: the points move in one piece.
    TPointList TakePointList();
    void Pack();
    // Before points of the list are changed in place (a value edited, a unit converted): a list
    // shared with the reader's data set it was assigned from becomes this data set's own. Points
    // keep their addresses here; the reader's data set takes copies. Nothing when it is its own.
    void OwnPoints();
    // A reader's data set, kept to be read again: the data set assigned from it next shares its
    // list instead of copying every point, until either of them changes it. Only plain data sets
    // share, one copy at a time: a further copy takes points of its own. One that stops lending
    // (it leaves the reader for a plot) takes copies of a list still shared.
    void SetLendsPoints(bool Value);
    bool GetLendsPoints() const { return FLendsPoints; }
    // Names the list of points this data set holds: its own, unlike any other made in this
    // process (also one made later at the same address), or that of the reader's data set it
    // shares them with. A reader that reads on into the data set it delivered before delivers the
    // same points again, with more behind them.
    uint64_t GetPointsSerial() const { return FPointsSerial; }
    // Whether the list is shared with another data set now.
    bool SharesPoints() const { return FList.use_count() > 1; }
    int32_t IndexOf(const TXYPoint *AXYPoint) const;

    // The point at Index of the whole list; "List index out of bounds (%d)" outside it. Inline,
    // as Count: loops by index call both once a point.
    TXYPoint *Get(int32_t Index) const
    {
        const TPointList &list = *FList;
        if (Index < 0 || static_cast<size_t>(Index) >= list.size()) [[unlikely]]
            RaiseListIndexError(Index);
        return list[static_cast<size_t>(Index)].get();
    }
    TXYPoint *First() const { return Get(0); }
    TXYPoint *Last() const { return Get(Count() - 1); }
    // The points shown: while a replay runs, the animated count.
    int32_t Count() const
    {
        const auto size = static_cast<int32_t>(FList->size());
        return AnimationRunning && size >= FAnimatedCount ? FAnimatedCount : size;
    }
    int32_t GetAnimatedCount() const { return FAnimatedCount; }
    void SetAnimatedCount(int32_t Value) { FAnimatedCount = Value; }
    const TPointList &GetPoints() const { return *FList; }
    // The Y summary of the list, brought up to date, for painters of dense columns.
    const TYSummary &GetYSummary() const
    {
        FYSummary.Update(*FList);
        return FYSummary;
    }
    // Whether the Y summary serves as it stands, without building it: for a painter that reads too
    // few points to be worth a pass over all of them.
    bool GetYSummaryServesAsBuilt() const { return FYSummary.Serves(); }

    const TPointList &GetHiddenPoints() const { return FHiddenPoints; }
    bool GetHiddenPointsAreVisible() const { return FHiddenPointsAreVisible; }
    void SetHiddenPointsAreVisible(bool Value) { FHiddenPointsAreVisible = Value; }
    int32_t GetReferencePointsCount() const { return static_cast<int32_t>(FReferencePoints.size()); }
    TXYPoint *GetReferencePoints(int32_t Index) const;
    const TControlPointList &GetControlPoints() const { return FControlPoints; }
    // Points of the list whose mean is the index-100 reference; not owned.
    std::vector<TXYPoint *> &GetListWithIndexPoints() { return FListWithIndexPoints; }

    // The point with exactly P's X and Y, or nullptr.
    TXYPoint *GetSimilarPoint(const TXYPoint &P) const;
    void DoQuickSort();
    // Keeps only the last ReduceTimeLimit days before now (fromNow) or before the last point.
    void Reduce(bool fromNow, bool SendNotifications);
    // Keeps the statistics current after adding addedPoint or removing removedPoint, or after
    // larger changes when both are nullptr.
    virtual void UpdateDataInformation(const TXYPoint *addedPoint, const TXYPoint *removedPoint);

    // Identity and units -----------------------------------------------------------------------
    TBrowseItem *GetVariable() const { return FVariable.get(); }
    void SetVariable(std::unique_ptr<TBrowseItem> Value);
    TUniqueParameterInformation *GetCustomUniqueParameterInformation() const
    {
        return FCustomUniqueParameterInformation.get();
    }
    void SetCustomUniqueParameterInformation(std::unique_ptr<TUniqueParameterInformation> Value);
    const QString &GetCaption() const { return FCaption; }
    void SetCaption(const QString &Value);
    void SetSilentCaption(const QString &Value) { FCaption = Value; }
    bool GetCustomCaption() const { return FCustomCaption; }
    void SetCustomCaption(bool Value) { FCustomCaption = Value; }
    const QString &GetUnitInDataSourceX() const { return FUnitInDataSourceX; }
    void SetUnitInDataSourceX(const QString &Value);
    const QString &GetUnitInDataSourceY() const { return FUnitInDataSourceY; }
    void SetUnitInDataSourceY(const QString &Value);
    QString GetUnitInUseX() const;
    void SetUnitInUseX(const QString &Value) { FUnitInUseX = Value.trimmed(); }
    QString GetUnitInUseY() const { return FUnitInUseY; }
    void SetUnitInUseY(const QString &Value) { FUnitInUseY = Value.trimmed(); }
    double GetUnitSlope() const { return FUnitSlope; }
    void SetUnitSlope(double Value) { FUnitSlope = Value; }
    double GetUnitOffset() const { return FUnitOffset; }
    void SetUnitOffset(double Value) { FUnitOffset = Value; }
    TTheSerieAxisCapabilities GetSupportedAxisFormats_X() const { return FSupportedAxisFormats_X; }
    // Exactly {sacOrdinal} also sets OrdinalValuesHasBeenSet.
    void SetSupportedAxisFormats_X(TTheSerieAxisCapabilities Value);
    TTheSerieAxisCapabilities GetSupportedAxisFormats_Y() const { return FSupportedAxisFormats_Y; }
    void SetSupportedAxisFormats_Y(TTheSerieAxisCapabilities Value) { FSupportedAxisFormats_Y = Value; }
    bool GetOrdinalValuesHasBeenSet() const { return FOrdinalValuesHasBeenSet; }
    void SetOrdinalValuesHasBeenSet(bool Value) { FOrdinalValuesHasBeenSet = Value; }

    // Offsets, synchronisation, index 100 ------------------------------------------------------
    double GetOffSetX() const { return FOffSetX; }
    // Always announces dsnOffsetChanged, also for the same value.
    void SetOffSetX(double Value);
    double GetOffsetXNoEvent() const { return FOffSetX; }
    void SetOffsetXNoEvent(double Value) { FOffSetX = Value; }
    double GetOffSetY() const { return FOffSetY; }
    void SetOffSetY(double Value);
    double GetTheSyncPoint() const { return FSyncPoint; }
    void SetTheSyncPoint(double Value) { FSyncPoint = Value; }
    int32_t GetTheSyncPointOrdinal() const { return FSyncPointOrdinal; }
    void SetTheSyncPointOrdinal(int32_t Value) { FSyncPointOrdinal = Value; }
    bool GetIsSyncPointDefined() const { return FIsSyncPointDefined; }
    void SetIsSyncPointDefined(bool Value) { FIsSyncPointDefined = Value; }
    double GetIndex100() const { return FIndex100; }
    // Only on a change: 0 is stored as 100, the index points are forgotten, dsnIndex100Changed.
    void SetIndex100(double Value);
    // The index-100 command on a marked span [FirstX, LastX] of base X: Index100 becomes the mean
    // Y of the points inside and those points the index points; 100 for an empty data set. A span
    // without points leaves the reference as it is; answers whether points were found.
    bool SetIndex100FromSpan(double FirstX, double LastX);

    // Calculation ------------------------------------------------------------------------------
    // Not owned: the data sets a calculated data set was computed from, in input order.
    std::vector<TQyvDataSet *> &GetAncestorDataSets() { return FAncestorDataSets; }
    const std::vector<TQyvDataSet *> &GetAncestorDataSets() const { return FAncestorDataSets; }
    TCalcType GetCalcType() const { return FCalcType; }
    void SetCalcType(TCalcType Value) { FCalcType = Value; }
    double GetCalcConstant() const { return FCalcConstant; }
    void SetCalcConstant(double Value) { FCalcConstant = Value; }
    TQyvDataSetCalculationBase GetDataSetCalculationBase() const { return FDataSetCalculationBase; }
    void SetDataSetCalculationBase(TQyvDataSetCalculationBase Value) { FDataSetCalculationBase = Value; }
    int32_t GetAfterCalcUseDataSetNumber() const { return FAfterCalcUseDataSetNumber; }
    void SetAfterCalcUseDataSetNumber(int32_t Value) { FAfterCalcUseDataSetNumber = Value; }
    QString CustomCalcData;
    QString PlugInFullFileName;
    int32_t PluginFunctionNo = 0;
    double GetAnalysisDelay() const { return FAnalysisDelay; }
    void SetAnalysisDelay(double Value) { FAnalysisDelay = Value; }

    // Order and state ----------------------------------------------------------------------------
    bool GetSortOrderOrdinal() const { return FSortOrderOrdinal; }
    // Whether the list is known to be in the order of its key, as after a sort or additions in
    // order (a key changed in place goes unnoticed until the next sort).
    bool ListInKeyOrder() const { return FListInKeyOrder; }
    void SetSortOrderOrdinal(bool Value);
    bool GetInhibitSort() const { return FInhibitSort; }
    void SetInhibitSort(bool Value);
    bool GetIsSorted() const { return FIsSorted; }
    bool GetIsReadOnly() const { return FIsReadOnly || !FAncestorDataSets.empty(); }
    // Always announces dsnReadOnlyChanged.
    void SetIsReadOnly(bool Value);
    bool GetHasChanged() const { return FHasChanged; }
    void SetHasChanged(bool Value) { FHasChanged = Value; }
    bool NeedsToBeRedrawn = false;
    bool GetReduced() const { return FReduced; }
    void SetReduced(bool Value) { FReduced = Value; }
    double GetReduceTimeLimit() const { return FReduceTimeLimit; }
    void SetReduceTimeLimit(double Value) { FReduceTimeLimit = Value; }

    // Statistics ---------------------------------------------------------------------------------
    // The ordinal range while SortOrderOrdinal, else the X range.
    double GetMaxX_InDataSource() const { return FSortOrderOrdinal ? FOrdinalMaxX : FMaxX; }
    double GetMinX_InDataSource() const { return FSortOrderOrdinal ? FOrdinalMinX : FMinX; }
    double GetMaxY_InDataSource() const { return FMaxY; }
    double GetMinY_InDataSource() const { return FMinY; }
    int32_t GetOrdinalMaxX() const { return FOrdinalMaxX; }
    int32_t GetOrdinalMinX() const { return FOrdinalMinX; }
    // Means over the points shown, 0 without points; renumber the points while the ordinal
    // values are not set.
    double GetMeanX();
    double GetMeanY();
    // Trapezoid area over the points shown, in value times the unit of the sort key: days for
    // times, the X unit for values, ordinal steps while sorted by ordinal. Who shows it on a
    // time axis turns days into hours.
    double TotalAreaUnderCurve() const;

    // Display filter -----------------------------------------------------------------------------
    TDataSetDisplayFilter GetDatasetDisplayFilter() const { return FDatasetDisplayFilter; }
    void SetDatasetDisplayFilter(TDataSetDisplayFilter Value);
    TAbstractDatasetFilterHandler *GetDataSetDisplayFilterHandler() const { return FDataSetDisplayFilterHandler.get(); }

    // Axis texts and stream items ----------------------------------------------------------------
    QString GetXAxisText() const { return DoGetXAxisText(); }
    QString GetYAxisText() const { return DoGetYAxisText(); }
    // The data set's items inside its series' record.
    virtual void SaveDataSetItems(TVeltWriter &VeltWriter) const;
    // Takes an item the series does not know; False for ids the data set does not handle.
    virtual bool ReadDataSetItem(int32_t id, TVeltReader &VeltReader);

protected:
    // Only through TryDestroy or Free.
    ~TQyvDataSet() override;

    virtual QString DoGetXAxisText() const { return {}; }
    virtual QString DoGetYAxisText() const;
    // Deep copy into another data set; anything else raises the conversion error.
    void AssignTo(TPersistent &Dest) const override;

private:
    double SortKey(const TXYPoint &Point) const
    {
        return FSortOrderOrdinal ? static_cast<double>(Point.OrdinalNo) : Point.XValue;
    }
    [[noreturn]] static void RaiseListIndexError(int32_t Index);
    void CountAnimated(const TXYPoint &Point);
    // Takes a point out of the hidden points or else out of the list; nullptr when it is in neither.
    std::unique_ptr<TXYPoint> TakeOutHiddenOrListed(const TXYPoint *APoint);
    // Appends the point, or puts it in its place when it does not belong at the end and the
    // list is in order; answers whether it was put in its place.
    bool Insert(std::unique_ptr<TXYPoint> APoint, bool AtEnd);
    // AddPoints and AppendPoints: Sort whether points out of order are sorted into place.
    void HandOver(std::vector<std::unique_ptr<TXYPoint>> &Points, bool Sort);
    // The end of a hand-over of points, which followed the list when InOrder.
    void FinishHandOver(bool InOrder, bool Sort);
    // Whether APoint is left out under SetLeavesOutUnplottablePoints; counted when it is.
    bool LeavesOut(const TXYPoint &APoint);
    // Runs the reduction of an addition; answers whether Watched was removed by it.
    bool ReduceAfterAddition(const TXYPoint *Watched);
    bool DoReduce(bool fromNow, bool SendNotifications, const TXYPoint *Watched);
    void SortAllLists();
    void ForgetIndexPoint(const TObject *EventObject);
    void RenumberShownPoints();
    // The mean of one coordinate over the shown points, after renumbering them.
    double MeanOf(double TXYPoint::*Field);
    void Widen(const TXYPoint &Point);
    // Whether the statistics are those of the list as it stands: no point added, taken or moved
    // since the last full pass or the appends at the end that followed it.
    bool InformationFollowsList() const;
    void NoteInformationFollowsList();
    std::pair<int32_t, int32_t> IndexRangeOfX(double FirstX, double LastX) const;

    const TPointList &List() const { return *FList; }
    // The list to change, its own (see OwnPoints).
    TPointList &OwnList()
    {
        OwnPoints();
        ++FListChanges;
        return *FList;
    }
    // Whether AssignTo may share this list with Dest rather than copy it.
    bool MayLendPointsTo(const TQyvDataSet &Dest) const;

    // Never null. Shared only between a reader's data set and the one data set assigned from it;
    // changes go through OwnList, reads through the const list.
    std::shared_ptr<TPointList> FList = std::make_shared<TPointList>();
    const uint64_t FSerial = NextSerial();
    uint64_t FPointsSerial = FSerial;
    static uint64_t NextSerial();
    bool FLendsPoints = false;
    TPointList FHiddenPoints;
    TPointList FReferencePoints;
    TControlPointList FControlPoints;
    std::vector<TXYPoint *> FListWithIndexPoints;
    // An index beside the list, never a copy of its points.
    mutable TYSummary FYSummary;
    bool FHiddenPointsAreVisible = false;
    int32_t FAnimatedCount = 0;
    // The lists are in the order of the current sort key, so an out-of-order addition can go
    // straight to its place.
    bool FListInKeyOrder = true;
    bool FReferencePointsInKeyOrder = true;
    bool FLeavesOutUnplottablePoints = false;
    int64_t FUnplottablePointsLeftOut = 0;

    std::unique_ptr<TBrowseItem> FVariable;
    std::unique_ptr<TUniqueParameterInformation> FCustomUniqueParameterInformation;
    QString FCaption;
    bool FCustomCaption = false;
    QString FUnitInDataSourceX;
    QString FUnitInDataSourceY;
    QString FUnitInUseX;
    QString FUnitInUseY;
    double FUnitSlope = 1;
    double FUnitOffset = 0;
    TTheSerieAxisCapabilities FSupportedAxisFormats_X{sac1900DateTime, sacOrdinal};
    TTheSerieAxisCapabilities FSupportedAxisFormats_Y{sacValue};
    bool FOrdinalValuesHasBeenSet = false;

    double FOffSetX = 0;
    double FOffSetY = 0;
    double FSyncPoint = 0;
    int32_t FSyncPointOrdinal = 0;
    bool FIsSyncPointDefined = false;
    double FIndex100 = 100;

    std::vector<TQyvDataSet *> FAncestorDataSets;
    TCalcType FCalcType = ctNOP;
    double FCalcConstant = 0;
    TQyvDataSetCalculationBase FDataSetCalculationBase;
    int32_t FAfterCalcUseDataSetNumber = 0;
    double FAnalysisDelay = 0;

    bool FSortOrderOrdinal = false;
    bool FInhibitSort = false;
    bool FIsSorted = true;
    bool FIsReadOnly = false;
    bool FHasChanged = false;
    bool FReduced = false;
    double FReduceTimeLimit = 7;

    double FMaxX = 0;
    double FMinX = 0;
    double FMaxY = 0;
    double FMinY = 0;
    int32_t FOrdinalMaxX = 0;
    int32_t FOrdinalMinX = 0;
    // Counts the changes of the list through OwnList.
    uint64_t FListChanges = 0;
    // The list the statistics were taken over, its size and changes then (see
    // InformationFollowsList): a copy sharing a reader's list takes them over without a pass.
    struct TInformedList
    {
        const TPointList *List = nullptr;
        size_t Size = 0;
        uint64_t Changes = 0;
    };
    TInformedList FInformed;

    TDataSetDisplayFilter FDatasetDisplayFilter = dsdfNone;
    std::unique_ptr<TAbstractDatasetFilterHandler> FDataSetDisplayFilterHandler;

    int32_t FNoOfUsers = 0;
    // A subscription that leaves while the subscribers are being told is only marked, and taken
    // out when the outermost announcement is over, so that nobody is skipped or told twice.
    struct TSubscription
    {
        TChangeEventObject Record;
        bool Left = false;
    };
    std::deque<TSubscription> FOnDataSetChangedProcedures;
    int32_t FAnnouncing = 0;
};
