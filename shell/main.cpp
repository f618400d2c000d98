// The program: its application object, then the whole of its life.

#include "shell/app/program_main.h"
#include "shell/app/vorel_application.h"
#include "shell/services/message_box_ui_services.h"

int main(int argc, char **argv)
{
    TVorelApplication application(argc, argv);
    return RunProgram(TVorelApplication::arguments().mid(1), std::make_unique<TMessageBoxUIServices>());
}
