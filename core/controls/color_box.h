#pragma once

#include "platform/base/tcolor.h"

#include <QComboBox>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// Asks the user for a colour, starting at Initial; nullopt when cancelled. The shell installs
// the program's colour dialog behind it at start-up.
using TColorChoice = std::function<std::optional<TColor>(TColor Initial)>;
void SetColorBoxChoice(TColorChoice Choice);

// A drop-down of named colours, each shown with a swatch and its name: the sixteen standard
// colours, four extended ones and a last entry "Custom…" that asks the installed colour choice
// and then holds the colour chosen.
class TQyvColorBox : public QComboBox
{
public:
    explicit TQyvColorBox(QWidget *parent = nullptr);

    TColor GetSelected() const { return FSelected; }
    // A named colour selects its entry, any other colour the custom entry.
    void SetSelected(TColor Value);

    // Index of the custom entry.
    int CustomIndex() const { return count() - 1; }
    // The colour and name of each named entry, in list order.
    struct TNamedColor
    {
        TColor Color;
        const char *Name;
    };
    static const std::vector<TNamedColor> &NamedColors();

    // Fires when the user chose a colour (not when the program set one).
    std::function<void(TColor Color)> OnSelect;

private:
    void EntryActivated(int Index);
    void SetCustomColor(TColor Value);

    TColor FSelected = clBlack;
};
