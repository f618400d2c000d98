#pragma once

#include <QImage>

// The 20 x 20 px symbol at the plot's bottom-left corner that stands for "show the entire plot":
// a small framed chart with a rising curve.
QImage EntirePlotSymbol();
