/*
 * Owns the loaded series and keeps them up to date: series with a browse item are read again from
 * their source, the others are recomputed from their ancestor data sets. Updates and deletions
 * both go through FWorkList, which AddDependantsToWorkList extends with derived series placed
 * behind their inputs; updates run it from the front, deletion from the back. Data sets report a
 * falling user count to the motor, which can then delete series that nobody uses. Such callbacks
 * can start a deletion inside another one, so pending work is set aside and the event is detached
 * before a series goes.
 */
#include "plot/motor/series_motor.h"

#include "core/browse/browse_item.h"
#include "core/datasets/video_data_set.h"
#include "core/environment/log_master.h"
#include "core/model/unique_parameter_information.h"
#include "core/model/unique_patient_information.h"
#include "core/series/qyv600_serie.h"
#include "platform/base/exception.h"
#include "platform/base/rounding.h"
#include "platform/base/scope_exit.h"
#include "platform/base/ui_services.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/plot_registry.h"

#include <algorithm>
#include <iterator>
#include <typeinfo>
#include <utility>

namespace {

// Looks at direct ancestors only; longer chains are followed by AddDependantsToWorkList.
bool HasAncestor(const TQyvDataSet &DataSet, const TQyvDataSet *Ancestor)
{
    const std::vector<TQyvDataSet *> &ancestors = DataSet.GetAncestorDataSets();
    return std::find(ancestors.begin(), ancestors.end(), Ancestor) != ancestors.end();
}

std::unique_ptr<TBrowseItem> CopyOf(const TBrowseItem &Item)
{
    std::unique_ptr<TObject> made = Item.CreateEmptyObject();
    auto *item = dynamic_cast<TBrowseItem *>(made.get());
    if (item == nullptr)
        return nullptr;
    // Ownership passes from the TObject pointer to the typed one. It is released only after the
    // cast has succeeded, so an object of another type is still freed by the early return.
    made.release();
    std::unique_ptr<TBrowseItem> copy(item);
    copy->Assign(Item);
    return copy;
}

// Exact comparison is meant: a point counts as the same only if it was read from the same data,
// and any doubt leads to reading whole.
bool SamePoint(const TXYPoint &A, const TXYPoint &B)
{
    return typeid(A) == typeid(B) && A.XValue == B.XValue && A.YValue == B.YValue;
}

std::unique_ptr<TXYPoint> CopyOfPoint(const TXYPoint &Point)
{
    // Create makes a point of the same class as the source, so that Assign can carry over what a
    // derived point holds besides X and Y.
    std::unique_ptr<TXYPoint> copy = Point.Create(0, 0);
    copy->Assign(Point);
    return copy;
}

} // namespace

// Brings DataSet up to date by appending alone, and returns false with DataSet untouched when that
// cannot be done. Say 100 points were read, 3 entered since, and From now holds 105: the 3 are
// matched against From's next ones and the last 2 are appended.
bool AppendWhatWasAdded(TQyvDataSet &DataSet, const TQyvDataSet &From, int32_t ReadCount)
{
    const auto read = static_cast<size_t>(ReadCount);
    const TPointList &mine = DataSet.GetPoints();
    const TPointList &theirs = From.GetPoints();
    // The comparison goes by position, so both lists must be complete and in the same order;
    // reduced or hidden points would shift the positions.
    if (ReadCount <= 0 || theirs.size() < read || mine.size() < read || DataSet.GetReduced() ||
        !DataSet.GetHiddenPoints().empty() || !DataSet.ListInKeyOrder() || !From.ListInKeyOrder() ||
        DataSet.GetSortOrderOrdinal() != From.GetSortOrderOrdinal())
        return false;
    // What was read last still stands first in both, in the same order.
    if (!SamePoint(*mine.front(), *theirs.front()) || !SamePoint(*mine[read - 1], *theirs[read - 1]))
        return false;
    // Values entered as they arrived stand behind what was read; those the file now holds stay
    // as they are, and so do the points a person selected among them.
    size_t matched = read;
    while (matched < mine.size() && matched < theirs.size() && SamePoint(*mine[matched], *theirs[matched]))
        ++matched;
    // An entered value that the file holds otherwise: the file decides, read whole.
    if (matched < mine.size() && matched < theirs.size())
        return false;
    // If DataSet already holds as much as From or more, nothing is appended and the call still
    // succeeds. Each new point updates the information itself, which is why RefreshSerie skips the
    // full update.
    for (size_t i = matched; i < theirs.size(); ++i)
        if (TXYPoint *added = DataSet.AppendPoint(CopyOfPoint(*theirs[i])))
            DataSet.UpdateDataInformation(added, nullptr);
    return true;
}

