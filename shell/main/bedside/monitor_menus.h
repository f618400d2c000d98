#pragma once

class TfrmMain;

// The Monitors menu and the monitors pop-up, rebuilt as they show: every earlier monitor and
// video entry goes (later, as one of them may still be delivering its click), then each active
// patient gets a video entry when a capture driver is configured and a monitor entry per
// connection at its location that may collect for it. "(Empty)" shows while there is no entry.
// The window's own: it mixes the child windows' video entries with the bedside's monitors.
void RebuildMonitorMenus(TfrmMain &Main);
