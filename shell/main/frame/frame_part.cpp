#include "shell/main/frame/frame_part.h"

#include "shell/settings/vorel_state_control.h"

#include <utility>

TFramePart::TFramePart() = default;

TFramePart::~TFramePart() = default;

void TFramePart::SetToolBars(const TFrameToolBars &Bars)
{
    FToolBars = Bars;
    FControlBar1 = {Bars.toolbarGeneral, Bars.toolbarPlotTools, Bars.toolbarPlot,     Bars.toolbarRichText,
                    Bars.toolbarXScale,  Bars.toolbarJUX,       Bars.toolbarTemplates};
}

void TFramePart::SetVorelStateControl(std::unique_ptr<TVorelStateControl> Value)
{
    FVorelStateControl = std::move(Value);
}
