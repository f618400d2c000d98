#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class TQyvPlotAction;
class TTreeItemAction;

// Stands in for the idle updates of the original platform: when the event loop is about to
// wait (at most once per MinimumPause) and just before a watched menu shows, every visible
// action runs its update. The target of the program's own action classes is the widget that has
// the focus; a menu does not take it, so a menu command acts on what had it before.
class TActionUpdater : public QObject
{
public:
    static constexpr int MinimumPauseMs = 100;

    explicit TActionUpdater(QObject *Parent = nullptr);
    ~TActionUpdater() override;

    // A plain action with its update handler.
    void Add(QAction *Action, std::function<void()> Update);
    // The program's own action classes: updated and executed through their target.
    void Add(TQyvPlotAction *Action);
    void Add(TTreeItemAction *Action);
    // An action whose update decides whether it shows: updated while hidden too (other hidden
    // actions, those the edition hides among them, are left alone).
    static void UpdateWhileHidden(QAction &Action);
    // Runs the updates just before the menu shows.
    void WatchMenu(QMenu *Menu);

    // One pass over every action now (a pass never starts inside another).
    void RunUpdates();
    int32_t GetPassCount() const { return FPassCount; }
    // The target of the program's own actions: the widget with the focus.
    static QObject *CurrentTarget();

private:
    void LoopAboutToWait();

    struct TPlain
    {
        QPointer<QAction> Action;
        std::function<void()> Update;
    };
    std::vector<TPlain> FPlain;
    std::vector<QPointer<TQyvPlotAction>> FPlotActions;
    std::vector<QPointer<TTreeItemAction>> FTreeItemActions;
    QElapsedTimer FSinceLastPass;
    QTimer FDeferred;
    bool FRunning = false;
    int32_t FPassCount = 0;
    QMetaObject::Connection FAboutToBlock;
};
