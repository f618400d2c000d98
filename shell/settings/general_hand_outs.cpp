#include "shell/settings/general_hand_outs.h"

#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/main_form.h"
#include "sources/readers/analyzer/qyv600_reader.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/own_files/veltrascan_reader.h"
#include "sources/readers/plexa/plexa_reader.h"
#include "sources/readers/reader_set.h"
#include "sources/saved_files/save_it.h"

void HandOutUndetectableValues(TfrmMain &Main, TUndetectableValues Value)
{
    Main.DataBrowser().Readers().ReadQyv600QyxFiles1()->UndetectableValues = Value;
    Main.DataBrowser().Readers().Qyv600Reader1()->SetUndetectableValues(Value);
    Main.DataBrowser().Readers().PlexaReader1()->SetUndetectableValues(Value);
    Main.DataBrowser().Readers().VeltrascanReader1()->SetUndetectableValues(Value);
    Main.DataBrowser().Readers().SaveIt1()->UndetectableValues = Value;
}

void HandOutCompatibility(TfrmMain &Main, TCompatibility Value)
{
    Main.SetCompatibility(Value);
    Main.DataBrowser().DiscBrowserGeneralPurpose()->SetCompatibility(Value);
    for (const auto &browser : Main.GetDiscBrowsers())
        browser->SetCompatibility(Value);
    SetCompatibility(Value);
}
