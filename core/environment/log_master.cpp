#include "core/environment/log_master.h"
#include "core/environment/core_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

TLogMaster::TLogMaster()
    : TLogMaster(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Debug.txt")))
{
}

TLogMaster::TLogMaster(QString fileName) : FFileName(std::move(fileName)) {}

QString LoggedFileName(const QString &FullFileName) { return QFileInfo(FullFileName).fileName(); }

TLogMaster &ProgramLog()
{
    static TLogMaster log;
    return log;
}

void TLogMaster::Log(const QString &line) const
{
    // The file is off unless somebody turns it on; the category is seen on standard error and in
    // the journal either way.
    qCWarning(lcCore).noquote() << line;
    if (!FEnabled)
        return;
    QFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString text = line + QStringLiteral("\r\n");
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    file.write(bytes);
}
