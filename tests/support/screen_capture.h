#pragma once

// For screen tests, whose target defines VOREL_SCREENSHOT_FOLDER.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QString>
#include <QWidget>

// The window manager maps and paints a new window in its own time.
inline void LetTheScreenSettle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// What the screen shows of the window, kept as Name under the build folder.
inline QImage Screenshot(QWidget &Window, const QString &Name)
{
    const QImage image = Window.screen()->grabWindow(Window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QDir().mkpath(QStringLiteral(VOREL_SCREENSHOT_FOLDER));
    image.save(QStringLiteral(VOREL_SCREENSHOT_FOLDER "/") + Name);
    return image;
}
