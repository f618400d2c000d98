/*
 * Turns metafile bytes into SVG and paints it into a small image, stopping early if the SVG is
 * empty or invalid.
 */
#include "harness/metafile_fuzzing.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <span>
#include <string>

void ConvertAndDrawMetafile(TMetafileKind Kind, const uint8_t *Data, size_t Size)
{
    const std::string svg = MetafileToSvg(Kind, std::span<const uint8_t>(Data, Size));
    if (svg.empty())
        return;
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    if (!renderer.isValid())
        return;
    QImage picture(64, 48, QImage::Format_RGB32);
    // Declared after the picture, so it is destroyed before the image it paints on.
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(picture.rect()));
}
