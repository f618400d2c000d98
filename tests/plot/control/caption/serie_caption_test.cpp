/*
 * Checks a plot's caption strip from layout through painting to renaming a series in place. Layout
 * tests compare each series' CaptionRect with exact pixel boxes, so they depend on known font
 * metrics and are skipped without them. Painting is checked two ways: as a list of calls on a
 * recording canvas lent to the strip, and as pixels of the plot's screen image after the strip has
 * drawn by itself. The editor tests call a function that blocks in its own event loop, so their
 * steps are queued beforehand and run from inside that loop.
 */
#include "plot/control/serie_caption.h"

#include "core/datasets/qyv_data_set.h"
#include "core/series/serie.h"
#include "platform/canvas/qt_canvas.h"
#include "platform/canvas/recording_canvas.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/layout/plot_layout_engine.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr TColor clGlucose = 0x0000C0;
constexpr TColor clLactate = 0x008000;

// The exact boxes below hold for Arial 8 pt at 96 dpi drawn as Liberation Sans, where "AA" is
// 15 x 12 px.
bool CaptionFontHasKnownMetrics()
{
    QImage image(4, 4, QImage::Format_RGB32);
    TQtCanvas canvas(image);
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.SetSize(8);
    canvas.SetFont(font);
    // Measuring the text, not asking for the font's name, also catches a substitute font that goes
    // by the name Arial but has other widths.
    return canvas.TextExtent(QStringLiteral("AA")) == TSize{15, 12};
}

class SerieCaptionTest : public ::testing::Test
{
protected:
    // GTEST_SKIP returns from this function only, so a derived SetUp still runs on and has to test
    // IsSkipped itself. The 400 px width is the strip width that the expected boxes and fills
    // below count on.
    void SetUp() override
    {
        if (!CaptionFontHasKnownMetrics())
            GTEST_SKIP() << "Arial does not resolve to Liberation Sans (fonts-liberation)";
        plot.resize(400, 300);
    }

    // The series is moved into the plot, so a test keeps only the returned reference to change its
    // caption state, colour or data set.
    TSerieObject &AddSerie(const QString &Caption, TColor Color = clGlucose)
    {
        auto serie = std::make_unique<TSerie>(nullptr);
        serie->SetCaption(Caption);
        TSerieObject &onPlot = *plot.AttachNewSerieToNewYAxis(std::move(serie));
        onPlot.SetUseCustomColor(true); // the plot colours its series by position otherwise
        onPlot.SetColor(Color);
        return onPlot;
    }

    TSerieCaption &Strip() { return plot.GetSerieCaption(); }

    TQyvObjectPlot plot;
};

// Captions and the strip's place, with the boxes and the height the arrangement gives.
struct ArrangeCase
{
    // Boxes holds one entry per caption, in series order. In each case Height equals the bottom of
    // the last box, so a change to one expected value usually needs the other changed too.
    const char *Name;
    int32_t Left;
    int32_t Width;
    bool ShowValues;
    std::vector<QString> Captions;
    std::vector<TRect> Boxes;
    int32_t Height;
};

const QString LongCaption = QStringLiteral(
    "Glutamate in the left frontal lobe, microdialysis catheter 2, brain tissue, right side"); // 404 px with "AA"

