#pragma once

#include "core/model/glyph.h"

#include <QImage>
#include <memory>

class QWidget;
class TAxis;
class TQtCanvas;

// The plot rectangle as a glyph, with the off-screen bitmap the plot paints on: 1 x 1 px while
// not in use, the shadow size while used as the plot's shadow buffer.
class TPlotArea : public TGlyph
{
public:
    explicit TPlotArea(QWidget *AOwner);
    ~TPlotArea() override;
    TPlotArea(const TPlotArea &) = delete;
    TPlotArea &operator=(const TPlotArea &) = delete;

    QString ClassName() const override { return QStringLiteral("TPlotArea"); }

    // The glyph colour, then the bitmap is cleared in it.
    void SetColor(TColor Value) override;
    // Never narrower than 10 px.
    void SetWidth(int32_t Value) override;
    // Fills the bitmap's clipping rectangle with the glyph colour.
    void Clear();

    // Takes the plot rectangle from a finished layout: the top of the layout's bounds and, with
    // an X axis, the axis' horizontal extent and the height down to it; without one the whole
    // bounds.
    void TakeLayout(const TRect &LayoutBounds, const TAxis *XAxis);

    // The bitmap's canvas; valid until the bitmap changes its size.
    TCanvas &GetCanvas();
    QWidget *GetParent() const { return FParent; }
    void SetParent(QWidget *Value) { FParent = Value; }
    const QImage &GetPlotArea() const { return FPlotArea; }
    // The bitmap for drawing into straight, as its canvas does; valid as GetCanvas() is.
    QImage &GetBitmap() { return FPlotArea; }
    int32_t GetShadowHeight() const { return FShadowHeight; }
    void SetShadowHeight(int32_t Value) { FShadowHeight = Value; }
    int32_t GetShadowWidth() const { return FShadowWidth; }
    void SetShadowWidth(int32_t Value) { FShadowWidth = Value; }
    bool GetUseAsShadow() const { return FUseAsShadow; }
    // True sizes the bitmap to the shadow size; false shrinks it to 1 x 1 unless it is the
    // permanent shadow.
    void SetUseAsShadow(bool Value);
    bool GetUseAsPermanentShadow() const { return FUseAsPermanentShadow; }
    // Only on a change; true also makes it the shadow.
    void SetUseAsPermanentShadow(bool Value);

private:
    // A bitmap made anew is white.
    void ResizeBitmap(int32_t Width, int32_t Height);

    QWidget *FParent = nullptr;
    QImage FPlotArea;
    std::unique_ptr<TQtCanvas> FCanvas;
    int32_t FShadowWidth = 1;
    int32_t FShadowHeight = 1;
    bool FUseAsShadow = false;
    bool FUseAsPermanentShadow = false;
};
