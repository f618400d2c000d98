#pragma once

#include "core/format/elapsed_time_text.h"
#include "core/format/format_settings.h"
#include "core/model/glyph.h"
#include "core/series/serie_axis_capabilities.h"
#include "platform/base/rounding.h"
#include "platform/base/tset.h"
#include "platform/canvas/canvas.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

class TSerieObject;
class TMessageEvent;

enum TAxisLabelPosition : uint8_t { lpLeft, lpRight, lpMiddle, lpAbove, lpUnder };
enum TAxisDateScaleType : uint8_t { adstNone, adstDate, adstDay };
enum TAxisValueScaleType : uint8_t { avstValue, avstHH, avstHHMM, avstHHMMSS };
// Scoped: the value names are too general to live at global scope.
enum class TAxisAutomaticScaleTypes : uint8_t {
    None,
    AutomaticMin,
    AutomaticMax,
    TimeAutomaticMinFirst,
    TimeAutomaticMinLast,
    AutomaticInterval
};
using TAxisAutomaticScale = TSet<TAxisAutomaticScaleTypes>;

// The automatic set a new axis has and every change of format restores.
TAxisAutomaticScale DefaultAxisAutomaticScale();

// Messages the plot control hands to each of its axes: take the process-wide label font again,
// and recompute the tic lengths after the axis width changed.
// The largest magnitude an axis's range reaches: values beyond it cannot be placed on an axis.
inline constexpr double kAxisLargestValue = 1e100;

constexpr uint32_t WM_AXIS_OPTIONS_CHANGED = 1125;
constexpr uint32_t WM_AXIS_WIDTH_CHANGED = 1126;

using TAxisNotifyEvent = std::function<void(TObject *Sender)>;

// One axis of a plot: a line between two pixel points carrying the value range
// [StartValue, StartValue + Interval], the mapping between values and pixels (linear or
// logarithmic), the automatic choice of range and tick steps from the series attached to it,
// the drawing of line, ticks, grid, labels, title and unit, and its record in saved plots.
// The axis refers to its series; it never owns them.
class TAxis : public TGlyph
{
public:
    TAxis(TCanvas *ACanvas, TPoint AStartPoint, TPoint AStopPoint);
    ~TAxis() override;
    TAxis(const TAxis &) = delete;
    TAxis &operator=(const TAxis &) = delete;

    QString ClassName() const override { return QStringLiteral("TAxis"); }

    // Attached series (not owned). Adding raises "Exception:Not a TSerieObject. kljsad8nd8" for
    // anything that is not a series.
    void AddAttachedSeries(TObject *ASeries);
    void RemoveAttachedSeries(TObject *ASeries);
    int32_t AttachedSeriesCount() const { return static_cast<int32_t>(FAttachedSeries.size()); }
    TSerieObject *GetAttachedSeries(int32_t Index) const;
    // The attached series found in seriesOrder move to the front in that order.
    void SortAttachedSeries(const std::vector<TSerieObject *> &seriesOrder);
    // A vertical axis shows the colour of its first series.
    void UpdateColor();

    int32_t GetUsedAxisWidth() const;
    void UpdateWidthOfTics();

    // Pixel of a value: x on a horizontal axis, y on a vertical one (only the own coordinate is
    // used); and the value at a pixel.
    int32_t GetXValue(double XValue, double YValue) const;
    int32_t GetYValue(double XValue, double YValue) const;
    double GetValueFromPixel(int32_t x, int32_t y) const;

    double GetMaxValueOfAttachedSerie() const;
    double GetMinValueOfAttachedSerie() const;
    TTheSerieAxisCapabilities GetPossibleAxisFormats() const;
    void ChangeScaleAccordingToTheAutomaticScaleSettings();
    void SelfAdjustScale();
    // How many labels fit along the axis in the label font (5 without a canvas).
    int32_t LabelCount() const;
    void AutosetIncreasingTimeScaleUnit();
    bool IsAutoscaled(bool UseDefaultTimeIntervalForTimeAxis) const;
    // The value step by which zoom and pan move one limit.
    double GetDeltaValue(bool OnAxisLimitUpper, bool IncreaseInterval, double PartOfInterval) const;

