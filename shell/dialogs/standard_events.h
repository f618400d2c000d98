#pragma once

#include <QString>
#include <QStringList>

// The standard events offered when a care-unit event is entered: the lines of "StdEvents.txt"
// in the template folder (its name in any letter case), trimmed, blank lines left out, sorted
// without regard to case, a line equal to one already held (in any case) dropped, and one empty
// entry first; at most MaxStandardEvents entries, the empty one included. Without a readable
// file the list is empty.
inline constexpr int MaxStandardEvents = 1000;
QStringList ReadStandardEvents(const QString &TemplatePath);
