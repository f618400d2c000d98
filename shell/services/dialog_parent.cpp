/*
 * Tries the candidates in order at each call; the result is null when no window of the program is
 * active.
 */
#include "shell/services/dialog_parent.h"

#include <QApplication>
#include <QWidget>

QWidget *DialogParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() == Qt::Dialog &&
            window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return window;
    return QApplication::activeWindow();
}
