#include "shell/anova/distr.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Exponents at or below this give terms that count as zero.
constexpr double DistrExponentCutOff = -1000.0;
// Newton iterations are monotone for these functions; the cap only guards against a pathological
// argument looping forever.
constexpr int DistrMaxNewtonSteps = 500;

double DistrExp(double exponent) { return exponent <= DistrExponentCutOff ? 0.0 : std::exp(exponent); }

// Density of the chi-square law in h units: d/dh of the lower incomplete gamma P(n/2, h).
double DistrGammaDensity(int32_t n, double h) { return DistrExp((n / 2.0 - 1.0) * std::log(h) - h - LnGammaHalf(n)); }

// Density of the beta law with parameters a/2, b/2 at y.
double DistrBetaDensity(int32_t a, int32_t b, double y)
{
    return DistrExp((a / 2.0 - 1.0) * std::log(y) + (b / 2.0 - 1.0) * std::log(1.0 - y) + LnGammaHalf(a + b) -
                    LnGammaHalf(a) - LnGammaHalf(b));
}

} // namespace

double LnGammaHalf(int32_t n)
{
    if (n > 500) {
        const double c = n / 2.0;
        return std::log(2.0 * std::numbers::pi) / 2.0 + (c - 0.5) * std::log(c) - c + 1.0 / (12.0 * c) -
               1.0 / (360.0 * c * c * c);
    }
    double sum = (n % 2 != 0) ? std::log(std::numbers::pi) / 2.0 : 0.0;
    for (int32_t k = n - 2; k > 0; k -= 2)
        sum += std::log(k / 2.0);
    return sum;
}

double ChiSquareQ(int32_t n, double h)
{
    if (h <= 0.0)
        return 1.0;
    if (h >= n / 2.0 && h >= 42.0) {
        // Asymptotic series of Γ(n/2, h): the terms relative to the first, which carries the scale.
        const double scale = DistrExp((n / 2.0 - 1.0) * std::log(h) - h - LnGammaHalf(n));
        double term = 1.0;
        double sum = 1.0;
        for (int32_t k = 2;; k += 2) {
            const double factor = (n - k) / (2.0 * h);
            if (factor == 0.0)
                break; // the terms run out: the series is finite for even n
            const double next = term * factor;
            if (std::abs(next) >= std::abs(term))
                break; // past its smallest term an asymptotic series only diverges
            term = next;
            sum += term;
            if ((2.0 * h - n + k) * 5e-21 >= h * std::abs(term))
                break;
        }
        return std::abs(scale * sum);
    }
    // 1 minus the power series of the lower incomplete gamma function P(n/2, h).
    const double scale = DistrExp((n / 2.0) * std::log(h) - h - LnGammaHalf(n + 2));
    double term = 1.0;
    double sum = 1.0;
    for (int32_t k = 2;; k += 2) {
        term *= 2.0 * h / (n + k);
        sum += term;
        if ((n + k - 2.0 * h) * 1e-20 >= term * (n + k))
            break;
    }
    return std::abs(1.0 - scale * sum);
}

double NormalQ(double x)
{
    const double upper = ChiSquareQ(1, x * x / 2.0) / 2.0;
    return x >= 0.0 ? upper : 1.0 - upper;
}

double IncompleteBetaSeries(int32_t a, int32_t b, double x)
{
    // I_x(p, q) = x^p (1-x)^q / (p B(p, q)) · Σ B(p+1, k+1) / B(p+q, k+1) x^k: its terms shrink by
    // at least the factor x ≤ 1/2, so it converges fast on the side the caller keeps it to.
    const double p = a / 2.0;
    const double q = b / 2.0;
    const double scale =
        DistrExp(p * std::log(x) + q * std::log(1.0 - x) + LnGammaHalf(a + b) - LnGammaHalf(a + 2) - LnGammaHalf(b));
    double term = 1.0;
    double sum = 1.0;
    for (int32_t k = 0; std::abs(term) > 1e-20; ++k) {
        term *= x * (p + q + k) / (p + 1.0 + k);
        sum += term;
    }
    return scale * sum;
}

