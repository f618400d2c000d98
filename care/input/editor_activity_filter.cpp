/*
 * Turns mouse presses and focus changes on watched controls into calls of one callback, without
 * consuming the events.
 */
#include "care/input/editor_activity_filter.h"

#include <QEvent>
#include <QLineEdit>

void TEditorActivityFilter::Watch(QObject &Control)
{
    Control.installEventFilter(this);
    // Only line edits that exist at this moment are found.
    for (QLineEdit *inner : Control.findChildren<QLineEdit *>())
        inner->installEventFilter(this);
}

bool TEditorActivityFilter::eventFilter(QObject *Watched, QEvent *Event)
{
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (FOnActivity)
            FOnActivity(Watched);
        break;
    default:
        break;
    }
    return false;
}
