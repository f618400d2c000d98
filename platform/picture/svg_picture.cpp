#include "platform/picture/svg_picture.h"

#include "platform/base/exception.h"
#include "platform/canvas/qt_canvas.h"
#include "platform/picture/picture_file.h"
#include "platform/xml/xml_characters.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

TSvgPicture::TSvgPicture(int32_t Width, int32_t Height) : FWidth(Width), FHeight(Height) {}

void TSvgPicture::Record(const std::function<void(TCanvas &)> &Draw)
{
    QByteArray data;
    QBuffer buffer(&data);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(96);
    generator.setSize(QSize(FWidth, FHeight));
    generator.setViewBox(QRect(0, 0, FWidth, FHeight));
    {
        QPainter painter;
        if (!painter.begin(&generator))
            throw Exception(QStringLiteral("The picture cannot be drawn."));
        {
            TQtCanvas canvas(painter);
            Draw(canvas);
        }
        painter.end();
    }
    // The generator writes texts as they are drawn; a control character in a caption would make
    // the document unreadable to every other program.
    FData = WithoutNonXmlCharacters(QString::fromUtf8(data)).toUtf8();
}

void TSvgPicture::SaveToFile(const QString &FileName) const { SavePictureBytes(FileName, FData); }
