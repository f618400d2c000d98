#pragma once

#include <QByteArray>
#include <cstdint>

// A damaged copy of sound, the same for the same seed: one of flipped bytes, a truncation,
// inserted garbage or a 32-bit field overwritten with an extreme value. Readers of files are run
// over many seeds to show that damage gives their error, never a crash.
QByteArray SeededDamage(const QByteArray &sound, uint32_t seed);
