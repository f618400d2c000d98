/*
 * Lists the files of the user's templates folder as kinds of new file, and makes new files from
 * them. The folder comes from the user's configuration or a default; an empty folder name means
 * templates are turned off and gives an empty list. The configuration is read again on each call,
 * so a change takes effect without a restart.
 */
#include "platform/shell/new_file_templates.h"

#include "platform/base/whole_file_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

QString ConfigHome()
{
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    return configured.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : configured;
}

// The value of XDG_TEMPLATES_DIR ("$HOME/…" or an absolute path, in double quotes), or empty.
QString ConfiguredTemplatesFolder()
{
    QFile file(ConfigHome() + QStringLiteral("/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    const QString key = QStringLiteral("XDG_TEMPLATES_DIR=");
    QString value;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // No early exit: a later assignment overrides an earlier one, as when a shell reads the
        // file.
        if (line.startsWith(key))
            value = line.mid(key.size());
    }
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    if (value.startsWith(QLatin1String("$HOME")))
        value = QDir::homePath() + value.mid(5);
    // A missing or relative value becomes empty, which makes the caller use the default folder.
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

} // namespace

QString NewFileTemplatesFolder()
{
    const QString configured = ConfiguredTemplatesFolder();
    if (configured.isEmpty())
        return QDir::homePath() + QStringLiteral("/Templates/");
    // Both sides are cleaned paths, so "$HOME/" matches too: its trailing slash is gone by now.
    if (configured == QDir::cleanPath(QDir::homePath()))
        return {};
    return configured + u'/';
}

std::vector<TNewFileTemplate> NewFileTemplates()
{
    std::vector<TNewFileTemplate> templates;
    const QString folder = NewFileTemplatesFolder();
    if (folder.isEmpty())
        return templates;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString suffix = entry.suffix();
        TNewFileTemplate kind;
        // Only the last suffix is split off: "a.tar.gz" gives the caption "a.tar" and the
        // extension ".gz".
        kind.Caption = entry.completeBaseName();
        kind.Extension = suffix.isEmpty() ? QString() : u'.' + suffix;
        kind.ShellNewPath = entry.absoluteFilePath();
        templates.push_back(kind);
    }
    return templates;
}

bool CreateFileFromTemplate(const QString &TemplateFullFileName, const QString &NewFullFileName)
{
    QByteArray content;
    QFile source(TemplateFullFileName);
    if (source.open(QIODevice::ReadOnly))
        content = source.readAll();
    // SaveWholeFile answers a failure, if any, hence the negation.
    return !SaveWholeFile(NewFullFileName, content);
}
