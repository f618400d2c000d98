#pragma once

#include "plot/annotations/annotation_plot_host.h"

#include <vector>

class TSerieObject;

// What a legend shows of each series, in their order: the plot's own legend annotation and the
// legends of its pictures and printouts alike.
std::vector<TAnnotationLegendEntry> LegendEntriesOf(const std::vector<TSerieObject *> &Series);
