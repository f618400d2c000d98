#pragma once

#include <QString>

// The private clipboard formats of the plot, under their own names: series or annotations as an
// object stream, and the whole plot record.
inline const QString VorelObjectFormat = QStringLiteral("Vorel object");
inline const QString VorelPlotObjectFormat = QStringLiteral("Vorel Plot object");
