#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// A click of the left button at At on Target (press and release), with the keys Modifiers held.
inline void ClickLeft(QWidget &Target, QPoint At, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    const QPointF local(At);
    const QPointF global(Target.mapToGlobal(At));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Modifiers);
    QApplication::sendEvent(&Target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Modifiers);
    QApplication::sendEvent(&Target, &release);
}
