#pragma once

class TfrmMain;

// Takes back the newest group of the main window's undo list, record by record, newest first.
// A record about a closed plot window re-creates the window under its handle. Any failure ends
// the undo with a message; the records not yet taken back stay in the list.
void UndoNewestGroup(TfrmMain &Main);
