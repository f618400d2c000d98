/*
 * Tests the record a plot writes of itself and how it is read back. Writing is checked byte by
 * byte against tables of items: window items first if the plot sits on a form, then the fold and
 * the states, and the comment last. Reading goes through the fixture's ReadPlot, which hands the
 * items to the plot and then calls DoEndReadStream, where collected texts are shown. The streams
 * are built by hand or saved from one plot and loaded into another, and the tests then look at the
 * form, the axes of each series and the annotations.
 */
#include "plot_persist_fixture.h"

#include "core/browse/browse_virtual_data.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/persist/qyv_stream_parser.h"
#include "support/qstring_print.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <vector>

namespace {

// Items 139, 140 (empty), 135 and 136 of a plot in its first states, without checksums.
constexpr const char *kStatesOfANewPlot = "8B 00 00 00 01 00 00 00 00 "
                                          "8C 00 00 00 00 00 00 00 "
                                          "87 00 00 00 04 00 00 00 00 00 00 00 "
                                          "88 00 00 00 04 00 00 00 00 00 00 00";

// The window items of "Pl" at (15, 25), 400 x 300, with the plot 30 px below the client area's
// top and 200 px high; item 80 follows.
constexpr const char *kFormItems = "81 00 00 00 08 00 00 00 02 00 00 00 50 00 6C 00 "
                                   "82 00 00 00 04 00 00 00 0F 00 00 00 "
                                   "83 00 00 00 04 00 00 00 19 00 00 00 "
                                   "85 00 00 00 04 00 00 00 2C 01 00 00 "
                                   "84 00 00 00 04 00 00 00 90 01 00 00 "
                                   "9D 00 00 00 04 00 00 00 1E 00 00 00 "
                                   "9E 00 00 00 04 00 00 00 46 00 00 00 ";
// Item 80: a normal and a maximized window.
constexpr const char *kNormalWindow = "50 00 00 00 04 00 00 00 00 00 00 00 ";
// Differs from the normal window only in its value, 2 instead of 0.
constexpr const char *kMaximizedWindow = "50 00 00 00 04 00 00 00 02 00 00 00 ";

// Item 70 holding "{\rtf1}".
constexpr const char *kComment = "46 00 00 00 12 00 00 00 02 00 00 00 7B 00 5C 00 72 00 74 00 66 00 31 00 7D 00";

// A window holding a panel at y = 10 that holds the plot at y = 20.
struct TPlotOnAForm
{
    // The plot ends up 10 + 20 = 30 px below the top of the form, which leaves 300 - 30 - 200 = 70
    // px under it. These are the last two values in kFormItems, so a change of geometry here needs
    // new bytes there.
    TPlotOnAForm()
    {
        Form.setWindowTitle(QStringLiteral("Pl"));
        Form.move(15, 25);
        Form.resize(400, 300);
        Panel->setGeometry(0, 10, 400, 250);
        Plot->setGeometry(0, 20, 400, 200);
    }
    // Form must stay the first member. Members are built in the order they are declared, and Panel
    // needs Form as its parent, as Plot needs Panel. The Qt parents also free both, so nothing
    // deletes them here.
    QWidget Form;
    QWidget *Panel = new QWidget(&Form);
    TQyvObjectPlot *Plot = new TQyvObjectPlot(Panel);
};

// A null axis gives -1 without a search, so that tests can write "no axis" as a number beside real
// positions.
int32_t IndexOrNone(const TAxisList &List, const TAxis *Axis) { return Axis ? List.IndexOf(Axis) : -1; }

} // namespace

