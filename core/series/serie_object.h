#pragma once

#include "core/axis/axis.h"
#include "core/drawing/drawing_routines.h"
#include "core/format/format_settings.h"
#include "core/model/glyph.h"
#include "core/points/point_hint_owner.h"
#include "core/points/xy_point.h"
#include "core/series/serie_axis_capabilities.h"
#include "platform/base/tset.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class TCanvas;
class TQyvDataSet;
class TSyncDisplayedArrow;

// Drawing styles of a series; the set is one byte in files, bit n for ordinal n.
enum TPlotTypes : uint8_t {
    ptypPoints,
    ptypLine,
    ptypMA,
    ptypMean,
    ptypAutomaticPoints,
    ptypStep,
    ptypBar,
    ptypFilled
};
using TPlotTypesSet = TSet<TPlotTypes>;

enum TSeriesSynchronizeState : uint8_t { ssNormal, ssSynchronized, ssSynchronizing };

enum TSerieObjectCellValueDataType : uint8_t { cvtNoData, cvtString, cvtDouble };

// Identifier of a text item ("QYV!") that a series record may carry for the user.
constexpr int32_t SerieUserMessageItemId = 0x21565951;

// The base of every series: a data set, shared with other series through its users count,
// drawn against an X and (for most kinds) a Y axis. It turns stored ("base") X values into the
// ones the X axis shows ("used" X: offsets, synchronisation, ordinal numbers), finds points by
// X, gives the series table its cells, describes itself and writes and reads the series record.
// How near, in pixels, a press must come to a drawn series or help line to hit it.
constexpr int32_t kHitDistance = 3;

class TSerieObject : public TGlyph, public IPointHintOwner
{
public:
    // Takes one use of ADataSet, or of a new empty data set when it is nullptr.
    explicit TSerieObject(TQyvDataSet *ADataSet);
    ~TSerieObject() override;
    TSerieObject(const TSerieObject &) = delete;
    TSerieObject &operator=(const TSerieObject &) = delete;

    QString ClassName() const override { return QStringLiteral("TSerieObject"); }

    // A new series of this class on ADataSet (a new data set when nullptr).
    virtual std::unique_ptr<TSerieObject> Create(TQyvDataSet *ADataSet) const;
    // A new series of the same class on ADataSet, assigned from this one when Assign is set.
    std::unique_ptr<TSerieObject> Clone(TQyvDataSet *ADataSet, bool Assign) const;
    // A series of this class on a data set of its own.
    std::unique_ptr<TObject> CreateEmptyObject() const override;

    // Data set and axes.
    TQyvDataSet *GetDataSet() const { return FDataSet; }
    // The new data set gains a user before the old one is released.
    void SetDataSet(TQyvDataSet *Value);
    TAxis *GetUseXAxis() const { return FXAxis; }
    void SetUseXAxis(TAxis *Value);
    TAxis *GetUseYAxis() const { return FYAxis; }
    void SetUseYAxis(TAxis *Value);
    // The axis is going away: the series lets go of it without calling it.
    void ForgetAxis(const TAxis *AAxis);

    QString GetCaption() const override;
    // Ignored without a data set.
    void SetCaption(const QString &Value);

    // The drawing style.
    TPointMarker GetPointMarker() const { return FPointMarker; }
    void SetPointMarker(TPointMarker Value) { FPointMarker = Value; }
    bool GetUseCustomColor() const { return FUseCustomColor; }
    void SetUseCustomColor(bool Value) { FUseCustomColor = Value; }
    bool GetDrawGrayed() const { return FDrawGrayed; }
    void SetDrawGrayed(bool Value) { FDrawGrayed = Value; }
    int32_t GetPointSize() const { return FPointSize; }
    // Values below 1 become 1.
    void SetPointSize(int32_t Value);
    TCanvas *GetUseCanvas() const { return FUseCanvas; }
    void SetUseCanvas(TCanvas *Value) { FUseCanvas = Value; }
    const TRect &GetPlotAreaInSuperCoordinates() const { return FPlotAreaInSuperCoordinates; }
    // Also the clip rectangle.
    void SetPlotAreaInSuperCoordinates(const TRect &Value);
    // Also colours the sync arrow and, through the Y axis, the axis of a first series.
    void SetColor(TColor Value) override;

    TSerieAxisCapabilities GetUsedPlotFormat() const override { return FUsedPlotFormat; }
    // Switching to or from the ordinal format re-sorts the data set by the matching key.
    void SetUsedPlotFormat(TSerieAxisCapabilities Value);