// Replaces the content of DataSet by From's, but keeps what belongs to the shown series: a custom
// caption, the reduction, the recording state and its own browse item. These are saved first
// because Assign overwrites them. From may be left without its points.
void TakeOverDataSet(TQyvDataSet &DataSet, TQyvDataSet &From)
{
    // In order of the same key, From's points need no second look at their order.
    const bool inKeyOrder =
        From.ListInKeyOrder() && !From.GetInhibitSort() && From.GetSortOrderOrdinal() == DataSet.GetSortOrderOrdinal();
    // A reader that keeps its data set to read on from where it ended keeps its points too: they
    // are shared until either side changes them.
    const bool keptByReader = inKeyOrder && From.GetLendsPoints();
    const bool customCaption = DataSet.GetCustomCaption();
    const QString caption = DataSet.GetCaption();
    const bool reduced = DataSet.GetReduced();
    const double reduceTimeLimit = DataSet.GetReduceTimeLimit();
    auto *video = dynamic_cast<TVideoDataSet *>(&DataSet);
    const bool recording = video && video->IsRecordingVideo;
    std::unique_ptr<TBrowseItem> ownItem = DataSet.GetVariable() ? CopyOf(*DataSet.GetVariable()) : nullptr;

    // The browser's copy of a reader's data set shares the reader's list: it moves over whole,
    // still shared, instead of point by point out of a copy of its own.
    TQyvDataSetPtr lent;
    if (inKeyOrder && !keptByReader && From.SharesPoints()) {
        lent.reset(new TQyvDataSet);
        lent->AddPointsOf(From);
    }
    // Taken out before Assign, so that the points are moved into DataSet below and not copied.
    TPointList points = keptByReader || lent ? TPointList() : From.TakePointList();
    DataSet.Assign(From);
    if (ownItem) {
        if (const TBrowseItem *delivered = DataSet.GetVariable()) {
            // The series keeps its own item, but what the item says about the parameter and the
            // patient must fit the data just delivered.
            ownItem->GetUniqueParameterInformation().Assign(delivered->GetUniqueParameterInformation());
            ownItem->GetUniquePatientInformation().Assign(delivered->GetUniquePatientInformation());
        }
        DataSet.SetVariable(std::move(ownItem));
    }
    if (customCaption)
        DataSet.SetSilentCaption(caption);
    DataSet.SetCustomCaption(customCaption);
    DataSet.SetReduceTimeLimit(reduceTimeLimit);
    DataSet.SetReduced(reduced);
    if (video)
        video->IsRecordingVideo = recording;
    // The points were left with the reader and come along with Assign; adding them here would
    // double them.
    if (keptByReader)
        ;
    else if (lent)
        DataSet.AddPointsOf(*lent);
    else if (inKeyOrder)
        DataSet.AddPointsInKeyOrder(std::move(points));
    else
        DataSet.AddPoints({std::make_move_iterator(points.begin()), std::make_move_iterator(points.end())});
    // The new points arrive unreduced, so the reduction is carried out again with the limit
    // restored above.
    if (reduced)
        DataSet.Reduce(false, false);
}

TSeriesMotor::TSeriesMotor(QObject *AOwner) : TComponent(AOwner) {}

TSeriesMotor::~TSeriesMotor()
{
    for (std::unique_ptr<TSerieObject> &serie : FSerieList) {
        // Destroying the series lowers the data set's user count; the event would then call into a
        // motor that is being destroyed.
        serie->GetDataSet()->OnQyvDatasetDecreasedUsersEvent = nullptr;
        if (OnSerieRemoved)
            OnSerieRemoved(this, serie.get());
        serie.reset();
    }
}

