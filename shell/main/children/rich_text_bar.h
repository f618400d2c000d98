#pragma once

#include "shell/main/children/rich_text_bar_state.h"

#include <cstdint>
#include <functional>

class QFontComboBox;
class QLineEdit;
class QObject;
class QSpinBox;
class QToolBar;
class QToolButton;
class TImageList;
class TQyvColorBox;

// The controls of the main window's rich-text tool bar: save, print, undo and cut, the character
// styles, the three alignments, bullets, and the font name, size and colour fields. They are Qt
// children of the bar; this holds them and reads and sets what they show.
class TRichTextBar
{
public:
    enum TButton : uint8_t {
        rbNone,
        rbSave,
        rbPrint,
        rbUndo,
        rbCut,
        rbBold,
        rbItalic,
        rbUnderline,
        rbAlign,
        rbBullets
    };
    enum TField : uint8_t { rfNone, rfFontName, rfFontSize, rfFontColor };

    // Fills Bar with the controls: a button's click goes to OnButton, a field's change to OnField,
    // each with the control; Context is the connections' context.
    void Fill(QToolBar &Bar, const TImageList &Images, QObject &Context, std::function<void(QObject *)> OnButton,
              std::function<void(QObject *)> OnField);
    // Which control Sender is.
    TButton ButtonOf(const QObject *Sender) const;
    TField FieldOf(const QObject *Sender) const;
    TRichTextBarState State() const;
    // The controls show State, in the order the editors expect: the styles, bullets, the size, the
    // font name, the colour, then the alignment. Nothing before the bar is filled.
    void Show(const TRichTextBarState &Shown);
    void EnableUndo(bool Enabled);
    void EnableCut(bool Enabled);

private:
    void AddFontFields(QToolBar &Bar, QObject &Context);

    std::function<void(QObject *)> FOnButton;
    std::function<void(QObject *)> FOnField;
    QToolButton *FbtnRTFSave = nullptr;
    QToolButton *FbtnRTFPrint = nullptr;
    QToolButton *FbtnRTFUndo = nullptr;
    QToolButton *FbtnRTFCut = nullptr;
    QToolButton *FbtnRTFBold = nullptr;
    QToolButton *FbtnRTFItalic = nullptr;
    QToolButton *FbtnRTFUnderline = nullptr;
    QToolButton *FbtnRTFLeftAlign = nullptr;
    QToolButton *FbtnRTFCenterAlign = nullptr;
    QToolButton *FbtnRTFRightAlign = nullptr;
    QToolButton *FbtnRTFBullets = nullptr;
    QFontComboBox *FcomboRTFFontName = nullptr;
    QLineEdit *FeditRTFFontSize = nullptr;
    QSpinBox *FupdownRTFUpFontSize = nullptr;
    TQyvColorBox *FcboxRTFFontColor = nullptr;
};