// The expected boxes follow a few steps. The first box starts 4 px right of the strip's left edge
// and the next one 4 px after its neighbour: 55 + 4 = 59. Boxes are 12 px high and lines start 18
// px apart (1, 19, 37); with values they are 26 px high and 30 px apart (1, 31).
TEST_F(SerieCaptionTest, ArrangeLaysBoxesOutInLinesOfTheStrip)
{
    // In the wrapping case the strip ends at 10 + 120 = 130. Pyruvate is 54 px wide and would run
    // from 120 to 174, so it starts the second line at 14. In the last case the count includes the
    // two letters of "AA": "Glucose in plasma" is 17 + 2 = 19 characters and stays 101 px wide,
    // while "Glucose in plasm" is 18 and gets the 92 px of the template.
    const std::vector<ArrangeCase> cases = {
        {"one line",
         0,
         400,
         false,
         {"Glucose", "Lactate", "Pyruvate"},
         {{4, 1, 55, 13}, {59, 1, 106, 13}, {110, 1, 164, 13}},
         13},
        {"wraps in a strip away from the left edge",
         10,
         120,
         false,
         {"Glucose", "Lactate", "Pyruvate", "Urea"},
         {{14, 1, 65, 13}, {69, 1, 116, 13}, {14, 19, 68, 31}, {72, 19, 106, 31}},
         31},
        {"a caption wider than the strip gets its own line, clipped",
         0,
         400,
         false,
         {"Glucose", LongCaption, "Urea"},
         {{4, 1, 55, 13}, {4, 19, 398, 31}, {4, 37, 38, 49}},
         49},
        {"a first caption wider than the strip stays on the first line",
         0,
         400,
         false,
         {LongCaption, "Urea"},
         {{4, 1, 398, 13}, {4, 19, 38, 31}},
         31},
        {"value lines: short captions take the value template's width",
         0,
         400,
         true,
         {"Glucose", "Glutamate in the left frontal lobe", "Urea", "Lactate"},
         {{4, 1, 96, 27}, {100, 1, 266, 27}, {270, 1, 362, 27}, {4, 31, 96, 57}},
         57},
        {"value lines: 19 characters keep their own width, 18 take the template's",
         0,
         400,
         true,
         {"Glucose in plasma", "Glucose in plasm"},
         {{4, 1, 105, 27}, {109, 1, 201, 27}},
         27},
    };
    for (const ArrangeCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // All cases share one plot, so the series of the case before must go first; otherwise they
        // would take the first boxes and shift the rest.
        plot.DestroyAllSeries();
        for (const QString &caption : c.Captions)
            AddSerie(caption);
        Strip().SetLeft(c.Left);
        Strip().SetWidth(c.Width);
        Strip().SetShowValues(c.ShowValues);
        // Arrange is called on the strip itself, because a layout of the whole plot gives the
        // strip a width of its own, as the next test shows, and this case sets Left and Width by
        // hand.
        Strip().Arrange();
        // An ASSERT, because the loop below fetches one series per expected box and must not ask
        // for an index the plot does not have.
        ASSERT_EQ(plot.GetSeries().SerieCount(), static_cast<int32_t>(c.Boxes.size()));
        for (size_t i = 0; i < c.Boxes.size(); ++i) {
            const TRect box = plot.GetSeries().Get(static_cast<int32_t>(i))->CaptionRect;
            EXPECT_EQ(box, c.Boxes[i]) << "series " << i << ": (" << box.Left << ", " << box.Top << ", " << box.Right
                                       << ", " << box.Bottom << ")";
        }
        EXPECT_EQ(Strip().GetHeight(), c.Height);
    }
}

// The plot area begins 4 px below the strip: 13 + 4 = 17 with one line of captions. Hiding the
// strip takes away its 13 px but not the gap, which leaves 0 + 4 = 4. The plot is arranged again
// after the change, before the new top is read.
TEST_F(SerieCaptionTest, HeightIsZeroWithoutSeriesOrWhileInvisibleAndThePlotStartsBelowTheStrip)
{
    EXPECT_EQ(Strip().GetHeight(), 0);
    AddSerie("Glucose");
    AddSerie("Lactate");
    plot.ArrangeAllAxis();
    EXPECT_EQ(Strip().GetWidth(), 400);
    EXPECT_EQ(Strip().GetHeight(), 13);
    EXPECT_EQ(plot.GetPlotLayoutEngine().BoundsRect.Top, 13 + 4);

    Strip().SetVisible(false);
    plot.ArrangeAllAxis();
    EXPECT_EQ(Strip().GetHeight(), 0);
    EXPECT_EQ(plot.GetPlotLayoutEngine().BoundsRect.Top, 4);
}