    // Synchronisation.
    TSeriesSynchronizeState GetSynchronizeState() const { return FSynchronizeState; }
    void SetSynchronizeState(TSeriesSynchronizeState Value);
    // A data set with points and no sync point defined takes its first X (ordinal 0) as one.
    void DefineMissingSyncPoint();
    // The data set's sync point: its ordinal in the ordinal format, else its X.
    double GetSyncPoint() const;
    void SetSyncPoint(double Value);
    TSyncDisplayedArrow *GetSyncDisplayedArrow() const { return FSyncDisplayedArrow.get(); }

    // Extremes in used X and present Y.
    double GetMaxX() const;
    double GetMinX() const;
    // The smallest used X that the series' marks are drawn at (bars as wide as their period
    // reach left of their X), so an automatic axis shows every mark whole.
    virtual double GetLeftmostDrawnX() const { return GetMinX(); }
    double GetMaxY() const { return GetMaxYValue(); }
    double GetMinY() const { return GetMinYValue(); }

    // Points. Reference points are drawn but are not part of the values.
    void AddPoint(std::unique_ptr<TXYPoint> APoint, bool Reference);
    void AppendPoint(std::unique_ptr<TXYPoint> APoint, bool Reference);
    // A new point of the kind the series holds; not added.
    std::unique_ptr<TXYPoint> CreateNewPoint(double XValue, double YValue, int32_t OrdinalValue) const;

    // Base X (stored X or ordinal) and used X (what the X axis shows).
    double GetUsedBaseXValue(const TXYPoint &AXYPoint) const
    {
        return FUsedPlotFormat == sacOrdinal ? static_cast<double>(AXYPoint.OrdinalNo) : AXYPoint.XValue;
    }
    virtual double ConvertBaseXValueToUsedXValue(double XValue) const;
    virtual double ConvertUsedXValueToBaseXValue(double XValue) const;
    double FilterXValueToPresentView(const TXYPoint &AXYPoint) const override;
    virtual double FilterYValueToPresentView(const TXYPoint &AXYPoint) const;
    void SetXFromPresentView(TXYPoint &AXYPoint, double PresentViewX) const;
    virtual void SetYFromPresentView(TXYPoint &AXYPoint, double PresentViewY) const;
    void SetXAndYFromPresentView(TXYPoint &AXYPoint, double PresentViewX, double PresentViewY) const;
    // The pixel of a value pair on the two axes (0 for a missing axis).
    virtual void ValuesToXY(double OrdinalValue, double XValue, double YValue, int32_t &x, int32_t &y) const;

    // Lookup by used X.
    void GetSurroundingPoints(double AXValue, TXYPoint *&StartPoint, TXYPoint *&EndPoint, int32_t &StartPointIndex,
                              int32_t &EndPointIndex) const;
    TXYPoint *SnapToPoint(double AXValue, int32_t &IndexOfPoint) const;
    // The index range of the points shown in [Start, Stop]; empty as 0, -1.
    void FindSeriesInterval(int32_t &FirstPoint, int32_t &LastPoint, double Start, double Stop) const;
    double GetValue(double AXValue, bool GetBaseYValue, bool &IsInterpolated, bool &IsOutsideInterval) const;

    // Cells of the series table; columns count from 1.
    int32_t GetNoOfColumnsForSeries(bool showDetails) const { return DoGetNoOfColumnsForSeries(showDetails); }
    QString GetCellCaption(int32_t columnNo) const { return DoGetCellCaption(columnNo); }
    TSerieObjectCellValueDataType GetCellValueType(int32_t columnNo) const { return DoGetCellValueType(columnNo); }
    TSerieObjectCellValueDataType GetCellValue(const TXYPoint &aPoint, int32_t columnNo, QString &stringRes,
                                               double &doubleRes) const
    {
        return DoGetCellValue(aPoint, columnNo, stringRes, doubleRes);
    }
    // The edit is made on points of the series' own (TQyvDataSet::OwnPoints).
    void SetCellValue(TXYPoint &aPoint, int32_t columnNo, const QString &newStringValue, double newDoubleValue);

    // The data set's axis text and unit in use for the axis asking.
    QString GetAxisText(const TObject *Sender) const;
    QString GetAxisUnit(const TObject *Sender) const;

