/*
 * Hands one compatibility value to the window, its data browser and the program-wide setter
 * together, so their copies agree.
 */
#include "shell/settings/general_hand_outs.h"

#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/main_form.h"

void HandOutCompatibility(TfrmMain &Main, TCompatibility Value)
{
    Main.SetCompatibility(Value);
    Main.DataBrowser().SetCompatibility(Value);
    SetCompatibility(Value);
}
