#pragma once

#include <cstdint>

// The series calculations. Declared here because a calculated data set keeps the type it was
// computed with; the operations themselves live with the series math. Ordinals are stored.
enum TCalcType : uint8_t {
    ctNOP,
    ctPlus,
    ctDivide,
    ctMultiply,
    ctMinus,
    ctAddConstant,
    ctMultiplyWithConstant,
    ctSum,
    ctMean,
    ctYvsY,
    ctMeanStdDev,
    ctMeanSEM,
    ctHistogram,
    ctDependentHistogram,
    ctMerge,
    ctMedian,
    ctCluster,
    ctPlugIn,
    ctAdverseEvent,
    ctExpression,
    ctAdverseEventSummary
};
