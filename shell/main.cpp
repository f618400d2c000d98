// The program: the start-up registrations, the main window and the history window, the message
// loop.

#include "shell/app/program_units.h"
#include "shell/app/vorel_application.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/main_form.h"
#include "shell/services/message_box_ui_services.h"

#include <QScreen>

int main(int argc, char **argv)
{
    TVorelApplication application(argc, argv);
    RegisterProgramUnits(std::make_unique<TMessageBoxUIServices>());
    TfrmMain frmMain;
    // Without a window manager maximising does nothing; the window then covers the screen.
    frmMain.setGeometry(TVorelApplication::primaryScreen()->availableGeometry());
    frmMain.showMaximized();
    // Made after the main window and gone before it.
    TfrmSerieCanvas frmSerieCanvas(frmMain);
    return TVorelApplication::exec();
}
