#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

class TCanvas;

// A picture recorded through a canvas as a one-page PDF document, the page as large as the
// picture at the screen's 96 pixels per inch (in whole points, so up to a point smaller), one
// canvas pixel to a pixel of the page.
class TPdfPicture
{
public:
    TPdfPicture(int32_t Width, int32_t Height);

    // Records what Draw paints on the page's canvas; the picture holds it when Draw returns.
    void Record(const std::function<void(TCanvas &)> &Draw);

    int32_t GetWidth() const { return FWidth; }
    int32_t GetHeight() const { return FHeight; }
    // The PDF document; empty before anything was recorded.
    const QByteArray &GetData() const { return FData; }
    // Replaces the file only once the whole document is written; raises EInOutError on failure.
    void SaveToFile(const QString &FileName) const;

    static constexpr const char *MimeType = "application/pdf";
    static constexpr int Resolution = 96;

private:
    int32_t FWidth;
    int32_t FHeight;
    QByteArray FData;
};