// Paints through a recording canvas handed over as the painting's own, as the plot's
// painting does with its back buffer.
class RecordedPaint
{
public:
    // The strip is given the addresses of two members of this object, so the strip must outlive
    // the recorder and the recorder must stay where it is.
    explicit RecordedPaint(TSerieCaption &Strip) : FStrip(Strip), FCanvas(400, 300)
    {
        FStrip.SetShadow(&FImage, &FCanvas);
    }
    // Detaches the strip before FImage and FCanvas are destroyed; it would otherwise keep pointers
    // to dead objects for its next painting.
    ~RecordedPaint() { FStrip.SetShadow(nullptr); }
    // A copy would detach the strip in its destructor while the first recorder is still in use.
    RecordedPaint(const RecordedPaint &) = delete;
    RecordedPaint &operator=(const RecordedPaint &) = delete;

    std::vector<TCanvasCall> Paint()
    {
        // Clearing first makes the result hold one painting only, so tests may count calls and
        // paint repeatedly with the same recorder. The list is returned by value and stays valid
        // after the next painting.
        FCanvas.ClearCalls();
        FStrip.Paint();
        return FCanvas.Calls();
    }
    // The caption texts, in series order.
    std::vector<TCanvasCall> Captions(const std::vector<TCanvasCall> &Calls, bool WithValues) const
    {
        std::vector<TCanvasCall> texts;
        bool value = false;
        for (const TCanvasCall &call : Calls) {
            if (call.Kind != cckTextRect)
                continue;
            if (!value)
                texts.push_back(call);
            // With values, the text calls alternate between caption and value, and the flag flips
            // at each one: "Glucose", "12.5", "Lactate", "7" gives "Glucose", "Lactate". Without
            // values it stays false and every text counts as a caption. Fills and frames are
            // passed over before this line, so they do not disturb the alternation.
            value = WithValues && !value;
        }
        return texts;
    }
    RecordingCanvas &Canvas() { return FCanvas; }

private:
    TSerieCaption &FStrip;
    QImage FImage{400, 300, QImage::Format_RGB32};
    RecordingCanvas FCanvas;
};

