// The picture dialog on a real (virtual) X screen over a plot window of two series, and the
// pictures it makes: the preview, the GIF file as giflib decodes it and the SVG picture rendered.
// Runs under tests/support/run_on_screen; the pictures go to the build folder's screenshots/.

#include "core/series/serie.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/picture/make_pict.h"
#include "shell/picture/picture_image.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "support/pixel_count.h"
#include "support/plot/overlay_fixture.h"
#include "support/screen_capture.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/picture_giflib_reader.h"
#include "support/shell/recording_dialog_services.h"
#include "support/x_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <algorithm>
#include <array>

namespace {

// Pixels of Area in which Colour's own channel (red, green or blue) stands out: a scaled or
// rendered picture blends thin lines with the background, which keeps their hue.
int PicturePixelsOfHue(const QImage &Image, const QRect &Area, QColor Colour)
{
    const auto channels = [](QColor C) { return std::array<int, 3>{C.red(), C.green(), C.blue()}; };
    const std::array<int, 3> wanted = channels(Colour);
    const auto strongest = static_cast<size_t>(std::max_element(wanted.begin(), wanted.end()) - wanted.begin());
    return PixelsWhere(Image, Area, [&](QColor Seen) {
        const std::array<int, 3> c = channels(Seen);
        bool standsOut = true;
        for (size_t i = 0; i < 3; ++i)
            if (i != strongest)
                standsOut = standsOut && c[strongest] - c[i] > 60;
        return standsOut;
    });
}

class MakePictureScreenTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_AN_X_SCREEN();
        MainWindowTest::SetUp();
        Dialogs = &InstallRecordingDialogServices();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        SetDialogServices(nullptr);
    }

    TRecordingDialogServices *Dialogs = nullptr;
};

} // namespace

TEST_F(MakePictureScreenTest, TheDialogOverAPlotWindowAndThePicturesItMakes)
{
    Main->resize(1100, 800);
    Main->show();
    TPlotMDIChild *child = Main->CreateMDIChild();
    child->resize(700, 520);
    TSerieObject *a = child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Glucose Patient 12"), 2, 9));
    TSerieObject *b = child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Lactate Patient 12"), 8, 1));
    // Colours of a hue of their own, told apart from the black axes even where they blend.
    a->SetColor(clRed);
    b->SetColor(0x00008000); // green
    LetTheScreenSettle();
    child->DoAutoZoom();
    LetTheScreenSettle();
    const std::vector<QColor> colours{ToQColor(a->GetColor()), ToQColor(b->GetColor())};

    TfrmMakePicture dialog(Main.get());
    dialog.SetThePlotToCopy(child->Plot);
    dialog.show();
    LetTheScreenSettle();
    const QImage shot = Screenshot(dialog, QStringLiteral("make_picture_dialog.png"));
    const auto *preview = dialog.findChild<TPictureImage *>(QStringLiteral("imgPreview"));
    ASSERT_NE(preview, nullptr);
    const QRect shown(preview->mapTo(&dialog, preview->BitmapRect().topLeft()), preview->BitmapRect().size());
    EXPECT_GT(shown.width(), 200);
    for (const QColor &colour : colours)
        EXPECT_GT(PicturePixelsOfHue(shot, shown, colour), 20) << colour.name().toStdString() << " in the preview";
    KeepScreenshot(*dialog.GetPreviewBitmap(), QStringLiteral("make_picture_preview.png"));

    QTemporaryDir folder;
    dialog.findChild<QComboBox *>(QStringLiteral("cboxImageType"))->setCurrentIndex(ptGif);
    dialog.findChild<QCheckBox *>(QStringLiteral("cboxSaveToFile"))->setChecked(true);
    Dialogs->FileAnswer = folder.filePath(QStringLiteral("plot"));
    dialog.btnOKClick();
    const QImage gif = DecodePictureWithGiflib(folder.filePath(QStringLiteral("plot.gif")));
    ASSERT_EQ(gif.size(), QSize(500, 320));
    KeepScreenshot(gif, QStringLiteral("make_picture_gif.png"));
    for (const QColor &colour : colours)
        EXPECT_GT(PicturePixelsOfHue(gif, gif.rect(), colour), 20) << colour.name().toStdString() << " in the GIF";

    child->Plot->CreateWindowsMetaFile(false, folder.filePath(QStringLiteral("plot.svg")), false);
    QSvgRenderer svg(folder.filePath(QStringLiteral("plot.svg")));
    ASSERT_TRUE(svg.isValid());
    QImage rendered(svg.viewBox().size(), QImage::Format_RGB32);
    rendered.fill(Qt::white);
    {
        QPainter painter(&rendered);
        svg.render(&painter);
    }
    KeepScreenshot(rendered, QStringLiteral("make_picture_svg.png"));
    for (const QColor &colour : colours)
        EXPECT_GT(PicturePixelsOfHue(rendered, rendered.rect(), colour), 20)
            << colour.name().toStdString() << " in the SVG";
}
