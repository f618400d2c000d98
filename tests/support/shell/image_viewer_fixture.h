#pragma once

#include "platform/picture/metafile_converter.h"
#include "shell/image_viewer/image_viewer.h"
#include "support/jpeg_bytes.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// An image viewer in a work area on the screen, its main tool set by the test, the program's
// metafile converter (built for the tests) behind it, and a folder for the pictures it opens.
class ImageViewerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TMetafileConverter converter;
        converter.Program = QStringLiteral(VOREL_METAFILE_CONVERTER);
        SetMetafileConverter(converter);
        Area.resize(900, 700);
        Viewer = new TfrmImageViewer([this] { return Tool; });
        Area.addSubWindow(Viewer);
        Area.show();
        Viewer->show();
        Viewer->resize(600, 480);
        QApplication::processEvents();
    }
    void TearDown() override { SetMetafileConverter(DefaultMetafileConverter()); }

    QString Write(const QString &Name, const QByteArray &Bytes) const
    {
        const QString path = Folder.filePath(Name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes);
        return path;
    }
    // A 640 × 480 JPEG in four coloured quadrants, opened.
    void OpenQuadrantJPEG()
    {
        Viewer->OpenImageFromFile(Write(QStringLiteral("quadrants.jpg"), CompressJPEG(QuadrantPicture(640, 480))));
        QApplication::processEvents();
    }

    QTemporaryDir Folder;
    QMdiArea Area;
    TfrmImageViewer *Viewer = nullptr;
    TPlotTools Tool = ptPointer;
};
