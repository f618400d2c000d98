// The template settings dialog as the main window knows it: at most one, made when asked for,
// asked and closed with the window.

#include "shell/main/template_pages/template_pages_part.h"

#include "core/environment/log_master.h"
#include "shell/app/guarded_call.h"
#include "shell/main/main_form.h"
#include "shell/templates/jux_template_settings.h"
#include "shell/templates/template_controller.h"

void TTemplatePagesPart::ShowTemplateSettings()
{
    if (!FTemplateSettings)
        FTemplateSettings = new TfrmJuxTemplateSettings(FWindow);
    FTemplateSettings->show();
    FTemplateSettings->raise();
    FTemplateSettings->activateWindow();
}

TfrmJuxTemplateSettings *TTemplatePagesPart::TemplateSettingsDialog() const { return FTemplateSettings.data(); }

bool TTemplatePagesPart::TemplateDialogAgreesToClose()
{
    return !FTemplateSettings || FTemplateSettings->FormCloseQuery();
}

void TTemplatePagesPart::CloseTemplateDialog(bool Asked)
{
    TfrmJuxTemplateSettings *dialog = FTemplateSettings.data();
    if (!dialog)
        return;
    // Asked, the close query's answer stands (the quit question since only took the focus
    // away); unasked, the changes go and the log says so.
    if (!Asked && dialog->HasChanged)
        ProgramLog().Log(
            QMainWindow::tr("The changes of the template %1 were not saved").arg(FTemplateController1->GetFileName()));
    dialog->HasChanged = false;
    RunGuarded([dialog] { dialog->close(); });
}
