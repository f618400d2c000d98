#include "support/seeded_damage.h"

#include <QRandomGenerator>

QByteArray SeededDamage(const QByteArray &Original, uint32_t Seed)
{
    QRandomGenerator random(Seed);
    QByteArray damaged = Original;
    if (damaged.isEmpty())
        return damaged;
    if (Seed % 3 == 0) {
        damaged.truncate(random.bounded(static_cast<int>(damaged.size())));
        return damaged;
    }
    const int flips = 1 + random.bounded(3);
    for (int f = 0; f < flips; ++f)
        damaged[random.bounded(static_cast<int>(damaged.size()))] = static_cast<char>(random.bounded(256));
    return damaged;
}
