/*
 * Loads a picture file into memory and draws it at whatever size is asked. LoadFromFile empties
 * the object, reads the bytes and picks a loader by extension; the loader sets kind and size only
 * once its decoding has succeeded. Afterwards the picture lives either as pixels in FImage or as a
 * renderer in FSvg, and Draw and ToImage choose between them by whether FSvg is set. JPEG bytes
 * are kept as well, so that new settings can be applied without the file.
 */
#include "shell/image_viewer/viewer_picture.h"

#include "platform/base/exception.h"
#include "platform/picture/metafile_converter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Decides whether a JPEG must be decoded again. A setting left out of this comparison would have
// no effect on a picture already loaded.
bool SameJPEGSettings(const TJPEGSettings &A, const TJPEGSettings &B)
{
    return A.PixelFormat == B.PixelFormat && A.Scale == B.Scale && A.Smoothing == B.Smoothing &&
           A.Grayscale == B.Grayscale && A.Performance == B.Performance;
}

// The file's bytes; Exists is false when it is gone. A file larger than a picture may be is not
// read.
struct TPictureFileBytes
{
    bool Exists = false;
    bool TooLarge = false;
    QByteArray Bytes;
};

TPictureFileBytes ReadPictureFile(const QString &FileName)
{
    TPictureFileBytes read;
    QFile file(FileName);
    if (!file.exists())
        return read;
    if (!file.open(QIODevice::ReadOnly)) {
        // Gone between the two questions: as if it had never been there.
        if (!file.exists())
            return read;
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    }
    read.Exists = true;
    // The size is checked before reading, so an oversized file never fills memory.
    if (file.size() > MaxPictureBytes) {
        read.TooLarge = true;
        return read;
    }
    read.Bytes = file.readAll();
    // readAll has no error result of its own and may return only part of the file; the device's
    // error state tells a failed read from a short file.
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2").arg(FileName, file.errorString()));
    return read;
}

} // namespace

TViewerPicture::TViewerPicture() = default;
// Defined here, where QSvgRenderer is a complete type, as the unique_ptr needs for deleting it.
TViewerPicture::~TViewerPicture() = default;

// FJPEGSettings keeps its old value; it is consulted only while the kind is JPEG, and LoadJPEG
// sets both together.
void TViewerPicture::Clear()
{
    FKind = TViewerPictureKind::None;
    FSize = {};
    FImage = {};
    FJPEGBytes.clear();
    FSvg.reset();
}

bool TViewerPicture::LoadFromFile(const QString &FileName, const TJPEGSettings &Settings,
                                  const std::function<void(int32_t)> &OnProgress)
{
    // Emptying first means that an exception from reading leaves the empty picture, not the
    // previous one.
    Clear();
    const QString extension = QFileInfo(FileName).suffix().toLower();
    const bool metafile = extension == QLatin1String("wmf") || extension == QLatin1String("emf");
    // The converter reads a metafile itself; the bytes are read here to know the file is there.
    const TPictureFileBytes read = ReadPictureFile(FileName);
    if (!read.Exists || read.TooLarge || read.Bytes.isEmpty())
        return false;
    bool loaded = false;
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        loaded = LoadJPEG(read.Bytes, Settings, OnProgress);
    else if (extension == QLatin1String("bmp"))
        loaded = LoadWithQt(read.Bytes, "bmp", TViewerPictureKind::Bitmap);
    else if (extension == QLatin1String("ico"))
        loaded = LoadWithQt(read.Bytes, "ico", TViewerPictureKind::Icon);
    else if (metafile)
        loaded = LoadMetafile(FileName, extension);
    if (!loaded)
        Clear();
    return loaded;
}

bool TViewerPicture::LoadJPEG(const QByteArray &Bytes, const TJPEGSettings &Settings,
                              const std::function<void(int32_t)> &OnProgress)
{
    FImage = DecodeJPEG(Bytes, Settings, OnProgress);
    if (FImage.isNull())
        return false;
    FKind = TViewerPictureKind::JPEG;
    FJPEGBytes = Bytes;
    FJPEGSettings = Settings;
    FSize = FImage.size();
    return true;
}

