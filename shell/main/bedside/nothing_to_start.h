#pragma once

#include <QString>

class TPatientManager;

// Why Start All finds no monitor to start: a line for each active patient (no bed, no monitor
// at the bed, or its monitors collecting already), or that no patient is active.
QString NothingToStartText(const TPatientManager &Patients);