TEST_F(PlotPersistTest, APlotOnNoFormStartsWithItem139AndAnEmptyPlotStillWritesItsFoldAndStates)
{
    // The plot's own annotation would otherwise be written inside item 140, which the table has
    // empty.
    RemovePlotAnnotation(Plot);
    EXPECT_EQ(PlotItems(Plot), Hex(kStatesOfANewPlot));
    // An empty comment writes no item 70 either.
    Plot.OnRichTextComment = [](TObject *, QString &Comment, bool GetComment) {
        // GetComment is true when the plot asks for the text to write, and false when it hands
        // over a text it has read.
        if (GetComment)
            Comment.clear();
    };
    EXPECT_EQ(PlotItems(Plot), Hex(kStatesOfANewPlot));
}

TEST_F(PlotPersistTest, APlotOnAFormWritesTheWindowItemsFirstAndTheCommentLast)
{
    TPlotOnAForm onForm;
    RemovePlotAnnotation(*onForm.Plot);
    onForm.Plot->OnRichTextComment = [](TObject *, QString &Comment, bool GetComment) {
        if (GetComment)
            Comment = QStringLiteral("{\\rtf1}");
    };
    EXPECT_EQ(PlotItems(*onForm.Plot), Hex(kFormItems) + Hex(kNormalWindow) + Hex(kStatesOfANewPlot) + Hex(kComment));
}

// A plot window is a sub-window of the main window: its own place, size and margins are written,
// not those of the main window around it (whose size every reopened plot took).
TEST_F(PlotPersistTest, APlotInASubWindowWritesThatWindowsItems)
{
    QWidget main;
    main.resize(1000, 800);
    auto *area = new QMdiArea(&main);
    area->setGeometry(0, 40, 1000, 760);
    // The widget starts without a parent; addSubWindow puts it into the sub-window, which then
    // owns it.
    auto *client = new QWidget;
    auto *panel = new QWidget(client);
    panel->setGeometry(0, 10, 400, 250);
    auto *plot = new TQyvObjectPlot(panel);
    plot->setGeometry(0, 20, 400, 200);
    QMdiSubWindow *window = area->addSubWindow(client);
    window->setWindowTitle(QStringLiteral("Pl"));
    main.show();
    window->setGeometry(15, 25, 400, 300);
    // Pending layout events are handled first, so that the client height read below is the final
    // one.
    QApplication::processEvents();
    RemovePlotAnnotation(*plot);
    // The 300 px of the sub-window include its title bar and frame, whose size depends on the
    // style. The space under the plot is therefore worked out from the real client height, less
    // the 30 px above the plot and its own 200 px.
    const int32_t bottom = client->height() - 30 - 200;
    // The plot and the space above it take 30 + 200 = 230 px, so a taller client leaves a bottom
    // margin above zero.
    ASSERT_GT(client->height(), 230);
    const QByteArray bottomItem =
        Hex("9E 00 00 00 04 00 00 00") + QByteArray(reinterpret_cast<const char *>(&bottom), 4);
    // Cutting 12 bytes removes the table's last item, the margin of 70 px, with four bytes each
    // for number, length and value. The item worked out above takes its place.
    EXPECT_EQ(PlotItems(*plot), Hex(kFormItems).chopped(12) + bottomItem + Hex(kNormalWindow) + Hex(kStatesOfANewPlot));

    // Read back, the items go to the sub-window; the main window stays as it is.
    window->setWindowTitle(QString());
    // Title and geometry are moved away from the written values, so the checks below can only hold
    // if reading sets them again.
    window->setGeometry(0, 0, 200, 200);
    ReadPlot(*plot, PlainStream(Envelope(1001, Hex(kFormItems) + Hex(kNormalWindow) + Hex(kStatesOfANewPlot))));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pl"));
    EXPECT_EQ(window->geometry(), QRect(15, 25, 400, 300));
    EXPECT_EQ(main.size(), QSize(1000, 800));
}