    TObject *HitTest(TPoint APoint, THitPosition &HitPosition) override;
    // A focus rectangle three pixels round the axis line, on UseCanvas.
    void DrawActiveRect();
    void Paint() override;
    virtual void ForcePaint(TCanvas &Canvas, TColor AColor, TPoint CanvasOffSet);

    // The title: the distinct axis texts of the attached series, then their distinct units.
    QString GetAxisTitleText() const;
    // The distinct units of the attached series alone.
    QString GetAxisUnitText() const;
    // The colours of the attached series in their order.
    std::vector<TColor> GetAttachedSeriesColors() const;
    // The other axis of the first attached series (grid lines run across it); nullptr without.
    TAxis *GetGridPartnerAxis() const;
    // The rectangle of the colour square of attached series Index on a vertical axis.
    TRect SeriesColorSquare(int32_t Index) const;

    // Handles 1125 and 1126; answers whether the message was one of them.
    bool HandleMessage(TMessageEvent &Message);

    // Fold 5 (horizontal) or 6 (vertical).
    void SaveToStream(TVeltWriter &VeltWriter) override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

    // Glyph overrides: the colour also colours tics and labels and reads grey while drawn
    // greyed; height and width are what the layout reserves for the axis.
    void SetColor(TColor Value) override;
    TColor GetColor() const override;
    int32_t GetHeight() const override;
    int32_t GetWidth() const override;

