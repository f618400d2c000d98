/*
 * One switch turns a plot tool into its cursor number; ptPointer and ptLine, like a value outside
 * the enum, give 0.
 */
#include "shell/main/commands/plot_tools.h"

int32_t CursorInsideForTool(TPlotTools Tool)
{
    switch (Tool) {
    case ptMoveX:
        return 1;
    case ptMoveY:
        return 2;
    case ptSelect:
        return 4;
    case ptEvents:
        return 5;
    case ptAddPoints:
        return -1;
    case ptZoomIn:
        return 6;
    case ptZoomOut:
        return 7;
    case ptPointer:
    case ptLine:
        break;
    }
    return 0;
}