// Two colours must not be mixed up here: the strip behind the boxes is filled with the plot's
// colour, while the strip's own background colour fills the boxes. Lactate is the selected series
// and gets clSilver instead. Its caption is given with blanks around it, and the drawn text has
// none.
TEST_F(SerieCaptionTest, PaintFillsTheStripAndDrawsEachBoxInItsSeriesColour)
{
    AddSerie("Glucose", clGlucose);
    TSerieObject &lactate = AddSerie(" Lactate ", clLactate);
    plot.ArrangeAllAxis();
    plot.AddActivePlotObjects(&lactate, &lactate);
    Strip().SetBackGroundColor(0xF0F0F0);
    RecordedPaint recorder(Strip());
    // Pen, brush and clipping are set to values the painting has no use for. This shows both that
    // it sets its own for every box and that it puts the old ones back at the end.
    recorder.Canvas().Pen() = TPen{0x123456, 3, psDot, pmXor};
    recorder.Canvas().Brush() = TBrush{0x654321, bsClear};
    recorder.Canvas().SetClipRect(TRect{1, 2, 300, 200});
    const TFont fontBefore = recorder.Canvas().Font();

    const std::vector<TCanvasCall> calls = recorder.Paint();
    // One fill, then a frame and a text for each of the two series: 1 + 2 * 2 = 5. Series i
    // therefore has its frame at 1 + 2 * i and its text right after it.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].Kind, cckFillRect);
    EXPECT_EQ(calls[0].Rect, (TRect{0, 0, 400, 13}));
    EXPECT_EQ(calls[0].Brush.Color, plot.GetColor());

    struct Expected
    {
        TColor Colour;
        TColor Fill;
        QString Text;
    };
    const Expected expected[] = {{clGlucose, 0xF0F0F0, "Glucose"}, {clLactate, clSilver, "Lactate"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Expected &e = expected[i];
        const TRect box = plot.GetSeries().Get(i)->CaptionRect;
        const TCanvasCall &frame = calls[1 + 2 * i];
        const TCanvasCall &text = calls[2 + 2 * i];
        EXPECT_EQ(frame.Kind, cckRoundRect);
        // For Glucose, box (4, 1, 55, 13), the frame is (4, 0, 55, 14). The text is clipped to (9,
        // 1, 50, 13) and starts at x = 11, 2 px inside the clipping.
        EXPECT_EQ(frame.Rect, (TRect{box.Left, box.Top - 1, box.Right, box.Bottom + 1}));
        EXPECT_EQ(frame.Points[0], (TPoint{10, 10}));
        EXPECT_EQ(frame.Pen, (TPen{e.Colour, 1, psSolid, pmCopy}));
        EXPECT_EQ(frame.Brush, (TBrush{e.Fill, bsSolid}));
        EXPECT_EQ(text.Kind, cckTextRect);
        EXPECT_EQ(text.Rect, (TRect{box.Left + 5, box.Top, box.Right - 5, box.Bottom}));
        EXPECT_EQ(text.Points[0], (TPoint{box.Left + 7, box.Top})); // "A" is 7 px
        EXPECT_EQ(text.Text, e.Text);
        EXPECT_EQ(text.Font.Color, e.Colour);
        EXPECT_EQ(text.Font.Name, QStringLiteral("Arial"));
        EXPECT_EQ(text.Font.GetSize(), 8);
        EXPECT_TRUE(text.Font.Style.IsEmpty());
    }
    // The borrowed canvas is handed back as it was.
    EXPECT_EQ(recorder.Canvas().Pen(), (TPen{0x123456, 3, psDot, pmXor}));
    EXPECT_EQ(recorder.Canvas().Brush(), (TBrush{0x654321, bsClear}));
    EXPECT_EQ(recorder.Canvas().Font(), fontBefore);
    EXPECT_EQ(recorder.Canvas().GetClipRect(), (TRect{1, 2, 300, 200}));
}

// The strike-out depends on the sum of offset and analysis delay: 0.25 alone and 0.5 + 0.25 are
// struck out, -0.25 + 0.25 = 0 is not.
TEST_F(SerieCaptionTest, ShiftedSeriesAreStruckOutUntilTheOffsetCancelsTheAnalysisDelayAndSynchronisedOnesUnderlined)
{
    TSerieObject &glucose = AddSerie("Glucose");
    TSerieObject &lactate = AddSerie("Lactate");
    // The strip's font is bold and underlined on purpose. Bold must carry over to each caption,
    // but the underline must not, since it marks a synchronised series; inherited, it would mark
    // all of them.
    Strip().SetFont([] {
        TFont bold;
        bold.Name = QStringLiteral("Arial");
        bold.SetSize(8);
        bold.Style = {fsBold, fsUnderline};
        return bold;
    }());
    glucose.GetDataSet()->SetAnalysisDelay(0.25);
    lactate.SetSynchronizeState(ssSynchronized);
    RecordedPaint recorder(Strip());

    std::vector<TCanvasCall> texts = recorder.Captions(recorder.Paint(), false);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Font.Style, (TFontStyles{fsBold, fsStrikeOut}));
    EXPECT_EQ(texts[1].Font.Style, (TFontStyles{fsBold, fsUnderline}));

    glucose.GetDataSet()->SetOffSetX(0.5);
    EXPECT_EQ(recorder.Captions(recorder.Paint(), false)[0].Font.Style, (TFontStyles{fsBold, fsStrikeOut}));
    glucose.GetDataSet()->SetOffSetX(-0.25);
    lactate.SetSynchronizeState(ssNormal);
    texts = recorder.Captions(recorder.Paint(), false);
    EXPECT_EQ(texts[0].Font.Style, (TFontStyles{fsBold}));
    EXPECT_EQ(texts[1].Font.Style, (TFontStyles{fsBold}));
}

