/*
 * Checks how the grade band is painted and which texts it offers. Painting is looked at in two
 * ways: a recording canvas gives the exact rectangles, brushes and lines in their order, and a
 * real image shows which colour wins where they overlap. The fixture ties one series to a fixed
 * axis, so expected pixels follow from minutes by simple arithmetic. The last test leaves painting
 * aside and compares the hint and information texts with the stored definition.
 */
#include "adverse_event_fixture.h"

#include "care/adverse_events/adverse_event_series.h"
#include "core/points/infinite_points.h"
#include "platform/canvas/qt_canvas.h"
#include "support/core/series_fixture.h"

#include <QImage>

namespace {

constexpr TColor kYellow = RGBToColor(255, 255, 0);
constexpr TColor kRed = RGBToColor(255, 0, 0);
constexpr TColor kGrey = RGBToColor(128, 128, 128);

// A band from y 10 to 30 under an X axis of 20 minutes over 1000 pixels (50 pixels a minute).
class AdverseEventBandTest : public ::testing::Test
{
protected:
    // Minutes 0 to 20 land on pixels 0 to 1000, so the right edge of the band, which is exclusive,
    // is 1001.
    AdverseEventBandTest() : Axes(sacValue, 0, Minutes(20))
    {
        Axes.Attach(Series);
        Series.SetUsedPlotFormat(sacValue);
        Series.BandRect = {0, 10, 1001, 30};
        Series.SetFormatSettings(FormatSettings());
        Grades().validityLimit = Minutes(1);
    }
    TAdverseEventDataSet &Grades() { return dynamic_cast<TAdverseEventDataSet &>(*Series.GetDataSet()); }
    void Add(double Minute, double Grade)
    {
        Grades().AppendPoint(std::make_unique<TAdverseEventPoint>(Minutes(Minute), Grade));
    }