    bool CalcAUCInHours(double XIntervalStart, double XIntervalStop, double &AUC) const
    {
        return DoCalcAUCInHours(XIntervalStart, XIntervalStop, AUC);
    }
    virtual QString TrackText(double trackPosition) const;
    // The information text; RichText is accepted and not used.
    virtual QString SeriesInformation(bool RichText) const;
    // Takes the number of points shown in a replay from the animation time; true when it changed.
    bool UpdateAnimatedCount();

    TObject *HitTest(TPoint APoint, THitPosition &HitPosition) override;
    void Paint() override;
    virtual void ForcePaint(TCanvas &Canvas, TColor AColor);

    // One fold of the record type holding the items of DoSaveToStream.
    void SaveToStream(TVeltWriter &VeltWriter) override;
    // The items of the series' quick save (after its record type): QuickSaveSerieItems, to which
    // kinds that need more to be read back add their own.
    virtual void QuickSaveToStream(TVeltWriter &VeltWriter);
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

    // Plain points a reader hands over to be filled by the packed points read next, instead of
    // new ones (a re-read rebuilds what it read before); what is left is taken back.
    void SetSparePoints(std::vector<std::unique_ptr<TXYPoint>> &&Spares) { FSparePoints = std::move(Spares); }
    std::vector<std::unique_ptr<TXYPoint>> TakeSparePoints() { return std::move(FSparePoints); }

    // Texts of "QYV!" items met while reading, kept until the reader of the file shows them.
    const QStringList &GetUserMessagesRead() const { return FUserMessagesRead; }
    // Hands each collected text to the user-interface services with the file's name, once
    // reading has finished, and forgets them.
    void ShowUserMessagesRead(const QString &FileName);

    // Separators and patterns of the texts shown to the user; the locale's unless set.
    const FormatSettings &GetFormatSettings() const { return FFormatSettings; }
    void SetFormatSettings(const FormatSettings &Value) { FFormatSettings = Value; }

    QString CaptionDisplayString;
    TRect CaptionRect;
    bool IsMovedSerieVisible = false;
    bool MoveSerieOriginalIsVisible = false;
    TPlotTypesSet PlotTypesSet;
    int32_t Tag = 0;

protected:
    void AssignTo(TPersistent &Dest) const override;

    virtual bool DoCalcAUCInHours(double XIntervalStart, double XIntervalStop, double &AUC) const;
    virtual QString DoGetCellCaption(int32_t columnNo) const;
    virtual TSerieObjectCellValueDataType DoGetCellValue(const TXYPoint &aPoint, int32_t columnNo, QString &stringRes,
                                                         double &doubleRes) const;
    virtual TSerieObjectCellValueDataType DoGetCellValueType(int32_t columnNo) const;
    virtual int32_t DoGetNoOfColumnsForSeries(bool showDetails) const;
    virtual double DoGetValue(double AXValue, bool GetBaseYValue, bool &IsInterpolated, bool &IsOutsideInterval) const;
    virtual void DoSaveToStream(TVeltWriter &VeltWriter);
    virtual void DoSetCellValue(TXYPoint &aPoint, int32_t columnNo, const QString &newStringValue,
                                double newDoubleValue);
    virtual double GetMaxYValue() const;
    virtual double GetMinYValue() const;
    // An extreme of the information text from its present-view value: the stored value.
    virtual double InformationYValue(double PresentViewY) const;
    virtual std::unique_ptr<TXYPoint> DoCreateNewPoint(double XValue, double YValue, int32_t OrdinalValue) const;

    // Painting helpers shared with the kinds.
    // The visible index range widened by one point on each side; false when nothing is visible.
    bool VisibleRange(int32_t &First, int32_t &Last) const;
    // Whether every marker is drawn with automatic points: few points per pixel, or a kind that
    // always shows its markers.
    bool AllAutomaticMarkersFit(int32_t First, int32_t Last) const;
    // Video and event series show every marker.
    virtual bool AlwaysDrawsEveryMarker() const { return false; }
    void DrawOnePoint(TCanvas &Canvas, const TXYPoint &Point, int32_t Size) const;
    // The vertical line of an infinite point through the whole plot height.
    void DrawInfiniteLine(TCanvas &Canvas, int32_t x) const;
    const TRect &GetClipRectInLocalCoordinates() const { return FClipRectInLocalCoordinates; }

private:
    void AttachToDataSet(TQyvDataSet *Value);
    void ReadPackedPoints(TVeltReader &VeltReader);
    // The pixel rectangle of the sync arrow; false when it is not hit-testable.
    bool SyncArrowRect(TRect &Rect) const;
    void DrawSyncArrow(TCanvas &Canvas) const;
    // Logs a failure of painting the series, unless it is the one already reported.
    void ReportPaintFailure(const QString &Message);
    void UpdateSyncArrowTime();

