#include "seeded_damage.h"

#include <QRandomGenerator>

void ForEachSeededDamage(const QByteArray &Original, uint32_t Seed, int Count,
                         const std::function<void(const QByteArray &Damaged, int Round)> &Check)
{
    QRandomGenerator random(Seed);
    for (int round = 0; round < Count; ++round) {
        QByteArray damaged = Original;
        if (round % 3 == 0) {
            damaged.truncate(random.bounded(static_cast<int>(Original.size())));
        } else if (!damaged.isEmpty()) {
            const int flips = 1 + random.bounded(3);
            for (int f = 0; f < flips; ++f)
                damaged[random.bounded(static_cast<int>(damaged.size()))] = char(random.bounded(256));
        }
        Check(damaged, round);
    }
}
