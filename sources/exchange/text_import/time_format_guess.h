#pragma once

#include <QString>

// The time format that reads an ISO 8601 text whole: "2024-03-31" gives "yyyy-MM-dd",
// "2024-03-31T01:59" "yyyy-MM-ddTHH:mm", "2024-03-31 01:59:00+01:00" "yyyy-MM-dd HH:mm:ssZ".
// Empty for any other text (fractions of a second included, which no format reads).
QString IsoTimeFormatOf(const QString &Text);
