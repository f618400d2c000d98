#pragma once

#include "platform/base/tcolor.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <vector>

class TCanvas;

// The pictures that picture symbols of care events are drawn from: 16 × 16 images cut from a
// bitmap strip, in which the colour $808000 (red 0, green 128, blue 128) is transparent.
class TCareImageList
{
public:
    static constexpr int32_t ImageWidth = 16;
    static constexpr int32_t ImageHeight = 16;
    static constexpr TColor TransparentColor = clTeal;

    int32_t Count() const { return static_cast<int32_t>(FImages.size()); }
    // The masked tile.
    const QPixmap &GetImage(int32_t index) const { return FImages.at(static_cast<size_t>(index)); }

    // Replaces the images by the tiles of the strip, left to right; a last tile narrower than
    // 16 pixels is left out.
    void LoadFromImage(const QImage &Strip);
    // False, with the list left empty, when the file is not a readable image.
    bool LoadFromFile(const QString &FileName);
    void Clear();

    // A picture symbol: nothing without images or for a negative index, image 0 for an index
    // at or above the count.
    void DrawSymbol(TCanvas &Canvas, int32_t X, int32_t Y, int32_t ImageNo) const;

private:
    std::vector<QPixmap> FImages;
    // The same tiles as the canvas draws them, made once at loading.
    std::vector<QImage> FCanvasImages;
};

// The image list of the process, which painting reads.
TCareImageList &CareImageList();
// Start-up: "Care/Images.bmp" in the per-user data folder, when it exists; otherwise the list
// stays empty and picture symbols draw nothing.
void LoadCareImageList();
// Program end (and tests).
void FreeCareImageList();
