#pragma once

#include <cstdint>

// Identifiers of the plot record and of the object streams on the clipboard.
constexpr int32_t idSeriesFold = 1000;
constexpr int32_t idPlotFold = 1001;
constexpr int32_t idXAxisFold = 5;
constexpr int32_t idYAxisFold = 6;
constexpr int32_t idSerieXAxisPosition = 12;
constexpr int32_t idSerieYAxisPosition = 13;
constexpr int32_t idRichTextComment = 70;
constexpr int32_t idFormWindowState = 80;
constexpr int32_t idFormCaption = 129;
constexpr int32_t idFormLeft = 130;
constexpr int32_t idFormTop = 131;
constexpr int32_t idFormWidth = 132;
constexpr int32_t idFormHeight = 133;
constexpr int32_t idPlotSynchronizeState = 135;
constexpr int32_t idPlotIndex100State = 136;
constexpr int32_t idSeparateCurves = 139;
constexpr int32_t idAnnotationsFold = 140;
constexpr int32_t idFirstAnnotation = 150;
constexpr int32_t idLastAnnotation = 156;
// Top and bottom margin of the plot in its window; read by the saved-file reader and the
// templates, not by the plot.
constexpr int32_t idPlotTopMargin = 157;
constexpr int32_t idPlotBottomMargin = 158;
// Care definitions inside a category series.
constexpr int32_t idCareEventSet = -7;
constexpr int32_t idCategorization = -6;
