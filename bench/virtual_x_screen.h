#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>

// An X server of its own (Xvfb, 1920 x 1080, on a display it chose itself) for the benchmarks
// that start the program on a real screen, as a person's desktop has it; none where Xvfb is
// missing or does not start, with the reason.
class TVirtualXScreen
{
public:
    TVirtualXScreen()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            FWhyNot = QStringLiteral("Xvfb is not installed");
            return;
        }
        // The server writes its display number to standard output once it accepts clients.
        FServer.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        while (FServer.waitForReadyRead(10000) && !FServer.canReadLine()) {
        }
        const QByteArray number = FServer.readLine().trimmed();
        if (number.isEmpty()) {
            FWhyNot = QStringLiteral("Xvfb did not start");
            return;
        }
        FDisplay = QLatin1Char(':') + QString::fromLatin1(number);
    }
    ~TVirtualXScreen()
    {
        FServer.terminate();
        FServer.waitForFinished(5000);
    }
    TVirtualXScreen(const TVirtualXScreen &) = delete;
    TVirtualXScreen &operator=(const TVirtualXScreen &) = delete;

    bool Ready() const { return !FDisplay.isEmpty(); }
    const QString &WhyNot() const { return FWhyNot; }

    // This environment with Qt's platform xcb on this screen.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), FDisplay);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }

private:
    QProcess FServer;
    QString FDisplay;
    QString FWhyNot;
};