TEST_F(PlotPersistTest, ReadingTheWindowItemsAppliesThemToTheNearestFormAndTheCommentToTheOwner)
{
    TPlotOnAForm onForm;
    QString comment;
    onForm.Plot->OnRichTextComment = [&](TObject *, QString &Comment, bool GetComment) {
        if (!GetComment)
            comment = Comment;
    };
    onForm.Form.setWindowTitle(QString());
    onForm.Form.move(0, 0);
    onForm.Form.resize(100, 100);
    // The stream asks for a maximized window but also carries the normal place and size. Both must
    // survive: the state shows at once, the geometry when the window is restored.
    ReadPlot(*onForm.Plot, PlainStream(Envelope(1001, Hex(kFormItems) + Hex(kMaximizedWindow) + Hex(kStatesOfANewPlot) +
                                                          Hex(kComment))));
    EXPECT_EQ(onForm.Form.windowTitle(), QStringLiteral("Pl"));
    EXPECT_TRUE(onForm.Form.windowState().testFlag(Qt::WindowMaximized));
    // The geometry of a window restored from maximized.
    onForm.Form.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(onForm.Form.pos(), QPoint(15, 25));
    EXPECT_EQ(onForm.Form.size(), QSize(400, 300));
    EXPECT_EQ(comment, QStringLiteral("{\\rtf1}"));

    // Without a form the same items are read and ignored.
    ReadPlot(Plot, PlainStream(Envelope(1001, Hex(kFormItems) + Hex(kMaximizedWindow) + Hex(kStatesOfANewPlot))));
    EXPECT_EQ(Plot.GetSeries().SerieCount(), 0);
}

TEST_F(PlotPersistTest, ReadingBackAttachesEachSeriesToTheAxesItsItemsName)
{
    TSerieObject *a = Plot.AttachNewSerieToNewYAxis(MakeSerie("a", {45100, 45100.25, 45100.5}));
    TSerieObject *b = Plot.AttachNewSerieToNewYAxis(MakeSerie("b", {45100.1}));
    // The positions 0 and 0 put c on axes that exist already, so it shares the Y axis of a, while
    // a and b each got a new one.
    Plot.AttachNewSerie(MakeSerie("c", {45100.2, 45100.3}), 0, 0);
    // If a and b shared a Y axis, the positions compared after reading could not tell a right
    // attachment from a wrong one.
    ASSERT_NE(a->GetUseYAxis(), b->GetUseYAxis());

    QByteArray stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::WriteOnly);
    TQyvStreamParser().SavePlot(Plot, &buffer);

    TQyvObjectPlot read;
    EXPECT_TRUE(ReadPlot(read, stream));
    ASSERT_EQ(read.GetXAxis().Count(), 1);
    ASSERT_EQ(read.GetYAxis().Count(), 2);
    ASSERT_EQ(read.GetSeries().SerieCount(), 3);
    const std::vector<std::pair<QString, int32_t>> expected = {{"a", 0}, {"b", 1}, {"c", 0}};
    for (int32_t i = 0; i < 3; ++i) {
        const TSerieObject &serie = *read.GetSeries().Get(i);
        EXPECT_EQ(serie.GetCaption(), expected[static_cast<size_t>(i)].first);
        EXPECT_EQ(serie.GetUseXAxis(), read.GetXAxis().Get(0));
        EXPECT_EQ(IndexOrNone(read.GetYAxis(), serie.GetUseYAxis()), expected[static_cast<size_t>(i)].second);
        EXPECT_EQ(serie.GetDataSet()->Count(), Plot.GetSeries().Get(i)->GetDataSet()->Count());
        // Whatever the data came from before, a series read from a stream has a TPastedData as its
        // variable.
        EXPECT_NE(dynamic_cast<const TPastedData *>(serie.GetDataSet()->GetVariable()), nullptr);
    }
    EXPECT_TRUE(read.GetXAxis().Get(0)->GetHorizontal());
    EXPECT_FALSE(read.GetYAxis().Get(1)->GetHorizontal());
}

