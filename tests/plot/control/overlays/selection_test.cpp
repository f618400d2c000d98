/*
 * Checks which series and Y axes a plot greys while objects are selected, and how a selection
 * ends: by clearing, by series, by a removal notice or by Delete. The fixture attaches three
 * series, each to a new Y axis, and the tests hand the plot pairs of an object and a series, or
 * nullptr where no series goes with it. Greying is read back from the series and axes, the
 * selection from the plot's two lists. Where annotations take part, their count tells deselecting
 * from freeing.
 */
#include "plot/annotations/annotation_objects_list.h"
#include "plot/annotations/annotation_plot.h"
#include "plot/annotations/annotation_text.h"
#include "plot/control/serie_caption.h"
#include "support/plot/overlay_fixture.h"

#include <functional>

namespace {

// A text annotation that reports its end.
class TWatchedText : public TAnnotationText
{
public:
    // The bool must outlive the annotation, because the destructor writes to it.
    explicit TWatchedText(bool &Freed) : TAnnotationText(10, 10, 20, 20), FFreed(Freed) {}
    ~TWatchedText() override { FFreed = true; }
    void PaintAnnotation(TCanvas &Canvas) override
    {
        // Counted before the base class draws, so the count rises even if that drawing throws.
        ++Paints;
        TAnnotationText::PaintAnnotation(Canvas);
    }

    int Paints = 0;

private:
    bool &FFreed;
};

class SelectionTest : public OverlayTest
{
protected:
    SelectionTest()
    {
        for (const char *caption : {"A", "B", "C"})
            Series.push_back(Plot.AttachNewSerieToNewYAxis(DaySerie(QString::fromLatin1(caption), 0, 10)));
    }

    std::vector<bool> SeriesGreyed() const
    {
        std::vector<bool> greyed;
        for (const TSerieObject *serie : Series)
            greyed.push_back(serie->GetDrawGrayed());
        return greyed;
    }
    // Entry i belongs to the axis of Series[i], whatever the order in the plot's own axis list.
    std::vector<bool> AxesGreyed() const
    {
        std::vector<bool> greyed;
        for (const TSerieObject *serie : Series)
            greyed.push_back(serie->GetUseYAxis()->GetDrawGrayed());
        return greyed;
    }

    // A, B and C at 0, 1 and 2, the order of the expected vectors; the pointers do not own the
    // series.
    std::vector<TSerieObject *> Series;
};

} // namespace

TEST_F(SelectionTest, SelectingGreysWhatIsNotSelected)
{
    struct Case
    {
        const char *Name;
        std::function<void(TQyvObjectPlot &, const std::vector<TSerieObject *> &)> Select;
        std::vector<bool> SeriesGreyed;
        std::vector<bool> AxesGreyed;
    };
    const std::vector<Case> cases = {
        {"a Y axis greys every series not on it",
         [](TQyvObjectPlot &P, const std::vector<TSerieObject *> &S) {
             // Only B is on the selected axis, so A and C turn grey while all three axes stay
             // normal.
             P.AddActivePlotObjects(S[1]->GetUseYAxis(), nullptr);
         },
         {true, false, true},
         {false, false, false}},
        {"two Y axes leave both their series",
         [](TQyvObjectPlot &P, const std::vector<TSerieObject *> &S) {
             P.AddActivePlotObjects(S[0]->GetUseYAxis(), nullptr);
             // The second call adds to the selection. If it replaced the first, A would be grey
             // too and the result {true, true, false}.
             P.AddActivePlotObjects(S[2]->GetUseYAxis(), nullptr);
         },
         {false, true, false},
         {false, false, false}},
        {"a point greys every Y axis but its series' one",
         [](TQyvObjectPlot &P, const std::vector<TSerieObject *> &S) {
             P.AddActivePlotObjects(S[2]->GetDataSet()->Get(3), S[2]);
         },
         {false, false, false},
         {true, true, false}},
        {"a series greys every Y axis but its own",
         [](TQyvObjectPlot &P, const std::vector<TSerieObject *> &S) { P.AddActivePlotObjects(S[0], S[0]); },
         {false, false, false},
         {false, true, true}},
        {"the X axis greys nothing",
         [](TQyvObjectPlot &P, const std::vector<TSerieObject *> &) {
             P.AddActivePlotObjects(P.GetXAxis().Get(0), nullptr);
         },
         {false, false, false},
         {false, false, false}},
        {"the caption strip greys nothing",
         [](TQyvObjectPlot &P, const std::vector<TSerieObject *> &S) {
             // The strip comes with series B here, yet B's axis does not make the others grey, as
             // it would with B itself selected.
             P.AddActivePlotObjects(&P.GetSerieCaption(), S[1]);
         },
         {false, false, false},
         {false, false, false}},
    };
    // The cases share one plot, so the clearing in each pass also gives the next case its clean
    // start.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        c.Select(Plot, Series);
        EXPECT_EQ(SeriesGreyed(), c.SeriesGreyed);
        EXPECT_EQ(AxesGreyed(), c.AxesGreyed);
        Plot.ClearActivePlotObjects();
        EXPECT_EQ(SeriesGreyed(), (std::vector<bool>{false, false, false})) << "clearing ungreys the series";
        EXPECT_EQ(AxesGreyed(), (std::vector<bool>{false, false, false})) << "and the Y axes";
        EXPECT_TRUE(Plot.GetActivePlotObjectsList().empty());
        EXPECT_TRUE(Plot.GetActiveSeriesList().empty());
    }
}

