/*
 * Checks the tail probabilities and inverses behind the analysis of variance against independent
 * references: closed forms, printed tables and high-precision values. The forward functions are
 * compared with formulas first; the inverses are then tested partly by feeding their result back
 * into the forward function, so a round trip proves little unless the forward tests pass too.
 * Degrees of freedom go in as whole numbers, and the beta and gamma functions halve them. The
 * tests share no state and can run in any order.
 */
#include "shell/anova/distr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

// The references are closed forms of the chi-square, normal, beta and F laws for small degrees
// of freedom (Abramowitz & Stegun 26.4.4, 26.4.5, 26.2.29, 26.6.4), written out with <cmath>.

namespace {

struct DistrChiSquareCase
{
    int32_t n;
    double h;
    bool asymptotic;
};

// Upper tail of the chi-square law where h is half the usual statistic, hence e^-h and not
// e^(-h/2) for n = 2. For n = 4 and h = 0.5 it gives 1.5 * 0.60653 = 0.9098. Any n other than 1 or
// 2 gets the formula for 4, so a new n in the table needs its own case.
double DistrChiSquareClosedForm(int32_t n, double h)
{
    switch (n) {
    case 1:
        return std::erfc(std::sqrt(h));
    case 2:
        return std::exp(-h);
    default: // 4
        return (1.0 + h) * std::exp(-h);
    }
}

} // namespace

TEST(DistrTest, ChiSquareQMatchesClosedFormsOnBothBranches)
{
    const DistrChiSquareCase cases[] = {{1, 0.5, false}, {1, 10, false}, {1, 41, false},  {2, 0.5, false},
                                        {2, 10, false},  {2, 41, false}, {4, 0.5, false}, {4, 10, false},
                                        {4, 41, false},  {1, 43, true},  {1, 60, true},   {2, 43, true},
                                        {2, 60, true},   {4, 43, true},  {4, 60, true}};
    for (const DistrChiSquareCase &c : cases) {
        const double expected = DistrChiSquareClosedForm(c.n, c.h);
        // Far out the tail is tiny (e^-43 is about 2e-19), so an absolute tolerance would accept
        // even zero; the ratio to the closed form tests the digits.
        if (c.asymptotic)
            EXPECT_NEAR(ChiSquareQ(c.n, c.h) / expected, 1.0, 1e-9) << "n " << c.n << " h " << c.h;
        else
            EXPECT_NEAR(ChiSquareQ(c.n, c.h), expected, 1e-12) << "n " << c.n << " h " << c.h;
    }
    EXPECT_EQ(ChiSquareQ(3, 0.0), 1.0);
    EXPECT_EQ(ChiSquareQ(3, -2.0), 1.0);
}

TEST(DistrTest, NormalQIsHalfTheComplementaryErrorFunction)
{
    EXPECT_DOUBLE_EQ(NormalQ(0.0), 0.5);
    for (const double x : {1.0, 1.96, -1.0})
        EXPECT_NEAR(NormalQ(x), std::erfc(x / std::numbers::sqrt2) / 2.0, 1e-12) << x;
    // Statistical tables: the two-sided 5 % point.
    EXPECT_NEAR(NormalQ(1.96), 0.024998, 1e-6);
}

TEST(DistrTest, IncompleteBetaWithTwoDegreesMatchesItsClosedForm)
{
    // The arguments are twice the beta parameters: (2, b) means I_x(1, b/2) = 1 - (1 - x)^(b/2).
    // With b = 6 and x = 0.5 that is 1 - 0.125 = 0.875.
    for (const int32_t b : {2, 6, 12})
        for (const double x : {0.1, 0.5, 0.9})
            EXPECT_NEAR(IncompleteBeta(2, b, x), 1.0 - std::pow(1.0 - x, b / 2.0), 1e-12) << b << " " << x;
    // Equal degrees make the law symmetric, so the middle is exactly one half.
    EXPECT_EQ(IncompleteBeta(5, 5, 0.5), 0.5);
    EXPECT_EQ(IncompleteBeta(3, 7, 0.0), 0.0);
    EXPECT_EQ(IncompleteBeta(3, 7, 1.0), 1.0);
    // I_x(3/2, 5/2) and I_x(15, 25), from mpmath.betainc at 30 digits.
    EXPECT_NEAR(IncompleteBeta(3, 5, 0.5), 0.712206590789193781, 1e-12);
    EXPECT_NEAR(IncompleteBeta(30, 50, 0.4), 0.636526690982430736, 1e-12);
    EXPECT_NEAR(IncompleteBeta(61, 80, 0.45), 0.619210136550092037, 1e-12);
}

