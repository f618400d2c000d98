#pragma once

#include <cstdint>

// The plot tool chosen in the main window and applied by every plot window.
enum TPlotTools : uint8_t { ptPointer, ptLine, ptMoveX, ptMoveY, ptSelect, ptEvents, ptAddPoints, ptZoomIn, ptZoomOut };

// The number in the screen's cursor table that plot windows show for a tool; -1 for no cursor.
int32_t CursorInsideForTool(TPlotTools Tool);

// A window that applies the main window's current tool (plot windows, image viewers).
class ICurrentToolFollower
{
public:
    virtual ~ICurrentToolFollower() = default;
    virtual void UpdateCurrentTool() = 0;
};