// The value is clipped to the lower half of the box with the same 5 px inset as the caption. It
// starts at (4 + 96 - 21) / 2 = 39, rounded down from 39.5. The four calls are the fill, the
// frame, the caption and the value.
TEST_F(SerieCaptionTest, ValueLinesAreCentredInTheLowerHalfOfTheirBoxes)
{
    TSerieObject &glucose = AddSerie("Glucose");
    glucose.CaptionDisplayString = QStringLiteral("12.5"); // 21 px
    Strip().SetShowValues(true);
    RecordedPaint recorder(Strip());
    const std::vector<TCanvasCall> calls = recorder.Paint();
    ASSERT_EQ(calls.size(), 4u);
    // Box (4, 1, 96, 27), its middle at 14.
    EXPECT_EQ(calls[2].Text, QStringLiteral("Glucose"));
    EXPECT_EQ(calls[3].Kind, cckTextRect);
    EXPECT_EQ(calls[3].Text, QStringLiteral("12.5"));
    EXPECT_EQ(calls[3].Rect, (TRect{9, 14, 91, 27}));
    EXPECT_EQ(calls[3].Points[0], (TPoint{(4 + 96 - 21) / 2, 14}));
}

// Not even the background fill may be recorded. The two conditions are tried one after the other,
// so each has to stop the painting by itself.
TEST_F(SerieCaptionTest, InvisibleStripOrNoSeriesPaintsNothing)
{
    RecordedPaint recorder(Strip());
    EXPECT_TRUE(recorder.Paint().empty());
    AddSerie("Glucose");
    Strip().SetVisible(false);
    EXPECT_TRUE(recorder.Paint().empty());
}

TColor ScreenPixel(const TQyvObjectPlot &Plot, int32_t X, int32_t Y)
{
    return FromQColor(Plot.GetScreenImage().pixelColor(X, Y));
}

// No canvas is lent here, so the strip paints into a bitmap of its own and copies that to the
// plot.
TEST_F(SerieCaptionTest, OwnBitmapIsCopiedToThePlotCanvas)
{
    AddSerie("Glucose", clGlucose);
    TSerieObject &lactate = AddSerie("Lactate", clLactate);
    plot.ArrangeAllAxis();
    plot.AddActivePlotObjects(&lactate, &lactate);
    plot.SetColor(0x00E0E0);
    Strip().SetBackGroundColor(clWhite);
    // Blackens more rows than the strip covers, so a pixel that is still black afterwards was not
    // reached by the copy.
    plot.GetCanvas().Brush() = TBrush{0x000000, bsSolid};
    plot.GetCanvas().FillRect(TRect{0, 0, 400, 40});

    Strip().Paint();
    // Glucose (4, 1, 55, 13), Lactate (59, 1, 106, 13).
    EXPECT_EQ(ScreenPixel(plot, 30, 0), clGlucose);  // frame top, one above the box
    EXPECT_EQ(ScreenPixel(plot, 30, 13), clGlucose); // frame bottom
    EXPECT_EQ(ScreenPixel(plot, 7, 7), clWhite);     // before the text
    EXPECT_EQ(ScreenPixel(plot, 62, 7), clSilver);   // the selected series
    EXPECT_EQ(ScreenPixel(plot, 57, 7), 0x00E0E0);   // between the boxes
    EXPECT_EQ(ScreenPixel(plot, 300, 7), 0x00E0E0);  // after the last box
    // The bitmap is two rows higher than the strip's 13, so it covers rows 0 to 14. The extra room
    // is needed because the bottom of the frame lies on row 13, just below the box.
    EXPECT_EQ(ScreenPixel(plot, 300, 14), 0x00E0E0); // the two rows below the boxes
    EXPECT_EQ(ScreenPixel(plot, 300, 15), clBlack);  // not beyond the bitmap
}

