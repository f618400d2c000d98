#include "harness/fuzz_target.h"
#include "platform/picture/metafile_svg.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <span>
#include <string>

// The conversion that the image viewer's converter process runs on an enhanced metafile (here in the
// fuzzing process), and the SVG it answers drawn as the viewer draws it.
VOREL_FUZZ_TARGET(emf)
{
    const std::string svg = MetafileToSvg(TMetafileKind::Emf, std::span<const uint8_t>(Data, Size));
    if (svg.empty())
        return;
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    if (!renderer.isValid())
        return;
    QImage picture(64, 48, QImage::Format_RGB32);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(picture.rect()));
}
