/*
 * Owns a plot's axes in a vector and hands out raw pointers to them. Add, Remove and Reorder each
 * end their change with Renumber, which keeps every axis' tag equal to its index; New goes through
 * Add and so also fires OnAxisAdd.
 */
#include "plot/control/axis_list.h"

#include "core/axis/axis.h"

#include <algorithm>

TAxisList::TAxisList() = default;

TAxisList::~TAxisList() { Clear(); }

TAxis *TAxisList::Get(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FList[static_cast<size_t>(Index)].get();
}

int32_t TAxisList::IndexOf(const TAxis *Item) const
{
    for (size_t i = 0; i < FList.size(); ++i) {
        if (FList[i].get() == Item)
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::vector<TAxis *> TAxisList::Items() const
{
    std::vector<TAxis *> items;
    items.reserve(FList.size());
    for (const auto &axis : FList)
        items.push_back(axis.get());
    return items;
}

TAxis *TAxisList::Add(std::unique_ptr<TAxis> Item)
{
    TAxis *axis = Item.get();
    FList.push_back(std::move(Item));
    // Comes before the event, so a handler already sees the new axis in the list with its final
    // number.
    Renumber();
    if (OnAxisAdd)
        OnAxisAdd(nullptr, axis);
    return axis;
}

int32_t TAxisList::New(TCanvas *ACanvas, TPoint AStartPoint, TPoint AStopPoint)
{
    std::unique_ptr<TAxis> axis;
    try {
        axis = std::make_unique<TAxis>(ACanvas, AStartPoint, AStopPoint);
    } catch (const std::exception &) {
        // A failed construction leaves the list untouched and fires no event.
        return -1;
    }
    Add(std::move(axis));
    return Count() - 1;
}

std::unique_ptr<TAxis> TAxisList::Remove(const TAxis *Item)
{
    const int32_t index = IndexOf(Item);
    if (index < 0)
        return nullptr;
    auto taken = std::move(FList[static_cast<size_t>(index)]);
    FList.erase(FList.begin() + index);
    Renumber();
    return taken;
}

std::vector<std::unique_ptr<TAxis>> TAxisList::Reorder(const std::vector<TAxis *> &Order)
{
    std::vector<std::unique_ptr<TAxis>> ordered;
    for (TAxis *wanted : Order) {
        const auto found = std::find_if(FList.begin(), FList.end(),
                                        [wanted](const std::unique_ptr<TAxis> &a) { return a.get() == wanted; });
        // A moved-out slot stays in FList as null, so an axis named twice is not found again, and
        // a null in Order may match such a slot, which the second test rejects. From A, B, C the
        // order C, A gives C as 0 and A as 1, and B is handed back.
        if (found != FList.end() && *found) {
            ordered.push_back(std::move(*found));
        }
    }
    std::vector<std::unique_ptr<TAxis>> left;
    for (auto &axis : FList) {
        if (axis)
            left.push_back(std::move(axis));
    }
    FList = std::move(ordered);
    Renumber();
    return left;
}

void TAxisList::Clear()
{
    // Popping one at a time fixes the order of destruction, from the last axis to the first.
    while (!FList.empty())
        FList.pop_back();
}

void TAxisList::Renumber()
{
    for (size_t i = 0; i < FList.size(); ++i)
        FList[i]->SetAxisNumberTag(static_cast<int32_t>(i));
}
