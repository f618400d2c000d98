/*
 * Each copy starts from the untouched original while one generator runs on through all rounds, so
 * the same seed yields the same sequence.
 */
#include "support/damaged_copies.h"

#include <QRandomGenerator>

void ForEachDamagedCopy(const QByteArray &Original, uint32_t Seed, int Rounds,
                        const std::function<void(const QByteArray &Damaged, int Round)> &Use)
{
    QRandomGenerator random(Seed);
    for (int round = 0; round < Rounds; ++round) {
        QByteArray damaged = Original;
        // Rounds 0, 3, 6 … cut; bounded() excludes its limit.
        if (round % 3 == 0)
            damaged.truncate(random.bounded(static_cast<int>(Original.size())));
        const int flips = round % 3 == 0 || damaged.isEmpty() ? 0 : 1 + random.bounded(3);
        for (int f = 0; f < flips; ++f)
            damaged[random.bounded(static_cast<int>(damaged.size()))] = char(random.bounded(256));
        Use(damaged, round);
    }
}