double IncompleteBeta(int32_t a, int32_t b, double x)
{
    if (a == b && x == 0.5)
        return 0.5;
    if (x <= 0.0)
        return 0.0;
    if (x >= 1.0)
        return 1.0;
    if (x > 1.0 - x)
        return 1.0 - IncompleteBeta(b, a, 1.0 - x);
    if (a + b <= 40)
        return IncompleteBetaSeries(a, b, x);
    const double first = DistrExp(std::log(1.0 - x) * (b / 2.0 - 1.0) + std::log(x) * (a / 2.0) + LnGammaHalf(a + b) -
                                  LnGammaHalf(a + 2) - LnGammaHalf(b));
    if (first < 1e-35) {
        const double mean = static_cast<double>(a) / (a + b);
        return x < mean ? 0.0 : 1.0;
    }
    // I_x(p, q) = Σ Γ(p+q) / (Γ(p+1+j) Γ(q-j)) x^(p+j) (1-x)^(q-1-j), k = 2j in degree units.
    double term = first;
    double sum = first;
    for (int32_t k = 0;; k += 2) {
        term *= x * (b - 2.0 - k) / ((1.0 - x) * (a + 2.0 + k));
        sum += term;
        if (std::abs(term) <= 1e-25 && (1.0 - x) * (a + k) >= x * (b - k))
            break;
    }
    return sum;
}

double FProbability(int32_t a, int32_t b, double F) { return IncompleteBeta(b, a, b / (a * F + b)); }

double InverseNormalQ(double p)
{
    if (p <= 0.0)
        return std::numeric_limits<double>::infinity();
    if (p >= 1.0)
        return -std::numeric_limits<double>::infinity();
    double x = 0.0;
    for (int step = 0; step < DistrMaxNewtonSteps; ++step) {
        const double density = std::exp(-x * x / 2.0) / std::sqrt(2.0 * std::numbers::pi);
        const double delta = (NormalQ(x) - p) / density;
        x += delta;
        if (std::abs(delta) <= 1e-10)
            break;
    }
    return x;
}

double InverseChiSquareQ(int32_t n, double p)
{
    if (p >= 1.0)
        return 0.0;
    if (p <= 0.0)
        return std::numeric_limits<double>::infinity();
    if (n == 1) {
        const double x = InverseNormalQ(p / 2.0);
        return x * x / 2.0;
    }
    double h = n / 2.0;
    if (n > 100) {
        const double root = std::sqrt(2.0 * n - 1.0) + InverseNormalQ(p);
        h = root * root / 4.0;
    }
    for (int step = 0; step < DistrMaxNewtonSteps; ++step) {
        const double delta = (ChiSquareQ(n, h) - p) / DistrGammaDensity(n, h);
        // Newton may overshoot below zero from a start far in the upper tail; halve instead.
        const double next = h + delta > 0.0 ? h + delta : h / 2.0;
        const double moved = next - h;
        h = next;
        if (std::abs(moved) <= 1e-7)
            break;
    }
    return h;
}

double InverseIncompleteBeta(int32_t a, int32_t b, double p)
{
    if (p <= 0.0)
        return 0.0;
    if (p >= 1.0)
        return 1.0;
    if (a == 1 && b == 1) {
        const double s = std::sin(std::numbers::pi * p / 2.0);
        return s * s;
    }
    if (a == 1 && b == 2)
        return p * p;
    if (a == 2 && b == 1)
        return 1.0 - (1.0 - p) * (1.0 - p);
    if (a == 2 && b == 2)
        return p;
    double y = static_cast<double>(a) / (a + b);
    if (a == 1) {
        const double h = InverseChiSquareQ(1, 1.0 - p);
        y = 2.0 * h / (2.0 * h + b - 0.5);
    }
    for (int step = 0; step < DistrMaxNewtonSteps; ++step) {
        const double delta = (IncompleteBeta(a, b, y) - p) / DistrBetaDensity(a, b, y);
        double next = y - delta;
        // Keep the iterate inside (0, 1): a step across an end goes half way to it.
        if (next <= 0.0)
            next = y / 2.0;
        else if (next >= 1.0)
            next = (1.0 + y) / 2.0;
        const double moved = next - y;
        y = next;
        if (std::abs(moved) / (y * (1.0 - y)) <= 1e-8)
            break;
    }
    return y;
}

double InverseBeta(int32_t a, int32_t b, double p)
{
    if (b < a)
        return 1.0 - InverseIncompleteBeta(b, a, 1.0 - p);
    return InverseIncompleteBeta(a, b, p);
}

double InverseF(int32_t a, int32_t b, double p)
{
    const double y = InverseBeta(b, a, p);
    return (static_cast<double>(b) / a) * (1.0 - y) / y;
}