// The list is a snapshot: it can be walked while series are added or removed, but it does not keep
// any series alive.
std::vector<TSerieObject *> TSeriesMotor::GetSerieList() const
{
    std::vector<TSerieObject *> list;
    list.reserve(FSerieList.size());
    for (const std::unique_ptr<TSerieObject> &serie : FSerieList)
        list.push_back(serie.get());
    return list;
}

bool TSeriesMotor::IsLoaded(const TSerieObject *ASerie) const
{
    // Compares addresses without touching the series, so it can also be asked about a pointer
    // whose series has been deleted.
    return std::any_of(FSerieList.begin(), FSerieList.end(),
                       [ASerie](const std::unique_ptr<TSerieObject> &s) { return s.get() == ASerie; });
}

// Runs Operation with an empty work list and then puts the waiting series back, also when it
// throws. Series that Operation deleted are dropped from the restored list, which would otherwise
// hold dangling pointers.
template <typename F>
void TSeriesMotor::WithPendingWorkSetAside(F Operation)
{
    std::vector<TSerieObject *> pending = std::exchange(FWorkList, {});
    const TScopeExit restore([this, &pending] {
        std::erase_if(pending, [this](const TSerieObject *s) { return !IsLoaded(s); });
        FWorkList = std::move(pending);
    });
    Operation();
}

void TSeriesMotor::WatchUsers(TQyvDataSet &DataSet)
{
    // The handler captures the motor, so it must be cleared before the motor or the series goes
    // away.
    DataSet.OnQyvDatasetDecreasedUsersEvent = [this](TObject *Sender) { DatasetUsersDecreased(Sender); };
}

void TSeriesMotor::AddSerie(std::unique_ptr<TSerieObject> NewSerie, int32_t ImageNo, bool RecalcThisSerie)
{
    if (!NewSerie)
        return;
    // The bare pointer stays valid after ownership moves into FSerieList below.
    TSerieObject *serie = NewSerie.get();
    // The motor never draws its copies.
    serie->SetUseXAxis(nullptr);
    serie->SetUseYAxis(nullptr);
    FSerieList.push_back(std::move(NewSerie));
    WatchUsers(*serie->GetDataSet());
    // What a reader delivered a moment ago: a reader that reads on into those points appends to
    // them at the next update instead of delivering them all again.
    if (serie->GetDataSet()->GetVariable() && !SourceFileOf(*serie).isEmpty())
        FReadFrom[serie] = {serie->GetDataSet()->GetPointsSerial(), serie->GetDataSet()->Count()};
    if (FListView)
        FListView->AddItem(serie->GetCaption(), ImageNo, serie);
    // Refreshed before the announcement, so that listeners to OnSerieAdded meet the series with
    // its current values.
    if (RecalcThisSerie)
        RefreshSerie(*serie, true);
    if (OnSerieAdded)
        OnSerieAdded(this, serie);
}

// Work list ---------------------------------------------------------------------------------------

void TSeriesMotor::AddSerieToWorkList(TSerieObject *ASerie)
{
    if (ASerie)
        FWorkList.push_back(ASerie);
}

// Adds the series that holds ADataSet. For a data set that is not loaded the list stays as it was,
// which callers use to notice it.
void TSeriesMotor::AddDataSetToWorkList(TQyvDataSet *ADataSet)
{
    for (const std::unique_ptr<TSerieObject> &serie : FSerieList)
        if (serie->GetDataSet() == ADataSet) {
            FWorkList.push_back(serie.get());
            return;
        }
}

void TSeriesMotor::AddDependentQyvDataSetToWorkList(TQyvDataSet *ADataSet)
{
    // The size shows whether the data set was found. Its own series is needed on the list only as
    // the start of the search and is removed afterwards, leaving the dependants. Series already
    // waiting would bring in their dependants too, so callers wanting a clean answer set them
    // aside first.
    const size_t before = FWorkList.size();
    AddDataSetToWorkList(ADataSet);
    if (FWorkList.size() == before)
        return;
    TSerieObject *own = FWorkList.back();
    AddDependantsToWorkList();
    std::erase(FWorkList, own);
}

