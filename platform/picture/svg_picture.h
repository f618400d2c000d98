#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

class TCanvas;

// The program's metafile: a picture recorded through a canvas as SVG, one SVG pixel for each
// canvas pixel at the screen's 96 pixels per inch, so text keeps the size it has on screen.
class TSvgPicture
{
public:
    TSvgPicture(int32_t Width, int32_t Height);

    // Records what Draw paints on the picture's canvas; the picture holds it when Draw returns.
    void Record(const std::function<void(TCanvas &)> &Draw);

    int32_t GetWidth() const { return FWidth; }
    int32_t GetHeight() const { return FHeight; }
    // The SVG document; empty before anything was recorded.
    const QByteArray &GetData() const { return FData; }
    // Replaces the file only once the whole picture is written; raises EInOutError on failure.
    void SaveToFile(const QString &FileName) const;

    static constexpr const char *MimeType = "image/svg+xml";

private:
    int32_t FWidth;
    int32_t FHeight;
    QByteArray FData;
};
