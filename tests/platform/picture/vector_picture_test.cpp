/*
 * Records drawings into PDF and SVG pictures and checks the bytes they hold and the files they
 * save. A picture is created with its size in pixels, filled through the canvas that Record hands
 * to a callback, and only then saved. The tests cover the PDF page size, saves that fail, and
 * texts with characters that XML forbids.
 */
#include "platform/base/exception.h"
#include "platform/canvas/canvas.h"
#include "platform/picture/pdf_picture.h"
#include "platform/picture/svg_picture.h"
#include "support/pdf_info.h"
#include "support/xml_check.h"

#include <QDir>
#include <QFile>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

void DrawVectorPictureSample(TCanvas &Canvas)
{
    Canvas.Brush() = TBrush{clRed, bsSolid};
    Canvas.FillRect(TRect{10, 10, 100, 60});
    Canvas.TextOut(20, 70, QStringLiteral("Glucose"));
}

QByteArray VectorPictureFileBytes(const QString &FileName)
{
    // A file that does not open gives empty bytes, which cannot equal the PDF data compared with
    // them.
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The page is the picture's size at 96 pixels per inch, 3/4 of a point per pixel, in the whole
// points that PDF pages are laid out in.
TEST(PdfPicture, RecordsOnePageOfThePicturesSize)
{
    struct Case
    {
        int Width;
        int Height;
    };
    QTemporaryDir folder;
    // 410 x 310 pixels are 307.5 x 232.5 points, cut to 307 x 232; 96 x 960 is exactly 72 x 720; 2
    // x 2 comes down to 1 x 1. Back in pixels, 307 points are about 409.3, hence the tolerance of
    // 1 on the canvas bounds.
    for (const Case &c : {Case{410, 310}, Case{96, 960}, Case{2, 2}}) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
        TPdfPicture picture(c.Width, c.Height);
        EXPECT_TRUE(picture.GetData().isEmpty());
        picture.Record([&](TCanvas &Canvas) {
            EXPECT_NEAR(Canvas.GetBoundsRect().Right, c.Width, 1);
            EXPECT_NEAR(Canvas.GetBoundsRect().Bottom, c.Height, 1);
            EXPECT_EQ(Canvas.GetPixelsPerInch(), 96);
            DrawVectorPictureSample(Canvas);
        });
        EXPECT_TRUE(picture.GetData().startsWith("%PDF-"));
        const QString file = folder.filePath(QStringLiteral("picture.pdf"));
        picture.SaveToFile(file);
        EXPECT_EQ(VectorPictureFileBytes(file), picture.GetData());
        const TPdfInfo info = ReadPdfInfo(file);
        EXPECT_EQ(info.Pages, 1);
        EXPECT_EQ(info.PageSizeInPoints.width(), std::floor(c.Width * 0.75));
        EXPECT_EQ(info.PageSizeInPoints.height(), std::floor(c.Height * 0.75));
    }
}

// A file that cannot be written raises the platform's error and leaves what was there whole.
TEST(VectorPictures, AFailedSaveRaisesAndLeavesTheOldFileAlone)
{
    QTemporaryDir folder;
    const QString blocked = folder.filePath(QStringLiteral("folder.pdf"));
    // A folder that is not empty stands under the target name, so it can neither be opened as a
    // file nor replaced by one.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    TPdfPicture pdf(50, 40);
    pdf.Record(DrawVectorPictureSample);
    EXPECT_THROW(pdf.SaveToFile(blocked), EInOutError);
    TSvgPicture svg(50, 40);
    svg.Record(DrawVectorPictureSample);
    EXPECT_THROW(svg.SaveToFile(blocked), EInOutError);
    EXPECT_TRUE(QDir(blocked + QStringLiteral("/inside")).exists());
    EXPECT_THROW(svg.SaveToFile(folder.filePath(QStringLiteral("missing/picture.svg"))), EInOutError);

    const QString svgFile = folder.filePath(QStringLiteral("picture.svg"));
    // The same picture saves after two failed attempts, so a failure does not use up its recorded
    // data.
    svg.SaveToFile(svgFile);
    QSvgRenderer renderer(svgFile);
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 50, 40));
}

TEST(SvgPicture, CharactersXmlDoesNotAllowAreLeftOutOfTheDrawnTexts)
{
    for (const NonXmlText &c : NonXmlTexts()) {
        SCOPED_TRACE(c.What);
        TSvgPicture svg(200, 40);
        svg.Record([&](TCanvas &Canvas) { Canvas.TextOut(5, 5, c.Text); });
        // An empty string means the checker had nothing to complain about.
        EXPECT_EQ(XmlLintComplaint(svg.GetData()), QString());
        // The generator draws the text in runs from tab to tab and font to font.
        EXPECT_TRUE(XmlCharacterDataOf(svg.GetData()).contains(QString(c.Kept).remove(u'\t')))
            << XmlCharacterDataOf(svg.GetData()).toStdString();
    }
}
