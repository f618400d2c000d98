#pragma once

#include <QByteArray>
#include <cstdint>

// A damaged copy of Original, the same for the same Seed: every third seed truncates it at a
// random place, the others overwrite one to three random bytes with random values. Readers of
// files are fed such copies to show that damage gives an error, never a crash or a hang.
QByteArray SeededDamage(const QByteArray &Original, uint32_t Seed);
