#pragma once

#include <QString>
#include <vector>

// A kind of file the user can make from the "New" menu: one file of the desktop's templates
// folder. Caption is its name without extension, Extension its extension with the dot (empty
// when it has none), ShellNewPath its full name.
struct TNewFileTemplate
{
    QString Caption;
    QString Extension;
    QString ShellNewPath;
};

// The desktop's templates folder: XDG_TEMPLATES_DIR of the user's "user-dirs.dirs" (in
// $XDG_CONFIG_HOME, else ~/.config), else ~/Templates. Ends with "/"; empty when the user's
// setting turns templates off (it names the home folder itself).
QString NewFileTemplatesFolder();

// Every regular, not hidden file of the templates folder, by name; none when it is missing.
std::vector<TNewFileTemplate> NewFileTemplates();

// Writes a copy of the template as NewFullFileName (an empty file when the template cannot be
// read), atomically; false when the new file could not be written, leaving nothing behind.
bool CreateFileFromTemplate(const QString &TemplateFullFileName, const QString &NewFullFileName);
