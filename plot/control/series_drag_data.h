#pragma once

#include <functional>

class QMimeData;
class QObject;

// The owner of a plot adds its own data to a drag of the plot's selected series as the drag
// starts (the plot's own format stays, so its drops on itself still reorder and re-axis). One
// addition per plot, forgotten when the plot goes; an empty one takes it away.
using TSeriesDragAddition = std::function<void(QMimeData &Mime)>;
void SetSeriesDragAddition(QObject &Plot, TSeriesDragAddition Addition);
// Runs the addition of Plot, if any.
void AddToSeriesDrag(const QObject &Plot, QMimeData &Mime);
