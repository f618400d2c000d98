#pragma once

#include <Qt>

class QObject;
class QTextEdit;
class TfrmMain;

// The main window's rich-text tool bar acting on an editor: each command applies what its button
// or field shows to the editor's selection, and MirrorSelectionOnBar sets the bar from it. The
// rich-text windows and the plot windows' comment editors share them.
void ApplyBarBold(QTextEdit &Editor, const TfrmMain &Main);
void ApplyBarItalic(QTextEdit &Editor, const TfrmMain &Main);
void ApplyBarUnderline(QTextEdit &Editor, const TfrmMain &Main);
// Bullets on or off for the selected paragraphs, as the bullets button says.
void ApplyBarBullets(QTextEdit &Editor, const TfrmMain &Main);
void ApplyBarFontName(QTextEdit &Editor, const TfrmMain &Main);
// A size field that is no number above 0 leaves the text as it is.
void ApplyBarFontSize(QTextEdit &Editor, const TfrmMain &Main);
void ApplyBarFontColor(QTextEdit &Editor, const TfrmMain &Main);
// The alignment of an alignment button: its "Tag" 0 left, 1 right, 2 centre.
Qt::Alignment AlignmentOfBarButton(const QObject &Button);
// Bold, italic, underline and bullets buttons, font size, name and colour, and the alignment
// button of the selection's first character and paragraph.
void MirrorSelectionOnBar(const QTextEdit &Editor, TfrmMain &Main);
