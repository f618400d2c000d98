#pragma once

#include "core/axis/axis.h"
#include "core/points/xy_point.h"
#include "core/series/serie_guard.h"
#include "core/series/serie_object.h"
#include "plot/control/y_axis_return.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// One step the user can take back. The list gives it its group; DoUndo restores what the
// record can restore by itself (the main window carries out the records about plots).
class TUndoObject
{
public:
    virtual ~TUndoObject() = default;
    void Undo() { DoUndo(); }

    QString Caption;
    int32_t GroupIndex = 0;
    int32_t Size = 4;

protected:
    virtual void DoUndo() {}
};

// A record about one series, which it refers to through a guard: a record whose series has been
// freed does nothing.
class TSeriesUndo : public TUndoObject
{
public:
    TSerieObject *GetSeries() const { return FSeries.Get(); }
    void SetSeries(TSerieObject *Value) { FSeries = TSerieGuard(Value); }

protected:
    // The data set updates its information and is redrawn; its axes scale themselves again.
    void DoUndo() override;

private:
    TSerieGuard FSeries;
};

using TUndoPointList = std::vector<std::unique_ptr<TXYPoint>>;

// Points that were added: undoing removes the data set's points similar to these copies.
class TUndoAddPoint : public TSeriesUndo
{
public:
    void AddAddedPoint(std::unique_ptr<TXYPoint> APoint) { FAddedPoints.push_back(std::move(APoint)); }
    const TUndoPointList &GetAddedPoints() const { return FAddedPoints; }

protected:
    void DoUndo() override;

private:
    TUndoPointList FAddedPoints;
};

// Points that were removed: undoing hands them back to the data set, which owns them from then on.
class TUndoRemovePoint : public TSeriesUndo
{
public:
    void AddRemovedPoint(std::unique_ptr<TXYPoint> APoint) { FRemovedPoints.push_back(std::move(APoint)); }
    const TUndoPointList &GetRemovedPoints() const { return FRemovedPoints; }

protected:
    void DoUndo() override;

private:
    TUndoPointList FRemovedPoints;
};

// Points that were edited: undoing removes the points similar to the edited copies and adds the
// old copies back.
class TUndoEditPoint : public TSeriesUndo
{
public:
    void AddCopyOfOldPoint(std::unique_ptr<TXYPoint> APoint) { FOldPoints.push_back(std::move(APoint)); }
    void AddEditedPoint(std::unique_ptr<TXYPoint> APoint) { FEditedPoints.push_back(std::move(APoint)); }

protected:
    void DoUndo() override;

private:
    TUndoPointList FOldPoints;
    TUndoPointList FEditedPoints;
};

class TUndoChangeSerieOffsetX : public TSeriesUndo
{
public:
    double EarlierOffsetX = 0;

protected:
    void DoUndo() override;
};

// A record that owns its series until the main window takes it back.
class TOwningSeriesUndo : public TSeriesUndo
{
public:
    void SetOwnedSeries(std::unique_ptr<TSerieObject> Value)
    {
        FOwnedSeries = std::move(Value);
        SetSeries(FOwnedSeries.get());
    }
    std::unique_ptr<TSerieObject> TakeOwnedSeries() { return std::move(FOwnedSeries); }

private:
    std::unique_ptr<TSerieObject> FOwnedSeries;
};

// A series was created on a plot: the main window deletes its data set from the series motor and
// frees the series.
class TUndoCreateSeries : public TOwningSeriesUndo
{
public:
    int32_t PlotUndoHandle = 0;
};

// A series was deleted from a plot: the main window puts it back at IndexInPlot, on its Y axis
// as YAxisReturn says (a closed window comes back with its axes: the number of its axis).
class TUndoDeleteSeries : public TOwningSeriesUndo
{
public:
    int32_t IndexInPlot = 0;
    int32_t PlotUndoHandle = 0;
    TYAxisReturn YAxisReturn;

protected:
    // Carried out by the main window.
    void DoUndo() override {}
};

// A series was moved between plots: the main window moves it back, onto its Y axis in the
// source as SourceYAxis says.
class TUndoMoveSeries : public TSeriesUndo
{
public:
    int32_t SourcePlotUndoHandle = 0;
    int32_t DestPlotUndoHandle = 0;
    int32_t IndexInPlot = 0;
    TYAxisReturn SourceYAxis;

protected:
    void DoUndo() override {}
};

// The axes of a plot before a zoom, as detached copies.
class TZoomUndo : public TUndoObject
{
public:
    int32_t PlotUndoHandle = 0;
    void SaveXAxis(const TAxis &XAxisToSave) { XAxis = DetachedCopy(XAxisToSave); }
    void SaveYAxis(const TAxis &YAxisToSave) { YAxes.push_back(DetachedCopy(YAxisToSave)); }

    std::unique_ptr<TAxis> XAxis;
    std::vector<std::unique_ptr<TAxis>> YAxes;

private:
    // An axis with the same end points, assigned from the saved one, drawing on no canvas.
    static std::unique_ptr<TAxis> DetachedCopy(const TAxis &Axis);
};