    // Properties.
    TAxisAutomaticScale GetAutomaticScale() const { return FAutomaticScale; }
    void SetAutomaticScale(TAxisAutomaticScale Value) { FAutomaticScale = Value; }
    TAxisDateScaleType GetAxisDateScaleType() const { return FAxisDateScaleType; }
    void SetAxisDateScaleType(TAxisDateScaleType Value) { FAxisDateScaleType = Value; }
    TSerieAxisCapabilities GetAxisFormat() const { return FAxisFormat; }
    void SetAxisFormat(TSerieAxisCapabilities Value);
    // Stores the format without any side effect.
    void SetAxisFormatOnly(TSerieAxisCapabilities Value) { FAxisFormat = Value; }
    double GetAxisMax() const { return FStartValue + FInterval; }
    void SetAxisMax(double Value);
    double GetAxisMin() const { return FStartValue; }
    void SetAxisMin(double Value);
    int32_t GetAxisNumberTag() const { return FAxisNumberTag; }
    void SetAxisNumberTag(int32_t Value) { FAxisNumberTag = Value; }
    TAxisValueScaleType GetAxisValueScaleType() const { return FAxisValueScaleType; }
    void SetAxisValueScaleType(TAxisValueScaleType Value) { FAxisValueScaleType = Value; }
    int32_t GetAxisWidth() const { return FAxisWidth; }
    void SetAxisWidth(int32_t Value);
    int32_t GetCenterX() const;
    int32_t GetCenterY() const;
    bool GetDrawGrayed() const { return FDrawGrayed; }
    void SetDrawGrayed(bool Value) { FDrawGrayed = Value; }
    bool GetDrawGrid() const { return FDrawGrid; }
    void SetDrawGrid(bool Value) { FDrawGrid = Value; }
    const TFont &GetFont() const { return FLabelFont; }
    void SetFont(const TFont &Value) { FLabelFont = Value; }
    bool GetHorizontal() const;
    TIncreasingTimeScaleUnit GetIncreasingTimeScaleUnit() const { return FIncreasingTimeScaleUnit; }
    void SetIncreasingTimeScaleUnit(TIncreasingTimeScaleUnit Value);
    bool GetIndicateDaysWithColor() const { return FIndicateDaysWithColor; }
    void SetIndicateDaysWithColor(bool Value) { FIndicateDaysWithColor = Value; }
    double GetInterval() const { return FInterval; }
    void SetInterval(double Value);
    TAxisLabelPosition GetLabelPosition() const { return FLabelPosition; }
    void SetLabelPosition(TAxisLabelPosition Value) { FLabelPosition = Value; }
    int32_t GetLength() const;
    bool GetLogarithmic() const { return FLogarithmic; }
    void SetLogarithmic(bool Value);
    int32_t GetMajorTicLenght() const { return FMajorTicLenght; }
    void SetMajorTicLenght(int32_t Value) { FMajorTicLenght = Value; }
    double GetMajorTics() const { return FMajorTics; }
    void SetMajorTics(double Value) { FMajorTics = Value; }
    int32_t GetMinorTicLenght() const { return FMinorTicLenght; }
    void SetMinorTicLenght(int32_t Value) { FMinorTicLenght = Value; }
    uint8_t GetMinorTics() const { return FMinorTics; }
    void SetMinorTics(uint8_t Value) { FMinorTics = Value; }
    // The minor step in values: MajorTics / (MinorTics + 1).
    double GetMinorTicsSemi() const;
    const TAxisNotifyEvent &GetOnAxisFormatChanged() const { return FOnAxisFormatChanged; }
    void SetOnAxisFormatChanged(TAxisNotifyEvent Value) { FOnAxisFormatChanged = std::move(Value); }
    const TAxisNotifyEvent &GetOnAxisIntervalChanged() const { return FOnAxisIntervalChanged; }
    void SetOnAxisIntervalChanged(TAxisNotifyEvent Value) { FOnAxisIntervalChanged = std::move(Value); }
    double GetPercent() const { return FPercent; }
    void SetPercent(double Value);
    uint8_t GetSemiMinorTics() const { return FSemiMinorTics; }
    void SetSemiMinorTics(uint8_t Value) { FSemiMinorTics = Value; }
    bool GetShowAxisLabel() const { return FShowAxisLabel; }
    void SetShowAxisLabel(bool Value) { FShowAxisLabel = Value; }
    bool GetShowUnitOfAxis() const { return FShowUnitOfAxis; }
    void SetShowUnitOfAxis(bool Value) { FShowUnitOfAxis = Value; }
    double GetStartValue() const { return FStartValue; }
    void SetStartValue(double Value);
    TColor GetTicColor() const { return FTicColor; }
    void SetTicColor(TColor Value) { FTicColor = Value; }
    TCanvas *GetUseCanvas() const { return FUseCanvas; }
    void SetUseCanvas(TCanvas *Value) { FUseCanvas = Value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    int32_t GetWidthConstraint() const { return FWidthConstraint; }
    void SetWidthConstraint(int32_t Value) { FWidthConstraint = Value; }

    // The separators and patterns of label texts; the user's locale unless set.
    const FormatSettings &GetFormatSettings() const { return FFormatSettings; }
    void SetFormatSettings(const FormatSettings &Value) { FFormatSettings = Value; }

    TPoint StartPoint;
    TPoint StopPoint;
    bool UserDefinedIncreasingTimeScaleUnit = false;

protected:
    void AssignTo(TPersistent &Dest) const override;

private:
    // The largest (or smallest) value of the attached series on this axis; none without points.
    std::optional<double> ExtremeOfAttachedSeries(bool Maximum) const;
    void FireIntervalChanged();
    // Text measures in the label font on UseCanvas; false without a canvas.
    bool MeasureLabelText(const QString &Text, TSize &Extent) const;

    std::vector<TSerieObject *> FAttachedSeries;
    TAxisAutomaticScale FAutomaticScale;
    TAxisDateScaleType FAxisDateScaleType = adstNone;
    TSerieAxisCapabilities FAxisFormat = sac1900DateTime;
    int32_t FAxisNumberTag = 0;
    TAxisValueScaleType FAxisValueScaleType = avstValue;
    int32_t FAxisWidth = 0;
    bool FDrawGrayed = false;
    bool FDrawGrid = false;
    TIncreasingTimeScaleUnit FIncreasingTimeScaleUnit = itsuSeconds;
    bool FIndicateDaysWithColor = true;
    double FInterval = 10;
    double FStartValue = 0;
    TFont FLabelFont;
    TAxisLabelPosition FLabelPosition = lpLeft;
    bool FLogarithmic = false;
    int32_t FMajorTicLenght = 0;
    int32_t FMinorTicLenght = 0;
    double FMajorTics = 4;
    uint8_t FMinorTics = 1;
    uint8_t FSemiMinorTics = 0;
    TAxisNotifyEvent FOnAxisFormatChanged;
    TAxisNotifyEvent FOnAxisIntervalChanged;
    double FPercent = 110;
    bool FShowAxisLabel = false;
    bool FShowUnitOfAxis = false;
    TColor FTicColor = clBlack;
    TCanvas *FUseCanvas = nullptr;
    bool FVisible = true;
    int32_t FWidthConstraint = 0;
    FormatSettings FFormatSettings;
};

// The value-to-pixel mapping of an axis taken once, for loops that map many values while the axis
// stays as it is: the same pixels as GetXValue (Horizontal) or GetYValue, without a call per value
// on a linear axis.
class TAxisPixelMap
{
public:
    TAxisPixelMap(const TAxis &AAxis, bool Horizontal);

