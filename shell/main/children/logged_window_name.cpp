/*
 * Names a window by testing its dynamic type and counting the windows of that kind in the given
 * list, up to and including the child. With a plot, a text and a second plot window listed, the
 * last is "plot window 2"; once the first closes, it becomes "plot window 1".
 */
#include "shell/main/children/logged_window_name.h"

#include "shell/image_viewer/image_viewer.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "shell/web/inet_browser.h"

#include <QMdiSubWindow>

namespace {

QString KindOf(const QMdiSubWindow &Child)
{
    if (dynamic_cast<const TPlotMDIChild *>(&Child))
        return QStringLiteral("plot window");
    if (dynamic_cast<const TRichEditMDIChild *>(&Child))
        return QStringLiteral("text window");
    if (dynamic_cast<const TfrmImageViewer *>(&Child))
        return QStringLiteral("image window");
    if (dynamic_cast<const TfrmINetBrowser *>(&Child))
        return QStringLiteral("web window");
    return QStringLiteral("window");
}

} // namespace

QString LoggedWindowName(const QMdiSubWindow &Child, const QList<QMdiSubWindow *> &Windows)
{
    const QString kind = KindOf(Child);
    int number = 0;
    for (const QMdiSubWindow *window : Windows) {
        if (KindOf(*window) == kind)
            ++number;
        if (window == &Child)
            return QStringLiteral("%1 %2").arg(kind).arg(number);
    }
    // Reached only when the child is not in the list: the kind alone, without a number.
    return kind;
}
