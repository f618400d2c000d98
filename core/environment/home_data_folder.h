#pragma once

#include <QString>

// The user's own data folder "Data/" in the home folder, made when missing: the default branch
// of the data browser and the target of imports. Empty without a home folder; the path is
// returned even when it cannot be made.
QString HomeDataFolder();
