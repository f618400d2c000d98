#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

class QAction;
class QListWidgetItem;
class QMenu;
class TCareInputEngine;
class TCategoryPool;
class TfrmJuxIdleWarning;
class TfrmMain;
class TMonotonicClock;
class THistoryListWidget;
class TObject;
class TSerieMath;
class TSerieObject;
class TVeltrascanDataMotor;
enum TProcess : uint8_t;

// "History": the small stay-on-top window that lists every series of the run. It owns the
// program's one series motor (each series shown in a plot window has a copy there sharing its
// data set), the series math it uses, the category pool and the two care input engines, and it
// creates the care-event folders at start. Closing it only hides it.
class TfrmSerieCanvas : public QWidget
{
public:
    // Becomes the program-wide history window until it goes.
    explicit TfrmSerieCanvas(TfrmMain &Main);
    ~TfrmSerieCanvas() override;
    TfrmSerieCanvas(const TfrmSerieCanvas &) = delete;
    TfrmSerieCanvas &operator=(const TfrmSerieCanvas &) = delete;

    void LoadRemoveUnusedSeries();
    void StoreRemoveUnusedSeries();
    // The care folders, the pool and the input templates; care events go off for the run when
    // neither template folder holds a definition. Failures are shown once, together.
    void InitCareEvents();

    // Handlers.
    void actionChangeNameExecute();
    void actionDeleteExecute();
    void ListView1Edited(QListWidgetItem *Item, const QString &S);
    // A drag over the list: from the data browser or this list with a selected item carrying
    // data, or from a plot control.
    bool ListView1DragOver(QObject *Source) const;
    // A history item dropped on Target: a copy of its series goes into a new plot window (the
    // MDI area) or onto a plot control; anywhere else nothing is added.
    void ListView1EndDrag(QObject *Target);
    void VeltrascanDataMotor1SerieAdded(TObject *Sender, TSerieObject *AddedSeries);
    void VeltrascanDataMotor1Progress(TObject *Sender, TProcess Process, int32_t Percent);

    THistoryListWidget *ListView1 = nullptr;
    TVeltrascanDataMotor *VeltrascanDataMotor1 = nullptr;
    TSerieMath *SerieMath1 = nullptr;
    TCategoryPool *CategoryPool = nullptr;
    TCareInputEngine *CareInputEngine = nullptr;
    TCareInputEngine *CareInputEngineOnceOnly = nullptr;
    QAction *actionDelete = nullptr;
    QAction *actionChangeName = nullptr;
    QMenu *PopupMenuHistory = nullptr;
    // The progress window of a full update that has run for a moment, while it runs.
    std::unique_ptr<TfrmJuxIdleWarning> ProgressForm;
    // Times the updates for their progress window; tests put a clock of their own here.
    TMonotonicClock *ProgressClock = nullptr;

protected:
    void closeEvent(QCloseEvent *Event) override;
    // The list's drags and drops: accepted by ListView1DragOver, a drop handed to the source.
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildWidgets();
    void FormCreate();
    // The selected item's series, or nullptr.
    TSerieObject *SelectedSeries() const;

    TfrmMain &FMain;
    // When the running full update began (milliseconds of ProgressClock), or -1.
    int64_t FUpdateStartMs = -1;
};

// The program's history window, or nullptr.
TfrmSerieCanvas *GetSerieCanvas();
