#pragma once

#include "platform/base/trect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TAxis;
class TCanvas;
class TObject;

using TAxisAddEvent = std::function<void(TObject *Sender, TAxis *Axis)>;

// The horizontal or the vertical axes of a plot. The list owns its axes; every change of the
// list renumbers them, so an axis' AxisNumberTag is its index.
class TAxisList
{
public:
    TAxisList();
    ~TAxisList();
    TAxisList(const TAxisList &) = delete;
    TAxisList &operator=(const TAxisList &) = delete;

    int32_t Count() const { return static_cast<int32_t>(FList.size()); }
    // nullptr outside the list.
    TAxis *Get(int32_t Index) const;
    int32_t IndexOf(const TAxis *Item) const;
    std::vector<TAxis *> Items() const;

    // Appends, renumbers, then fires OnAxisAdd; answers the axis.
    TAxis *Add(std::unique_ptr<TAxis> Item);
    // A new axis from AStartPoint to AStopPoint on ACanvas, appended; its index, or -1 when it
    // could not be created.
    int32_t New(TCanvas *ACanvas, TPoint AStartPoint, TPoint AStopPoint);
    // Takes the axis out and renumbers; nullptr when it is not in the list.
    std::unique_ptr<TAxis> Remove(const TAxis *Item);
    // Puts the axes in the given order; axes not named leave the list and are handed back.
    std::vector<std::unique_ptr<TAxis>> Reorder(const std::vector<TAxis *> &Order);
    // Frees every axis, the last first.
    void Clear();

    int32_t FActiveAxis = 0;
    TAxisAddEvent OnAxisAdd;

private:
    void Renumber();

    std::vector<std::unique_ptr<TAxis>> FList;
};
