#include "plot/annotations/annotation_legend.h"
#include "plot/annotations/annotation_plot_host.h"

#include "platform/canvas/recording_canvas.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Texts are 10 px per character and 12 px high: "S" gives cx = 10, cy = 12.
class FixedTextCanvas : public RecordingCanvas
{
public:
    TSize TextExtent(const QString &Text) override { return {10 * static_cast<int32_t>(Text.size()), 12}; }
};

class LegendHost : public IAnnotationPlotHost
{
public:
    void PlotAnnotationBoundsChanged(const TRect &) override {}
    std::vector<TAnnotationLegendEntry> LegendEntries() const override { return Entries; }
    bool LegendFont(TFont &Font) const override
    {
        Font.Name = QStringLiteral("Tahoma");
        return true;
    }

    std::vector<TAnnotationLegendEntry> Entries;
};

bool HasLine(const RecordingCanvas &canvas, TPoint from, TPoint to)
{
    return std::any_of(canvas.Calls().begin(), canvas.Calls().end(), [&](const TCanvasCall &call) {
        return call.Kind == cckLine && call.Points == std::vector<TPoint>{from, to};
    });
}

// The captions, each written cut to a rectangle.
std::vector<TCanvasCall> Texts(const RecordingCanvas &canvas)
{
    std::vector<TCanvasCall> texts;
    for (const TCanvasCall &call : canvas.Calls()) {
        EXPECT_NE(call.Kind, cckTextOut) << "a caption not cut to the box";
        if (call.Kind == cckTextRect)
            texts.push_back(call);
    }
    return texts;
}

} // namespace

// Box 200 x 60 with three series: font height 60 div 4; rows start at cy div 2 = 6.
TEST(AnnotationLegend, EntriesFlowInRowsThatWrapAtTheBoxWidth)
{
    LegendHost host;
    host.Entries = {{QStringLiteral("Alpha"), clRed, true, true, false, pmCube},
                    {QStringLiteral("Be"), clBlue, false, true, true, pmNone},
                    {QStringLiteral("Gamma"), clGreen, true, false, false, pmNone}};
    TAnnotationLegend legend(0, 0, 10, 10);
    legend.SetPlot(&host);
    legend.SetBounds(0, 0, 200, 60);
    FixedTextCanvas canvas;
    legend.DrawLegend(canvas);

    const std::vector<TCanvasCall> texts = Texts(canvas);
    ASSERT_EQ(texts.size(), 3u);
    // Alpha: line 0..10, marker at 20, line 30..40, caption at 50; the next entry at 0 + 50 + 60.
    EXPECT_TRUE(HasLine(canvas, {0, 12}, {10, 12}));
    EXPECT_TRUE(HasLine(canvas, {30, 12}, {40, 12}));
    EXPECT_EQ(texts[0].Points, (std::vector<TPoint>{{50, 6}}));
    EXPECT_EQ(texts[0].Font.Color, clRed);
    EXPECT_EQ(texts[0].Font.Name, QStringLiteral("Tahoma"));
    EXPECT_EQ(texts[0].Font.Height, 15);
    // Be, an event series: its marker only, then the caption at 110 + 20.
    EXPECT_EQ(texts[1].Points, (std::vector<TPoint>{{130, 6}}));
    EXPECT_EQ(texts[1].Font.Color, clBlue);
    // Gamma does not fit after 190 (200 < 50 + 60 + 190): a new row 12 + 2 lower.
    EXPECT_TRUE(HasLine(canvas, {0, 26}, {10, 26}));
    EXPECT_TRUE(HasLine(canvas, {10, 26}, {20, 26}));
    EXPECT_EQ(texts[2].Points, (std::vector<TPoint>{{30, 20}}));
    EXPECT_EQ(texts[2].Font.Color, clGreen);
}

// Rows that would start below the box are left out whole: a picture that keeps no clipping (an
// SVG) would show them under it. Box 200 x 30, a row for each entry at 6, 20 and 34.
TEST(AnnotationLegend, RowsBelowTheBoxAreLeftOut)
{
    LegendHost host;
    const QString wide(15, QLatin1Char('W'));
    host.Entries = {{wide, clRed, false, false, false, pmNone},
                    {wide, clBlue, false, false, false, pmNone},
                    {wide, clGreen, false, false, false, pmNone}};
    TAnnotationLegend legend(0, 0, 10, 10);
    legend.SetPlot(&host);
    legend.SetBounds(0, 0, 200, 30);
    FixedTextCanvas canvas;
    legend.DrawLegend(canvas);
    const std::vector<TCanvasCall> texts = Texts(canvas);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].Points, (std::vector<TPoint>{{0, 20}}));
}

// The legend is drawn on the canvas itself, so that pictures keep its captions as text and a
// canvas without blending draws it without: on white, moved to its box, cut to it, framed.
TEST(AnnotationLegend, IsDrawnOnTheCanvasAtItsBoxCutToItAndFramed)
{
    LegendHost host;
    host.Entries = {{QStringLiteral("Alpha"), clRed, true, false, false, pmNone},
                    {QStringLiteral("Be"), clBlue, true, false, false, pmNone}};
    TAnnotationLegend legend(0, 0, 10, 10);
    legend.SetPlot(&host);
    legend.SetBounds(30, 40, 120, 50);
    FixedTextCanvas canvas;
    canvas.SetClipRect(TRect{0, 0, 400, 300});
    canvas.Font().Color = clGreen;
    legend.PaintOnCanvas(canvas);

    const std::vector<TCanvasCall> &calls = canvas.Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().Kind, cckFillRect);
    EXPECT_EQ(calls.front().Rect, (TRect{30, 40, 150, 90}));
    EXPECT_EQ(calls.front().Brush.Color, clWhite);
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const TCanvasCall &c) { return c.Kind == cckDraw; }))
        << "no bitmap of its own";
    // Alpha: its line 0..10 and 10..20 (no marker), its caption at 30; Be does not
    // fit beside it in 120 px and starts the next row.
    const std::vector<TCanvasCall> texts = Texts(canvas);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Points, (std::vector<TPoint>{{30 + 30, 40 + 6}}));
    EXPECT_EQ(texts[1].Points, (std::vector<TPoint>{{30 + 30, 40 + 20}}));
    EXPECT_TRUE(HasLine(canvas, {30, 40 + 12}, {40, 40 + 12}));
    for (const TCanvasCall &text : texts) {
        EXPECT_EQ(text.ClipRect, (TRect{30, 40, 150, 90})) << "cut to its box";
        EXPECT_EQ(text.Rect, (TRect{30, 40, 150, 90})) << "cut to its box also where a canvas keeps no clipping";
    }
    EXPECT_EQ(calls.back().Kind, cckFrameRect);
    EXPECT_EQ(calls.back().Rect, (TRect{30, 40, 150, 90}));
    EXPECT_EQ(calls.back().Brush.Color, clBlack);
    EXPECT_EQ(calls.back().ClipRect, (TRect{0, 0, 400, 300})) << "the canvas's clipping comes back";
    EXPECT_EQ(canvas.Font().Color, clGreen) << "the canvas's font is left as it was";
}

TEST(AnnotationLegend, AnEmptyBoxDrawsOnlyItsFrame)
{
    TAnnotationLegend legend(0, 0, 10, 10);
    RecordingCanvas canvas;
    legend.PaintOnCanvas(canvas);
    ASSERT_EQ(canvas.Calls().size(), 1u);
    EXPECT_EQ(canvas.Calls()[0].Kind, cckFrameRect);
}
