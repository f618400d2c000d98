#pragma once

class TfrmMain;

// The events of Main's readers that the window answers, to its handlers: the readers live in
// sources/, which cannot call the window.
void WireReaderHandlers(TfrmMain &Main);
