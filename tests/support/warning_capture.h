#pragma once

#include <QByteArray>
#include <QList>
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
        Categories().clear();
        FPrevious = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (type == QtWarningMsg) {
                Captured() << text;
                Categories() << QByteArray(context.category ? context.category : "");
            }
        });
    }
    ~TWarningCapture() { qInstallMessageHandler(FPrevious); }
    TWarningCapture(const TWarningCapture &) = delete;
    TWarningCapture &operator=(const TWarningCapture &) = delete;

    // The warnings that contain Text.
    QStringList Containing(const QString &Text) const { return Captured().filter(Text); }
    QString All() const { return Captured().join(QLatin1Char('\n')); }
    // The warnings of one logging category.
    QStringList InCategory(const char *Category) const
    {
        QStringList texts;
        for (qsizetype i = 0; i < Captured().size(); ++i)
            if (Categories().at(i) == Category)
                texts << Captured().at(i);
        return texts;
    }

private:
    static QStringList &Captured()
    {
        static QStringList warnings;
        return warnings;
    }
    static QList<QByteArray> &Categories()
    {
        static QList<QByteArray> categories;
        return categories;
    }

    QtMessageHandler FPrevious = nullptr;
};
