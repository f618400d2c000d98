#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>

// Hands Use a bounded number of seeded damaged copies of Original: every third one cut at a
// random length, the others with one to three random bytes overwritten. A reader under test
// must end on each, with a result or its error, never a crash or a hang.
void ForEachDamagedCopy(const QByteArray &Original, uint32_t Seed, int Rounds,
                        const std::function<void(const QByteArray &Damaged, int Round)> &Use);
