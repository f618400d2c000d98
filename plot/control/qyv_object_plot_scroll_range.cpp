/*
 * Works out how far the plot may be scrolled along its first X axis, from the axis' shown interval
 * and the ends of its attached series.
 */
#include "plot/control/qyv_object_plot.h"

#include "core/axis/axis.h"

void TQyvObjectPlot::GetTotalScrollInterval(double &startTotal, double &endTotal, double &startAxis, double &endAxis,
                                            double &startSeries, double &endSeries) const
{
    const TAxis *xAxis = FXAxis.Get(0);
    if (!xAxis) {
        startTotal = endTotal = startAxis = endAxis = startSeries = endSeries = 0;
        return;
    }
    startAxis = xAxis->GetAxisMin();
    endAxis = xAxis->GetAxisMax();
    startSeries = xAxis->GetMinValueOfAttachedSerie();
    endSeries = xAxis->GetMaxValueOfAttachedSerie();
    // The series may be scrolled 5 % of the shown interval beyond their ends.
    const double margin = (endAxis - startAxis) * 5 / 100;
    // Shown 0 to 100 with series from 20 to 300, the margin is 5 and the total runs from 0 to 305.
    startTotal = startAxis < startSeries - margin ? startAxis : startSeries - margin;
    endTotal = endSeries + margin >= endAxis ? endSeries + margin : endAxis;
}
