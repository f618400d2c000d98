#pragma once

#include <QString>
#include <QStringList>

// A plot window's own caption from the captions of its series: the one caption; for several,
// the words of the first that every other caption contains, else the first caption; longer
// than 40 characters it is cut to 37 and "...".
QString AutomaticWindowCaption(const QStringList &SeriesCaptions);
