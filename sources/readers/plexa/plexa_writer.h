#pragma once

#include "platform/base/tdatetime.h"

#include <QString>
#include <QStringList>
#include <vector>

class TSerieObject;

// Writes series as one admission of the bedside analyzer's XML export, so that demonstrations
// run on data that look as if the analyzer had made them. The series are not owned; the three
// lists hold one entry per series.
class TPlexaWriter
{
public:
    // Clock: where the admission date comes from; the system's when none is given.
    explicit TPlexaWriter(const TClock *Clock = nullptr);

    // Days added to every time written.
    double theOffset = 0;
    QString theLastName;
    QString theFirstName;
    // No Patient element when empty.
    QString thePatientID;
    QString theGuid;
    QString theNote;
    std::vector<const TSerieObject *> theSeries;
    QStringList theCatheters;
    QStringList theUnits;
    QStringList theSubstances;

    // The file is replaced only once it is complete; a file that cannot be written raises.
    void GenerateXml(const QString &fullExportFileName) const;

private:
    const TClock *FClock;
};