    int32_t Pixel(double Value) const
    {
        if (FLogarithmic)
            return FHorizontal ? FAxis->GetXValue(Value, 0) : FAxis->GetYValue(0, Value);
        if (FPixelsPerValue != 0) {
            // A product in place of the formula's division, which dominates a loop that maps
            // every point: the two differ by a few units in the last place, so the product's
            // rounding is taken wherever it lies clearly away from the middle between two pixels.
            const double offset = (Value - FStartValue) * FPixelsPerValue;
            const double pixel = offset + FStartPixel;
            constexpr double shifter = 6755399441055744.0; // 1.5 x 2^52: rounds half to even
            const double rounded = (pixel + shifter) - shifter;
            const double tolerance = 1e-12 * (std::abs(offset) + std::abs(FStartPixel));
            if (std::abs(pixel) < 2e9 && std::abs(std::abs(pixel - rounded) - 0.5) > tolerance)
                return static_cast<int32_t>(rounded);
        }
        return LinearPixel(Value, FStartValue, FInterval, FSpan, FStartPixel);
    }

    // Whether a lower value never maps beyond a higher one on the same side, for every value but
    // NaN (each step of the linear formula keeps or reverses order): a linear axis with a finite
    // start, a finite non-zero interval and a non-zero span.
    bool KeepsOrder() const
    {
        return !FLogarithmic && std::isfinite(FStartValue) && std::isfinite(FInterval) && FInterval != 0 && FSpan != 0;
    }

    // A value from Value up whose pixel is APixel, the pixel of Value, reaching as far up as cheaply
    // found (Value itself when nothing is found): every value between the two maps to APixel.
    double SamePixelUpTo(double Value, int32_t APixel) const;

    // The one linear formula of the axes.
    static int32_t LinearPixel(double Value, double StartValue, double Interval, double Span, double StartPixel)
    {
        return SafeRound((Value - StartValue) / Interval * Span + StartPixel);
    }

private:
    const TAxis *FAxis;
    bool FHorizontal;
    bool FLogarithmic;
    double FStartValue;
    double FInterval;
    double FSpan;
    double FStartPixel;
    // Only for first guesses, which the formula then checks.
    double FValuePerPixel;
    // Span over interval where that is a normal number on an axis that keeps order, else 0.
    double FPixelsPerValue;
};
