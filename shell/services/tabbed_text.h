#pragma once

#include <QString>

// A message laid out in columns with tab characters, as an HTML table for a message box: each
// line a row, each run of tabs the step to the next cell (runs of more than one tab only lined
// the columns up at fixed tab stops), a line of dashes alone a rule across the table, an empty
// line an empty row. A message box shows it column by column, whatever the font's widths.
QString TabbedTextAsHtmlTable(const QString &Text);
