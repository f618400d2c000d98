#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A recursive digital filter: each output is the weighted sum of the latest inputs (scaled by
// 1 / gain) and of the past outputs. Histories run oldest first. The orders are part of the type,
// so that the state lies in the object and each step's loops unroll: raw files run seven filters
// per sample over millions of samples.
template <std::size_t NZeros, std::size_t NPoles>
class TTransferFunction
{
    static_assert(NZeros > 0, "A transfer function needs at least one zero");

public:
    // Copies the coefficients; x gets as many places as there are zeros, y one more than there
    // are poles, all zero.
    TTransferFunction(double Gain, const int32_t (&Zeros)[NZeros], const double (&Poles)[NPoles]) : gain(Gain)
    {
        for (std::size_t k = 0; k < NZeros; ++k)
            zeros[k] = Zeros[k];
        for (std::size_t k = 0; k < NPoles; ++k)
            poles[k] = Poles[k];
    }

    // One step: the filtered value for input. The sum is taken in the order of the difference
    // equation (inputs oldest first, then outputs oldest first), so results do not depend on how
    // the filter is held.
    double Next(double input)
    {
        double s = 0.0;
        for (std::size_t k = 0; k + 1 < NZeros; ++k) {
            x[k] = x[k + 1];
            s += zeros[k] * x[k];
        }
        // Divided, not multiplied by a reciprocal: that would change the last bit of some results.
        x[NZeros - 1] = input / gain;
        s += zeros[NZeros - 1] * x[NZeros - 1];
        for (std::size_t k = 0; k < NPoles; ++k) {
            y[k] = y[k + 1];
            s += poles[k] * y[k];
        }
        y[NPoles] = s;
        return s;
    }

    // The steady state for a constant input of initialValue (for a filter whose gain at zero
    // frequency is one).
    void Clear(double initialValue)
    {
        x.fill(initialValue / gain);
        y.fill(initialValue);
    }

private:
    double gain;
    std::array<int32_t, NZeros> zeros{};
    std::array<double, NPoles> poles{};
    std::array<double, NZeros> x{};
    std::array<double, NPoles + 1> y{};
};