    TQyvDataSet *FDataSet = nullptr;
    bool FDrawGrayed = false;
    TRect FPlotAreaInSuperCoordinates;
    int32_t FPointSize = 0;
    std::unique_ptr<TSyncDisplayedArrow> FSyncDisplayedArrow;
    TSeriesSynchronizeState FSynchronizeState = ssNormal;
    TCanvas *FUseCanvas = nullptr;
    bool FUseCustomColor = false;
    TSerieAxisCapabilities FUsedPlotFormat = sac1900DateTime;
    TAxis *FXAxis = nullptr;
    TAxis *FYAxis = nullptr;
    TRect FClipRectInLocalCoordinates;
    TPointMarker FPointMarker = pmNone;
    QStringList FUserMessagesRead;
    std::vector<std::unique_ptr<TXYPoint>> FSparePoints;
    FormatSettings FFormatSettings;
    // The message of the paint failure last logged; empty after a paint that succeeded.
    QString FReportedPaintFailure;
};

// ValuesToXY of the plain series with what stays the same during one paint (format, offsets, sync
// point, index value, axis scales) taken once, for the loops that map every point; the series and
// its axes must not change while it is used.
class TSeriePixelMap
{
public:
    // Index100: Y shown in percent of the data set's index value.
    TSeriePixelMap(const TSerieObject &Serie, bool Index100);

    int32_t X(double OrdinalValue, double XValue) const
    {
        return FXMap ? FXMap->Pixel(XAxisValue(OrdinalValue, XValue)) : 0;
    }
    // X of points that mostly come in X order: the values known to share the last pixel found
    // take it without mapping.
    int32_t XInOrder(double OrdinalValue, double XValue)
    {
        const double value = XAxisValue(OrdinalValue, XValue);
        if (value >= FRunLow && value <= FRunHigh)
            return FRunPixel;
        if (!FXMap)
            return 0;
        const int32_t pixel = FXMap->Pixel(value);
        // The run reaches up from the second value of a pixel: where every point has a pixel of
        // its own (zoomed in), looking for the run would cost more than it saves.
        const bool shared = pixel == FRunPixel;
        FRunPixel = pixel;
        FRunLow = value;
        FRunHigh = shared ? FXMap->SamePixelUpTo(value, pixel) : value;
        return pixel;
    }
    // The highest X whose pixel is that of XValue (plain X, not ordinals): the end of a run of
    // points in one pixel column found from the pixel's edge, with no point read.
    double LastXOfPixel(double XValue) const;
    int32_t Y(double YValue) const
    {
        if (!FYMap)
            return 0;
        const double value = YValue + FOffSetY;
        return FYMap->Pixel(FIndex100 ? value * 100 / FIndex100Value : value);
    }
    TPoint XY(double OrdinalValue, double XValue, double YValue) const { return {X(OrdinalValue, XValue), Y(YValue)}; }
    // Whether Y of a lower value never lies beyond Y of a higher one on the same side, for every
    // value but NaN: a linear axis with finite non-zero scale and finite offsets.
    bool KeepsYOrder() const;
    // Whether the X pixels of points in the order of their key never turn back: a linear X axis.
    bool KeepsXOrder() const { return FXMap && FXMap->KeepsOrder(); }
    // Whether the X axis shows the points' ordinals instead of their X.
    bool MapsOrdinals() const { return FOrdinal; }

private:
    // The value the X axis maps.
    double XAxisValue(double OrdinalValue, double XValue) const
    {
        return FOrdinal ? FRoundedOffSetX + OrdinalValue - FSyncOrdinal : XValue - FSyncPoint + FOffSetX;
    }

    std::optional<TAxisPixelMap> FXMap;
    std::optional<TAxisPixelMap> FYMap;
    bool FOrdinal = false;
    // Subtracted when the X axis counts from the sync point, else 0 (which leaves a value as it is).
    double FSyncPoint = 0;
    double FSyncOrdinal = 0;
    double FOffSetX = 0;
    double FRoundedOffSetX = 0;
    double FOffSetY = 0;
    bool FIndex100 = false;
    double FIndex100Value = 0;
    // The run of XInOrder; empty at first.
    double FRunLow = 1;
    double FRunHigh = 0;
    int32_t FRunPixel = 0;
};
