#pragma once

// For tests that need a real (virtual) X screen; CTest runs them under tests/support/run_on_screen.

#include <QGuiApplication>
#include <QLatin1String>
#include <gtest/gtest.h>

// Whether the program draws on an X server rather than offscreen.
inline bool OnAnXScreen() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Skips the test, from its body or its fixture's SetUp, where there is no X server. A macro, as
// GTEST_SKIP must return from the function that skips.
#define SKIP_WITHOUT_AN_X_SCREEN()                                                                                     \
    if (!OnAnXScreen())                                                                                                \
    GTEST_SKIP() << "needs an X server: CTest runs this program under xvfb-run (tests/support/run_on_screen)"
