#pragma once

class TfrmMain;

// Fills the main window's rich-text tool bar: save, print, undo and cut, the character styles,
// the three alignments, bullets, and the font name, size and colour fields. Every button goes to
// the main window's btnRTFSaveClick, every field to its comboRTFFontNameChange. The controls go to
// the window's child windows part.
void FillRichTextToolBar(TfrmMain &Main);
