#pragma once

#include "core/model/glyph.h"
#include "platform/canvas/canvas.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <memory>

class QLineEdit;
class TQyvObjectPlot;
class TSerieObject;

// The strip above the plot rectangle: one rounded box per series, in series order, framed in the
// series colour and holding its caption, wrapping to further lines when full; with ShowValues a
// second line per box for the series' value text. Each series keeps its box (CaptionRect) and
// value text (CaptionDisplayString).
class TSerieCaption : public TGlyph
{
public:
    explicit TSerieCaption(TQyvObjectPlot *AFather);
    ~TSerieCaption() override;
    TSerieCaption(const TSerieCaption &) = delete;
    TSerieCaption &operator=(const TSerieCaption &) = delete;

    QString ClassName() const override { return QStringLiteral("TSerieCaption"); }

    // 0 without series or while not visible; else the last box's bottom less the strip's top.
    int32_t GetHeight() const override;
    // Arranges, then draws the strip into its bitmap and copies it to the plot canvas (or draws
    // into the bitmap handed over by the painting).
    void Paint() override;

    // Computes every series' box.
    virtual void Arrange();
    // Redraws only the value lines on the plot canvas.
    virtual void PaintValues();
    // Fills the strip's area on the plot canvas with the background colour.
    virtual void Clear();
    // The in-place editor over the caption of series SeriesNo; answers whether NewName (the
    // editor's text) is to be taken. False for an index outside the series list.
    virtual bool EditSeriesCaption(int32_t SeriesNo, QString &NewName);

    TColor GetBackGroundColor() const { return FBackGroundColor; }
    void SetBackGroundColor(TColor Value) { FBackGroundColor = Value; }
    const TFont &GetFont() const { return FFont; }
    void SetFont(const TFont &Value) { FFont = Value; }
    bool GetShowValues() const { return FShowValues; }
    void SetShowValues(bool Value) { FShowValues = Value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    bool GetIsEditingSeriesCaption() const { return FIsEditingSeriesCaption; }

    // The bitmap the painting hands over to draw into (not owned), with the canvas that is
    // already painting on it when there is one (a bitmap takes one painter at a time); nullptr
    // returns the strip to bitmaps of its own.
    void SetShadow(QImage *Value, TCanvas *ValueCanvas = nullptr);

private:
    // Draws the strip on Canvas, a surface with the plot's client coordinates.
    void PaintStrip(TCanvas &Canvas);
    // The value line of Serie, centred in the lower half of its box, in the canvas' brush.
    void PaintValueLine(TCanvas &Canvas, const TSerieObject &Serie);

    TQyvObjectPlot *FFatherPlot = nullptr;
    TFont FFont;
    TColor FBackGroundColor = clWhite;
    bool FShowValues = false;
    bool FVisible = true;
    int32_t FHeight = 0;
    QImage *FOtherShadow = nullptr;
    TCanvas *FOtherShadowCanvas = nullptr;
    bool FIsUsingOtherShadow = false;
    QPointer<QLineEdit> FEdit;
    bool FIsEditingSeriesCaption = false;
    bool FEditResult = false;
};
