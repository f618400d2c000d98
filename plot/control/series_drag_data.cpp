/*
 * Keeps one callback per plot in a map shared by the whole process, and runs it on the data of a
 * starting drag.
 */
#include "plot/control/series_drag_data.h"

#include <QObject>
#include <map>

namespace {

std::map<const QObject *, TSeriesDragAddition> &SeriesDragAdditions()
{
    static std::map<const QObject *, TSeriesDragAddition> additions;
    return additions;
}

} // namespace

void SetSeriesDragAddition(QObject &Plot, TSeriesDragAddition Addition)
{
    auto &additions = SeriesDragAdditions();
    // Only a new entry connects to destroyed; replacing an addition must not connect again. The
    // removal there keeps a later object at the same address from inheriting the entry.
    const bool known = additions.count(&Plot) != 0;
    if (!Addition) {
        additions.erase(&Plot);
        return;
    }
    additions[&Plot] = std::move(Addition);
    if (!known)
        QObject::connect(&Plot, &QObject::destroyed, [](QObject *Gone) { SeriesDragAdditions().erase(Gone); });
}

void AddToSeriesDrag(const QObject &Plot, QMimeData &Mime)
{
    const auto &additions = SeriesDragAdditions();
    if (const auto found = additions.find(&Plot); found != additions.end())
        found->second(Mime);
}
