#include "shell/main/frame/frame_part.h"

#include "shell/settings/vorel_state_control.h"

#include <utility>

void TFramePart::SetToolBars(const TFrameToolBars &Bars)
{
    FToolBars = Bars;
    FControlBar1 = {Bars.toolbarGeneral, Bars.toolbarPlotTools, Bars.toolbarPlot,     Bars.toolbarRichText,
                    Bars.toolbarXScale,  Bars.toolbarJUX,       Bars.toolbarTemplates};
}

void TFramePart::FreeVorelStateControl() { delete std::exchange(FVorelStateControl, nullptr); }