    // The band painted on a white image.
    QImage PaintedImage()
    {
        QImage image(1001, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the canvas before the image is handed out.
            TQtCanvas canvas(image);
            Series.ForcePaint(canvas, clBlack);
        }
        return image;
    }
    // Probes row 20, inside the band and clear of the frame lines at rows 10 and 30. TColor has
    // red in its low byte, so the channels are taken apart before they go to qRgb.
    static bool Is(const QImage &Image, int X, TColor Color)
    {
        return Image.pixel(X, 20) == qRgb(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
    }

    TAdverseEventSeries Series{nullptr};
    SeriesAxes Axes;
};

// Keeps the order of painting, which counts because a later fill covers an earlier one.
std::vector<std::pair<TRect, TBrush>> Fills(const RecordingCanvas &Canvas)
{
    std::vector<std::pair<TRect, TBrush>> fills;
    for (const TCanvasCall &call : CallsOf(Canvas, cckFillRect))
        fills.emplace_back(call.Rect, call.Brush);
    return fills;
}

} // namespace

TEST_F(AdverseEventBandTest, AGradeAboveThreePaintsRedAndTracksAsItsGrade)
{
    Add(0, 5);
    Add(1, 0);
    RecordingCanvas canvas;
    Series.ForcePaint(canvas, clBlack);

    // Grade 0 leaves its part of the band empty.
    const auto fills = Fills(canvas);
    ASSERT_EQ(fills.size(), 1u);
    // Minute 1 is pixel 50, and the exclusive right edge makes it 51. The fill covers rows 11 to
    // 29 and so leaves rows 10 and 30 to the frame.
    EXPECT_EQ(fills[0].first, (TRect{0, 11, 51, 30}));
    EXPECT_EQ(fills[0].second, (TBrush{kRed, bsSolid}));
    EXPECT_TRUE(Is(PaintedImage(), 25, kRed));
    // The colour stops at the third level, but the text still names the real grade.
    EXPECT_EQ(Series.TrackText(Minutes(0.5)), "Grade 5");
}

TEST_F(AdverseEventBandTest, AfterADelimiterTheBandIsHatchedGreyUntilTheNextPoint)
{
    Add(0, 1);
    Add(10, 1);
    Grades().AddControlPoint(std::make_unique<TRecordDelimiterPoint>(Minutes(1), 0));
    RecordingCanvas canvas;
    Series.ForcePaint(canvas, clBlack);

    // The hatch first, then the first point's colour over the minute of its validity, and the
    // last one's over the validity limit's width beyond it.
    const auto fills = Fills(canvas);
    ASSERT_EQ(fills.size(), 3u);
    // The hatch runs from the delimiter at minute 1, pixel 50, to the next point at minute 10,
    // pixel 500. Column 50 belongs to the first colour as well, which covers the hatch there
    // because it is painted later; the pixel loop below relies on that.
    EXPECT_EQ(fills[0], std::make_pair(TRect{50, 11, 500, 30}, TBrush{kGrey, bsDiagCross}));
    EXPECT_EQ(fills[1], std::make_pair(TRect{0, 11, 51, 30}, TBrush{kYellow, bsSolid}));
    // Minute 10 and one minute of validity end at pixel 550. The expected edge is 552, so the last
    // column is 551, where the right frame line stands.
    EXPECT_EQ(fills[2], std::make_pair(TRect{500, 11, 552, 30}, TBrush{kYellow, bsSolid}));
    // The frame runs along the band from the first point to where the last one's colour ends.
    EXPECT_TRUE(HasLine(canvas, {0, 10}, {552, 10}));
    EXPECT_TRUE(HasLine(canvas, {0, 30}, {552, 30}));
    EXPECT_TRUE(HasLine(canvas, {551, 10}, {551, 31}));

    const QImage image = PaintedImage();
    for (int x = 0; x <= 50; ++x)
        EXPECT_TRUE(Is(image, x, kYellow)) << x;
    // A hatch leaves gaps, so a single grey pixel in the probed row is enough.
    bool grey = false;
    for (int x = 51; x < 500; ++x) {
        EXPECT_FALSE(Is(image, x, kYellow)) << x;
        grey = grey || Is(image, x, kGrey);
    }
    EXPECT_TRUE(grey);
    EXPECT_TRUE(Is(image, 520, kYellow));
    EXPECT_TRUE(Is(image, 560, clWhite));
    for (const int x : {0, 25, 300, 551}) {
        EXPECT_EQ(image.pixel(x, 10), qRgb(0, 0, 0)) << x;
        EXPECT_EQ(image.pixel(x, 30), qRgb(0, 0, 0)) << x;
    }
}

TEST_F(AdverseEventBandTest, ManyPointsPerPixelColumnPaintAFewFillsPerColumn)
{
    // 20000 points a minute apart on 1000 pixels of 20 minutes: grades alternate in runs of ten.
    for (int i = 0; i < 20000; ++i)
        Grades().AppendPoint(std::make_unique<TAdverseEventPoint>(Minutes(i / 1000.0), (i / 10) % 4));
    RecordingCanvas canvas;
    Series.ForcePaint(canvas, clBlack);
    // Neighbours are a thousandth of a minute apart, which puts 20 points and so two runs of
    // grades on a pixel. One fill for each point above grade 0 would be 15000, far over the limit
    // of 3003, so points have to be merged.
    EXPECT_LE(CallsOf(canvas, cckFillRect).size(), 3u * 1001u);
}

TEST_F(AdverseEventBandTest, HintsAndInformationShowTheDefinition)
{
    const auto glucose = InputSeries("Glucose", {});
    const auto lactate = InputSeries("Lactate", {});
    Grades().CustomCalcData = DefinitionXml({"[p0]", "[p1]"}, {}, {"[p0]>5", "[P0]<[p1]"});
    // Order matters: the first ancestor belongs to the first parameter of the definition. The
    // pointers are borrowed, so both series live to the end of the test.
    Grades().GetAncestorDataSets() = {glucose->GetDataSet(), lactate->GetDataSet()};
    Add(1, 1);
    // A base point with the same X and Y gives the common part of the hint, so the test does not
    // depend on its format.
    const TXYPoint plain(Minutes(1), 1);

    const QString plainHint = plain.GetHintText(&Series, FormatSettings());
    EXPECT_EQ(Grades().Get(0)->GetHintText(&Series, FormatSettings()), plainHint + "\r\n[p0]>5\r\n[P0]<[p1]\r\n");
    const QString information = Series.SeriesInformation(false);
    // The formulas come twice, first as written and then with the captions of the ancestors in
    // place of the names. [P0] becomes [Glucose] although the definition spells it [p0].
    EXPECT_TRUE(information.endsWith("Avoidable Factor:\r\n"
                                     "[p0]>5\r\n[P0]<[p1]\r\n"
                                     "\r\nValues are valid up to: 00:01:00\r\n"
                                     "\r\nAdverse event grades must have a duration of at least: 00:05:00\r\n"
                                     "\r\n[Glucose]>5\r\n[Glucose]<[Lactate]\r\n"))
        << information.toStdString();

    // A definition that does not read gives no definition text.
    Grades().CustomCalcData = "<AdverseEventDef><Params>";
    // The line break after the common part stays even when no formulas follow it.
    EXPECT_EQ(Grades().Get(0)->GetHintText(&Series, FormatSettings()), plainHint + "\r\n");
    EXPECT_TRUE(Series.SeriesInformation(false).endsWith("Avoidable Factor:\r\n"));
}
