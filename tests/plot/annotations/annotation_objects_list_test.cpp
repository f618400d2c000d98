/*
 * Checks the list that owns a plot's annotations and keeps them from back to front. Its order
 * decides both painting, which runs from first to last, and hit testing, which runs from last to
 * first. The plot annotation is an entry like the others and divides the list into what is painted
 * behind the plot and what is painted in front of it. The list takes annotations as unique_ptr and
 * returns plain pointers, which stay valid until the entry is replaced or the list is destroyed,
 * or as long as the caller keeps an entry it has removed.
 */
#include "plot/annotations/annotation_objects_list.h"

#include "plot/annotations/annotation_arrow.h"
#include "plot/annotations/annotation_highlight.h"
#include "plot/annotations/annotation_legend.h"
#include "plot/annotations/annotation_memo.h"
#include "plot/annotations/annotation_plot.h"
#include "plot/annotations/annotation_plot_host.h"
#include "plot/annotations/annotation_text.h"

#include "platform/canvas/recording_canvas.h"

#include <gtest/gtest.h>

namespace {

// Gives the list a host to hand on where a test needs no more than its address.
class NullPlotHost : public IAnnotationPlotHost
{
public:
    void PlotAnnotationBoundsChanged(const TRect &) override {}
    std::vector<TAnnotationLegendEntry> LegendEntries() const override { return {}; }
    bool LegendFont(TFont &) const override { return false; }
};

// Notes its own destruction.
class NotingHighlight : public TAnnotationHighlight
{
public:
    NotingHighlight(bool &Destroyed) : TAnnotationHighlight(0, 0, 10, 10), FDestroyed(Destroyed) {}
    ~NotingHighlight() override { FDestroyed = true; }

private:
    // Refers to a flag of the test, which must be declared before the list or pointer that owns
    // this object, since the destructor writes to it.
    bool &FDestroyed;
};

class AnnotationList : public testing::Test
{
protected:
    // The plot annotation over the whole plot at the back, as a new plot has it.
    AnnotationList() : List(&Host)
    {
        Plot =
            static_cast<TAnnotationPlot *>(List.AddAnnotationObject(std::make_unique<TAnnotationPlot>(0, 0, 100, 100)));
    }

    // Copies the entries from back to front, so that a whole arrangement can be compared at once.
    std::vector<TAnnotationObject *> Order() const
    {
        std::vector<TAnnotationObject *> order;
        for (int32_t i = 0; i < List.Count(); ++i)
            order.push_back(List.Get(i));
        return order;
    }

    // Host stands before List because List is built with its address, and members are destroyed in
    // reverse order, so the list goes before its host.
    NullPlotHost Host;
    TAnnotationObjectsList List;
    // Points to entry 0 of List, which owns it; a test must not free it.
    TAnnotationPlot *Plot = nullptr;
};

} // namespace

TEST_F(AnnotationList, AnnotationsWithPlotGetTheListsPlot)
{
    auto *legend =
        static_cast<TAnnotationLegend *>(List.AddAnnotationObject(std::make_unique<TAnnotationLegend>(0, 0, 10, 10)));
    EXPECT_EQ(Plot->GetPlot(), &Host);
    EXPECT_EQ(legend->GetPlot(), &Host);
    EXPECT_EQ(List.Count(), 2);
    EXPECT_EQ(List.PlotAnnotation(), Plot);
}

TEST_F(AnnotationList, BringToFrontAndSendToBack)
{
    TAnnotationObject *a = List.AddAnnotationObject(std::make_unique<TAnnotationHighlight>(0, 0, 10, 10));
    TAnnotationObject *b = List.AddAnnotationObject(std::make_unique<TAnnotationArrow>(0, 0, 10, 10));
    EXPECT_EQ(Order(), (std::vector<TAnnotationObject *>{Plot, a, b}));
    List.BringToFront(a);
    EXPECT_EQ(Order(), (std::vector<TAnnotationObject *>{Plot, b, a}));
    List.SendToBack(a);
    EXPECT_EQ(Order(), (std::vector<TAnnotationObject *>{a, Plot, b}));
    // Sending the rearmost entry to the back again, like bringing the front one forward below,
    // leaves the order as it is.
    List.SendToBack(a);
    EXPECT_EQ(Order(), (std::vector<TAnnotationObject *>{a, Plot, b}));
    List.BringToFront(b);
    EXPECT_EQ(Order(), (std::vector<TAnnotationObject *>{a, Plot, b}));
}

TEST_F(AnnotationList, RemoveHandsTheAnnotationBackWithoutFreeingIt)
{
    bool destroyed = false;
    TAnnotationObject *a = List.AddAnnotationObject(std::make_unique<NotingHighlight>(destroyed));
    std::unique_ptr<TAnnotationObject> removed = List.RemoveAnnotationObject(a);
    EXPECT_EQ(removed.get(), a);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(List.Count(), 1);
    // The annotation is still alive in removed, so its address is valid but no longer in the list,
    // and the result is null. BringToFront likewise ignores a pointer that the list doesn't hold,
    // instead of adding it.
    EXPECT_EQ(List.RemoveAnnotationObject(a), nullptr);
    TAnnotationHighlight stranger(0, 0, 10, 10);
    List.BringToFront(&stranger);
    EXPECT_EQ(List.Count(), 1);
}

