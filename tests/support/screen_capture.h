#pragma once

// For screen tests, whose target defines VOREL_SCREENSHOT_FOLDER.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>

// Handles events for Milliseconds, without waiting for more once the time is up.
inline void HandleEventsFor(int Milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < Milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Runs the loop until it would wait for more events: the program has done what it was asked.
inline void RunUntilIdle()
{
    QEventLoop loop;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     &QEventLoop::quit, Qt::DirectConnection);
    loop.exec();
}

// The window manager maps and paints a new window in its own time.
inline void LetTheScreenSettle() { HandleEventsFor(400); }

// For windows whose painting starts more work: the screen settles, then the loop runs dry.
inline void LetTheScreenSettleAndIdle()
{
    HandleEventsFor(300);
    RunUntilIdle();
}

// The bounds of Widget in Window's coordinates.
inline QRect InWindow(const QWidget &Window, const QWidget &Widget)
{
    return QRect(Widget.mapTo(&Window, QPoint(0, 0)), Widget.size());
}

// What the X server shows of Widget: its part of its window.
inline QImage GrabOnScreen(const QWidget &Widget)
{
    const QWidget &window = *Widget.window();
    const QPoint at = Widget.mapTo(&window, QPoint(0, 0));
    return Widget.screen()
        ->grabWindow(window.winId(), at.x(), at.y(), Widget.width(), Widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Image kept as Name under the build folder; whether it was written.
inline bool KeepScreenshot(const QImage &Image, const QString &Name)
{
    QDir().mkpath(QStringLiteral(VOREL_SCREENSHOT_FOLDER));
    return Image.save(QStringLiteral(VOREL_SCREENSHOT_FOLDER "/") + Name);
}

// What the screen shows of Widget, kept as Name under the build folder.
inline QImage Screenshot(const QWidget &Widget, const QString &Name)
{
    const QImage image = GrabOnScreen(Widget);
    KeepScreenshot(image, Name);
    return image;
}

// The whole screen, with every window on it, kept as Name under the build folder.
inline QImage WholeScreenScreenshot(const QString &Name)
{
    const QImage image =
        QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    KeepScreenshot(image, Name);
    return image;
}