TEST_F(PlotPersistTest, AxisPositionsThePlotDoesNotHaveGiveNoXAxisAndTheFirstYAxis)
{
    struct TCase
    {
        int XAxes;
        int YAxes;
        int32_t Item12;
        int32_t Item13;
        // Positions in the plot's axis lists, with -1 for a series left without that axis.
        int32_t ExpectedX;
        int32_t ExpectedY;
    };
    const TCase cases[] = {
        {1, 2, 0, 1, 0, 1},   // positions it has
        {1, 2, 3, 7, -1, 0},  // beyond both lists
        {1, 0, 0, 2, 0, -1},  // no Y axis at all
        {0, 1, 0, -1, -1, 0}, // no X axis, a negative Y position
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.XAxes << " X, " << c.YAxes << " Y, items " << c.Item12 << ", "
                                        << c.Item13);
        QByteArray content;
        // Empty envelopes 5 and 6 each add an axis, X and Y. Envelope 4 is the series, which names
        // its axes by position in items 12 and 13.
        for (int i = 0; i < c.XAxes; ++i)
            content += Envelope(5, QByteArray());
        for (int i = 0; i < c.YAxes; ++i)
            content += Envelope(6, QByteArray());
        content += Envelope(4, IntegerItem(12, c.Item12) + IntegerItem(13, c.Item13));
        TQyvObjectPlot read;
        EXPECT_NO_THROW(ReadPlot(read, PlainStream(Envelope(1001, content))));
        ASSERT_EQ(read.GetSeries().SerieCount(), 1);
        const TSerieObject &serie = *read.GetSeries().Get(0);
        // The two directions fall back differently. In the second row, position 3 is beyond the
        // single X axis and the series gets none, while 7 is beyond the two Y axes and the series
        // gets the one at 0. It is left without a Y axis only if the plot has none, as in the
        // third row.
        EXPECT_EQ(IndexOrNone(read.GetXAxis(), serie.GetUseXAxis()), c.ExpectedX);
        EXPECT_EQ(IndexOrNone(read.GetYAxis(), serie.GetUseYAxis()), c.ExpectedY);
    }
}

TEST_F(PlotPersistTest, TextsCollectedWhileReadingAreShownOnceAfterTheRecordUnderTheFileName)
{
    // The two texts sit at different depths, one directly in a series and one in annotation 152
    // inside fold 140, and both have to be collected.
    const QByteArray content = Envelope(4, Utf16StringItem(0x21565951, QStringLiteral("Series note"))) +
                               Envelope(140, Envelope(152, Utf16StringItem(0x21565951, QStringLiteral("Note 2"))));
    ReadPlot(Plot, PlainStream(Envelope(1001, content)), QStringLiteral("plot.vrl"));
    // The file name and an empty line head the first text only; the second is shown as it is.
    EXPECT_EQ(UI->Texts(), QStringList({QStringLiteral("plot.vrl\r\n\r\nSeries note"), QStringLiteral("Note 2")}));
    // On top of the plot's own annotation.
    ASSERT_EQ(Plot.GetAnnotationObjectsList().Count(), 2);
    EXPECT_EQ(Plot.GetAnnotationObjectsList().Get(1)->RecordType(), 152);
    // ReadPlot has already ended the reading once. Ending it again finds no texts left to show, so
    // the count stays at 2.
    Plot.DoEndReadStream(QStringLiteral("plot.vrl"));
    EXPECT_EQ(UI->Texts().size(), 2);
}

TEST_F(PlotPersistTest, AReadPlotAnnotationTakesThePlaceOfTheNewPlotsOwn)
{
    // The saved plot keeps its own annotation here, so the stream brings one to a plot that
    // already has one.
    QByteArray stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::WriteOnly);
    TQyvStreamParser().SavePlot(Plot, &buffer);

    TQyvObjectPlot read;
    ReadPlot(read, stream);
    const TAnnotationObjectsList &annotations = read.GetAnnotationObjectsList();
    // Simply adding the annotation from the stream would give 2.
    ASSERT_EQ(annotations.Count(), 1);
    EXPECT_EQ(annotations.Get(0), annotations.PlotAnnotation());
}
