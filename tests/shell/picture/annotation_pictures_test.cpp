#include "core/series/serie_object.h"
#include "make_picture_fixture.h"
#include "platform/canvas/recording_canvas.h"
#include "plot/annotations/annotation_legend.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/annotations/annotation_text.h"
#include "support/shell/picture_giflib_reader.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTest>

namespace {

// The picture file as an outside program renders it to a PNG file beside it, at 96 pixels an
// inch; a null image when the program is missing or fails.
QImage RenderedByOutsideTool(const QString &Picture, int Width, int Height)
{
    const bool svg = Picture.endsWith(QStringLiteral(".svg"));
    const QString tool = svg ? QStringLiteral("rsvg-convert") : QStringLiteral("pdftoppm");
    const QString program = QStandardPaths::findExecutable(tool);
    EXPECT_FALSE(program.isEmpty()) << tool.toStdString() << " is missing (scripts/install-deps installs it)";
    if (program.isEmpty())
        return {};
    const QString base = Picture + QStringLiteral(".rendered");
    const QStringList arguments =
        svg ? QStringList{QStringLiteral("-w"),    QString::number(Width),        QStringLiteral("-h"),
                          QString::number(Height), QStringLiteral("-b"),          QStringLiteral("white"),
                          QStringLiteral("-o"),    base + QStringLiteral(".png"), Picture}
            : QStringList{QStringLiteral("-png"),
                          QStringLiteral("-r"),
                          QStringLiteral("96"),
                          QStringLiteral("-singlefile"),
                          Picture,
                          base};
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << ": " << process.readAllStandardError().toStdString();
        return {};
    }
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The box of the annotation whose text is drawn last (cut to the box) in a picture of Plot drawn into
// Target on a canvas of Width x Height.
TRect BoxInPicture(TQyvObjectPlot &Plot, const QString &Text, int Width, int Height, const TRect &Target)
{
    RecordingCanvas canvas(Width, Height);
    Plot.DrawPlot(canvas, Target);
    // Annotations come last, in front of the plot (whose caption strip may show the same text).
    const std::vector<TCanvasCall> &calls = canvas.Calls();
    for (auto call = calls.rbegin(); call != calls.rend(); ++call)
        if (call->Text == Text)
            return call->Kind == cckTextRect ? call->Rect : call->ClipRect;
    return {};
}

} // namespace

class AnnotationPicturesTest : public MakePictureTest
{
protected:
    void ClickOK()
    {
        QTest::mouseClick(Control<QPushButton>("btnOK"), Qt::LeftButton);
        ASSERT_TRUE(Closed());
        Dialog->setResult(0);
    }
    TAnnotationObjectsList &Annotations() { return Plot->GetAnnotationObjectsList(); }
};

// A GIF keeps to the colours the plot draws with; the legend, drawn without blending on such a
// canvas, leaves it exact: the file reads back as the rendered bitmap, pixel for pixel.
TEST_F(AnnotationPicturesTest, AGifWithALegendReadsBackAsTheBitmap)
{
    Annotations().AddAnnotationObject(std::make_unique<TAnnotationLegend>(50, 5, 45, 25));
    Choose(ptGif, false, true, InFolder(QStringLiteral("legend.gif")));
    ClickOK();
    const QImage rendered = *Dialog->GetPreviewBitmap();
    ASSERT_EQ(rendered.size(), QSize(500, 320));
    const TRect box = BoxInPicture(*Plot, QStringLiteral("Glucose"), 500, 320, TRect{0, 0, 500, 320});
    ASSERT_FALSE(box.IsEmpty());
    // The captions are in the box: pixels in the series' colours, not only the white and the frame.
    QSet<QRgb> inBox;
    for (int y = box.Top + 1; y < box.Bottom - 1; ++y)
        for (int x = box.Left + 1; x < box.Right - 1; ++x)
            inBox << rendered.pixel(x, y);
    EXPECT_GE(inBox.size(), 3) << "white and the two series' colours";

    const QImage decoded = DecodePictureWithGiflib(InFolder(QStringLiteral("legend.gif")));
    ASSERT_EQ(decoded.size(), rendered.size());
    EXPECT_EQ(DifferentPixels(decoded.convertToFormat(QImage::Format_RGB32), rendered).size(), 0u);
}

