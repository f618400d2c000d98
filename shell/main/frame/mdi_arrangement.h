#pragma once

class QMdiArea;
class QMenu;

// Lines the minimised children up along the bottom edge of the area.
void ArrangeMinimizedChildren(QMdiArea &Area);
// Cascade and both tiles restore the minimised children first, then place every shown one.
// Overlapping, each a title bar's height right of and below the one behind it, each three
// quarters as wide and high as the area (the platform's cascade shrinks every window to its
// smallest useful size); past the area's edge the steps start at its top left again.
void CascadeChildren(QMdiArea &Area);
// One above the other, each as wide as the area.
void TileHorizontally(QMdiArea &Area);
// Side by side, each as high as the area.
void TileVertically(QMdiArea &Area);
// Ends Menu with a separator and one entry per child, the active one ticked; a click activates
// it. The entries of an earlier call are replaced.
void ListChildrenInMenu(QMenu &Menu, QMdiArea &Area);
