#pragma once

#include "core/browse/tree_view_controller.h"
#include "core/datasets/qyv_data_set.h"
#include "core/environment/file_change_stamp.h"
#include "core/series/serie_object.h"
#include "core/units/unit_converter.h"
#include "platform/base/tobject.h"
#include "plot/math/serie_math.h"
#include "plot/motor/series_list_view.h"

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

enum TProcess : uint8_t { pUpdatingAllParameters, pUpdatingParameters };
using TProgressEvent = std::function<void(TObject *Sender, TProcess Process, int32_t Percent)>;
using TSeriesMotorSerieEvent = std::function<void(TObject *Sender, TSerieObject *Serie)>;

// The registry of every loaded series of the application: each series shown in a plot has a
// copy here that shares its data set. The motor keeps derived series current (re-reading source
// data, recomputing calculations), deletes a series with everything derived from it from every
// plot, and drops series that nothing uses any more.
//
// The work list gathers the series that the next DoUpdate refreshes. Series may wait on it
// between updates (online values mark theirs there); the operations that fill it for a purpose of
// their own set that pending work aside and put it back.
class TSeriesMotor : public TComponent
{
public:
    explicit TSeriesMotor(QObject *AOwner = nullptr);
    ~TSeriesMotor() override;
    QString ClassName() const override { return QStringLiteral("TSeriesMotor"); }

    // The loaded series, owned, in the order added.
    std::vector<TSerieObject *> GetSerieList() const;
    // The same list without a copy, for passes made once a value.
    const std::vector<std::unique_ptr<TSerieObject>> &GetOwnedSerieList() const { return FSerieList; }
    int32_t GetCount() const { return static_cast<int32_t>(FSerieList.size()); }
    const std::vector<TSerieObject *> &GetWorkList() const { return FWorkList; }

    // Takes the series over (it loses its axes) and, with RecalcThisSerie, refreshes it with
    // re-reading.
    void AddSerie(std::unique_ptr<TSerieObject> NewSerie, int32_t ImageNo, bool RecalcThisSerie);
    // Refreshes the work list and its dependants, inputs before what is derived from them.
    void DoUpdate(bool ReadAgain);
    void AddSerieToWorkList(TSerieObject *ASerie);
    // The loaded series that uses the data set (the first).
    void AddDataSetToWorkList(TQyvDataSet *ADataSet);
    // Only the series that depend on the loaded series of the data set.
    void AddDependentQyvDataSetToWorkList(TQyvDataSet *ADataSet);
    void UpdateAllSeries(bool ReadAgain);
    // The update that comes once a second while values arrive, in place of UpdateAllSeries(true)
    // and DoUpdate(true): each file is looked at once, whatever the number of series read from
    // it, and each series is refreshed once. A series read from one file is read again only when
    // the file changed since its read (its identity, size or times; a look within a clock tick
    // of the last write proves nothing); one whose file has gone keeps its points, said once in
    // the log, and is read again when the file is back. What waits on the work list is announced
    // (its values came in memory) or, when its file changed, read again; derived series and those
    // of several files or none are refreshed; inputs before what derives from them. A re-read
    // frees the points a person may be pointing at.
    void UpdateAllSeriesFromChangedFiles();
    void UpdateAllQyv600Series();
    // Deletes the loaded series of the data set with every series derived from it.
    void DeleteDataSet(TQyvDataSet *ADataSet);
    // The same for the series a list-view item carries.
    void DeleteItem(TSerieObject *AItemSeries);
    // The loaded series goes behind all others, its data set and plots untouched.
    void MoveToEnd(const TSerieObject *ASerie);
    // Deletes the work list and its dependants, the derived series first.
    void DoDelete();
    int32_t IndexOfDataSet(const TQyvDataSet *ADataSet) const;
    bool IsThisDatasetPresent(const TQyvDataSet *ADataSet);
    // Whether a loaded series depends on the data set's series.
    bool IsThisDatasetUsedInCalculations(TQyvDataSet *ADataSet);
    // A data set of a loaded series lost a user.
    void DatasetUsersDecreased(TObject *Sender);