// Makes a single pass from front to back, so a chain is found whole only if inputs stand before
// derived series in FSerieList: with A, B made from A, and C made from B, starting at A adds B and
// then C.
void TSeriesMotor::AddDependantsToWorkList()
{
    for (const std::unique_ptr<TSerieObject> &serie : FSerieList) {
        TQyvDataSet &dataSet = *serie->GetDataSet();
        // The work list grows during the pass: a dependant found here is searched by later series.
        for (size_t i = 0; i < FWorkList.size(); ++i)
            if (HasAncestor(dataSet, FWorkList[i]->GetDataSet())) {
                FWorkList.push_back(serie.get());
                dataSet.NeedsToBeRedrawn = true;
                break;
            }
    }
    // Duplicates go, keeping the last: every series then follows what it depends on.
    std::vector<TSerieObject *> unique;
    // Read from the back, the first sight of a series is its last place: A, B, C, B is collected
    // as B, C, A and reversed to A, C, B.
    for (size_t i = FWorkList.size(); i-- > 0;)
        if (std::find(unique.begin(), unique.end(), FWorkList[i]) == unique.end())
            unique.push_back(FWorkList[i]);
    std::reverse(unique.begin(), unique.end());
    FWorkList = std::move(unique);
}

// Updating -------------------------------------------------------------------------------------------

void TSeriesMotor::ReportProgress(TProcess Process, int32_t Percent)
{
    // Leaves 0 to 100 as they are and keeps anything larger within that range.
    if (OnProgress)
        OnProgress(this, Process, Percent % 101);
}

// Refreshes Series in the given order, so inputs must come before what is calculated from them.
// Series in AnnouncedOnly already have their values and only get their information and event
// updated. Callers pass a copy of the work list, as the list itself changes here.
void TSeriesMotor::RefreshInOrder(const std::vector<TSerieObject *> &Series, bool ReadAgain, TProcess Process,
                                  const std::vector<const TSerieObject *> &AnnouncedOnly)
{
    ReportProgress(Process, 0);
    const auto total = static_cast<int64_t>(Series.size());
    try {
        for (int64_t done = 1; done <= total; ++done) {
            TSerieObject &serie = *Series[static_cast<size_t>(done - 1)];
            if (std::find(AnnouncedOnly.begin(), AnnouncedOnly.end(), &serie) != AnnouncedOnly.end()) {
                serie.GetDataSet()->UpdateDataInformation(nullptr, nullptr);
                serie.GetDataSet()->TriggerHasBeenUpdatedEvent();
            } else
                RefreshSerie(serie, ReadAgain);
            // In a DoUpdate pass the list shrinks with the work, so what is left on it is what
            // still has to be done.
            if (Process == pUpdatingParameters && !FWorkList.empty())
                FWorkList.erase(FWorkList.begin());
            // With three series this reports 33, 67 and 100. The total cannot be 0 inside the
            // loop.
            ReportProgress(Process, static_cast<int32_t>(Round(static_cast<double>(done * 100) / total)));
        }
    } catch (...) {
        // After a failure the rest is given up: stale entries must not join the next update, and
        // listeners still get their closing 100 percent.
        FWorkList.clear();
        ReportProgress(Process, 100);
        throw;
    }
    ReportProgress(Process, 100);
}

void TSeriesMotor::DoUpdate(bool ReadAgain)
{
    AddDependantsToWorkList();
    const std::vector<TSerieObject *> series = FWorkList;
    RefreshInOrder(series, ReadAgain, pUpdatingParameters);
    FWorkList.clear();
}

// Goes through all series in list order without using the work list, which again relies on inputs
// standing before derived series.
void TSeriesMotor::UpdateAllSeries(bool ReadAgain)
{
    const std::vector<TSerieObject *> series = GetSerieList();
    for (TSerieObject *serie : series)
        serie->GetDataSet()->NeedsToBeRedrawn = true;
    RefreshInOrder(series, ReadAgain, pUpdatingAllParameters);
}