TEST_F(AnnotationList, PutReplacesAndFreesTheEntry)
{
    bool destroyed = false;
    List.AddAnnotationObject(std::make_unique<NotingHighlight>(destroyed));
    // Index 1 is the entry after the plot annotation. The replacement gets the list's host just as
    // an added annotation does, and an index past the end, such as 2 here, reads as null.
    List.Put(1, std::make_unique<TAnnotationLegend>(0, 0, 10, 10));
    EXPECT_TRUE(destroyed);
    ASSERT_EQ(List.Count(), 2);
    EXPECT_EQ(List.Get(1)->ClassName(), QStringLiteral("TAnnotationLegend"));
    EXPECT_EQ(static_cast<TAnnotationLegend *>(List.Get(1))->GetPlot(), &Host);
    EXPECT_EQ(List.Get(2), nullptr);
}

TEST_F(AnnotationList, DestroyingTheListFreesItsAnnotations)
{
    bool destroyed = false;
    {
        TAnnotationObjectsList list(nullptr);
        list.AddAnnotationObject(std::make_unique<NotingHighlight>(destroyed));
    }
    EXPECT_TRUE(destroyed);
}

TEST_F(AnnotationList, TheFrontMostAnnotationIsHitFirst)
{
    TAnnotationObject *a = List.AddAnnotationObject(std::make_unique<TAnnotationHighlight>(10, 10, 20, 20));
    // HitTest works on pixel boxes, so they are set first. On 200 x 100 px the highlight covers
    // (20, 10)-(60, 30), which holds (30, 15) away from its handles; (150, 50) lies in the plot
    // annotation alone.
    for (int32_t i = 0; i < List.Count(); ++i)
        List.Get(i)->UpdatePixelBounds(200, 100, 0);
    THitPosition where = hpNoHit;
    EXPECT_EQ(List.HitTest({30, 15}, where), a);
    EXPECT_EQ(where, hpClient);
    EXPECT_EQ(List.HitTest({150, 50}, where), Plot);

    // Behind the plot annotation the plot's own box is reached first.
    List.SendToBack(a);
    EXPECT_EQ(List.HitTest({30, 15}, where), Plot);
}

TEST_F(AnnotationList, PaintsFromTheFirstToTheLastBehindAndInFrontOfThePlot)
{
    auto behind = std::make_unique<TAnnotationMemo>(0, 0, 10, 10);
    // The plain pointer is taken before the move, which leaves behind empty.
    TAnnotationObject *back = behind.get();
    List.AddAnnotationObject(std::move(behind));
    List.SendToBack(back);
    List.AddAnnotationObject(std::make_unique<TAnnotationMemo>(10, 0, 10, 10));
    List.AddAnnotationObject(std::make_unique<TAnnotationMemo>(20, 0, 10, 10));

    // Keeps the filled boxes of the memos and passes over other calls, such as text.
    auto memoBoxes = [](const RecordingCanvas &canvas) {
        std::vector<TRect> boxes;
        for (const TCanvasCall &call : canvas.Calls())
            if (call.Kind == cckRectangle)
                boxes.push_back(call.Rect);
        return boxes;
    };
    RecordingCanvas canvas;
    // The flag picks the side: false paints what comes before the plot annotation, true what comes
    // after it. No pixel bounds were set here, so the call works them out from the size it is
    // given: 120 px less a strip of 20 leaves 100, and 10 % of that puts the first memo at y 20 to
    // 30.
    List.PaintAnnotations(canvas, false, 200, 120, 20);
    EXPECT_EQ(memoBoxes(canvas), (std::vector<TRect>{{0, 20, 20, 30}}))
        << "the plot annotation draws nothing unselected";
    canvas.ClearCalls();
    List.PaintAnnotations(canvas, true, 200, 120, 20);
    EXPECT_EQ(memoBoxes(canvas), (std::vector<TRect>{{20, 20, 40, 30}, {40, 20, 60, 30}}));
}

TEST_F(AnnotationList, AnnotationsReadFromAStreamAreMadeByTheirFoldsRecordType)
{
    const char *names[] = {"TAnnotationObject", "TAnnotationLegend", "TAnnotationText", "TAnnotationHighlight",
                           "TAnnotationPlot",   "TAnnotationMemo",   "TAnnotationArrow"};
    // The types run without gaps, so the type less 150 is the index of its class name: 153 gives
    // names[3], the highlight. New entries start with a size of 10 % until their items are read.
    for (int32_t recordType = 150; recordType <= 156; ++recordType) {
        TAnnotationObject *a = List.AddAnnotationForRecordType(recordType);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->ClassName(), QLatin1String(names[recordType - 150]));
        EXPECT_EQ(List.Get(List.Count() - 1), a) << "on top";
        EXPECT_EQ(a->GetRightPercent(), 10);
        EXPECT_EQ(a->GetBottomPercent(), 10);
    }
    EXPECT_EQ(List.AddAnnotationForRecordType(149), nullptr);
    EXPECT_EQ(List.AddAnnotationForRecordType(157), nullptr);
    // The plot annotation of the fixture and the seven made here; the two unknown types added
    // nothing.
    EXPECT_EQ(List.Count(), 8);
}
