#pragma once

class TfrmMain;

// Takes back the newest group of the main window's undo list, record by record, newest first.
// A record about a closed plot window re-creates the window under its handle. Any failure ends
// the undo with a message; the records not yet taken back stay in the list.
void UndoNewestGroup(TfrmMain &Main);
// After a rebuild closed windows without recording it: when a step refers to a plot window that
// is neither open nor brought back by a step of its own, or to a series that has gone, the list
// is emptied, since Undo would offer steps that change nothing one can see.
void ForgetUndoStepsWithoutWindows(TfrmMain &Main);
