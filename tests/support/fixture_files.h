#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

// A file of tests/fixtures/ (Relative with "/").
inline QString FixturePath(const QString &Relative)
{
    return QFileInfo(QString::fromUtf8(__FILE__)).dir().absoluteFilePath(QStringLiteral("../fixtures/") + Relative);
}
