#pragma once

#include <QList>
#include <QString>

class QMdiSubWindow;

// How a log line that is always written names a window: by its kind and its number among the
// open windows of that kind ("plot window 2"), never by its title or file name, which name the
// patient.
QString LoggedWindowName(const QMdiSubWindow &Child, const QList<QMdiSubWindow *> &Windows);
