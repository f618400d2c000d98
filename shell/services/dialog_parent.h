#pragma once

class QWidget;

// The window a dialog or box of the program stands above: the open modal dialog, else a visible
// dialog that stays on top (it would hide a dialog of any other window), else the active window.
QWidget *DialogParent();
