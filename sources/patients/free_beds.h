#pragma once

#include <QStringList>

class TPatientManager;
class TStaticPatient;

// The beds Patient may be given: those of the manager's list, then those of its monitor
// connections that the list lacks, without the beds other active patients hold; the patient's
// own bed stays among them.
QStringList FreeBedsFor(const TPatientManager &Manager, const TStaticPatient &Patient);
