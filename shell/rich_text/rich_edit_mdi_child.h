#pragma once

#include "platform/rtf/paragraph_indents.h"
#include "platform/rtf/rtf_reader.h"
#include "shell/main/frame/menu_merging.h"
#include "shell/rich_text/shown_text_editor.h"

#include <QByteArray>
#include <QMdiSubWindow>
#include <QString>
#include <cstdint>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class TRichTextRuler;
class TRulerMarker;
class TStatusGrip;
class TfrmMain;

// The window in which comment files (".rtf" and ".txt") and rich-text results are read and
// edited: a ruler with the paragraph's indents, the editor, and a status bar with the grip that
// drags the text onto the data browser. The character and paragraph tools are the main window's
// rich-text tool bar, which calls this window's handlers and which it keeps in step with the
// selection.
class TRichEditMDIChild : public QMdiSubWindow, public IMenuMergingChild
{
public:
    explicit TRichEditMDIChild(TfrmMain &Main);
    ~TRichEditMDIChild() override;
    TRichEditMDIChild(const TRichEditMDIChild &) = delete;
    TRichEditMDIChild &operator=(const TRichEditMDIChild &) = delete;

    // The Edit menu stands in for the main window's while this window is active.
    std::vector<QAction *> GetMergedMenus() const override;

    static constexpr int32_t HelpContext = 1018;

    // Loads the file (RTF by its content, else text); a file that cannot be read raises
    // EInOutError ("Cannot open file "<name>". <reason>") and leaves the window as it was.
    void PerformFileOpen(const QString &AFileName);
    // The bytes of a document: RTF by its content, else text. Damaged RTF shows what could be
    // read, with a message saying so.
    TRtfReading LoadFromBytes(const QByteArray &Bytes);
    // A paragraph longer than this many characters is not edited: each blink of the cursor in it
    // would lay all of it out again. A document that has one is shown read-only, with a word.
    static constexpr qsizetype LongestEditableParagraph = 100000;
    void PerformDisplayText(const QString &Text, const QString &AFileName, bool ReadOnly);
    // Answer whether the text was written (or there was nothing to write).
    bool SaveFile();
    bool SaveFileAs();
    void Print();
    void SetFileName(const QString &AFileName);
    void ActivateEditor();
    // Whether the window may close: a modified text is offered for saving first.
    bool CloseQuery();
    // The close query asked ahead of the window's close, as the program's close asks it: once
    // it agreed, the close itself asks nothing again; until it is forgotten, when the program
    // runs on after all.
    bool AgreeToClose();
    void ForgetCloseAgreement() { FCloseAgreed = false; }
    // A changed text that can be written; the user's choice to drop it makes the text unchanged.
    bool HoldsUnsavedWork() const;
    void ForgetUnsavedWork();

    // The tool bar's handlers.
    void BoldButtonClick();
    void ItalicButtonClick();
    void UnderlineButtonClick();
    void BulletsButtonClick();
    // Sender's "Tag": 0 left, 1 right, 2 centre.
    void AlignButtonClick(const QObject *Sender);
    void FontNameChange();
    void FontSizeChange();
    void FontColorChange();
    // The Edit menu's handlers.
    void EditUndo();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void SelectFont();

    // The selection moved or the paragraph changed: markers, tool bar, line and column.
    void SelectionChange();
    // The text changed: the state panel and undo.
    void RichEditChange();

    // The grip's drag ended on Target at (X, Y): on a node of the data browser that takes files,
    // the text is saved there as a new rich-text file, which the window then shows.
    void StatusBarEndDrag(QObject *Target, int32_t X, int32_t Y);

    // "Untitled" for a new document.
    static QString UntitledName();

    TRichTextRuler *Ruler = nullptr;
    TShownTextEditor *Editor = nullptr;
    QStatusBar *StatusBar = nullptr;
    TStatusGrip *StatusGrip = nullptr;
    // Panels 1 (line and column), 2 (state) and 3.
    std::vector<QLabel *> StatusBarPanels;
    QMenu *EditMenu = nullptr;
    QAction *EditUndoItem = nullptr;
    QAction *EditCutItem = nullptr;
    QAction *EditCopyItem = nullptr;
    QAction *EditPasteItem = nullptr;
    QAction *EditFontItem = nullptr;

    QString FileName;
    bool FUpdating = false;
    bool FCloseAgreed = false;
    bool FDragging = false;
    int32_t FDragOfs = 0;

protected:
    void closeEvent(QCloseEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    // Files dropped from the desktop onto the editor.
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildWidgets();
    void BuildEditMenu();
    void WireRuler();
    void RulerItemMouseDown(TRulerMarker &Sender, int32_t X);
    void RulerItemMouseMove(TRulerMarker &Sender, int32_t X);
    void FirstIndMouseUp();
    void LeftIndMouseUp();
    void RightIndMouseUp();
    void ApplyIndents(const TParagraphIndents &Indents);
    void ApplyTextMargin();
    // Shows Text as plain text, laid out in time that grows with its length.
    void SetPlainTextWhole(const QString &Text);
    // Makes the window read-only, and says why, when a paragraph is too long to edit; true then.
    bool ReadOnlyForALongParagraph();
    void UpdateCursorPos();
    void UpdatePaste();
    // The tool bar shows this window's state: it is the current child, or no child is.
    bool IsToolBarsWindow() const;
    void MirrorToolBar();
    void SetStateText(const QString &Text);
    // Writes the text to Name: plain text for a ".txt" name, else RTF; false after telling why.
    bool WriteTo(const QString &Name);

    void StartGripDrag();
    void FilesDropped(const QStringList &Files);

    TfrmMain &FMain;
    // How a plain text file was written, so that saving it keeps its encoding.
    bool FTextInUtf8 = false;
    bool FTextWithUtf8Mark = false;
};
