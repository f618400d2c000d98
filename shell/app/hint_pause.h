#pragma once

// How long a tool tip stays, in milliseconds.
inline constexpr int HintHidePauseMs = 10000;

// Shows every widget's tool tip for Milliseconds (Qt's own time depends on the text's length).
// Installed once on the application; a later call changes only the time.
void InstallHintPause(int Milliseconds);
int HintPause();