void TSeriesMotor::UpdateAllSeriesFromChangedFiles()
{
    // Shared by the whole pass, so that series from the same file are judged by one look at it.
    // RefreshSerie reaches it through FLooks, which must be reset before this local map is gone.
    std::unordered_map<QString, TFileLook> looks;
    FLooks = &looks;
    const TScopeExit forget([this] { FLooks = nullptr; });
    // What waits on the work list first, as DoUpdate takes it; each series once.
    std::vector<TSerieObject *> pending = std::exchange(FWorkList, {});
    std::vector<const TSerieObject *> announcedOnly;
    std::unordered_set<const TSerieObject *> taken;
    for (TSerieObject *serie : pending)
        if (taken.insert(serie).second)
            FWorkList.push_back(serie);
    for (const std::unique_ptr<TSerieObject> &serie : FSerieList) {
        const bool waiting = taken.count(serie.get()) != 0;
        // Series without a browse item keep this verdict and are recomputed each time.
        TFileVerdict verdict = TFileVerdict::Changed;
        if (serie->GetDataSet()->GetVariable())
            verdict = VerdictOn(*serie, looks);
        if (verdict == TFileVerdict::Changed) {
            serie->GetDataSet()->NeedsToBeRedrawn = true;
            if (!waiting)
                FWorkList.push_back(serie.get());
        } else if (waiting)
            // Its values came in memory and its file holds nothing newer than its read.
            announcedOnly.push_back(serie.get());
    }
    // A waiting derived series may stand before its changed input here. It is appended once more
    // behind the input, and only that last place is kept.
    AddDependantsToWorkList();
    const std::vector<TSerieObject *> series = FWorkList;
    // The re-reading pass: a long one shows its progress.
    RefreshInOrder(series, true, pUpdatingAllParameters, announcedOnly);
    FWorkList.clear();
}

// Decides whether a series must be read again. A series with no earlier look on record counts as
// changed, and so does one without a single source file: in doubt it is read.
TSeriesMotor::TFileVerdict TSeriesMotor::VerdictOn(const TSerieObject &ASerie,
                                                   std::unordered_map<QString, TFileLook> &Looks)
{
    const QString file = SourceFileOf(ASerie);
    // Data from several files or none: nothing tells that they are unchanged.
    if (file.isEmpty())
        return TFileVerdict::Changed;
    // Creates the look for the first series of a file and hands the same one to the others.
    TFileLook &look = Looks.try_emplace(file, file).first->second;
    const auto watch = FReadWatches.find(&ASerie);
    if (watch == FReadWatches.end())
        return TFileVerdict::Changed;
    // Gone needs both: the file is missing now and the watch had seen it before. The series is
    // then not read again, so its points stay.
    if (!look.Stamp().Exists() && watch->second.WasSeenAs(file)) {
        SayGone(file);
        return TFileVerdict::Gone;
    }
    // The file is there or was not known, so a later disappearance is logged anew.
    FGoneSaid.erase(file);
    return watch->second.ChangedSinceLastRead(look) ? TFileVerdict::Changed : TFileVerdict::Unchanged;
}

// Logs a missing file once, however many series come from it and however often the update runs.
void TSeriesMotor::SayGone(const QString &FileName)
{
    if (!FGoneSaid.insert(FileName).second)
        return;
    ProgramLog().Log(QStringLiteral("The file \"%1\" that a shown series was read from has gone (moved or deleted): "
                                    "the series keeps the points it showed until the file is back")
                         .arg(FileName));
}

void TSeriesMotor::LookBeforeRead(const TSerieObject &ASerie, std::unordered_map<QString, TFileLook> *Looks)
{
    const QString file = SourceFileOf(ASerie);
    if (file.isEmpty())
        return;
    // Without a shared map the watch looks at the file itself; within a pass it takes the look
    // already made, so that verdict and record rest on the same state of the file.
    if (Looks == nullptr) {
        FReadWatches[&ASerie].LookBeforeRead(file);
        return;
    }
    FReadWatches[&ASerie].LookBeforeRead(Looks->try_emplace(file, file).first->second);
}

// An empty name stands for no single source file: VerdictOn then answers Changed, LookBeforeRead
// records nothing and AddSerie keeps no reading mark.
QString TSeriesMotor::SourceFileOf(const TSerieObject &) const { return QString(); }

void TSeriesMotor::UpdateAllQyv600Series()
{
    for (TSerieObject *serie : GetSerieList())
        if (dynamic_cast<TQyv600Serie *>(serie)) {
            serie->GetDataSet()->NeedsToBeRedrawn = true;
            RefreshSerie(*serie, true);
        }
}

