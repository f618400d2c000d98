#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

// A file of tests/fixtures/ (Relative with "/"). The compiler may name this header relative to
// the build folder, which holds the folder of the test programs.
inline QString FixturePath(const QString &Relative)
{
    const QString header = QString::fromUtf8(__FILE__);
    const QString base = QFileInfo(header).isAbsolute()
                             ? QFileInfo(header).absolutePath()
                             : QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/.."))
                                   .absoluteFilePath(QFileInfo(header).path());
    return QDir(base).absoluteFilePath(QStringLiteral("../fixtures/") + Relative);
}
