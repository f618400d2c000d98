#pragma once

#include <QString>

// Where a folder dialog for a medium the user brought (a diskette, a stick, a card) starts: the
// first mounted volume under the desktop's media folders ("/media/…", "/run/media/…"), else
// "/media". Ends with "/".
QString FirstRemovableMediumFolder();
