#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>

// Hands Check count damaged copies of Original, made from Seed so that a failure repeats: every
// third copy is cut short at a random length, the others get one to three random bytes
// overwritten. Round is the copy's number, for the failure message.
void ForEachSeededDamage(const QByteArray &Original, uint32_t Seed, int Count,
                         const std::function<void(const QByteArray &Damaged, int Round)> &Check);
