#pragma once

#include <memory>

class TBedsideWindow;
class TfrmMain;

// The main window as the bedside sees it: what the bedside asks, answered by Main's other parts.
// Main need not be built yet; it is reached only once the bedside works.
std::unique_ptr<TBedsideWindow> MainBedsideWindow(TfrmMain &Main);
