/*
 * Runs a recursive digital filter one sample at a time over two histories, which Next moves on and
 * Clear refills. Samples must therefore come in sequence.
 */
#include "sources/readers/monitoring/transfer_function.h"

#include "platform/base/exception.h"

#include <algorithm>

TTransferFunction::TTransferFunction(double gain_, std::vector<int32_t> zeros_, std::vector<double> poles_)
    : gain(gain_), zeros(std::move(zeros_)), poles(std::move(poles_)), x(zeros.size(), 0.0), y(poles.size() + 1, 0.0)
{
    if (zeros.empty())
        throw Exception(QStringLiteral("A transfer function needs at least one zero"));
}

double TTransferFunction::Next(double input)
{
    double s = 0.0;
    const size_t lastX = x.size() - 1;
    for (size_t k = 0; k < lastX; ++k) {
        x[k] = x[k + 1];
        s += zeros[k] * x[k];
    }
    x[lastX] = input / gain;
    s += zeros[lastX] * x[lastX];
    // y has one place more than there are poles: the new output goes there after the sum, so only
    // past outputs are weighted.
    const size_t lastY = y.size() - 1;
    for (size_t k = 0; k < lastY; ++k) {
        y[k] = y[k + 1];
        s += poles[k] * y[k];
    }
    y[lastY] = s;
    return s;
}

void TTransferFunction::Clear(double initialValue)
{
    // Inputs are stored already divided by the gain.
    std::fill(x.begin(), x.end(), initialValue / gain);
    std::fill(y.begin(), y.end(), initialValue);
}