// Brings one series up to date and announces it. A series that comes from a source is left alone,
// without an event, unless ReadAgain is set; a calculated one is recomputed either way.
void TSeriesMotor::RefreshSerie(TSerieObject &ASerie, bool ReadAgain)
{
    TQyvDataSet &dataSet = *ASerie.GetDataSet();
    if (dataSet.GetVariable()) {
        if (!ReadAgain)
            return;
        // Looked at before the read, on every road that reads it: a write during the read is
        // seen by the next look, and a file read a moment ago by another road is not read again.
        LookBeforeRead(ASerie, FLooks);
        // Points appended to it have updated its information one by one.
        if (!ReRead(ASerie))
            dataSet.UpdateDataInformation(nullptr, nullptr);
    } else {
        Recompute(ASerie);
        dataSet.UpdateDataInformation(nullptr, nullptr);
    }
    dataSet.TriggerHasBeenUpdatedEvent();
}

// Fetches the series from its source again and returns true only if the new points were appended,
// in which case their information is already up to date. The results list owns the delivered
// series, so the data must be taken over before this method ends.
bool TSeriesMotor::ReRead(TSerieObject &ASerie)
{
    TQyvDataSet &dataSet = *ASerie.GetDataSet();
    TGetDataResultList results;
    if (FTreeViewController) {
        TGetDataResultType type = gdrtSeries;
        FTreeViewController->GetData(dataSet.GetVariable(), results, true, type);
    }
    std::vector<TSerieObject *> delivered;
    for (const std::unique_ptr<TObject> &result : results)
        if (auto *serie = dynamic_cast<TSerieObject *>(result.get()))
            delivered.push_back(serie);
    if (delivered.size() == 1) {
        TQyvDataSet &from = *delivered.front()->GetDataSet();
        // Count and serial are noted before the takeover, which may empty the delivered data set.
        const auto count = static_cast<int32_t>(from.Count());
        const uint64_t serial = from.GetPointsSerial();
        TReadFrom &last = FReadFrom[&ASerie];
        // Only a reader that read on into the data set it delivered last vouches that the points
        // read before are still the file's.
        const bool appended = last.Serial == serial && AppendWhatWasAdded(dataSet, from, last.Count);
        if (!appended)
            TakeOverDataSet(dataSet, from);
        // Marks how far this read went. If 100 points were read and the reader now delivers 105
        // under the same serial, the next comparison starts from 105.
        last = {serial, count};
        return appended;
    }
    // Nothing, or more than one series, was delivered, so there is no read to continue from. The
    // shown points stay, except in the case below.
    FReadFrom.erase(&ASerie);
    // That patient's data may have moved: what the series showed is no longer its data.
    if (dataSet.GetVariable()->GetUniquePatientInformation().GetFromRegisteredPatient()) {
        dataSet.ClearAndDestroyPoints();
        if (!dataSet.GetCustomCaption())
            dataSet.SetSilentCaption(QString());
    }
    return false;
}