TEST(DistrTest, FProbabilityMatchesClosedForms)
{
    for (const int32_t b : {2, 6})
        for (const double F : {0.25, 1.0, 4.0, 18.0})
            EXPECT_NEAR(FProbability(2, b, F), std::pow(1.0 + 2.0 * F / b, -b / 2.0), 1e-12) << b << " " << F;
    // With one degree on both sides F = 1 is the median: 1 - (2/pi) * (pi/4) = 0.5.
    for (const double F : {0.25, 1.0, 4.0, 18.0})
        EXPECT_NEAR(FProbability(1, 1, F), 1.0 - (2.0 / std::numbers::pi) * std::atan(std::sqrt(F)), 1e-12) << F;
    EXPECT_EQ(FProbability(3, 8, 0.0), 1.0);
}

TEST(DistrTest, InverseFMatchesClosedFormsAndTables)
{
    // Solves (1 + 2F/b)^(-b/2) = p for F; with b = 6 and p = 0.05 this is 3 * (2.71442 - 1) =
    // 5.14325.
    EXPECT_NEAR(InverseF(2, 6, 0.05), 3.0 * (std::pow(0.05, -1.0 / 3.0) - 1.0), 1e-6);
    // Statistical tables of the F law at 5 %.
    EXPECT_NEAR(InverseF(1, 6, 0.05), 5.98738, 1e-5);
    EXPECT_NEAR(InverseF(1, 40, 0.05), 4.08475, 1e-5);
    EXPECT_NEAR(InverseF(9, 40, 0.05), 2.12403, 1e-5);
    // mpmath.findroot over mpmath.betainc.
    EXPECT_NEAR(InverseF(3, 7, 0.01), 8.45128505307999, 1e-6);
}

TEST(DistrTest, FProbabilityInvertsInverseF)
{
    struct DistrInverseCase
    {
        int32_t a, b;
        double p;
    };
    // The tolerance applies to the recovered probability, not to F. The pairs cover a smaller
    // than, equal to and larger than b.
    const DistrInverseCase cases[] = {{1, 6, 0.05}, {9, 40, 0.01}, {2, 12, 0.005}, {60, 60, 0.05}, {50, 3, 0.05}};
    for (const DistrInverseCase &c : cases)
        EXPECT_NEAR(FProbability(c.a, c.b, InverseF(c.a, c.b, c.p)), c.p, 1e-6) << c.a << " " << c.b << " " << c.p;
}

TEST(DistrTest, InverseNormalAndChiSquareUndoTheirTails)
{
    EXPECT_NEAR(InverseNormalQ(0.5), 0.0, 1e-10);
    EXPECT_NEAR(InverseNormalQ(0.025), 1.959963984540054, 1e-9); // statistical tables
    EXPECT_NEAR(InverseNormalQ(0.975), -1.959963984540054, 1e-9);
    for (const int32_t n : {1, 2, 5, 150})
        for (const double p : {0.5, 0.05, 0.001})
            EXPECT_NEAR(ChiSquareQ(n, InverseChiSquareQ(n, p)), p, 1e-9) << n << " " << p;
    // ChiSquareQ(2, h) = e^-h, so the inverse is -ln p.
    EXPECT_NEAR(InverseChiSquareQ(2, 0.05), -std::log(0.05), 1e-7);
}

TEST(DistrTest, InverseBetaSpecialPairsAndEnds)
{
    EXPECT_EQ(InverseIncompleteBeta(3, 5, 0.0), 0.0);
    EXPECT_EQ(InverseIncompleteBeta(3, 5, 1.0), 1.0);
    EXPECT_NEAR(InverseIncompleteBeta(2, 2, 0.3), 0.3, 1e-15);
    // I_x(1/2, 1) is the square root of x, so the inverse is p squared: 0.3 gives 0.09.
    EXPECT_NEAR(InverseIncompleteBeta(1, 2, 0.3), 0.09, 1e-15);
    for (const double p : {0.1, 0.5, 0.9}) {
        EXPECT_NEAR(IncompleteBeta(1, 1, InverseIncompleteBeta(1, 1, p)), p, 1e-12) << p;
        EXPECT_NEAR(IncompleteBeta(2, 1, InverseIncompleteBeta(2, 1, p)), p, 1e-12) << p;
        EXPECT_NEAR(IncompleteBeta(7, 3, InverseBeta(7, 3, p)), p, 1e-9) << p;
        EXPECT_NEAR(IncompleteBeta(1, 9, InverseBeta(1, 9, p)), p, 1e-9) << p;
    }
}

TEST(DistrTest, LnGammaHalfMatchesLgammaOnBothSidesOf500)
{
    // The tolerance is relative for large values but never below 1e-9, because lgamma(1) = 0 at n
    // = 2 would otherwise leave no room for rounding.
    for (const int32_t n : {1, 2, 3, 10, 41, 499, 500, 501, 502, 2000})
        EXPECT_NEAR(LnGammaHalf(n), std::lgamma(n / 2.0), 1e-9 * std::max(1.0, std::abs(std::lgamma(n / 2.0)))) << n;
}
