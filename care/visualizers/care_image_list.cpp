/*
 * Cuts a bitmap strip into masked tiles and draws them by number. LoadCareImageList finds the file
 * and fills the process-wide list through LoadFromFile and LoadFromImage; DrawSymbol then reads a
 * tile from it. Each tile is kept twice, in FImages and FCanvasImages, which must stay the same
 * length because Count measures one and DrawSymbol indexes the other. Loading makes QPixmaps, so
 * it needs a running QGuiApplication.
 */
#include "care/visualizers/care_image_list.h"

#include "core/environment/log_master.h"
#include "core/environment/settings_paths.h"
#include "platform/base/path_helpers.h"
#include "platform/canvas/canvas.h"

#include <QBitmap>
#include <QFileInfo>

void TCareImageList::LoadFromImage(const QImage &Strip)
{
    Clear();
    if (Strip.height() < ImageHeight)
        return;
    const QColor transparent = ToQColor(TransparentColor);
    // A strip 40 pixels wide gives tiles at 0 and 16; at 32 the tile would end at 48, so the loop
    // stops.
    for (int32_t x = 0; x + ImageWidth <= Strip.width(); x += ImageWidth) {
        QPixmap tile = QPixmap::fromImage(Strip.copy(x, 0, ImageWidth, ImageHeight));
        tile.setMask(tile.createMaskFromColor(transparent, Qt::MaskInColor));
        FCanvasImages.push_back(tile.toImage());
        FImages.push_back(std::move(tile));
    }
}

bool TCareImageList::LoadFromFile(const QString &FileName)
{
    // An unreadable file gives a null image of height 0, so LoadFromImage still clears the old
    // tiles.
    const QImage strip(FileName);
    LoadFromImage(strip);
    return !strip.isNull();
}

void TCareImageList::Clear()
{
    FImages.clear();
    FCanvasImages.clear();
}

void TCareImageList::DrawSymbol(TCanvas &Canvas, int32_t X, int32_t Y, int32_t ImageNo) const
{
    // A negative index can only come from a damaged file; it must never index the list.
    if (FCanvasImages.empty() || ImageNo < 0)
        return;
    // Not reached with an empty list, so image 0 exists.
    if (ImageNo >= Count())
        ImageNo = 0;
    Canvas.Draw(X, Y, FCanvasImages[static_cast<size_t>(ImageNo)]);
}

TCareImageList &CareImageList()
{
    static TCareImageList list;
    return list;
}

void LoadCareImageList()
{
    if (UserDataFolder.isEmpty())
        return;
    // The folder and the file are fixed names, found whatever their letter case on disk.
    const QString careFolder = FindFileIgnoringCase(UserDataFolder, QStringLiteral("Care"));
    const QString fileName =
        careFolder.isEmpty() ? QString() : FindFileIgnoringCase(careFolder, QStringLiteral("Images.bmp"));
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    if (!CareImageList().LoadFromFile(fileName))
        ProgramLog().Log(
            QStringLiteral("The care images \"%1\" cannot be read; picture symbols stay empty.").arg(fileName));
}

void FreeCareImageList() { CareImageList().Clear(); }
