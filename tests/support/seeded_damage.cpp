/*
 * Seeds a generator whose first draw picks one of four kinds of damage and whose later draws pick
 * places and bytes, so a failing seed can be replayed on the same input.
 */
#include "seeded_damage.h"

#include <random>

QByteArray SeededDamage(const QByteArray &sound, uint32_t seed)
{
    std::mt19937 random(seed);
    QByteArray damaged = sound;
    // position() needs at least one byte: a size of 0 would give it the invalid range 0 to -1.
    if (damaged.isEmpty())
        return QByteArray(1, '\xFF');
    const auto position = [&](qsizetype size) {
        return static_cast<qsizetype>(std::uniform_int_distribution<qsizetype>(0, size - 1)(random));
    };
    const auto byte = [&] { return static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random)); };
    switch (random() % 4) {
    case 0: {
        const int flips = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < flips; ++i)
            damaged[position(damaged.size())] = byte();
        break;
    }
    case 1:
        damaged.truncate(position(damaged.size()));
        break;
    case 2: {
        QByteArray garbage;
        for (int i = 1 + static_cast<int>(random() % 8); i > 0; --i)
            garbage.append(byte());
        damaged.insert(position(damaged.size()), garbage);
        break;
    }
    default: {
        static const uint32_t extremes[] = {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0u, 0x00010000u};
        const uint32_t value = extremes[random() % 5];
        // Ten bytes give offsets 0 to 6, so the whole field fits; with fewer than four it starts
        // at 0 and the loop cuts it off.
        const qsizetype at = damaged.size() < 4 ? 0 : position(damaged.size() - 3);
        for (int i = 0; i < 4 && at + i < damaged.size(); ++i)
            damaged[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        break;
    }
    }
    return damaged;
}