// Nothing here paints the strip directly: the plot's own painting has to bring it to the screen,
// with the same frame rows as when it paints alone.
TEST_F(SerieCaptionTest, ThePlotsPaintingShowsTheStrip)
{
    AddSerie("Glucose", clGlucose);
    plot.SetColor(0x00E0E0);
    plot.ArrangeAllAxis();
    plot.Paint(TRect{0, 0, 400, 300});
    EXPECT_EQ(ScreenPixel(plot, 30, 0), clGlucose);
    EXPECT_EQ(ScreenPixel(plot, 30, 13), clGlucose);
    EXPECT_EQ(ScreenPixel(plot, 7, 7), Strip().GetBackGroundColor());
    EXPECT_EQ(ScreenPixel(plot, 300, 7), 0x00E0E0u);
}

// The value of Glucose is clipped to x 9 to 91 and y 14 to 27. Pixel (12, 20) lies inside that and
// left of the centred digit, so it shows the fill; (12, 13) is one row too high and (6, 20) too
// far left. The fill of an unselected value is clWhite, not the strip's background colour
// 0xF0F0F0.
TEST_F(SerieCaptionTest, PaintValuesRedrawsOnlyTheValueLinesAndRestoresTheBrush)
{
    TSerieObject &glucose = AddSerie("Glucose");
    TSerieObject &lactate = AddSerie("Lactate");
    glucose.CaptionDisplayString = QStringLiteral("1");
    lactate.CaptionDisplayString = QStringLiteral("2");
    plot.AddActivePlotObjects(&lactate, &lactate);
    Strip().SetShowValues(true);
    Strip().SetBackGroundColor(0xF0F0F0);
    Strip().Arrange(); // Glucose (4, 1, 96, 27), Lactate (100, 1, 192, 27)
    TCanvas &canvas = plot.GetCanvas();
    canvas.Brush() = TBrush{0x000000, bsSolid};
    canvas.FillRect(TRect{0, 0, 400, 40});
    // Set after the black fill so that it appears on no pixel yet. It proves the brush is
    // restored, and it then serves as the fill colour for the second half.
    canvas.Brush().Color = 0x102030;

    Strip().PaintValues();
    EXPECT_EQ(ScreenPixel(plot, 12, 20), clWhite);
    EXPECT_EQ(ScreenPixel(plot, 108, 20), clSilver);
    EXPECT_EQ(ScreenPixel(plot, 12, 13), clBlack); // the caption line is left alone
    EXPECT_EQ(ScreenPixel(plot, 6, 20), clBlack);  // and the box outside the value's clipping
    EXPECT_EQ(canvas.Brush().Color, 0x102030u);

    // With values switched off PaintValues must leave the picture alone, so the pixel keeps the
    // colour it was just filled with.
    Strip().SetShowValues(false);
    canvas.FillRect(TRect{0, 0, 400, 40});
    Strip().PaintValues();
    EXPECT_EQ(ScreenPixel(plot, 12, 20), 0x102030u);
}

// The long caption takes the second line, so the strip ends at 31 and rows 0 to 30 are filled over
// the whole width. Unlike the fill in Paint, this one uses the strip's background colour.
TEST_F(SerieCaptionTest, ClearFillsTheStripDownToTheLastBox)
{
    AddSerie("Glucose");
    AddSerie(LongCaption);
    plot.ArrangeAllAxis(); // last box bottom 31
    TCanvas &canvas = plot.GetCanvas();
    canvas.Brush() = TBrush{0x000000, bsSolid};
    canvas.FillRect(TRect{0, 0, 400, 40});
    Strip().SetBackGroundColor(0x00C0FF);

    Strip().Clear();
    EXPECT_EQ(ScreenPixel(plot, 0, 0), 0x00C0FFu);
    EXPECT_EQ(ScreenPixel(plot, 399, 30), 0x00C0FFu);
    EXPECT_EQ(ScreenPixel(plot, 0, 31), clBlack);
    EXPECT_EQ(canvas.Brush().Color, clBlack);
}

