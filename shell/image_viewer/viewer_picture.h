#pragma once

#include "platform/picture/jpeg_image.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QPainter;
class QRect;
class QSvgRenderer;

enum class TViewerPictureKind : uint8_t { None, JPEG, Bitmap, Icon, Metafile };

// The image viewer's picture, chosen by the file's extension as the original picture class did:
// JPEG (".jpg", ".jpeg") through libjpeg, bitmaps (".bmp") and icons (".ico") through Qt's
// readers, Windows and enhanced metafiles (".wmf", ".emf") as SVG from the converter process.
class TViewerPicture
{
public:
    TViewerPicture();
    ~TViewerPicture();
    TViewerPicture(const TViewerPicture &) = delete;
    TViewerPicture &operator=(const TViewerPicture &) = delete;

    // Whether the file is a valid picture; when not (also when the file is gone) the picture is
    // empty. A file that exists but cannot be read raises EInOutError. A JPEG is decoded with
    // Settings, reporting its progress.
    bool LoadFromFile(const QString &FileName, const TJPEGSettings &Settings,
                      const std::function<void(int32_t)> &OnProgress);
    // A JPEG decoded again when Settings differ from those it was decoded with.
    void ApplyJPEGSettings(const TJPEGSettings &Settings, const std::function<void(int32_t)> &OnProgress);
    void Clear();

    TViewerPictureKind GetKind() const { return FKind; }
    bool IsEmpty() const { return FKind == TViewerPictureKind::None; }
    int32_t GetWidth() const { return FSize.width(); }
    int32_t GetHeight() const { return FSize.height(); }
    // The decoded pixels of a JPEG, bitmap or icon; null for a metafile.
    const QImage &GetImage() const { return FImage; }

    // Draws the picture stretched to Target, painting only what falls into Exposed.
    void Draw(QPainter &Painter, const QRect &Target, const QRect &Exposed) const;
    // The picture's pixels (a metafile rendered at its own size); null when empty.
    QImage ToImage() const;

private:
    bool LoadJPEG(const QByteArray &Bytes, const TJPEGSettings &Settings,
                  const std::function<void(int32_t)> &OnProgress);
    bool LoadWithQt(const QByteArray &Bytes, const char *Format, TViewerPictureKind Kind);
    bool LoadMetafile(const QString &FileName, const QString &Extension);

    TViewerPictureKind FKind = TViewerPictureKind::None;
    QSize FSize;
    QImage FImage;
    QByteArray FJPEGBytes;
    TJPEGSettings FJPEGSettings;
    std::unique_ptr<QSvgRenderer> FSvg;
};
