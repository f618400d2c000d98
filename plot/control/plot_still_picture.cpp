/*
 * Keeps a finished picture of the fills and axes and gives it back by copying rows of 32-bit
 * pixels. WorthKeeping counts paints; Begin, BeginAxes and End then record a picture in that
 * order, with the drawing done between the calls. Comparing the picture before and after the axes
 * yields runs of axis pixels. CopyOnto restores the background before the series are drawn, and
 * CopyAxesOnto lays the runs over them afterwards.
 */
#include "plot/control/plot_still_picture.h"

#include "platform/canvas/qt_canvas.h"
#include "platform/canvas/rect_geometry.h"

#include <algorithm>
#include <cstring>
#include <utility>

TPlotStillPicture::TPlotStillPicture() = default;
TPlotStillPicture::~TPlotStillPicture() = default;

bool TPlotStillPicture::Holds(const TPlotStillKey &Key) const { return FValid && FKey == Key; }

bool TPlotStillPicture::WorthKeeping(const TPlotStillKey &Key)
{
    // A count of 0 means that no key is noted yet, so a key equal to the default one does not
    // match by accident. Keys A, A, B, B, B count 1, 2, 1, 2, 3, and the last call alone answers
    // true.
    if (FPaintsOfLastKey > 0 && FLastKey == Key) {
        ++FPaintsOfLastKey;
    } else {
        FLastKey = Key;
        FPaintsOfLastKey = 1;
    }
    return FPaintsOfLastKey >= kPaintsBeforeKeeping;
}

TCanvas &TPlotStillPicture::Begin(const TPlotStillKey &Key)
{
    // Until End sets this again, Holds denies the half-drawn picture.
    FValid = false;
    FKey = Key;
    FPaintsOfLastKey = 0;
    FAxisRuns.clear();
    FPlain = TRect{};
    const int32_t w = std::max(Key.Width, 1);
    const int32_t h = std::max(Key.Height, 1);
    // Neither a reused nor a new picture is cleared here, so the first drawing has to cover all of
    // it.
    if (FPicture.width() != w || FPicture.height() != h) {
        // The painter of the old picture ends before the picture goes.
        FCanvas.reset();
        FPicture = QImage(w, h, QImage::Format_RGB32);
    }
    if (!FCanvas)
        FCanvas = std::make_unique<TQtCanvas>(FPicture);
    // A reused canvas may still carry the clipping of the last recording.
    FCanvas->ClearClipRect();
    return *FCanvas;
}

void TPlotStillPicture::BeginAxes(const TRect &Reach, const TRect &Inside, bool OnlyFills)
{
    // The reach is cut to the picture and the inside to the reach; the unchecked row pointers
    // below rely on both.
    IntersectRect(FReach, Reach, TRect{0, 0, FPicture.width(), FPicture.height()});
    IntersectRect(FPlain, Inside, FReach);
    FOnlyFills = OnlyFills && !FReach.IsEmpty();
    if (FOnlyFills) {
        // The two fills' colours as the picture holds them, read where each lies.
        if (!FPlain.IsEmpty())
            FPlainColor = reinterpret_cast<const uint32_t *>(FPicture.constScanLine(FPlain.Top))[FPlain.Left];
        // Two opposite corners suffice to find the outer fill: a plain rectangle that holds both
        // covers the whole reach, and then no pixel of the other colour is needed.
        for (const auto &[x, y] : {std::pair{FReach.Left, FReach.Top}, std::pair{FReach.Right - 1, FReach.Bottom - 1}})
            if (!FPlain.Contains(TPoint{x, y}))
                FFillColor = reinterpret_cast<const uint32_t *>(FPicture.constScanLine(y))[x];
        return;
    }
    // This copy has to be taken before the first axis is drawn, as it is what the axes are
    // compared with.
    if (!FReach.IsEmpty())
        FBeneathAxes = FPicture.copy(FReach.ToQRect());
    // With more than one colour inside, the empty rectangle makes CopyOnto copy everything, axes
    // included.
    if (!InsideIsPlain())
        FPlain = TRect{};
}

bool TPlotStillPicture::InsideIsPlain()
{
    if (FPlain.IsEmpty())
        return false;
    const auto pixel = [this](int32_t x, int32_t y) {
        // The copy begins at the reach's corner, so picture coordinates are shifted by it.
        return reinterpret_cast<const uint32_t *>(FBeneathAxes.constScanLine(y - FReach.Top))[x - FReach.Left];
    };
    FPlainColor = pixel(FPlain.Left, FPlain.Top);
    for (int32_t y = FPlain.Top; y < FPlain.Bottom; ++y)
        for (int32_t x = FPlain.Left; x < FPlain.Right; ++x)
            if (pixel(x, y) != FPlainColor)
                return false;
    return true;
}

