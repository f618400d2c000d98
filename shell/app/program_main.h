#pragma once

#include "platform/base/ui_services.h"

#include <QStringList>
#include <QWidget>
#include <memory>

// The program's life once its application object exists: the registrations with the given user
// services, the language, the splash, the printer test, the three program-wide windows, the
// files named by Arguments, the message loop and the windows' ends in reverse order. Answers the
// loop's exit code (0 also when a missing printer ends the start).
int RunProgram(const QStringList &Arguments, std::unique_ptr<IUIServices> Services);

// Lays the main window just over the edges of the screen, where the platform honours placement;
// elsewhere maximises it.
void PlaceMainWindow(QWidget &Window);
