/*
 * Checks the saver that writes the bitmap of a picture image to a GIF or BMP file. The saver is
 * given an image, the image a bitmap, and SaveAs puts the type's extension on the name; the files
 * are then read back and compared pixel for pixel. The other tests cover a missing image or
 * bitmap, an image destroyed while the saver still refers to it, and a target that cannot be
 * replaced.
 */
#include "platform/base/exception.h"
#include "shell/picture/bmp_to_gif.h"
#include "shell/picture/picture_image.h"
#include "support/qstring_print.h"
#include "support/shell/picture_giflib_reader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Four colours in bands and a diagonal, so that rows and columns cannot be mixed up unseen.
QImage BmpToGifBandedBitmap()
{
    // Width and height differ, so swapped dimensions show as well. Red fills rows 0 to 4, green
    // the first ten columns below it, and the rest stays white.
    QImage image(37, 23, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    QPainter painter(&image);
    painter.fillRect(0, 0, 37, 5, qRgb(200, 0, 0));
    painter.fillRect(0, 5, 10, 18, qRgb(0, 128, 0));
    // Runs from (10, 0) to (32, 22), the bottom row, and crosses both the red band and the white.
    for (int i = 0; i < 23; ++i)
        image.setPixel(10 + i, i, qRgb(0, 0, 255));
    return image;
}

// The message must match exactly. Whether or not an error came, no file may be left under the
// name.
void ExpectBmpToGifError(const TBmpToGif &Saver, const QString &FileName, const QString &Message)
{
    try {
        Saver.SaveAs(TBmpToGif::GIF, FileName);
        ADD_FAILURE() << "no error for " << Message.toStdString();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), Message);
    }
    EXPECT_FALSE(QFile::exists(FileName));
}

} // namespace

TEST(BmpToGif, SavesTheImagesBitmapUnderTheTypesExtension)
{
    QTemporaryDir folder;
    // SetBitmap takes a pointer, so the bitmap is declared first and outlives the image.
    const QImage bitmap = BmpToGifBandedBitmap();
    TPictureImage image;
    image.SetBitmap(&bitmap);
    TBmpToGif saver;
    saver.SetImage(&image);

    saver.SaveAs(TBmpToGif::GIF, folder.filePath(QStringLiteral("plot.png")));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("plot.png"))));
    EXPECT_EQ(DecodePictureWithGiflib(folder.filePath(QStringLiteral("plot.gif"))), bitmap);

    saver.SaveAs(TBmpToGif::BMP, folder.filePath(QStringLiteral("plot.png")));
    QFile bmp(folder.filePath(QStringLiteral("plot.bmp")));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    EXPECT_EQ(bmp.read(2), QByteArray("BM"));
    QImage read;
    ASSERT_TRUE(read.load(bmp.fileName(), "BMP"));
    // QImage's comparison takes the format into account, and a loaded BMP need not come back as
    // RGB32.
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), bitmap);
}

TEST(BmpToGif, WithoutAnImageOrABitmapItRaisesAndWritesNothing)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("plot.gif"));
    TBmpToGif saver;
    ExpectBmpToGifError(saver, name, QStringLiteral("Exception:Image not assigned"));

    TPictureImage image;
    saver.SetImage(&image);
    ExpectBmpToGifError(saver, name, QStringLiteral("Exception:No bitmap assigned"));
    // A null QImage is set here, and it must count as no bitmap at all.
    const QImage empty;
    image.SetBitmap(&empty);
    ExpectBmpToGifError(saver, name, QStringLiteral("Exception:No bitmap assigned"));
}

TEST(BmpToGif, LetsGoOfItsImageWhenTheImageGoes)
{
    TBmpToGif saver;
    auto image = std::make_unique<TPictureImage>();
    saver.SetImage(image.get());
    EXPECT_EQ(saver.GetImage(), image.get());
    image.reset();
    EXPECT_EQ(saver.GetImage(), nullptr);

    // One it was given before no longer counts.
    auto first = std::make_unique<TPictureImage>();
    TPictureImage second;
    saver.SetImage(first.get());
    saver.SetImage(&second);
    first.reset();
    // The destruction of the first image must not clear the reference to the second.
    EXPECT_EQ(saver.GetImage(), &second);
}

TEST(BmpToGif, AFileThatCannotBeReplacedStaysWhole)
{
    QTemporaryDir folder;
    const QImage bitmap = BmpToGifBandedBitmap();
    TPictureImage image;
    image.SetBitmap(&bitmap);
    TBmpToGif saver;
    saver.SetImage(&image);
    // A folder of the target's name cannot be replaced by a file, even by root.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("plot.bmp/inside")));
    // The name has no extension, so the target becomes plot.bmp, which is the folder made above.
    EXPECT_THROW(saver.SaveAs(TBmpToGif::BMP, folder.filePath(QStringLiteral("plot"))), EInOutError);
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("plot.bmp/inside"))).exists());
}
