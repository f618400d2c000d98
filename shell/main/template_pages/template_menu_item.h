#pragma once

#include <QAction>
#include <QString>

// An entry of the template menus: the full name of its template file.
class TTemplateMenuItem : public QAction
{
public:
    TTemplateMenuItem(const QString &Caption, const QString &AFileName, QObject *Parent)
        : QAction(Caption, Parent), FileName(AFileName)
    {
    }

    const QString FileName;
};
