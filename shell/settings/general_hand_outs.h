#pragma once

#include "core/datasets/qyv_data_set.h"
#include "core/environment/compatibility.h"

class TfrmMain;

// The general values that several components of the main window hold each a copy of: the
// settings' load and the options dialog hand them out the same way.

// The analyzer file reader, the analyzer, bedside-analyzer and own saved-file readers and the
// saved-file component.
void HandOutUndetectableValues(TfrmMain &Main, TUndetectableValues Value);
// The main window, the general-purpose disc browser, every branch browser and the program-wide
// value.
void HandOutCompatibility(TfrmMain &Main, TCompatibility Value);
