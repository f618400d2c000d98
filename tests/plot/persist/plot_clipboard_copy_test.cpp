/*
 * Tests what copying a plot puts on the clipboard: text, a stream of single objects or a stream of
 * the whole plot, depending on the selection and the marked area. Most tests set up a plot, select
 * something, call CopyToClipboard and read the formats back from a clipboard in memory, which the
 * fixture installs and takes away again. Object streams are either parsed back into objects or
 * compared byte by byte with a stream the test builds.
 */
#include "plot_persist_fixture.h"

#include "platform/clipboard/clipboard.h"
#include "plot/annotations/annotation_highlight.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/persist/plot_clipboard_formats.h"
#include "plot/persist/qyv_stream_parser.h"
#include "support/qstring_print.h"

#include <QMimeData>
#include <vector>

namespace {

// The objects of a "Vorel object" stream.
std::vector<std::unique_ptr<TObject>> ObjectsOf(const QByteArray &Stream)
{
    // QBuffer works on a QByteArray it may change, so the const stream is copied first.
    QByteArray copy = Stream;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    std::vector<std::unique_ptr<TObject>> result;
    EXPECT_TRUE(TQyvStreamParser().ReadObjects(result, &buffer));
    return result;
}

QStringList Lines(const QString &Text)
{
    // Text whose lines all end in a break splits into one part more than it has lines:
    // "a\r\nb\r\n" gives a, b and an empty part. That last part is taken off so that only the rows
    // remain.
    QStringList lines = Text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString()) << "the text ends with a line break";
    return lines;
}

} // namespace

class PlotCopyTest : public PlotPersistTest
{
protected:
    PlotCopyTest()
    {
        auto clipboard = std::make_unique<TMemoryClipboard>();
        // The raw pointer is taken before ownership goes to SetClipboard. It stays usable until
        // the destructor replaces the clipboard with null.
        Memory = clipboard.get();
        SetClipboard(std::move(clipboard));
    }
    ~PlotCopyTest() override { SetClipboard(nullptr); }

    const QMimeData &Copied()
    {
        const QMimeData *data = Memory->GetMimeData();
        EXPECT_NE(data, nullptr);
        // ASSERT macros cannot be used in a function that returns a value, so missing contents are
        // reported and an empty object stands in. It is static because a reference to it leaves
        // the function.
        static const QMimeData empty;
        return data ? *data : empty;
    }

    TMemoryClipboard *Memory = nullptr;
};

TEST_F(PlotCopyTest, ASelectedAxisForbidsTheCopyAndNothingSelectedAllowsIt)
{
    TSerieObject *a = Plot.AttachNewSerieToNewYAxis(MakeSerie("a", {45100, 45100.5}));
    EXPECT_TRUE(Plot.CanCopyToClipboard());
    Plot.AddActivePlotObjects(a, a);
    EXPECT_TRUE(Plot.CanCopyToClipboard());
    // The axis joins the series selected above. One axis is enough to forbid the copy, even beside
    // a series that could be copied alone.
    Plot.AddActivePlotObjects(Plot.GetYAxis().Get(0), nullptr);
    EXPECT_FALSE(Plot.CanCopyToClipboard());
    Plot.ClearActivePlotObjects();
    Plot.AddActivePlotObjects(Plot.GetXAxis().Get(0), nullptr);
    EXPECT_FALSE(Plot.CanCopyToClipboard());
}

TEST_F(PlotCopyTest, AMarkedAreaCopiesEverySeriesClippedToItWithBothEndsKept)
{
    // Quarters and halves of a day are exact in a double, so the ends can be compared below
    // without a tolerance.
    const double t1 = 45100.25;
    const double t2 = 45100.5;
    TSerieObject *a = Plot.AttachNewSerieToNewYAxis(MakeSerie("A", {45100, t1, 45100.375, t2, 45100.75}));
    // Both points of B lie outside the area, one on each side. B is still written, as a series
    // without points.
    Plot.AttachNewSerieToNewYAxis(MakeSerie("B", {45099, 45101}));
    // The later end is given first. The range is the same, 45100.25 to 45100.5, and holds three of
    // A's five points, counting the two on its ends.
    Plot.SelectInterval(t2, t1);
    Plot.CopyToClipboard(false);

    const QMimeData &copied = Copied();
    EXPECT_FALSE(copied.hasFormat(VorelPlotObjectFormat));
    const std::vector<std::unique_ptr<TObject>> objects = ObjectsOf(copied.data(VorelObjectFormat));
    ASSERT_EQ(objects.size(), 2u);
    const TQyvDataSet &readA = *dynamic_cast<TSerie &>(*objects[0]).GetDataSet();
    const TQyvDataSet &readB = *dynamic_cast<TSerie &>(*objects[1]).GetDataSet();
    ASSERT_EQ(readA.Count(), 3);
    EXPECT_EQ(readA.Get(0)->XValue, t1);
    EXPECT_EQ(readA.Get(2)->XValue, t2);
    EXPECT_EQ(readB.Count(), 0);
    // The plot's own data is untouched.
    EXPECT_EQ(a->GetDataSet()->Count(), 5);

    // A caption line, then a row per value of A, with B's cell empty.
    const QStringList lines = Lines(copied.text());
    ASSERT_EQ(lines.size(), 4);
    for (const QString &row : lines.mid(1)) {
        const QStringList cells = row.split(QLatin1Char('\t'));
        ASSERT_EQ(cells.size(), 3) << row.toStdString();
        EXPECT_FALSE(cells[1].isEmpty());
        EXPECT_TRUE(cells[2].isEmpty());
    }
}

