#pragma once

#include <QString>

class TQyvObjectPlot;
class TSerieObject;

// Whether Text (a caption that would become a file name) holds the ID or last name of a patient
// whose data the series, or any series of the plot, shows. A file name is seen in folders, mails
// and recent-file lists, where the file's contents are not.
bool NamesAPatientOf(const TSerieObject &Series, const QString &Text);
bool NamesAPatientOf(const TQyvObjectPlot &Plot, const QString &Text);