void TPlotStillPicture::End()
{
    // The runs are found against the copy, so it can be released only afterwards.
    CollectAxisRuns();
    FBeneathAxes = QImage();
    FValid = true;
}

void TPlotStillPicture::CollectAxisRuns()
{
    if (FReach.IsEmpty())
        return;
    if (!FOnlyFills) {
        for (int32_t row = 0; row < FReach.Height(); ++row)
            CollectAxisRunsOfRow(FReach.Top + row, reinterpret_cast<const uint32_t *>(FBeneathAxes.constScanLine(row)));
        return;
    }
    // The rows beneath the axes are of two kinds: all of the fill's colour, and the same with
    // the plain rectangle's colour across it.
    std::vector<uint32_t> outside(static_cast<size_t>(FReach.Width()), FFillColor);
    // With a reach from column 50 to 350 and a plain rectangle from 60 to 340, entries 10 to 289
    // take the plain colour.
    std::vector<uint32_t> across = outside;
    if (!FPlain.IsEmpty())
        std::fill(across.begin() + (FPlain.Left - FReach.Left), across.begin() + (FPlain.Right - FReach.Left),
                  FPlainColor);
    for (int32_t y = FReach.Top; y < FReach.Bottom; ++y)
        CollectAxisRunsOfRow(y, (y >= FPlain.Top && y < FPlain.Bottom ? across : outside).data());
}

void TPlotStillPicture::CollectAxisRunsOfRow(int32_t Y, const uint32_t *Before)
{
    const int32_t width = FReach.Width();
    const auto *now = reinterpret_cast<const uint32_t *>(FPicture.constScanLine(Y)) + FReach.Left;
    int32_t x = 0;
    // Skips equal pixels, then gathers differing ones. If columns 3, 4 and 5 differ in a reach
    // that starts at 50, the run goes from 53 to 56, its end exclusive.
    while (x < width) {
        while (x < width && now[x] == Before[x])
            ++x;
        const int32_t left = x;
        while (x < width && now[x] != Before[x])
            ++x;
        // Equal pixels up to the row's end leave an empty piece, which is not stored.
        if (x > left)
            FAxisRuns.push_back(TRun{Y, FReach.Left + left, FReach.Left + x});
    }
}

namespace {

// Copies columns Left to Right (exclusive) of row Y from one image to another of the same format.
void CopyRowPiece(const QImage &From, QImage &To, int32_t Y, int32_t Left, int32_t Right)
{
    // Both images need four bytes per pixel and the columns must lie within them; the callers see
    // to that before they get here.
    std::memcpy(reinterpret_cast<uint32_t *>(To.scanLine(Y)) + Left,
                reinterpret_cast<const uint32_t *>(From.constScanLine(Y)) + Left,
                static_cast<size_t>(Right - Left) * sizeof(uint32_t));
}

} // namespace

void TPlotStillPicture::CopyOnto(QImage &Target, const TRect &Rect) const
{
    TRect r;
    // A target of another size or format is left untouched, since rows and columns would not
    // match.
    if (Target.size() != FPicture.size() || Target.format() != FPicture.format() ||
        !IntersectRect(r, Rect, TRect{0, 0, FPicture.width(), FPicture.height()}))
        return;
    TRect plain;
    if (!IntersectRect(plain, r, FPlain)) {
        for (int32_t y = r.Top; y < r.Bottom; ++y)
            CopyRowPiece(FPicture, Target, y, r.Left, r.Right);
        return;
    }
    for (int32_t y = r.Top; y < r.Bottom; ++y) {
        if (y < plain.Top || y >= plain.Bottom) {
            CopyRowPiece(FPicture, Target, y, r.Left, r.Right);
            continue;
        }
        // For columns 0 to 400 and a plain piece from 60 to 340, this copies 60 pixels, fills 280
        // and copies the last 60. Axis pixels in the filled piece are missing until CopyAxesOnto
        // runs.
        CopyRowPiece(FPicture, Target, y, r.Left, plain.Left);
        std::fill_n(reinterpret_cast<uint32_t *>(Target.scanLine(y)) + plain.Left, plain.Width(), FPlainColor);
        CopyRowPiece(FPicture, Target, y, plain.Right, r.Right);
    }
}

void TPlotStillPicture::CopyAxesOnto(QImage &Target, const TRect &Rect) const
{
    if (Target.size() != FPicture.size() || Target.format() != FPicture.format())
        return;
    for (const TRun &run : FAxisRuns) {
        if (run.Y < Rect.Top || run.Y >= Rect.Bottom)
            continue;
        // Rect needs no cutting to the picture here: the runs lie within it already, and a run is
        // only ever shortened.
        const int32_t left = std::max(run.Left, Rect.Left);
        const int32_t right = std::min(run.Right, Rect.Right);
        if (left < right)
            CopyRowPiece(FPicture, Target, run.Y, left, right);
    }
}
