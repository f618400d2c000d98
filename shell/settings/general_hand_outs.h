#pragma once

#include "core/environment/compatibility.h"

class TfrmMain;

// The compatibility, of which several holders keep each a copy: the settings' load and the
// options dialog hand it out the same way, to the main window, the general-purpose disc browser,
// every branch browser and the program-wide value.
void HandOutCompatibility(TfrmMain &Main, TCompatibility Value);
