/*
 * Loads the image list from a strip built in memory, from a file found at start-up and from files
 * that cannot be loaded, and checks the images it holds afterwards. StripOfTwo supplies the pixels
 * for the three tests. The start-up test works on the shared list behind CareImageList(), which
 * RegisterCareUnit fills and ResetCareUnitRegistration empties. There the settings paths have to
 * be set up before the unit is registered, because the file is looked for below UserDataFolder.
 */
#include "care/visualizers/care_image_list.h"
#include "core/environment/settings_paths.h"
#include "platform/canvas/qt_canvas.h"
#include "support/care/care_test_support.h"
#include "support/settings_sandbox.h"

#include <QBitmap>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace {

class CareImages : public CareTest
{
protected:
    void TearDown() override
    {
        // The settings paths outlive a test, so they are reset here or the next test would start
        // with this one's folder.
        ResetSettingsPathsForTests();
        CareTest::TearDown();
    }
};

// Two images: the first with a teal (transparent) left half, the second red; and a last strip
// of 8 columns that makes no image.
QImage StripOfTwo()
{
    QImage strip(40, 16, QImage::Format_RGB32);
    strip.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            strip.setPixel(x, y, qRgb(0, 128, 128));
    return strip;
}

} // namespace

TEST_F(CareImages, TilesAreSixteenSquareWithTealTransparent)
{
    TCareImageList list;
    list.LoadFromImage(StripOfTwo());
    ASSERT_EQ(list.Count(), 2);
    const QImage first = list.GetImage(0).toImage();
    EXPECT_EQ(first.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(first.pixel(3, 3)), 0) << "RGB (0, 128, 128) is transparent";
    EXPECT_EQ(qAlpha(first.pixel(12, 3)), 255);
    EXPECT_EQ(first.pixel(12, 3) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_FALSE(list.GetImage(0).mask().isNull());

    // Drawn over green, the transparent half lets it through.
    QImage target(16, 16, QImage::Format_RGB32);
    target.fill(qRgb(0, 255, 0));
    {
        // The inner scope destroys the canvas before target is read, so that nothing is still
        // painting on the image.
        TQtCanvas canvas(target);
        list.DrawSymbol(canvas, 0, 0, 0);
    }
    EXPECT_EQ(target.pixel(3, 3) & 0xFFFFFF, qRgb(0, 255, 0) & 0xFFFFFF);
    EXPECT_EQ(target.pixel(12, 3) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(TCareImageList::TransparentColor, RGBToColor(0, 128, 128));
}

TEST_F(CareImages, LoadedAtStartUpFromTheDataFolderWhenPresent)
{
    SettingsSandbox sandbox;
    ResetSettingsPathsForTests();
    InitializeSettingsPaths(QStringLiteral("JUXvorel"));
    ASSERT_FALSE(UserDataFolder.isEmpty());

    ResetCareUnitRegistration();
    RegisterCareUnit();
    EXPECT_EQ(CareImageList().Count(), 0) << "no file, no images";

    ASSERT_TRUE(QDir().mkpath(UserDataFolder + QStringLiteral("care")));
    ASSERT_TRUE(StripOfTwo().save(UserDataFolder + QStringLiteral("care/IMAGES.BMP"), "BMP"));
    ResetCareUnitRegistration();
    RegisterCareUnit();
    EXPECT_EQ(CareImageList().Count(), 2) << "found whatever the letter case";
    // A second registration without a reset must not add the same two images again and make four.
    RegisterCareUnit();
    EXPECT_EQ(CareImageList().Count(), 2);
    ResetCareUnitRegistration();
    EXPECT_EQ(CareImageList().Count(), 0);
}

TEST_F(CareImages, AnUnreadableFileLeavesTheListEmpty)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("Images.bmp"));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM not a bitmap");
    file.close();
    TCareImageList list;
    // Two images are loaded first, so the count of 0 shows that a failed load also drops the old
    // ones.
    list.LoadFromImage(StripOfTwo());
    EXPECT_FALSE(list.LoadFromFile(fileName));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.LoadFromFile(dir.filePath(QStringLiteral("missing.bmp"))));
}
