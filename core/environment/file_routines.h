#pragma once

#include <QString>

// Folders are written with "/" and end with one where the original ended them with "\".

bool DirExists(const QString &folder);

// Creates the folder and every missing parent; true when the folder exists afterwards. A
// relative path counts from the current folder. A path that runs out of parents raises
// Exception "Could not create directory".
bool ForceDirectory(const QString &path);

// Moves a folder tree into destination (created when missing, files of the same name
// overwritten), folders keeping their permissions, files their permissions and modification
// times. Every file is copied and compared with its source before anything is deleted; when a
// copy fails the source stays complete and EInOutError names the file. Raises EInOutError as
// well for a missing source and for a destination inside the source.
void MoveDirectory(const QString &source, const QString &destination);

// "" for a blank path; else the path ending with "/", its last folder "DATA/" (any case)
// removed when withData is false or "DATA/" appended when withData is true and it has none, and
// the trailing "/" removed unless withTrailingBackslash.
QString AdjustDataFolderPath(const QString &path, bool withData, bool withTrailingBackslash);

// The trimmed name without the characters * / : < > ? \ |.
QString CleanFileName(const QString &name);

// A file name (without folder) made of name and extension that nothing in folder has, without
// regard to letter case: the cleaned name + extension, else name(1)extension, name(2)extension,
// …; "File.x" when the name cleans to nothing.
QString GetUniqueFileName(const QString &folder, const QString &name, const QString &extension);

// The file version text of a program file's version resource; "???????" when it has none,
// which is every file on this system: its programs carry no such resource.
QString GetFileVersionText(const QString &fileName);
