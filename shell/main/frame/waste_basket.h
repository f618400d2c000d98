#pragma once

class QToolButton;
class TfrmMain;

// Feeds the drags over a waste-basket button to the frame's tbtnWasteBasketDragOver and
// hands an accepted drop to the drag's source, which deletes what it dragged.
void WatchWasteBasketDrags(TfrmMain &Main, QToolButton &Button);
