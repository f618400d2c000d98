/*
 * Writes the bitmap of a picture control to disk, as BMP through Qt's image writer or as GIF
 * through a colour table and a pixel array. SetImage picks the control and ties its destruction to
 * Notification. SaveAs then reads whatever bitmap the control holds at that moment, so the control
 * must have been given one first.
 */
#include "shell/picture/bmp_to_gif.h"

#include "platform/base/exception.h"
#include "platform/gif/gifunit.h"
#include "platform/picture/picture_file.h"
#include "shell/picture/picture_image.h"
#include "shell/picture/replace_extension.h"

#include <QBuffer>
#include <QImage>

namespace {

void SaveBitmapFile(const QImage &Bitmap, const QString &FileName)
{
    // The BMP is encoded in memory first, so a failed encoding raises before the target file is
    // involved.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !Bitmap.save(&buffer, "BMP"))
        throw Exception(QStringLiteral("The bitmap cannot be written as a BMP file."));
    SavePictureBytes(FileName, bytes);
}

void SaveGifFile(const QImage &Bitmap, const QString &FileName)
{
    TColorTable colors;
    TByteArray2D pixels;
    BitmapToPixels(Bitmap, colors, pixels);
    TGifFile gif;
    gif.AddSubImage(colors, pixels);
    gif.SaveToFile(FileName);
}

} // namespace

TBmpToGif::TBmpToGif(QObject *AOwner) : QObject(AOwner) {}

void TBmpToGif::SetImage(TPictureImage *AImage)
{
    if (FImage == AImage)
        return;
    if (FImageObject)
        disconnect(FImageObject, &QObject::destroyed, this, nullptr);
    FImage = AImage;
    FImageObject = AImage;
    // The signal comes from QObject's destructor, when the TPictureImage part is already gone, so
    // only the QObject pointer is compared.
    if (FImageObject)
        connect(FImageObject, &QObject::destroyed, this, [this](QObject *Gone) { Notification(Gone, opRemove); });
}

void TBmpToGif::Notification(QObject *AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent == FImageObject) {
        FImage = nullptr;
        FImageObject = nullptr;
    }
}

void TBmpToGif::SaveAs(TImageType ImageType, QString FileName) const
{
    if (!FImage)
        throw Exception(QStringLiteral("Exception:Image not assigned"));
    const QImage *bitmap = FImage->GetBitmap();
    if (!bitmap || bitmap->isNull())
        throw Exception(QStringLiteral("Exception:No bitmap assigned"));
    if (ImageType == BMP) {
        // FileName is this method's own copy; "plot.gif" saved as BMP becomes "plot.bmp" without
        // changing the caller's string.
        ReplaceExtension(FileName, QStringLiteral(".bmp"));
        SaveBitmapFile(*bitmap, FileName);
    } else {
        ReplaceExtension(FileName, QStringLiteral(".gif"));
        SaveGifFile(*bitmap, FileName);
    }
}
