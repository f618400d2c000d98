#pragma once

#include <QString>

class TfrmMain;

// Activates the patient of Folder; one who is active already without a bed is asked for a bed
// instead, since activating again is how a person gives such a patient one.
void ActivatePatientOnABed(TfrmMain &Main, const QString &Folder);
