#pragma once

#include <functional>

// Whether a printer can be used: the program prints and refuses to start without one. Tests
// replace the query; nullptr restores the real one, which always answers true on this platform
// (printing to a PDF file needs no installed printer).
bool IsPrinterInstalled();
void SetPrinterQuery(std::function<bool()> Query);

// Whether the start splash shows the CE mark: the machine-wide value "CELabel" of the
// program's key is a true Boolean.
bool IsCELabelShown();
