/*
 * Answers the tool-tip events of widgets in place of Qt, with one display time shared by the whole
 * application.
 */
#include "shell/app/hint_pause.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace {

int &PauseMs()
{
    static int pause = 0;
    return pause;
}

class THintPauseFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() != QEvent::ToolTip || !Watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(Watched);
        // A widget without a tip of its own keeps Qt's normal handling, which may offer the event
        // to its parent.
        if (widget->toolTip().isEmpty())
            return false;
        const auto *help = static_cast<QHelpEvent *>(Event);
        QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), PauseMs());
        return true;
    }
};

} // namespace

void InstallHintPause(int Milliseconds)
{
    static THintPauseFilter *filter = nullptr;
    PauseMs() = Milliseconds;
    // Before the application object exists only the time is stored; a later call can still install
    // the filter.
    if (!filter && qApp) {
        filter = new THintPauseFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

int HintPause() { return PauseMs(); }