// The in-place editor, driven by events sent from the event loop it runs.
class SerieCaptionEditTest : public SerieCaptionTest
{
protected:
    void SetUp() override
    {
        // A skip in the base class does not end this function, hence the test that follows.
        SerieCaptionTest::SetUp();
        if (IsSkipped())
            return;
        AddSerie("Glucose");
        AddSerie("Lactate"); // box (59, 1, 106, 13)
        plot.ArrangeAllAxis();
        plot.show();
        plot.activateWindow();
        // Lets the pending show and activation events run, so that the editor can get the focus
        // when it opens.
        QApplication::processEvents();
    }

    // The newest line edit on the plot.
    QLineEdit *Editor()
    {
        // Children are listed in the order they were added, so the last one is the editor even
        // when a test has put a line edit of its own on the plot before.
        const QList<QLineEdit *> edits = plot.findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly);
        return edits.isEmpty() ? nullptr : edits.last();
    }

    // Runs the editor over series SeriesNo; Steps runs inside its loop. A watchdog removes an
    // editor still open after 5 s, so a fault fails the test instead of hanging it.
    bool Edit(int32_t SeriesNo, QString &NewName, const std::function<void(QLineEdit &)> &Steps)
    {
        // Must be queued before EditSeriesCaption is called, since that call does not return until
        // the editing ends. The timer fires on the first turn of the editor's loop, when the line
        // edit exists.
        QTimer::singleShot(0, &plot, [this, Steps] {
            QLineEdit *editor = Editor();
            ASSERT_NE(editor, nullptr);
            Steps(*editor);
        });
        // A local timer, so it is gone when Edit returns and cannot fire into a later step of the
        // test.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &plot, [this] {
            ADD_FAILURE() << "the editor did not end";
            delete Editor();
        });
        watchdog.start(5000);
        return Strip().EditSeriesCaption(SeriesNo, NewName);
    }

    // The line edit inserts the text an event carries, so the key code does not matter. Typed text
    // replaces a selection; without one it goes in at the cursor.
    static void Type(QLineEdit &Editor, const QString &Text)
    {
        for (QChar c : Text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&Editor, &press);
        }
    }

    // sendEvent delivers the event before it returns, so the accepted flag can be read right away.
    // The editor is not touched after that, because the key may have ended the editing.
    static bool Key(QLineEdit &Editor, Qt::Key Key)
    {
        QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier);
        QApplication::sendEvent(&Editor, &press);
        return press.isAccepted();
    }

    // At is in the coordinates of On. The event goes straight to that widget, without a search for
    // what lies under the point, so the caller decides who receives the press.
    static void Press(QWidget &On, QPoint At)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(At), QPointF(On.mapToGlobal(At)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&On, &press);
    }
};

TEST_F(SerieCaptionEditTest, EnterTakesTheTypedTextFromAnEditorOverTheGrownBox)
{
    QRect geometry;
    bool hadFocus = false;
    QString name;
    const bool take = Edit(1, name, [&](QLineEdit &editor) {
        geometry = editor.geometry();
        hadFocus = editor.hasFocus();
        EXPECT_EQ(editor.text(), QStringLiteral("Lactate"));
        editor.selectAll();
        Type(editor, QStringLiteral("Urea"));
        Key(editor, Qt::Key_Return);
    });
    EXPECT_TRUE(take);
    EXPECT_EQ(name, QStringLiteral("Urea"));
    // The box (59, 1, 106, 13) is 47 x 12 px and grows by 2 px on every side, which puts the
    // editor's top at -1, above the plot's edge.
    EXPECT_EQ(geometry, QRect(57, -1, 47 + 4, 12 + 4));
    EXPECT_TRUE(hadFocus);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_FALSE(Strip().GetIsEditingSeriesCaption());
    // The strip hands the name back; the series keeps its caption until the caller applies it.
    EXPECT_EQ(plot.GetSeries().Get(1)->GetCaption(), QStringLiteral("Lactate"));
}

