#pragma once

class QWidget;
class TWebBrowserControl;

// The web engine's view as a browser control, a child of Parent. The first one switches the
// engine's sandbox off when the program runs as root (the engine refuses to start otherwise).
TWebBrowserControl *NewEngineWebBrowser(QWidget *Parent);
