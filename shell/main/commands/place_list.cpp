/*
 * Joins the place lists of the main window and the plot window, resolves the entries of one place
 * to command rows, and checks lists for faults. Entries name their rows as text, and the name "-"
 * is a separator. EntriesOf silently drops a name without a row, while PlaceListFaults reports it,
 * so a missing entry is best looked for there.
 */
#include "shell/main/commands/place_list.h"

#include "shell/main/commands/menu_tables.h"
#include "shell/plot_window/plot_window_menu_tables.h"

#include <QSet>
#include <algorithm>
#include <string_view>

namespace {

bool IsSeparator(const TPlaceEntry &Entry) { return std::string_view(Entry.Name) == "-"; }

// The first row of that name wins, in table order; the result is null when no table has it.
const TCommandRow *RowNamed(std::string_view Name, std::span<const TMenuTable *const> AllTables)
{
    for (const TMenuTable *table : AllTables)
        for (const TCommandRow &row : table->Rows)
            if (Name == row.Name)
                return &row;
    return nullptr;
}

// The faults of one list.
void AddFaultsOf(const TPlaceList &List, std::span<const TMenuTable *const> AllTables, QStringList &Faults)
{
    const QString place = QStringLiteral("place %1").arg(static_cast<int>(List.Place));
    QSet<QString> names;
    const TPlaceEntry *previous = nullptr;
    for (const TPlaceEntry &entry : List.Entries) {
        const QString name = QString::fromLatin1(entry.Name);
        if (IsSeparator(entry)) {
            if (!previous || IsSeparator(*previous))
                Faults << place + QStringLiteral(": a separator without an entry before it");
        } else {
            if (!RowNamed(entry.Name, AllTables))
                Faults << place + QStringLiteral(": ") + name + QStringLiteral(" is no row");
            if (names.contains(name))
                Faults << place + QStringLiteral(": ") + name + QStringLiteral(" is listed twice");
            names.insert(name);
            // A submenu entry needs a named entry right before it: after "-", or at the start of
            // the list, it has no heading.
            if (entry.Standing == TStanding::InSubmenu && (!previous || IsSeparator(*previous)))
                Faults << place + QStringLiteral(": ") + name + QStringLiteral(" has no heading before it");
        }
        previous = &entry;
    }
    // An empty list leaves previous null and counts as faultless.
    if (previous && IsSeparator(*previous))
        Faults << place + QStringLiteral(": a separator ends it");
}

} // namespace

std::vector<TPlaceList> PlaceLists()
{
    // begin() and end() come from separate calls, so each function must return a span over the
    // same lasting storage every time.
    std::vector<TPlaceList> lists(MainWindowPlaces().begin(), MainWindowPlaces().end());
    lists.insert(lists.end(), PlotWindowPlaces().begin(), PlotWindowPlaces().end());
    return lists;
}

std::vector<TPlacedEntry> EntriesOf(TPlace Place)
{
    std::vector<TPlacedEntry> entries;
    for (const TPlaceList &list : PlaceLists()) {
        if (list.Place != Place)
            continue;
        // Several separators in a row count as one, and a trailing one is lost. A name without a
        // row leaves the flag set: after "-" and an unknown name, the next known entry is still
        // marked.
        bool afterSeparator = false;
        for (const TPlaceEntry &entry : list.Entries) {
            if (IsSeparator(entry)) {
                afterSeparator = true;
            } else if (const TCommandRow *row = RowNamed(entry.Name, MenuTables())) {
                entries.push_back({row, afterSeparator, entry.Standing, entry.DropsDown});
                afterSeparator = false;
            }
        }
    }
    return entries;
}

QStringList PlaceListFaults(std::span<const TPlaceList> Lists, std::span<const TMenuTable *const> AllTables)
{
    QStringList faults;
    std::vector<TPlace> places;
    for (const TPlaceList &list : Lists) {
        // A second list for a place is reported and its entries are still checked.
        if (std::ranges::find(places, list.Place) != places.end())
            faults << QStringLiteral("place %1 has two lists").arg(static_cast<int>(list.Place));
        places.push_back(list.Place);
        AddFaultsOf(list, AllTables, faults);
    }
    return faults;
}
