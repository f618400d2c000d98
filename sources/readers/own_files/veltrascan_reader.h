#pragma once

#include "core/browse/file_type_reader.h"
#include "sources/readers/disc/own_file_saver.h"

#include <QPointer>
#include <QString>
#include <functional>

class TDrugDoseGroup;
class TDrugDoseVariable;
class TMonitorDataGroup;
class TSaveIt;
class TSavedPlot;
class TSavedSeriesInPlot;

// The reader of the program's own files: saved plots and series, monitor recordings, video
// controllers and drug-dose files become browse items, and their items become series, whole
// plots or comments. Every file access goes through the saved-file component SaveIt, whose open
// cache keeps the last file read. It also saves plots and series as own files.
class TVeltrascanReader : public TFileTypeReader, public IOwnFileSaver
{
public:
    explicit TVeltrascanReader(QObject *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TVeltrascanReader"); }

    // The saved-file component; cleared when it goes away (the reader then reads nothing).
    TSaveIt *GetSaveIt() const { return FSaveIt.data(); }
    void SetSaveIt(TSaveIt *Value) { FSaveIt = Value; }

    // Whether the name has one of the own files' extensions (videos are not own files).
    static bool IsOwnFileName(const QString &FullFileName);
    // Why the file does not read as an own file (empty, its head, its read); empty when it does.
    QString DamageOf(const QString &FullFileName);

    // Asked for the name of a new file: may change FullFileName or set Cancel.
    std::function<void(QString &FullFileName, TObject *SaveObject, bool &Cancel)> OnGetFileName;

    // Saving: true when the file was written (FullFileName is its name then); failures give
    // false. A new file gets a name that no file of its folder has: "New Plot" or the title of
    // the plot's window, "New Series" or the series' caption, with ".vrl"; the default folder is
    // the documents folder.
    bool SavePlot(TQyvObjectPlot *Plot, QString &FullFileName) override;
    bool SavePlotTo(TQyvObjectPlot *Plot, TBrowseItem *Dest, QString &FullFileName) override;
    bool SavePlotToFile(TQyvObjectPlot *APlot, const QString &FullFileName);
    // Without SaveAs a series read from a file it may overwrite is written back there.
    bool SaveSeries(TSerieObject *ASeries, bool SaveAs) override;
    bool SaveSeriesTo(TSerieObject *ASeries, TBrowseItem *Dest, QString &FullFileName) override;
    bool SaveSeriesToFile(TSerieObject *ASeries, const QString &FullFileName);
    // Why the last save that reached the file failed, naming the file; empty after a success.
    const QString &LastSaveFailure() const { return FLastSaveFailure; }

protected:
    bool DoBrowse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList) override;
    bool DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList) override;
    bool DoSupportsExtension(const QString &UpperCaseFullFileName) override;
    bool DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                   TGetDataResultType &ResultType) override;
    QString DoFileTypeReaderIdentifier() override;

private:
    // Browsing (the sons are appended as sons of the item).
    void BrowseMonitorGroup(TMonitorDataGroup &Group, TBrowseItemList &ResultList);
    void BrowseDrugDoseGroup(TDrugDoseGroup &Group, TBrowseItemList &ResultList);
    void BrowseSavedPlot(TSavedPlot &Plot, TBrowseItemList &ResultList);

    // Delivering; each reads the item's file through SaveIt first.
    bool GetMonitorData(TDiscBrowseItem &Item, TGetDataResultList &ResultList);
    bool GetSavedSerie(TDiscBrowseItem &Item, TGetDataResultList &ResultList);
    bool GetVideo(TDiscBrowseItem &Item, TGetDataResultList &ResultList);
    bool GetDrugDoses(TDrugDoseVariable &Variable, TGetDataResultList &ResultList);
    bool GetDrugDoseGroup(TDrugDoseGroup &Group, TGetDataResultList &ResultList);
    bool GetWholePlot(TSavedPlot &Plot, TGetDataResultList &ResultList);
    bool GetComments(TDiscBrowseItem &Item, TGetDataResultList &ResultList);
    bool GetSeriesInPlot(TSavedSeriesInPlot &Item, TGetDataResultList &ResultList);
    // SaveIt reads Path + FileName of the item; false when that raised the reader's error.
    bool OpenFileOf(const TDiscBrowseItem &Item);

    // Writes SaveObject to FileName as prepared; exceptions give false, their text kept.
    bool SaveQuietly();
    // False, with Why as the failure the caller reports.
    bool Refused(const QString &Why);
    // Prepares SaveIt for writing the series (kind 9 for an event series, else 7).
    void PrepareSeriesSave(TSerieObject *ASeries);

    QPointer<TSaveIt> FSaveIt;
    QString FLastSaveFailure;
};
