#pragma once

#include <QString>
#include <span>

class QPushButton;
class QWidget;

// Layout of dialogs that size themselves to their texts after a language switch. "Visible"
// means not hidden, so the routines work on windows that are not shown yet.

// Width of the text in the font of the window that holds the control (the application's font
// without a control).
int TextWidthOnForm(const QWidget *control, const QString &text);

// Places the visible controls one below the other from startTop, each step 5/4 of the control's
// height; answers the next free top.
int StackControlsVertically(int startTop, std::span<QWidget *const> controls);

// Gives every visible control the largest width and the largest height of the visible ones.
void EqualizeControlSizes(std::span<QWidget *const> controls);

// Client size := the largest right and bottom edge of the visible child widgets (from 10) plus
// a screen's width and height div 80, and at least as wide as the whole title needs. Children laid out by the form's layout stand for their
// own visible children, as aligned panels did. Centres the form on its screen when center is
// set, else keeps its position.
void AutoSizeForm(QWidget *form, bool center);
// The width a window needs to show its title whole in its title bar, the program's name the
// window system adds after it included; 0 without a title.
int WholeTitleWidth(const QWidget *form);

// A button with a glyph (its icon): height (glyph height × 5 + 5) div 4, or the text height of
// "T" without one; width glyph width + margin (-1, centred) + spacing (4) + 5/4 of the width of
// the caption followed by a blank, + 1.
void AutoSizeBitBtn(QPushButton *button);

// With h and w the extent of the caption followed by "A": height (h + 1) × 7 div 5, width the
// larger of w and three times that height.
void AutoSizeButton(QPushButton *button);
