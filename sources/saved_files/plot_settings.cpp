/*
 * Loads and stores plot settings as numbered items. Reading goes by number, so the order of items
 * in the file does not matter, and a setting whose item is absent keeps the value it had. An item
 * added to one method needs its counterpart in the other.
 */
#include "sources/saved_files/plot_settings.h"

#include <algorithm>

void TPlotSettings::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case 80:
        FormWindowState = VeltReader.ReadInteger();
        break;
    case 129:
        FormCaption = VeltReader.ReadString();
        break;
    case 130:
        FormLeft = VeltReader.ReadInteger();
        break;
    case 131:
        FormTop = VeltReader.ReadInteger();
        break;
    case 132:
        FormWidth = VeltReader.ReadInteger();
        break;
    case 133:
        FormHeight = VeltReader.ReadInteger();
        break;
    case 135:
        // Clamped before the cast so that the enum stays within 0 to 2: 7 becomes 2 and -1 becomes
        // 0.
        PlotSynchronizeState = static_cast<TSeriesSynchronizeState>(std::clamp(VeltReader.ReadInteger(), 0, 2));
        break;
    case 136:
        // Any number other than 1 counts as normal, so 2 gives 0.
        PlotIndex100State = VeltReader.ReadInteger() == 1 ? 1 : 0;
        break;
    case 139:
        SeparateCurves = VeltReader.ReadBoolean();
        break;
    case 157:
        // The setter applies the minimum: 15 is kept as 1, while 20 stays 20.
        SetTopMargin(VeltReader.ReadInteger());
        break;
    case 158:
        SetBottomMargin(VeltReader.ReadInteger());
        break;
    default:
        VeltReader.SkipItem();
    }
}

void TPlotSettings::SaveToStream(TVeltWriter &VeltWriter) const
{
    VeltWriter.WriteString(129, FormCaption);
    VeltWriter.WriteInteger(130, FormLeft);
    VeltWriter.WriteInteger(131, FormTop);
    VeltWriter.WriteInteger(132, FormWidth);
    VeltWriter.WriteInteger(133, FormHeight);
    VeltWriter.WriteInteger(80, FormWindowState);
    VeltWriter.WriteInteger(135, PlotSynchronizeState);
    VeltWriter.WriteInteger(136, PlotIndex100State);
    VeltWriter.WriteBoolean(139, SeparateCurves);
    // Margins are already adjusted, and reading them back changes nothing: 1 stays 1.
    VeltWriter.WriteInteger(157, FTopMargin);
    VeltWriter.WriteInteger(158, FBottomMargin);
}
