#pragma once

#include "core/environment/file_change_stamp.h"

#include <QHash>
#include <QString>

// Messages about files said once per change of the file: a view that reads a file again and
// again (the once-a-second update while collecting) says what is wrong with it once, and again
// only after the file has changed.
class TOncePerFileChange
{
public:
    // True the first time Topic is said of Name, and again once the file has changed since.
    bool IsNew(const QString &Name, const QString &Topic);

private:
    QHash<QString, TFileChangeStamp> FSaid;
};
