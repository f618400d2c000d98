#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/base/exception.h"
#include "shell/image_viewer/viewer_picture.h"

#include <QImage>
#include <QPainter>

// A JPEG picture opened as the image viewer opens it, decoded again in grey as "Color" does,
// and drawn.
VOREL_FUZZ_TARGET(jpeg)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    TViewerPicture picture;
    try {
        TJPEGSettings settings;
        if (!picture.LoadFromFile(environment.Place(QStringLiteral("picture.jpg"), InputBytes(Data, Size)), settings,
                                  [](int32_t) {}))
            return;
        settings.Grayscale = true;
        picture.ApplyJPEGSettings(settings, [](int32_t) {});
        QImage window(64, 48, QImage::Format_RGB32);
        QPainter painter(&window);
        picture.Draw(painter, window.rect(), window.rect());
    } catch (const Exception &) {
    }
}