TEST_F(PlotCopyTest, WhatIsSelectedDecidesTheFormats)
{
    struct TCase
    {
        const char *Name;
        // Needs WithSeries as well, since the series pointer is null without it.
        bool SelectSerie;
        bool SelectAnnotation;
        bool WithSeries;
        bool ExpectText;
        bool ExpectObject;
        bool ExpectPlot;
    };
    const TCase cases[] = {
        {"a series and an annotation", true, true, true, true, true, false},
        {"only an annotation", false, true, true, false, true, false},
        {"nothing", false, false, true, true, false, true},
        {"nothing, without series", false, false, false, true, false, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each row gets a plot of its own, so that no series or selection is left over from the
        // row before. The annotation is there in every row, selected or not.
        TQyvObjectPlot plot;
        plot.resize(400, 300);
        TSerieObject *a = nullptr;
        if (c.WithSeries) {
            a = plot.AttachNewSerieToNewYAxis(MakeSerie("a", {45100, 45100.5}));
            plot.AttachNewSerieToNewYAxis(MakeSerie("b", {45100.25}));
        }
        TAnnotationObject *note =
            plot.GetAnnotationObjectsList().AddAnnotationObject(std::make_unique<TAnnotationHighlight>(1, 2, 3, 4));
        if (c.SelectAnnotation)
            plot.AddActivePlotObjects(note, nullptr);
        if (c.SelectSerie)
            plot.AddActivePlotObjects(a, a);
        plot.CopyToClipboard(false);

        const QMimeData &copied = Copied();
        EXPECT_EQ(copied.hasText(), c.ExpectText);
        EXPECT_EQ(copied.hasFormat(VorelObjectFormat), c.ExpectObject);
        EXPECT_EQ(copied.hasFormat(VorelPlotObjectFormat), c.ExpectPlot);
        if (c.ExpectObject) {
            const std::vector<std::unique_ptr<TObject>> objects = ObjectsOf(copied.data(VorelObjectFormat));
            // One object even in the first row, where both are selected: a selected series keeps
            // the annotation out of the stream. The unselected series b is not written either.
            ASSERT_EQ(objects.size(), 1u);
            if (c.SelectSerie) {
                EXPECT_EQ(dynamic_cast<TSerie &>(*objects[0]).GetCaption(), QStringLiteral("a"));
            } else {
                EXPECT_NE(dynamic_cast<TAnnotationHighlight *>(objects[0].get()), nullptr);
            }
        }
        if (c.ExpectPlot) {
            QByteArray whole;
            QBuffer buffer(&whole);
            buffer.open(QIODevice::WriteOnly);
            // With nothing selected, the copy must hold the same bytes as saving the plot.
            TQyvStreamParser().SavePlot(plot, &buffer);
            EXPECT_EQ(copied.data(VorelPlotObjectFormat), whole);
        }
        if (!c.WithSeries) {
            // A plot without series still gives a text, but only a lone line break with no
            // captions.
            EXPECT_EQ(copied.text(), QStringLiteral("\r\n"));
        } else if (c.ExpectText) {
            EXPECT_TRUE(copied.text().startsWith(QStringLiteral("\"Date-Time\"\t"))) << copied.text().toStdString();
        }
    }
}

TEST_F(PlotCopyTest, OnlyAnnotationsGiveTheirStreamWithHeader20AndFold140)
{
    TAnnotationObject *note =
        Plot.GetAnnotationObjectsList().AddAnnotationObject(std::make_unique<TAnnotationHighlight>(1, 2, 3, 4));
    Plot.AddActivePlotObjects(note, nullptr);
    Plot.CopyToClipboard(false);
    // The expected bytes are built from the inside out: the annotation as it saves itself, fold
    // 140 around it, and the version 2.0 header in front.
    const QByteArray expected = ChecksummedFileOfVersion(
        "2.0", ChecksummedFold(140, Written(true, [&](TVeltWriter &w) { note->SaveToStream(w); })));
    EXPECT_EQ(Copied().data(VorelObjectFormat), expected);
    EXPECT_FALSE(Copied().hasText());
}

TEST_F(PlotCopyTest, AFailingClipboardPassesTheFailureOnAndKeepsItsContents)
{
    Plot.AttachNewSerieToNewYAxis(MakeSerie("a", {45100}));
    Plot.CopyToClipboard(false);
    const QByteArray before = Copied().data(VorelPlotObjectFormat);
    Memory->FailNextCalls = true;
    // With a second series the plot's stream would differ from the first copy, so equal bytes at
    // the end mean that the old contents stayed.
    Plot.AttachNewSerieToNewYAxis(MakeSerie("b", {45100}));
    EXPECT_THROW(Plot.CopyToClipboard(false), Exception);
    EXPECT_EQ(Copied().data(VorelPlotObjectFormat), before);
}
