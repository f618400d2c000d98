#pragma once

#include <QHash>
#include <QString>

// What the file dialogs remember while the program runs, each dialog by its caption: the folder
// it was last used in and the file type last chosen in it.
class TFileDialogMemory
{
public:
    // Where a dialog opens for Given, a folder or a file name in one: Given when its folder is
    // one of its own (never the file system's root), else the folder the dialog was last used
    // in, else the user's data folder. A file name in Given is kept.
    QString StartOf(const QString &Caption, const QString &Given) const;
    // The file type last chosen in the dialog when Filters still offers it; else empty.
    QString FilterOf(const QString &Caption, const QString &Filters) const;
    void Remember(const QString &Caption, const QString &ChosenFile, const QString &ChosenFilter);

private:
    QHash<QString, QString> FFolders;
    QHash<QString, QString> FFilters;
};
