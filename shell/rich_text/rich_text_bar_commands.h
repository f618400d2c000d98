#pragma once

#include "shell/main/children/rich_text_bar_state.h"

#include <Qt>

class QObject;
class QTextEdit;

// The main window's rich-text tool bar acting on an editor: each command applies what its button
// or field shows to the editor's selection, and BarStateOfSelection is what the bar shows of it.
// The rich-text windows and the plot windows' comment editors share them.
void ApplyBarBold(QTextEdit &Editor, const TRichTextBarState &Bar);
void ApplyBarItalic(QTextEdit &Editor, const TRichTextBarState &Bar);
void ApplyBarUnderline(QTextEdit &Editor, const TRichTextBarState &Bar);
// Bullets on or off for the selected paragraphs, as the bullets button says.
void ApplyBarBullets(QTextEdit &Editor, const TRichTextBarState &Bar);
void ApplyBarFontName(QTextEdit &Editor, const TRichTextBarState &Bar);
// A size field that is no number above 0 leaves the text as it is.
void ApplyBarFontSize(QTextEdit &Editor, const TRichTextBarState &Bar);
void ApplyBarFontColor(QTextEdit &Editor, const TRichTextBarState &Bar);
// The alignment of an alignment button: its "Tag" 0 left, 1 right, 2 centre.
Qt::Alignment AlignmentOfBarButton(const QObject &Button);
// Bold, italic, underline and bullets buttons, font size, name and colour, and the alignment
// button of the selection's first character and paragraph.
TRichTextBarState BarStateOfSelection(const QTextEdit &Editor);
