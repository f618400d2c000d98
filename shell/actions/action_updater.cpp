/*
 * Keeps action states current by polling, so code that changes something need not announce it to
 * the actions. A pass starts when the event dispatcher is about to block, when the single-shot
 * timer delivers a postponed pass, or when a watched menu is about to show. Each route ends in
 * RunUpdates, which takes the focus widget once and uses it as the target for the whole pass.
 */
#include "shell/actions/action_updater.h"

#include "shell/actions/qyv_actions.h"
#include "shell/app/guarded_call.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QMenu>

TActionUpdater::TActionUpdater(QObject *Parent) : QObject(Parent)
{
    FDeferred.setSingleShot(true);
    connect(&FDeferred, &QTimer::timeout, this, &TActionUpdater::RunUpdates);
    // Without a dispatcher in this thread yet, no idle passes are hooked up; watched menus and
    // direct calls still work.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        FAboutToBlock =
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TActionUpdater::LoopAboutToWait);
}

TActionUpdater::~TActionUpdater() { disconnect(FAboutToBlock); }

void TActionUpdater::Add(QAction *Action, std::function<void()> Update)
{
    FPlain.push_back({Action, std::move(Update)});
}

void TActionUpdater::Add(TQyvPlotAction *Action)
{
    FPlotActions.emplace_back(Action);
    // The target is looked up when the action fires and checked again, since the focus may have
    // moved after the last pass.
    connect(Action, &QAction::triggered, Action, [Action] {
        QObject *target = CurrentTarget();
        if (Action->HandlesTarget(target))
            Action->ExecuteTarget(target);
    });
}

void TActionUpdater::Add(TTreeItemAction *Action) { FTreeItemActions.emplace_back(Action); }

namespace {

constexpr const char *UpdateWhileHiddenProperty = "UpdateWhileHidden";

bool IsUpdatedNow(const QAction &Action)
{
    return Action.isVisible() || Action.property(UpdateWhileHiddenProperty).toBool();
}

} // namespace

void TActionUpdater::UpdateWhileHidden(QAction &Action) { Action.setProperty(UpdateWhileHiddenProperty, true); }

void TActionUpdater::WatchMenu(QMenu *Menu) { connect(Menu, &QMenu::aboutToShow, this, &TActionUpdater::RunUpdates); }

QObject *TActionUpdater::CurrentTarget() { return QApplication::focusWidget(); }

void TActionUpdater::LoopAboutToWait()
{
    if (FRunning || FDeferred.isActive())
        return;
    // For example, 30 ms after the last pass the timer is set for the remaining 70 ms, so the pass
    // comes even if no further event wakes the loop.
    if (FSinceLastPass.isValid() && FSinceLastPass.elapsed() < MinimumPauseMs) {
        FDeferred.start(static_cast<int>(MinimumPauseMs - FSinceLastPass.elapsed()));
        return;
    }
    RunUpdates();
}

void TActionUpdater::RunUpdates()
{
    if (FRunning)
        return;
    FRunning = true;
    FDeferred.stop();
    ++FPassCount;
    QObject *target = CurrentTarget();
    // An update must not call Add, because a growing vector would invalidate the running loop.
    for (const TPlain &plain : FPlain)
        if (plain.Action && IsUpdatedNow(*plain.Action) && plain.Update)
            RunGuarded(plain.Update);
    for (const QPointer<TQyvPlotAction> &action : FPlotActions) {
        if (!action || !IsUpdatedNow(*action))
            continue;
        const bool live = action->HandlesTarget(target);
        if (action->isEnabled() != live)
            action->setEnabled(live);
        if (live)
            RunGuarded([&] { action->UpdateTarget(target); });
    }
    // HandlesTarget disables the action itself when it finds no node, so no other branch is
    // needed.
    for (const QPointer<TTreeItemAction> &action : FTreeItemActions)
        if (action && IsUpdatedNow(*action) && action->HandlesTarget(target))
            RunGuarded([&] { action->UpdateTarget(target); });
    FSinceLastPass.start();
    FRunning = false;
}
