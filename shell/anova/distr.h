#pragma once

#include <cstdint>

// Distribution functions for the analysis of variance. Degrees of freedom are integers; the
// gamma and beta parameters are halves of them (a/2, b/2), as the F and chi-square laws need.

// ln Γ(n/2) for n ≥ 1.
double LnGammaHalf(int32_t n);

// The probability that a chi-square variable with n degrees of freedom exceeds 2h.
double ChiSquareQ(int32_t n, double h);

// The upper tail of the standard normal distribution.
double NormalQ(double x);

// The regularized incomplete beta function I_x(a/2, b/2) for a + b ≤ 40 and 0 < x ≤ 1/2.
double IncompleteBetaSeries(int32_t a, int32_t b, double x);

// I_x(a/2, b/2) for any x.
double IncompleteBeta(int32_t a, int32_t b, double x);

// The probability that an F variable with (a, b) degrees of freedom exceeds F.
double FProbability(int32_t a, int32_t b, double F);

// The inverses: x with NormalQ(x) = p, h with ChiSquareQ(n, h) = p, y with I_y(a/2, b/2) = p
// (InverseBeta choosing the better-conditioned side), F with FProbability(a, b, F) = p.
double InverseNormalQ(double p);
double InverseChiSquareQ(int32_t n, double p);
double InverseIncompleteBeta(int32_t a, int32_t b, double p);
double InverseBeta(int32_t a, int32_t b, double p);
double InverseF(int32_t a, int32_t b, double p);
