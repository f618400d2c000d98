#pragma once

class TMainActions;
class TfrmMain;

// Gives the File menu's actions their handlers: new series and comment windows, opening and
// importing, the exports, saving, clearing, printing, pictures and properties.
void AttachFileActions(TfrmMain &Main, TMainActions &Actions);

// Prints the active child as its kind prints: a plot window through the print dialog, a
// rich-text window itself; any other window nothing. Every kind of child that prints has its
// branch here.
void PrintActiveChild(TfrmMain &Main);
