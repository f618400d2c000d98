#pragma once

// The spacing, in pixels, that the patient dialogs lay their controls out with.
constexpr int kMargin = 8;
