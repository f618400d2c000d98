/*
 * Finds, writes and deletes the desktop entries that start a program at login. Reading and writing
 * are mirror images: QuotedExecCommand quotes the path and then applies the file format's escapes,
 * while ExecCommandOf undoes the format's escapes and then the quoting. A program counts as
 * registered when the command read back from some entry equals its path exactly. All entries are
 * looked up in, written to and removed from AutostartFolder.
 */
#include "platform/shell/autostart.h"

#include "platform/base/whole_file_save.h"
#include "platform/platform_log.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// Characters that need a backslash inside a quoted argument of "Exec".
bool NeedsExecEscape(QChar Character)
{
    return Character == QLatin1Char('"') || Character == QLatin1Char('`') || Character == QLatin1Char('$') ||
           Character == QLatin1Char('\\');
}

// The value of the "Exec" key of the "[Desktop Entry]" group; empty when there is none.
QString ExecValueOfEntry(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    bool inEntryGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntryGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntryGroup || !line.startsWith(QLatin1String("Exec")))
            continue;
        // Only blanks may stand between the key and its "=", so a longer key that merely begins
        // with "Exec" is passed over.
        const QString rest = line.mid(4).trimmed();
        if (rest.startsWith(QLatin1Char('=')))
            return rest.mid(1).trimmed();
    }
    return {};
}

// A string value of a desktop entry: backslash escapes of the format itself resolved.
QString UnescapedStringValue(const QString &Value)
{
    QString result;
    for (qsizetype i = 0; i < Value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (Value[i] != QLatin1Char('\\') || i + 1 == Value.size()) {
            result += Value[i];
            continue;
        }
        const QChar next = Value[++i];
        if (next == QLatin1Char('s'))
            result += QLatin1Char(' ');
        else if (next == QLatin1Char('n'))
            result += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            result += QLatin1Char('\t');
        else if (next == QLatin1Char('r'))
            result += QLatin1Char('\r');
        else if (next == QLatin1Char('\\'))
            result += QLatin1Char('\\');
        else
            result += QLatin1Char('\\') + QString(next);
    }
    return result;
}

} // namespace

QString AutostartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/");
}

QString RunOnceEntryFileName(const QString &Name) { return Name + QStringLiteral("-RunOnce.desktop"); }

QString ExecCommandOf(const QString &Exec)
{
    // The format's escapes go first, since they wrap the quoting; the other way round, a doubled
    // backslash would be taken for a quoting escape.
    const QString value = UnescapedStringValue(Exec).trimmed();
    if (!value.startsWith(QLatin1Char('"')))
        return value.section(QLatin1Char(' '), 0, 0);
    QString command;
    for (qsizetype i = 1; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('"'))
            return command;
        // A backslash before any other character stands for itself and stays in the command.
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size() && NeedsExecEscape(value[i + 1]))
            ++i;
        command += value[i];
    }
    // An unclosed quote names nothing.
    return {};
}

// For a path with "$", the loop gives "\$" and the final replace "\\$"; a backslash in the path
// ends up as four. The replace has to come last, because it must also double the backslashes the
// loop put in.
QString QuotedExecCommand(const QString &ProgramFile)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar character : ProgramFile) {
        if (NeedsExecEscape(character))
            quoted += QLatin1Char('\\');
        quoted += character;
    }
    quoted += QLatin1Char('"');
    // The format's own escape of the backslash comes on top of the quoting rule's.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return quoted;
}

QString AutostartEntryStarting(const QString &ProgramFile, const QString &OneShotFileName)
{
    const QDir folder(AutostartFolder());
    // Sorting by name makes the answer the same on every call when several entries start the
    // program.
    for (const QString &name : folder.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
        if (name == OneShotFileName)
            continue;
        // The comparison is of plain text: an entry that names the program without its folder, or
        // through a link, does not match.
        if (ExecCommandOf(ExecValueOfEntry(folder.filePath(name))) == ProgramFile)
            return name;
    }
    return {};
}

bool IsRegisteredForAutostart(const QString &ProgramFile, const QString &OneShotFileName)
{
    return !AutostartEntryStarting(ProgramFile, OneShotFileName).isEmpty();
}

bool WriteAutostartEntry(const QString &FileName, const QString &Name, const QString &ProgramFile)
{
    const QString folder = AutostartFolder();
    // Both values go into one arg call, so a "%2" inside Name is left alone instead of being
    // replaced by the command.
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n")
                              .arg(Name, QuotedExecCommand(ProgramFile));
    // An empty optional means success, both here and from SaveWholeFile. The folder is made first,
    // as a new user may not have one; mkpath also succeeds when it already exists.
    const std::optional<QString> failure = QDir().mkpath(folder) ? SaveWholeFile(folder + FileName, entry.toUtf8())
                                                                 : QStringLiteral("the folder cannot be made");
    if (!failure)
        return true;
    qCWarning(lcPlatform) << "Could not write the autostart entry" << folder + FileName << ":" << *failure;
    return false;
}

bool RemoveAutostartEntry(const QString &FileName)
{
    QFile file(AutostartFolder() + FileName);
    // An entry that is already gone counts as removed, so calling this twice does no harm.
    if (!file.exists() || file.remove())
        return true;
    qCWarning(lcPlatform) << "Could not delete the autostart entry" << file.fileName() << ":" << file.errorString();
    return false;
}