    TSeriesListView *GetListView() const { return FListView.data(); }
    void SetListView(TSeriesListView *Value) { FListView = Value; }
    bool GetRemoveUnusedSeries() const { return FRemoveUnusedSeries; }
    // Switching on drops the unused series at once.
    void SetRemoveUnusedSeries(bool Value);
    TSerieMath *GetSerieMath() const { return FSerieMath.data(); }
    void SetSerieMath(TSerieMath *Value) { FSerieMath = Value; }
    TTreeViewController *GetTreeViewController() const { return FTreeViewController.data(); }
    void SetTreeViewController(TTreeViewController *Value) { FTreeViewController = Value; }
    TUnitConverter *GetUnitConverter() const { return FUnitConverter.data(); }
    void SetUnitConverter(TUnitConverter *Value) { FUnitConverter = Value; }

    TProgressEvent OnProgress;
    TSeriesMotorSerieEvent OnSerieAdded;
    // Before a removed series is freed.
    TSeriesMotorSerieEvent OnSerieRemoved;

protected:
    // Re-reads a series with a source item (when ReadAgain) or recomputes a derived one, then
    // announces the update.
    virtual void RefreshSerie(TSerieObject &ASerie, bool ReadAgain);
    // The one file that the series' data are read from, whole; empty when they come from several
    // files or none (as here), and such a series is read again on every update.
    virtual QString SourceFileOf(const TSerieObject &ASerie) const;

private:
    void AddDependantsToWorkList();
    // Whether the new points were appended to what the series showed (else it took over what
    // was delivered whole, or lost its points).
    bool ReRead(TSerieObject &ASerie);
    // What the once-a-second update does with a series read from a file.
    enum class TFileVerdict : uint8_t { Unchanged, Changed, Gone };
    TFileVerdict VerdictOn(const TSerieObject &ASerie, std::unordered_map<QString, TFileLook> &Looks);
    // Says once that the file of a shown series has gone.
    void SayGone(const QString &FileName);
    void Recompute(TSerieObject &ASerie);
    void ReportProgress(TProcess Process, int32_t Percent);
    // Refreshes Series in order, reporting progress after each.
    void RefreshInOrder(const std::vector<TSerieObject *> &Series, bool ReadAgain, TProcess Process,
                        const std::vector<const TSerieObject *> &AnnouncedOnly = {});
    // Before a read of the series: its file's look, taken once per pass when Looks is given.
    void LookBeforeRead(const TSerieObject &ASerie, std::unordered_map<QString, TFileLook> *Looks);
    void RemoveFromEveryPlot(const TQyvDataSet *ADataSet);
    void WatchUsers(TQyvDataSet &DataSet);
    // Deletes, from the last, every loaded series whose data set has one user and on which
    // nothing depends.
    void SweepUnusedSeries();
    bool SomethingDependsOn(const TQyvDataSet *ADataSet) const;
    // Runs Operation on an empty work list; the series waiting on it before come back after,
    // less those that are no longer loaded.
    template <typename F>
    void WithPendingWorkSetAside(F Operation);
    bool IsLoaded(const TSerieObject *ASerie) const;

    std::vector<std::unique_ptr<TSerieObject>> FSerieList;
    std::vector<TSerieObject *> FWorkList;
    QPointer<TSeriesListView> FListView;
    bool FRemoveUnusedSeries = true;
    QPointer<TSerieMath> FSerieMath;
    QPointer<TTreeViewController> FTreeViewController;
    QPointer<TUnitConverter> FUnitConverter;
    // What each series' file was at its last re-read.
    std::unordered_map<const TSerieObject *, TFileChangeWatch> FReadWatches;
    // The data set each series' last read delivered, and how many points it held.
    struct TReadFrom
    {
        uint64_t Serial = 0;
        int32_t Count = 0;
    };
    std::unordered_map<const TSerieObject *, TReadFrom> FReadFrom;
    // The looks of the update under way, while one is.
    std::unordered_map<QString, TFileLook> *FLooks = nullptr;
    // Files of shown series said to have gone, until they are back.
    std::unordered_set<QString> FGoneSaid;
};

// The data set takes over From's points and settings, as a refreshed series does: From is left
// without points. Its own source item (updated with From's parameter and patient identity), a
// custom caption, the reduce settings and a video recording flag stay.
void TakeOverDataSet(TQyvDataSet &DataSet, TQyvDataSet &From);
// Appends to the data set what From holds beyond the ReadCount points both held when the data
// set last took From over; false, changing nothing, when the data set's first points are no
// longer those (another order, a reduced or filtered data set, an entered value the file holds
// otherwise), and it must take From over whole.
bool AppendWhatWasAdded(TQyvDataSet &DataSet, const TQyvDataSet &From, int32_t ReadCount);
