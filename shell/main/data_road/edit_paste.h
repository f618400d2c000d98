#pragma once

#include <QString>
#include <memory>
#include <vector>

class QMimeData;
class TSerieObject;
class TfrmMain;

// Whether Paste can take what Held offers: the program's own plot and object records and text
// always (each makes its own window), else the active rich-text window's editor when it takes
// one of the formats.
bool PasteIsPossible(const TfrmMain &Main, const QMimeData *Held);

// Paste of the clipboard: a whole plot, series and annotations, or text (into the focused edit
// control, else as a table into a new plot window, else through the import wizard). A non-null
// DroppedText (text dropped on the main window) is tried as a table first, the clipboard after.
void Paste(TfrmMain &Main, const QString *DroppedText);

// The series of a parsed text table on new Y axes of a new plot window, each with a copy in the
// history; nothing for an empty list. Answers whether any series went in.
bool ShowPastedSeriesInNewPlotWindow(TfrmMain &Main, std::vector<std::unique_ptr<TSerieObject>> &Series);
