#pragma once

#include "core/axis/axis_look.h"
#include "platform/base/trect.h"
#include "platform/canvas/canvas.h"

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

class TQtCanvas;

// What the plot's picture shows apart from its series, reduced to values: the picture of two
// equal keys is the same.
struct TPlotStillKey
{
    struct TBandCaption
    {
        QString Caption;
        TColor Color = clBlack;
        int32_t Top = 0;
        // Where the caption ends: before the band's first marker.
        int32_t Right = 0;

        friend bool operator==(const TBandCaption &, const TBandCaption &) = default;
    };

    int32_t Width = 0;
    int32_t Height = 0;
    TColor Color = clBlack;
    TColor PlotColor = clBlack;
    TRect PlotRect;
    std::vector<TAxisLook> Axes;
    // Per axis of Axes, whether it is selected (and framed).
    std::vector<bool> SelectedAxes;
    TFont CaptionFont;
    std::vector<TBandCaption> BandCaptions;

    friend bool operator==(const TPlotStillKey &, const TPlotStillKey &) = default;
};

// The part of the plot's picture that stays the same from one paint to the next while nothing it
// shows changes: the fills, the captions of the band series and the axes with their texts. A
// paint copies it instead of drawing it again and draws the series over it; then the axes' own
// pixels within the series' reach go back over the series, as the axes are drawn after them.
//
// A picture is kept only for a key seen at three paints in a row: making one costs a third of a
// paint more (a fill and the axes drawn again, the axes' pixels found against the fills beneath
// them), which would be wasted while a scale changes at every paint (a zoom drag, a running
// recording) and on the few paints of a window that has just opened.
class TPlotStillPicture
{
public:
    TPlotStillPicture();
    ~TPlotStillPicture();
    TPlotStillPicture(const TPlotStillPicture &) = delete;
    TPlotStillPicture &operator=(const TPlotStillPicture &) = delete;

    // Whether the kept picture is the one of Key.
    bool Holds(const TPlotStillKey &Key) const;
    // Notes the key of a paint that finds no picture of it; answers whether the same key came
    // at enough paints in a row for a picture to be worth keeping now.
    bool WorthKeeping(const TPlotStillKey &Key);

    // A new picture for Key: the canvas to draw on, first what lies beneath the axes, then,
    // after BeginAxes, the axes. End finishes it.
    TCanvas &Begin(const TPlotStillKey &Key);
    // What is drawn from now on until End are the axes; their pixels within Reach are the ones
    // put back over the series. Inside, a rectangle within Reach (the plot rectangle), is
    // filled rather than copied when it holds one colour beneath the axes. OnlyFills: nothing but
    // the fills lies beneath the axes (Inside of one colour, the rest of another), so what the
    // axes changed is found against those two colours, without a copy of what lay beneath.
    void BeginAxes(const TRect &Reach, const TRect &Inside, bool OnlyFills);
    void End();

    // Target (of the picture's size and format) takes the picture within Rect, but for the axes'
    // pixels within the series' reach where Inside is of one colour: the copy is a fill there,
    // which writes the pixels without reading them, and CopyAxesOnto puts the axes back.
    void CopyOnto(QImage &Target, const TRect &Rect) const;
    // Target takes the axes' pixels within the series' reach and within Rect.
    void CopyAxesOnto(QImage &Target, const TRect &Rect) const;

private:
    static constexpr int32_t kPaintsBeforeKeeping = 3;

    // A horizontal piece of axis pixels: row Y, columns Left to Right (exclusive).
    struct TRun
    {
        int32_t Y;
        int32_t Left;
        int32_t Right;
    };

    void CollectAxisRuns();
    // The runs of row Y (of the reach) where the picture differs from Before (the row beneath
    // the axes, from the reach's left).
    void CollectAxisRunsOfRow(int32_t Y, const uint32_t *Before);
    // Whether Inside held one colour beneath the axes; it becomes FPlainColor.
    bool InsideIsPlain();

    TPlotStillKey FKey;
    bool FValid = false;
    // The key of the paints drawn without the picture, and how many came in a row.
    TPlotStillKey FLastKey;
    int32_t FPaintsOfLastKey = 0;
    QImage FPicture;
    std::unique_ptr<TQtCanvas> FCanvas;
    // The reach as it was before the axes, while they are drawn; unless only the fills lay
    // beneath them: then the colour outside the plain Inside is FFillColor.
    QImage FBeneathAxes;
    bool FOnlyFills = false;
    uint32_t FFillColor = 0;
    TRect FReach;
    // Empty unless it was of one colour beneath the axes.
    TRect FPlain;
    uint32_t FPlainColor = 0;
    std::vector<TRun> FAxisRuns;
};
