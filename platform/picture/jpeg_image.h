#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <functional>

// The JPEG image class's settings, as the viewers set them before a picture is decoded.
enum TJPEGPerformance : uint8_t { jpBestQuality, jpBestSpeed };
enum TJPEGScale : uint8_t { jsFullSize, jsHalf, jsQuarter, jsEighth };
enum TJPEGPixelFormat : uint8_t { jf24Bit, jf8Bit };

struct TJPEGSettings
{
    TJPEGPixelFormat PixelFormat = jf24Bit;
    TJPEGScale Scale = jsFullSize;
    bool Smoothing = true;
    bool Grayscale = false;
    TJPEGPerformance Performance = jpBestQuality;
};

// The most a decoded picture may hold; a larger one is no valid picture.
constexpr int64_t MaxPictureBytes = int64_t{256} * 1024 * 1024;

// The size a JPEG's header declares; 0 × 0 when the bytes hold no readable header.
struct TJPEGSize
{
    int32_t Width = 0;
    int32_t Height = 0;
};
TJPEGSize ReadJPEGSize(const QByteArray &Bytes);

// Decodes a JPEG through libjpeg: 24-bit colour (RGB888), or grey (Grayscale8) when asked or
// with the 8-bit format. OnProgress gets the percent done as it grows (it must not raise). A
// damaged or truncated picture gives what could be decoded: where the data ran out libjpeg
// fills in grey, rows after a fatal error stay white. No picture at all, or one larger than
// MaxPictureBytes, gives a null image. Never raises and never ends the program.
QImage DecodeJPEG(const QByteArray &Bytes, const TJPEGSettings &Settings,
                  const std::function<void(int32_t)> &OnProgress = {});
