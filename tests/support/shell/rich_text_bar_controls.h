/*
 * Looks up a fixed set of child widgets once, when the struct is built from a window, and keeps
 * them as typed pointers that tests can use directly.
 */
#pragma once

#include "core/controls/color_box.h"

#include <QFontComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>

// The controls of the main window's rich-text tool bar, found by their names on the window as a
// person finds them on the bar.
struct TRichTextBarControls
{
    // The window must already have its tool bar: a control created or renamed later is not picked
    // up, and a new instance is needed to see it.
    explicit TRichTextBarControls(const QWidget &Window)
        : btnRTFSave(Find<QToolButton>(Window, "btnRTFSave")), btnRTFPrint(Find<QToolButton>(Window, "btnRTFPrint")),
          btnRTFUndo(Find<QToolButton>(Window, "btnRTFUndo")), btnRTFCut(Find<QToolButton>(Window, "btnRTFCut")),
          btnRTFBold(Find<QToolButton>(Window, "btnRTFBold")), btnRTFItalic(Find<QToolButton>(Window, "btnRTFItalic")),
          btnRTFUnderline(Find<QToolButton>(Window, "btnRTFUnderline")),
          btnRTFLeftAlign(Find<QToolButton>(Window, "btnRTFLeftAlign")),
          btnRTFCenterAlign(Find<QToolButton>(Window, "btnRTFCenterAlign")),
          btnRTFRightAlign(Find<QToolButton>(Window, "btnRTFRightAlign")),
          btnRTFBullets(Find<QToolButton>(Window, "btnRTFBullets")),
          comboRTFFontName(Find<QFontComboBox>(Window, "comboRTFFontName")),
          editRTFFontSize(Find<QLineEdit>(Window, "editRTFFontSize")),
          updownRTFUpFontSize(Find<QSpinBox>(Window, "updownRTFUpFontSize")),
          cboxRTFFontColor(Find<TQyvColorBox>(Window, "cboxRTFFontColor"))
    {
    }

    // These pointers are borrowed from the window, so they must not be deleted here or used after
    // it is destroyed.
    QToolButton *btnRTFSave;
    QToolButton *btnRTFPrint;
    QToolButton *btnRTFUndo;
    QToolButton *btnRTFCut;
    QToolButton *btnRTFBold;
    QToolButton *btnRTFItalic;
    QToolButton *btnRTFUnderline;
    QToolButton *btnRTFLeftAlign;
    QToolButton *btnRTFCenterAlign;
    QToolButton *btnRTFRightAlign;
    QToolButton *btnRTFBullets;
    QFontComboBox *comboRTFFontName;
    QLineEdit *editRTFFontSize;
    QSpinBox *updownRTFUpFontSize;
    TQyvColorBox *cboxRTFFontColor;

private:
    template <class T>
    static T *Find(const QWidget &Window, const char *Name)
    {
        // Searches nested children too and needs both name and type to match: a QPushButton named
        // "btnRTFBold" would give null for QToolButton, so a missing control shows up as a null
        // member, not an error.
        return Window.findChild<T *>(QString::fromLatin1(Name));
    }
};
