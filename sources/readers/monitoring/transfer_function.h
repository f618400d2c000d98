#pragma once

#include <cstdint>
#include <vector>

// A recursive digital filter: each output is the weighted sum of the latest inputs (scaled by
// 1 / gain) and of the past outputs. Histories run oldest first.
class TTransferFunction
{
public:
    // Copies the coefficients; x gets as many places as there are zeros, y one more than there
    // are poles, all zero.
    TTransferFunction(double gain, std::vector<int32_t> zeros, std::vector<double> poles);

    // One step: the filtered value for input.
    double Next(double input);
    // The steady state for a constant input of initialValue (for a filter whose gain at zero
    // frequency is one).
    void Clear(double initialValue);

private:
    double gain;
    std::vector<int32_t> zeros;
    std::vector<double> poles;
    std::vector<double> x;
    std::vector<double> y;
};
