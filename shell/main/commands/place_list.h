#pragma once

#include "shell/main/commands/command_table.h"

#include <QStringList>
#include <cstdint>
#include <span>
#include <vector>

// How an entry stands in its place.
enum class TStanding : uint8_t {
    Entry,
    // An entry of the submenu of the heading that stands before it.
    InSubmenu,
    // A tool-bar button whose arrow drops a pop-up.
    DropDownButton,
    // A tool-bar button of its own that takes the drags of series to delete.
    WasteBasketButton,
    // A pop-up entry that shows with others of its group: whether the separators around the
    // group show is left to them.
    ShowsWithItsGroup,
};

// One entry of a place's list: the name of its row, or "-" for a separator, and how it stands
// there. A plain entry and a separator are written as their name alone.
struct TPlaceEntry
{
    // Implicit, so that a list reads as the names of its entries.
    constexpr TPlaceEntry(const char *RowName, TStanding HowItStands = TStanding::Entry, TPlace Drops = TPlace::None)
        : Name(RowName), Standing(HowItStands), DropsDown(Drops)
    {
    }

    const char *Name;
    TStanding Standing;
    // The pop-up a drop-down button drops.
    TPlace DropsDown;
};

constexpr TPlaceEntry InSubmenu(const char *Name) { return {Name, TStanding::InSubmenu}; }
constexpr TPlaceEntry DropDownButton(const char *Name, TPlace Popup)
{
    return {Name, TStanding::DropDownButton, Popup};
}
constexpr TPlaceEntry WasteBasketButton(const char *Name) { return {Name, TStanding::WasteBasketButton}; }
constexpr TPlaceEntry ShowsWithItsGroup(const char *Name) { return {Name, TStanding::ShowsWithItsGroup}; }

// A menu, pop-up or tool bar and its entries in their order there.
struct TPlaceList
{
    TPlace Place;
    std::span<const TPlaceEntry> Entries;
};

// The lists of the main window's places (main_window_places.cpp) and then those of the plot
// window's (shell/plot_window/plot_window_places.cpp).
std::vector<TPlaceList> PlaceLists();

// One entry of a place: its row, whether a separator comes before it and how it stands there.
struct TPlacedEntry
{
    const TCommandRow *Row;
    bool AfterSeparator;
    TStanding Standing;
    TPlace DropsDown;
};
// The entries the lists give the place, in their order there; none for a place without a list.
std::vector<TPlacedEntry> EntriesOf(TPlace Place);

// What is wrong with the lists, read against the tables' rows, one line a fault: a place with
// two lists, a name that is no row's, a row twice in one place, a separator first, last or after
// another, a submenu's entry without a heading before it. Empty when nothing is.
QStringList PlaceListFaults(std::span<const TPlaceList> Lists, std::span<const TMenuTable *const> AllTables);