TEST_F(SerieCaptionEditTest, EscapeDropsTheTextAndIsSwallowed)
{
    bool escapeAccepted = false;
    bool overrideAccepted = false;
    QString name;
    const bool take = Edit(0, name, [&](QLineEdit &editor) {
        Type(editor, QStringLiteral("X"));
        // Escape reaches the editor before any shortcut of the window.
        QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
        // Starts the event off as not accepted, so that an accepted flag afterwards can only come
        // from its delivery. It is sent before the real Escape, which ends the editing.
        shortcut.ignore();
        QApplication::sendEvent(&editor, &shortcut);
        overrideAccepted = shortcut.isAccepted();
        escapeAccepted = Key(editor, Qt::Key_Escape);
    });
    EXPECT_FALSE(take);
    EXPECT_TRUE(overrideAccepted);
    EXPECT_TRUE(escapeAccepted);
    EXPECT_EQ(plot.GetSeries().Get(0)->GetCaption(), QStringLiteral("Glucose"));
    EXPECT_EQ(Editor(), nullptr);
}

TEST_F(SerieCaptionEditTest, APressOutsideTheEditorTakesTheTextAndOneInsideKeepsEditing)
{
    QString name;
    bool stillEditing = false;
    const bool take = Edit(1, name, [&](QLineEdit &editor) {
        // Well inside the editor, which is 51 x 16 px here.
        Press(editor, QPoint(20, 8));
        // Had the press inside ended the editing, the editor would be gone by the next turn.
        QTimer::singleShot(0, &plot, [&] {
            QLineEdit *still = Editor();
            stillEditing = still != nullptr;
            if (!still)
                return;
            still->setText(QStringLiteral("Pyruvate"));
            // Sent to the plot itself, at a point far from the editor, whose right edge is near x
            // = 108. The text was put in by setText, so what is taken is the editor's content at
            // that moment, not a record of keys.
            Press(plot, QPoint(200, 150));
        });
    });
    EXPECT_TRUE(stillEditing);
    EXPECT_TRUE(take);
    EXPECT_EQ(name, QStringLiteral("Pyruvate"));
}

TEST_F(SerieCaptionEditTest, LeavingTheEditorTakesTheText)
{
    // Created before the editor opens, because Editor() returns the newest line edit; the
    // assertion in the steps checks that it did not pick this one.
    QLineEdit other(&plot);
    other.setGeometry(200, 200, 80, 20);
    other.show();
    QString name;
    const bool take = Edit(0, name, [&](QLineEdit &editor) {
        ASSERT_NE(&editor, &other);
        editor.setText(QStringLiteral("Glycerol"));
        other.setFocus(Qt::TabFocusReason);
    });
    // Skips only if the focus never moved and nothing was taken. Where the other field did get the
    // focus, a text not taken still fails the test.
    if (!other.hasFocus() && !take)
        GTEST_SKIP() << "the platform gives no window the focus";
    EXPECT_TRUE(take);
    EXPECT_EQ(name, QStringLiteral("Glycerol"));
}

// The plot has two series, so 2 is the first index past the end. The strip is called directly,
// since Edit would queue steps that expect an editor. The caller's string must come back
// unchanged.
TEST_F(SerieCaptionEditTest, AnIndexOutsideTheSeriesOpensNoEditor)
{
    QString name = QStringLiteral("kept");
    EXPECT_FALSE(Strip().EditSeriesCaption(2, name));
    EXPECT_FALSE(Strip().EditSeriesCaption(-1, name));
    EXPECT_EQ(name, QStringLiteral("kept"));
    EXPECT_EQ(Editor(), nullptr);
}

TEST_F(SerieCaptionEditTest, AnEditorRemovedFromOutsideEndsTheEditingWithoutTakingTheText)
{
    QString name = QStringLiteral("kept");
    // deleteLater puts the removal off until these steps have returned to the loop, so the editor
    // vanishes between two events and the waiting call has to notice that by itself.
    const bool take = Edit(0, name, [](QLineEdit &editor) { editor.deleteLater(); });
    EXPECT_FALSE(take);
    EXPECT_EQ(name, QStringLiteral("kept"));
    EXPECT_FALSE(Strip().GetIsEditingSeriesCaption());
}

} // namespace
