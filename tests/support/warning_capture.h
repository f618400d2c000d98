#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Keeps the texts of the warnings logged while it lives; the handler before it comes back at
// the end. One at a time.
class TWarningCapture
{
public:
    TWarningCapture()
    {
        Captured().clear();
        FPrevious = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                Captured() << text;
        });
    }
    ~TWarningCapture() { qInstallMessageHandler(FPrevious); }
    TWarningCapture(const TWarningCapture &) = delete;
    TWarningCapture &operator=(const TWarningCapture &) = delete;

    // The warnings that contain Text.
    QStringList Containing(const QString &Text) const { return Captured().filter(Text); }
    QString All() const { return Captured().join(QLatin1Char('\n')); }

private:
    static QStringList &Captured()
    {
        static QStringList warnings;
        return warnings;
    }

    QtMessageHandler FPrevious = nullptr;
};