// Repeats the calculation stored in the data set: its ancestors and parameters go to the engine,
// and the result with the stored number replaces its points. Without an engine or ancestors the
// points stay untouched.
void TSeriesMotor::Recompute(TSerieObject &ASerie)
{
    TSerieMath *math = FSerieMath.data();
    if (math == nullptr)
        return;
    math->EmptyResulTQyvDataSets();
    TQyvDataSet &dataSet = *ASerie.GetDataSet();
    if (dataSet.GetAncestorDataSets().empty())
        return;
    // These settings belong to the shown series; taking over a freshly calculated result would
    // replace them, so they are put back afterwards.
    const double index100 = dataSet.GetIndex100();
    const double syncPoint = dataSet.GetTheSyncPoint();
    const int32_t syncPointOrdinal = dataSet.GetTheSyncPointOrdinal();
    const bool syncPointDefined = dataSet.GetIsSyncPointDefined();
    const double offSetX = dataSet.GetOffSetX();
    const double offSetY = dataSet.GetOffSetY();
    for (TQyvDataSet *ancestor : dataSet.GetAncestorDataSets())
        math->AddDataSetIn(ancestor);
    math->SetCalcType(dataSet.GetCalcType());
    math->Constant = dataSet.GetCalcConstant();
    math->SetDataSetCalculationBase(dataSet.GetDataSetCalculationBase());
    math->CustomCalcData = dataSet.CustomCalcData;
    math->PluginModuleFullFileName = dataSet.PlugInFullFileName;
    math->PluginModuleFunctionNo = dataSet.PluginFunctionNo;
    // Cleared before the calculation, so that a failed one leaves no outdated values on show.
    dataSet.ClearAndDestroyPoints();
    try {
        if (!math->DoCalc())
            return;
        const std::vector<TQyvDataSet *> &results = math->GetResulTQyvDataSets();
        // One calculation can give several results. For the major part of a dependent histogram
        // the number is 2, behind the first input's histogram and the minor part. If there are
        // fewer results, the series stays empty.
        const auto index = static_cast<size_t>(dataSet.GetAfterCalcUseDataSetNumber());
        if (index < results.size())
            TakeOverDataSet(dataSet, *results[index]);
        math->EmptyResulTQyvDataSets();
        dataSet.SetIndex100(index100);
        dataSet.SetTheSyncPoint(syncPoint);
        dataSet.SetTheSyncPointOrdinal(syncPointOrdinal);
        dataSet.SetIsSyncPointDefined(syncPointDefined);
        dataSet.SetOffsetXNoEvent(offSetX);
        dataSet.SetOffSetY(offSetY);
    } catch (const std::exception &e) {
        // The series stays without points; the user learns why once.
        math->EmptyResulTQyvDataSets();
        dataSet.ClearAndDestroyPoints();
        const auto *error = dynamic_cast<const Exception *>(&e);
        UIServices().ShowMessage(
            QStringLiteral("%1: %2").arg(ASerie.GetCaption(), error ? error->Message() : QString::fromUtf8(e.what())),
            mtError);
    }
}

// Deleting -------------------------------------------------------------------------------------------

void TSeriesMotor::DeleteDataSet(TQyvDataSet *ADataSet)
{
    // DoDelete deletes the whole work list: series waiting for an update must not go with it.
    WithPendingWorkSetAside([this, ADataSet] {
        // A data set that is not loaded leaves the list empty, and then nothing is deleted.
        AddDataSetToWorkList(ADataSet);
        DoDelete();
    });
}

void TSeriesMotor::DeleteItem(TSerieObject *AItemSeries)
{
    if (AItemSeries)
        DeleteDataSet(AItemSeries->GetDataSet());
}

// Moves one series behind all others and keeps their order: moving B in A, B, C, D gives A, C, D,
// B. The order matters, as AddDependantsToWorkList searches the list only once.
void TSeriesMotor::MoveToEnd(const TSerieObject *ASerie)
{
    const auto found = std::find_if(FSerieList.begin(), FSerieList.end(),
                                    [ASerie](const std::unique_ptr<TSerieObject> &s) { return s.get() == ASerie; });
    if (found != FSerieList.end())
        std::rotate(found, found + 1, FSerieList.end());
}

void TSeriesMotor::RemoveFromEveryPlot(const TQyvDataSet *ADataSet)
{
    // A plot may go away while others are handled (its window closes).
    const std::vector<TQyvObjectPlot *> plots = LivePlots();
    for (TQyvObjectPlot *plot : plots) {
        // The copied list can hold plots that have closed meanwhile; the check compares addresses
        // and must come before the plot is used.
        if (!IsLivePlot(plot))
            continue;
        bool removed = false;
        for (TSerieObject *serie : plot->GetSeries().Items())
            if (serie->GetDataSet() == ADataSet) {
                plot->RemoveSerieAndMaybeRemoveAxis(serie);
                removed = true;
            }
        if (!removed)
            continue;
        if (plot->GetSeries().SerieCount() == 0)
            PlotLeftEmpty(plot);
        else
            plot->update();
    }
}

