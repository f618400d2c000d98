#include "platform/picture/pdf_picture.h"

#include "platform/base/exception.h"
#include "platform/canvas/qt_canvas.h"
#include "platform/picture/picture_file.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

TPdfPicture::TPdfPicture(int32_t Width, int32_t Height) : FWidth(Width), FHeight(Height) {}

void TPdfPicture::Record(const std::function<void(TCanvas &)> &Draw)
{
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("The picture cannot be drawn."));
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(Resolution);
        // Qt lays pages out in whole points (1/72 inch): the page is the largest that the picture
        // fills, so no strip of it stays blank; the picture loses less than a pixel at its edges.
        const QSizeF points(std::max(1.0, std::floor(FWidth * 72.0 / Resolution)),
                            std::max(1.0, std::floor(FHeight * 72.0 / Resolution)));
        const QPageSize page(points, QPageSize::Point, QString(), QPageSize::ExactMatch);
        writer.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw Exception(QStringLiteral("The picture cannot be drawn."));
        {
            TQtCanvas canvas(painter);
            Draw(canvas);
        }
        painter.end();
    }
    FData = data;
}

void TPdfPicture::SaveToFile(const QString &FileName) const { SavePictureBytes(FileName, FData); }