TEST_F(SelectionTest, TheCaptionStripIsSelectedOncePerSeries)
{
    TSerieCaption *strip = &Plot.GetSerieCaption();
    Plot.AddActivePlotObjects(strip, Series[0]);
    Plot.AddActivePlotObjects(strip, Series[2]);
    // The same pair again adds nothing: three calls leave two entries, since object and series
    // together identify one.
    Plot.AddActivePlotObjects(strip, Series[2]);
    ASSERT_EQ(Plot.GetActivePlotObjectsList().size(), 2u);
    EXPECT_EQ(Plot.GetActiveSeriesList(), (std::vector<TSerieObject *>{Series[0], Series[2]}));
    EXPECT_TRUE(Plot.IsActivePlotObject(strip));
    EXPECT_TRUE(Plot.IsActiveSeries(Series[2]));
    EXPECT_FALSE(Plot.IsActiveSeries(Series[1]));
    EXPECT_FALSE(Plot.IsActiveSeries(nullptr));

    Plot.RemoveActivePlotObjectsForSeries(Series[0]);
    EXPECT_EQ(Plot.GetActiveSeriesList(), (std::vector<TSerieObject *>{Series[2]}));
    // The notice names only the object, so the entry goes although it was made with Series[2].
    Plot.RemoveObjectNotification(strip);
    EXPECT_TRUE(Plot.GetActivePlotObjectsList().empty());
}

TEST_F(SelectionTest, ClearingDeselectsTheSelectedAnnotations)
{
    TAnnotationObjectsList &annotations = Plot.GetAnnotationObjectsList();
    TAnnotationObject *text = annotations.AddAnnotationObject(std::make_unique<TAnnotationText>(10, 10, 30, 10));
    // Set by hand, so the check after clearing does not depend on AddActivePlotObjects setting it.
    text->SetSelected(true);
    Plot.AddActivePlotObjects(text, nullptr);
    Plot.AddActivePlotObjects(Series[1], Series[1]);
    Plot.ClearActivePlotObjects();
    EXPECT_FALSE(text->GetSelected());
    EXPECT_EQ(annotations.Count(), 2) << "clearing frees no annotation";
}

TEST_F(SelectionTest, DeleteFreesTheSelectedAnnotationsAndKeepsTheRest)
{
    TAnnotationObjectsList &annotations = Plot.GetAnnotationObjectsList();
    bool watchedFreed = false;
    // The list owns the annotation; this pointer must not be used once Delete has freed it.
    auto *watched =
        static_cast<TWatchedText *>(annotations.AddAnnotationObject(std::make_unique<TWatchedText>(watchedFreed)));
    TAnnotationObject *kept = annotations.AddAnnotationObject(std::make_unique<TAnnotationText>(10, 10, 30, 10));
    Plot.grab(); // the pending resize and first paint
    PaintAll();
    watched->Paints = 0;

    Plot.Delete();
    EXPECT_EQ(annotations.Count(), 3) << "with nothing selected nothing goes";
    EXPECT_FALSE(watchedFreed);
    // A grab alone shows the stored picture, so the count reaches 1 only if Delete asked for a new
    // one.
    Plot.grab();
    EXPECT_EQ(watched->Paints, 1) << "but the plot repaints";

    Plot.AddActivePlotObjects(watched, nullptr);
    Plot.AddActivePlotObjects(annotations.PlotAnnotation(), nullptr);
    // A selected series among the annotations shows that Delete leaves it both alive and selected.
    Plot.AddActivePlotObjects(Series[0], Series[0]);
    Plot.Delete();
    EXPECT_TRUE(watchedFreed);
    ASSERT_EQ(annotations.Count(), 1);
    EXPECT_EQ(annotations.Get(0), kept);
    EXPECT_EQ(annotations.PlotAnnotation(), nullptr) << "the plot annotation goes like any other";
    ASSERT_EQ(Plot.GetActivePlotObjectsList().size(), 1u);
    EXPECT_EQ(Plot.GetActivePlotObjectsList()[0]->ActiveObject, Series[0]);
    // Painting would reach a freed annotation if the plot still held one.
    EXPECT_NO_THROW(PaintAll());
}
