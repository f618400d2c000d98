#pragma once

#include <QString>

// The registry key under which the text import keeps its time formats.
inline const QString kTimeFormatKey = "\\SOFTWARE\\Qyv Zivazazaravaz AB\\JUXvorel\\2.0\\General\\TimeFormat";
