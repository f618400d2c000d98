#include "plot_persist_fixture.h"

#include "core/browse/browse_virtual_data.h"
#include "plot/annotations/annotation_highlight.h"
#include "plot/annotations/annotation_text.h"
#include "plot/persist/qyv_stream_parser.h"
#include "support/qstring_print.h"

#include <vector>

namespace {

template <typename Save>
QByteArray Saved(Save save)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    save(buffer);
    return bytes;
}

// The fold an object writes for itself through a checksummed writer.
template <typename T>
QByteArray OwnFold(T &Object)
{
    return Written(true, [&](TVeltWriter &w) { Object.SaveToStream(w); });
}

bool Read(const QByteArray &Stream, std::vector<std::unique_ptr<TObject>> &Result)
{
    QByteArray copy = Stream;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return TQyvStreamParser().ReadObjects(Result, &buffer);
}

} // namespace

TEST_F(PlotPersistTest, SeriesStreamsHaveVersion15AndFold1000AndTheHeaderOnlyWhenAsked)
{
    std::unique_ptr<TSerie> s = MakeSerie("s", {45100, 45100.5});
    const QByteArray seriesFold = ChecksummedFold(1000, OwnFold(*s));
    const std::vector<TSerieObject *> list = {s.get()};
    EXPECT_EQ(Saved([&](QBuffer &b) { TQyvStreamParser().SaveSeries(true, list, &b); }),
              ChecksummedFileOfVersion("1.5", seriesFold));
    EXPECT_EQ(Saved([&](QBuffer &b) { TQyvStreamParser().SaveSeries(false, list, &b); }), seriesFold);
}

TEST_F(PlotPersistTest, AnnotationAndPlotStreamsHaveVersion20AndTheirFolds)
{
    TAnnotationHighlight highlight(10, 20, 30, 40);
    const std::vector<TAnnotationObject *> annotations = {&highlight};
    EXPECT_EQ(Saved([&](QBuffer &b) { TQyvStreamParser().SaveAnnotationObjects(annotations, &b); }),
              ChecksummedFileOfVersion("2.0", ChecksummedFold(140, OwnFold(highlight))));

    RemovePlotAnnotation(Plot);
    // An empty plot: items 139, 140 (an empty checksummed fold), 135 and 136.
    const QByteArray plotItems = Hex("8B 00 00 00 01 00 00 00 00 "
                                     "8C 00 00 00 01 00 00 00 8D "
                                     "87 00 00 00 04 00 00 00 00 00 00 00 "
                                     "88 00 00 00 04 00 00 00 00 00 00 00");
    EXPECT_EQ(Saved([&](QBuffer &b) { TQyvStreamParser().SavePlot(Plot, &b); }),
              ChecksummedFileOfVersion("2.0", ChecksummedFold(1001, plotItems)));
}

TEST_F(PlotPersistTest, ReadingGivesSeriesAndAnnotationsInStreamOrderAndAChangedByteAnswersFalse)
{
    std::unique_ptr<TSerie> a = MakeSerie("first", {45100, 45100.5});
    std::unique_ptr<TSerie> b = MakeSerie("second", {45101});
    const QByteArray stream = Saved([&](QBuffer &buf) {
        TQyvStreamParser().SaveSeries(true, {a.get(), b.get()}, &buf);
    });
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "a changed byte" : "as written");
        QByteArray bytes = stream;
        if (damaged) {
            // The "f" of the first caption becomes "F".
            const qsizetype at = bytes.indexOf(QByteArray("f\0i\0r\0s\0t", 9));
            ASSERT_GT(at, 0);
            bytes[at] = 'F';
        }
        std::vector<std::unique_ptr<TObject>> result;
        EXPECT_EQ(Read(bytes, result), !damaged);
        ASSERT_EQ(result.size(), 2u);
        const auto *first = dynamic_cast<TSerie *>(result[0].get());
        const auto *second = dynamic_cast<TSerie *>(result[1].get());
        ASSERT_TRUE(first && second);
        if (!damaged) {
            EXPECT_EQ(first->GetCaption(), QStringLiteral("first"));
        }
        EXPECT_EQ(first->GetDataSet()->Count(), 2);
        EXPECT_EQ(second->GetCaption(), QStringLiteral("second"));
        EXPECT_NE(dynamic_cast<const TPastedData *>(first->GetDataSet()->GetVariable()), nullptr);
    }

    TAnnotationText text(5, 5, 20, 10);
    text.SetText(QStringLiteral("Label"));
    std::vector<std::unique_ptr<TObject>> result;
    EXPECT_TRUE(Read(Saved([&](QBuffer &buf) { TQyvStreamParser().SaveAnnotationObjects({&text}, &buf); }), result));
    ASSERT_EQ(result.size(), 1u);
    const auto *readText = dynamic_cast<TAnnotationText *>(result[0].get());
    ASSERT_NE(readText, nullptr);
    EXPECT_EQ(readText->GetText(), QStringLiteral("Label"));
    EXPECT_EQ(readText->GetLeftPercent(), 5);
}

// Records, with each text, how many objects the reader had handed over by then.
class TCountingUI : public RecordingUIServices
{
public:
    explicit TCountingUI(const std::vector<std::unique_ptr<TObject>> &Result) : FResult(Result) {}
    void ShowMessage(const QString &text, TMsgDlgType type) override
    {
        ObjectsWhenShown.push_back(FResult.size());
        RecordingUIServices::ShowMessage(text, type);
    }
    std::vector<size_t> ObjectsWhenShown;

private:
    const std::vector<std::unique_ptr<TObject>> &FResult;
};

TEST_F(PlotPersistTest, TextsCollectedWhileReadingObjectsAreShownOnceAfterTheWholeStream)
{
    const QByteArray content =
        Envelope(1000, Envelope(4, Utf16StringItem(0x21565951, QStringLiteral("Series note")))) +
        Envelope(140, Envelope(152, Utf16StringItem(0x21565951, QStringLiteral("Annotation note")))) +
        Envelope(1000, Envelope(4, QByteArray()));
    std::vector<std::unique_ptr<TObject>> result;
    auto ui = std::make_unique<TCountingUI>(result);
    TCountingUI *shown = ui.get();
    SetUIServices(std::move(ui));
    EXPECT_TRUE(Read(PlainStream(content), result));
    EXPECT_EQ(result.size(), 3u);
    EXPECT_EQ(shown->Texts(),
              QStringList({QStringLiteral("Clipboard\r\n\r\nSeries note"), QStringLiteral("Annotation note")}));
    EXPECT_EQ(shown->ObjectsWhenShown, std::vector<size_t>({3, 3}));
}

TEST_F(PlotPersistTest, ItemsOutsideAnyObjectAndUnknownFoldsAreSkipped)
{
    // An integer at the top, a fold of no known kind, then a series.
    const QByteArray content = IntegerItem(77, 1) + Envelope(999, IntegerItem(12, 3)) +
                               Envelope(1000, Envelope(4, Utf16StringItem(11, QStringLiteral("kept"))));
    std::vector<std::unique_ptr<TObject>> result;
    EXPECT_TRUE(Read(PlainStream(content), result));
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(dynamic_cast<TSerie &>(*result[0]).GetCaption(), QStringLiteral("kept"));
}
