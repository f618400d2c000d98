#pragma once

#include "platform/base/ui_services.h"

#include <QStringList>
#include <QWidget>
#include <memory>

// The program's life once its application object exists: the registrations with the given user
// services; the hand-over of Arguments to a running instance, which ends the start at once;
// the language; the edition's single-instance name (held to the end; when another instance
// holds it, the start ends, naming any files that instance did not take) and the automation
// server; the splash, the printer test, the three program-wide windows, the files named by
// Arguments, the message loop, and the windows' ends in reverse order. Answers the loop's exit
// code (0 also when the start ends early).
int RunProgram(const QStringList &Arguments, std::unique_ptr<IUIServices> Services);

// Lays the main window just over the edges of the screen, where the platform honours placement;
// elsewhere maximises it.
void PlaceMainWindow(QWidget &Window);