void TViewerPicture::ApplyJPEGSettings(const TJPEGSettings &Settings, const std::function<void(int32_t)> &OnProgress)
{
    if (FKind != TViewerPictureKind::JPEG || SameJPEGSettings(Settings, FJPEGSettings))
        return;
    QImage image = DecodeJPEG(FJPEGBytes, Settings, OnProgress);
    // The bytes decoded before; should they fail now, the picture shown stays.
    if (image.isNull())
        return;
    FImage = std::move(image);
    FJPEGSettings = Settings;
    // The settings include a scale, so the size is taken again from the new pixels.
    FSize = FImage.size();
}

bool TViewerPicture::LoadWithQt(const QByteArray &Bytes, const char *Format, TViewerPictureKind Kind)
{
    QBuffer buffer;
    buffer.setData(Bytes);
    QImageReader reader(&buffer, Format);
    // The limit is given in megabytes and is static in QImageReader, so it also holds for other
    // readers in the program.
    reader.setAllocationLimit(static_cast<int>(MaxPictureBytes / (1024 * 1024)));
    // The size comes from the header, before pixels are decoded. At four bytes a pixel, 50000 x
    // 50000 would need 10,000,000,000 bytes, which is why the product is formed in 64 bits. A
    // reader that cannot tell the size is refused.
    const QSize declared = reader.size();
    if (!declared.isValid() || int64_t{declared.width()} * declared.height() * 4 > MaxPictureBytes)
        return false;
    FImage = reader.read();
    if (FImage.isNull())
        return false;
    FKind = Kind;
    FSize = FImage.size();
    return true;
}

bool TViewerPicture::LoadMetafile(const QString &FileName, const QString &Extension)
{
    const QByteArray svg =
        ConvertMetafileToSvg(Extension == QLatin1String("wmf") ? TMetafileKind::Wmf : TMetafileKind::Emf, FileName);
    if (!svg.contains("<svg"))
        return false;
    auto renderer = std::make_unique<QSvgRenderer>(svg);
    const QSize size = renderer->defaultSize();
    // The SVG itself may be small, but ToImage allocates four bytes for each pixel of this default
    // size, so the same limit applies.
    if (!renderer->isValid() || size.isEmpty() || int64_t{size.width()} * size.height() * 4 > MaxPictureBytes)
        return false;
    FSvg = std::move(renderer);
    FKind = TViewerPictureKind::Metafile;
    FSize = size;
    return true;
}

void TViewerPicture::Draw(QPainter &Painter, const QRect &Target, const QRect &Exposed) const
{
    const QRect visible = Target.intersected(Exposed);
    if (FKind == TViewerPictureKind::None || visible.isEmpty() || Target.isEmpty())
        return;
    if (FSvg) {
        // A metafile's empty parts show the paper it was drawn for.
        Painter.fillRect(visible, Qt::white);
        // The drawing is rendered to the whole Target and merely clipped, so partial repaints line
        // up with each other. Saving and restoring keeps the clip from the caller's later
        // painting.
        Painter.save();
        Painter.setClipRect(visible);
        FSvg->render(&Painter, Target);
        Painter.restore();
        return;
    }
    // Only the part of the pixels that falls into the exposed area is scaled.
    const double sx = static_cast<double>(FImage.width()) / Target.width();
    const double sy = static_cast<double>(FImage.height()) / Target.height();
    // sx and sy are picture pixels per target pixel. For a picture 200 wide in a target 100 wide
    // sx is 2, and an exposed strip 30 wide, starting 10 from the left, takes 60 picture pixels
    // from 20 on.
    const QRectF source((visible.left() - Target.left()) * sx, (visible.top() - Target.top()) * sy,
                        visible.width() * sx, visible.height() * sy);
    Painter.save();
    // Smoothing when a picture is shown smaller; enlarged pixels stay sharp, as a zoom should.
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, sx > 1 || sy > 1);
    Painter.drawImage(QRectF(visible), FImage, source);
    Painter.restore();
}

QImage TViewerPicture::ToImage() const
{
    // FSvg is set only for a metafile; an empty picture therefore returns the null FImage.
    if (!FSvg)
        return FImage;
    QImage image(FSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    FSvg->render(&painter, QRectF(QPointF(0, 0), QSizeF(FSize)));
    return image;
}
