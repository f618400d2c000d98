#pragma once

// Gives the program's version texts the version it was built with ("0.1.0.0" gives "0.1" as
// major.minor).
void InstallProgramVersionTexts();
