/*
 * Keeps the series of a plot as owning pointers in one vector, whose order is the series order.
 * Moving and sorting shift only the owners, so pointers from Get and Items stay valid until the
 * series is destroyed.
 */
#include "plot/control/serie_list.h"

#include "core/series/serie_object.h"

#include <algorithm>

// Defined here, where TSerieObject is complete, as destroying the owned series requires.
TSerieList::TSerieList() = default;
TSerieList::~TSerieList() = default;

TSerieObject *TSerieList::Get(int32_t Index) const
{
    if (Index < 0 || Index >= SerieCount())
        return nullptr;
    return FList[static_cast<size_t>(Index)].get();
}

int32_t TSerieList::IndexOf(const TSerieObject *Serie) const
{
    for (size_t i = 0; i < FList.size(); ++i) {
        if (FList[i].get() == Serie)
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::vector<TSerieObject *> TSerieList::Items() const
{
    std::vector<TSerieObject *> items;
    items.reserve(FList.size());
    for (const auto &serie : FList)
        items.push_back(serie.get());
    return items;
}

// A null pointer is dropped, so the loops over the list need no null check.
void TSerieList::Add(std::unique_ptr<TSerieObject> Serie)
{
    if (Serie)
        FList.push_back(std::move(Serie));
}

std::unique_ptr<TSerieObject> TSerieList::Take(const TSerieObject *Serie)
{
    const int32_t index = IndexOf(Serie);
    if (index < 0)
        return nullptr;
    // Ownership is moved out first; erasing the entry alone would destroy the series.
    auto taken = std::move(FList[static_cast<size_t>(index)]);
    FList.erase(FList.begin() + index);
    return taken;
}

void TSerieList::Move(int32_t CurrentIndex, int32_t NewIndex)
{
    auto moved = std::move(FList[static_cast<size_t>(CurrentIndex)]);
    // NewIndex counts after the removal and is the final place: moving 0 to 2 in A B C D gives B C
    // A D.
    FList.erase(FList.begin() + CurrentIndex);
    FList.insert(FList.begin() + NewIndex, std::move(moved));
}

void TSerieList::Sort(const std::function<bool(const TSerieObject &, const TSerieObject &)> &Less)
{
    std::sort(FList.begin(), FList.end(),
              [&Less](const std::unique_ptr<TSerieObject> &a, const std::unique_ptr<TSerieObject> &b) {
                  return Less(*a, *b);
              });
}