// Deletes everything on the work list together with all that depends on it. Taking from the back
// removes derived series before their inputs. The list can also shrink through a nested deletion,
// for instance when an emptied plot closes, so it is looked at afresh each round.
void TSeriesMotor::DoDelete()
{
    AddDependantsToWorkList();
    while (!FWorkList.empty()) {
        TSerieObject *serie = FWorkList.back();
        FWorkList.pop_back();
        TQyvDataSet *dataSet = serie->GetDataSet();
        // Leaving the plots lowers the user count; with the event still attached the motor would
        // start deleting this same series again.
        dataSet->OnQyvDatasetDecreasedUsersEvent = nullptr;
        if (FListView)
            FListView->DeleteItemOf(serie);
        RemoveFromEveryPlot(dataSet);
        const auto found = std::find_if(FSerieList.begin(), FSerieList.end(),
                                        [serie](const std::unique_ptr<TSerieObject> &s) { return s.get() == serie; });
        // Holds the series until the end of the round: it is out of the list, but OnSerieRemoved
        // still receives a living object.
        std::unique_ptr<TSerieObject> owned;
        if (found != FSerieList.end()) {
            owned = std::move(*found);
            FSerieList.erase(found);
        }
        // Both maps are keyed by address; a new series created at the same address would otherwise
        // inherit these records.
        FReadWatches.erase(serie);
        FReadFrom.erase(serie);
        std::erase(FWorkList, serie);
        if (OnSerieRemoved)
            OnSerieRemoved(this, serie);
    }
}

// Queries ----------------------------------------------------------------------------------------------

int32_t TSeriesMotor::IndexOfDataSet(const TQyvDataSet *ADataSet) const
{
    for (size_t i = 0; i < FSerieList.size(); ++i)
        if (FSerieList[i]->GetDataSet() == ADataSet)
            return static_cast<int32_t>(i);
    return -1;
}

bool TSeriesMotor::IsThisDatasetPresent(const TQyvDataSet *ADataSet) { return IndexOfDataSet(ADataSet) >= 0; }

bool TSeriesMotor::IsThisDatasetUsedInCalculations(TQyvDataSet *ADataSet)
{
    bool used = false;
    WithPendingWorkSetAside([this, ADataSet, &used] {
        // Leaves just the dependants, direct and indirect, on the list, so any entry means that
        // the data set is used. The search also marks them as needing to be redrawn.
        AddDependentQyvDataSetToWorkList(ADataSet);
        used = !FWorkList.empty();
        FWorkList.clear();
    });
    return used;
}

bool TSeriesMotor::SomethingDependsOn(const TQyvDataSet *ADataSet) const
{
    // Direct dependants are enough here, as an indirect one needs a direct one between; unlike the
    // query above this changes nothing.
    return std::any_of(FSerieList.begin(), FSerieList.end(), [ADataSet](const std::unique_ptr<TSerieObject> &s) {
        return HasAncestor(*s->GetDataSet(), ADataSet);
    });
}

// Unused series ----------------------------------------------------------------------------------------

void TSeriesMotor::DatasetUsersDecreased(TObject *Sender)
{
    auto *dataSet = dynamic_cast<TQyvDataSet *>(Sender);
    // The motor's own series counts as one user, so more than one means that something else still
    // shows the data set.
    if (!FRemoveUnusedSeries || dataSet == nullptr || dataSet->GetNoOfUsers() > 1 || SomethingDependsOn(dataSet))
        return;
    dataSet->OnQyvDatasetDecreasedUsersEvent = nullptr;
    // Asked before the deletion, after which the data set may no longer exist.
    const bool derived = !dataSet->GetAncestorDataSets().empty();
    DeleteDataSet(dataSet);
    // The inputs of a closed calculation go with it.
    if (derived)
        SweepUnusedSeries();
}

void TSeriesMotor::SweepUnusedSeries()
{
    // Runs from the back, so that a derived series goes before its inputs are judged and one pass
    // clears a whole chain. A deletion can take several series at once, which is why the index is
    // checked against the current size.
    for (size_t i = FSerieList.size(); i-- > 0;) {
        if (i >= FSerieList.size())
            continue;
        TQyvDataSet *dataSet = FSerieList[i]->GetDataSet();
        if (dataSet->GetNoOfUsers() == 1 && !SomethingDependsOn(dataSet))
            DeleteDataSet(dataSet);
    }
}

void TSeriesMotor::SetRemoveUnusedSeries(bool Value)
{
    FRemoveUnusedSeries = Value;
    // Series that became unused while the option was off sent their event in vain, so they are
    // collected now.
    if (Value)
        SweepUnusedSeries();
}
