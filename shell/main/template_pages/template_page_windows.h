#pragma once

#include <cstdint>
#include <memory>

class TAxis;
class TCanvas;
class TGraphPart;
class TPlotMDIChild;
class TSeriesMotor;

// A plot window and a graph part of a template page, each made from the other. The series a
// window shows share the motor's data sets: a page holds only the motor positions, never points.

// Fills an empty plot window from the part: copies of its axes, the motor's series it names
// (a position the motor does not hold is skipped), their colours and Y axes, then the window's
// caption, state, bounds, panel heights and plot states.
void ShowGraphPart(TPlotMDIChild &Child, const TGraphPart &Part, const TSeriesMotor &Motor);

// The graph part that stands for the window: its settings, one series template (and one Y axis
// number) per series whose data set is the motor's, and copies of its first X axis and its Y axes.
std::unique_ptr<TGraphPart> GraphPartOf(const TPlotMDIChild &Child, int32_t ZOrder, const TSeriesMotor &Motor);

// A copy of Axis, drawn on Canvas (nullptr: detached, as a page or an undo step keeps it).
std::unique_ptr<TAxis> PlotAxisCopy(const TAxis &Axis, TCanvas *Canvas);

// The comment editor's height above the plot and the data table's below it.
void SetEditorAndTableHeights(TPlotMDIChild &Child, int32_t EditorHeight, int32_t TableHeight);