// The legend goes into the vector pictures as lines and text, not as an image (which a PDF
// writer stores as a JPEG): the SVG holds no image element and its captions as text, the PDF no
// image at all, as poppler's pdfimages lists them.
TEST_F(AnnotationPicturesTest, TheLegendIsNoImageInSvgOrPdf)
{
    Annotations().AddAnnotationObject(std::make_unique<TAnnotationLegend>(50, 5, 45, 25));
    Choose(ptSvg, false, true, InFolder(QStringLiteral("legend.svg")));
    ClickOK();
    QFile svg(InFolder(QStringLiteral("legend.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray svgBytes = svg.readAll();
    EXPECT_FALSE(svgBytes.contains("<image"));
    EXPECT_GE(svgBytes.count(">Glucose<"), 2) << "the legend's caption beside the picture's own legend line";

    Choose(ptPdf, false, true, InFolder(QStringLiteral("legend.pdf")));
    ClickOK();
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    ASSERT_FALSE(pdfimages.isEmpty()) << "pdfimages is missing (scripts/install-deps installs poppler-utils)";
    QProcess list;
    list.start(pdfimages, {QStringLiteral("-list"), InFolder(QStringLiteral("legend.pdf"))});
    ASSERT_TRUE(list.waitForFinished(60000));
    ASSERT_EQ(list.exitCode(), 0) << list.readAllStandardError().toStdString();
    // A header of two lines, then one line per image.
    const QList<QByteArray> lines = list.readAllStandardOutput().trimmed().split('\n');
    EXPECT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
}

// A text annotation longer than its box is cut at the box in the vector pictures as in the
// bitmaps: rendered by outside programs, the picture beyond the box is the one of the same plot
// whose note is empty, and within the box the text shows.
TEST_F(AnnotationPicturesTest, ALongTextAnnotationStaysInItsBoxInSvgAndPdf)
{
    auto note = std::make_unique<TAnnotationText>(20, 40, 25, 8);
    TAnnotationText *text = note.get();
    Annotations().AddAnnotationObject(std::move(note));
    const int width = Plot->width() + 10;
    const int height = Plot->height() + 10;
    for (const TPictureType type : {ptSvg, ptPdf}) {
        const QString extension = type == ptSvg ? QStringLiteral(".svg") : QStringLiteral(".pdf");
        SCOPED_TRACE(extension.toStdString());
        const auto picture = [&](const QString &Note, const QString &Name) {
            text->SetText(Note);
            Choose(type, false, true, InFolder(Name + extension));
            ClickOK();
            return RenderedByOutsideTool(InFolder(Name + extension), width, height);
        };
        const QString longNote = QStringLiteral("Heart rate rose sharply after the second dose of the drug");
        const QImage withNote = picture(longNote, QStringLiteral("long"));
        // The vector pictures hold the plot drawn 1 px in from their corner.
        const TRect box = BoxInPicture(*Plot, longNote, width, height, TRect{1, 1, Plot->width(), Plot->height()});
        const QImage without = picture(QString(), QStringLiteral("empty"));
        ASSERT_FALSE(withNote.isNull());
        ASSERT_EQ(withNote.size(), without.size());
        ASSERT_FALSE(box.IsEmpty());
        // A pixel's room round the box for the blending at its edges.
        const QRect inside = box.ToQRect().adjusted(-1, -1, 1, 1);
        int outside = 0;
        int within = 0;
        for (int y = 0; y < withNote.height(); ++y)
            for (int x = 0; x < withNote.width(); ++x)
                if (withNote.pixel(x, y) != without.pixel(x, y))
                    ++(inside.contains(x, y) ? within : outside);
        EXPECT_EQ(outside, 0) << "text outside the box";
        EXPECT_GT(within, 20) << "the text is drawn in its box";
    }
}

// A legend caption wider than its box is cut at the box in SVG as on the screen: rendered by
// Qt's own SVG renderer and by rsvg-convert, the picture beyond the box is the one of the same
// plot without the legend, and within the box the captions show.
TEST_F(AnnotationPicturesTest, ALegendsLongCaptionStaysInItsBoxInSvg)
{
    const QString caption = QStringLiteral("Glucose in capillary blood after the second dose of insulin");
    Plot->GetSeries().Get(0)->SetCaption(caption);
    TAnnotationObject *legend = Annotations().AddAnnotationObject(std::make_unique<TAnnotationLegend>(50, 5, 30, 25));
    const int width = Plot->width() + 10;
    const int height = Plot->height() + 10;
    const auto svg = [&](const QString &Name) {
        Choose(ptSvg, false, true, InFolder(Name));
        ClickOK();
        return InFolder(Name);
    };
    const QString withLegend = svg(QStringLiteral("legend.svg"));
    // The vector pictures hold the plot drawn 1 px in from their corner.
    const TRect box = BoxInPicture(*Plot, caption, width, height, TRect{1, 1, Plot->width(), Plot->height()});
    ASSERT_FALSE(box.IsEmpty());
    ASSERT_GT(RecordingCanvas().TextWidth(caption), box.Width()) << "the caption is wider than its box";
    const std::unique_ptr<TAnnotationObject> removed = Annotations().RemoveAnnotationObject(legend);
    const QString withoutLegend = svg(QStringLiteral("plain.svg"));

    const auto byQt = [&](const QString &File) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QSvgRenderer renderer(File);
        EXPECT_TRUE(renderer.isValid()) << File.toStdString();
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, width, height));
        return image;
    };
    struct TRendering
    {
        const char *Name;
        QImage With;
        QImage Without;
    };
    const TRendering renderings[] = {
        {"QSvgRenderer", byQt(withLegend), byQt(withoutLegend)},
        {"rsvg-convert", RenderedByOutsideTool(withLegend, width, height),
         RenderedByOutsideTool(withoutLegend, width, height)},
    };
    // A pixel's room round the box for the blending at its edges.
    const QRect inside = box.ToQRect().adjusted(-1, -1, 1, 1);
    for (const TRendering &r : renderings) {
        SCOPED_TRACE(r.Name);
        ASSERT_FALSE(r.With.isNull());
        ASSERT_EQ(r.With.size(), r.Without.size());
        int outside = 0;
        int within = 0;
        for (int y = 0; y < r.With.height(); ++y)
            for (int x = 0; x < r.With.width(); ++x)
                if (r.With.pixel(x, y) != r.Without.pixel(x, y))
                    ++(inside.contains(x, y) ? within : outside);
        EXPECT_EQ(outside, 0) << "legend pixels outside its box";
        EXPECT_GT(within, 100) << "the legend is drawn in its box";
    }
}
