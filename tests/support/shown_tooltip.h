#pragma once

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

// The tooltip a person sees when the mouse rests on Widget at At (its middle by default), as the
// window system asks for it; empty when none shows. Greyed widgets show theirs too.
inline QString ShownToolTip(QWidget &Widget, QPoint At = {})
{
    // A tip shown before would linger for a moment and pass for this one.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("qtooltip_label"))
            delete top;
    const QPoint at = At.isNull() ? Widget.rect().center() : At;
    QHelpEvent help(QEvent::ToolTip, at, Widget.mapToGlobal(at));
    QApplication::sendEvent(&Widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}
