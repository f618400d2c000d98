#pragma once

#include "shell/main/children/video_state.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <cstdint>

class IMediaModule;
class QFontComboBox;
class QLineEdit;
class QObject;
class QSpinBox;
class QToolButton;
class QWidget;
class TQyvColorBox;
class TVideoFramePlayer;
class TfrmVideoViewer;

// The controls of the rich-text tool bar, as the bar is built.
struct TRichTextBarControls
{
    QToolButton *btnRTFSave = nullptr;
    QToolButton *btnRTFPrint = nullptr;
    QToolButton *btnRTFUndo = nullptr;
    QToolButton *btnRTFCut = nullptr;
    QToolButton *btnRTFBold = nullptr;
    QToolButton *btnRTFItalic = nullptr;
    QToolButton *btnRTFUnderline = nullptr;
    QToolButton *btnRTFLeftAlign = nullptr;
    QToolButton *btnRTFCenterAlign = nullptr;
    QToolButton *btnRTFRightAlign = nullptr;
    QToolButton *btnRTFBullets = nullptr;
    QFontComboBox *comboRTFFontName = nullptr;
    QLineEdit *editRTFFontSize = nullptr;
    QSpinBox *updownRTFUpFontSize = nullptr;
    TQyvColorBox *cboxRTFFontColor = nullptr;
};

// The child windows other than plots: the rich-text windows and their tool bar, web pages and the video viewer.
class TChildWindowsPart
{
public:
    TChildWindowsPart() = default;
    TChildWindowsPart(const TChildWindowsPart &) = delete;
    TChildWindowsPart &operator=(const TChildWindowsPart &) = delete;

    // The rich-text tool bar's controls (the bar's Qt children), handed over once it is built.
    void SetRichTextBar(const TRichTextBarControls &Controls) { FRichTextBar = Controls; }
    QToolButton *btnRTFSave() const { return FRichTextBar.btnRTFSave; }
    QToolButton *btnRTFPrint() const { return FRichTextBar.btnRTFPrint; }
    QToolButton *btnRTFUndo() const { return FRichTextBar.btnRTFUndo; }
    QToolButton *btnRTFCut() const { return FRichTextBar.btnRTFCut; }
    QToolButton *btnRTFBold() const { return FRichTextBar.btnRTFBold; }
    QToolButton *btnRTFItalic() const { return FRichTextBar.btnRTFItalic; }
    QToolButton *btnRTFUnderline() const { return FRichTextBar.btnRTFUnderline; }
    QToolButton *btnRTFLeftAlign() const { return FRichTextBar.btnRTFLeftAlign; }
    QToolButton *btnRTFCenterAlign() const { return FRichTextBar.btnRTFCenterAlign; }
    QToolButton *btnRTFRightAlign() const { return FRichTextBar.btnRTFRightAlign; }
    QToolButton *btnRTFBullets() const { return FRichTextBar.btnRTFBullets; }
    QFontComboBox *comboRTFFontName() const { return FRichTextBar.comboRTFFontName; }
    QLineEdit *editRTFFontSize() const { return FRichTextBar.editRTFFontSize; }
    QSpinBox *updownRTFUpFontSize() const { return FRichTextBar.updownRTFUpFontSize; }
    TQyvColorBox *cboxRTFFontColor() const { return FRichTextBar.cboxRTFFontColor; }

    // The video of a frame, in a viewer that is a child of Window (see TfrmMain::ChangeAVIFile
    // and TfrmMain::ShowVideoFrameNo).
    bool ChangeAVIFile(QWidget &Window, const QString &FileName, int32_t NewFrame);
    void ShowVideoFrameNo(QWidget &Window, const QString &Caption, const QString &FileName, int32_t Frame);
    // The media player, made with the first video that opens.
    QObject *MediaPlayer1() const { return FMediaPlayer1; }
    // The video viewer while it exists (cleared when it goes).
    TfrmVideoViewer *frmVideoViewer() const;
    // Whether the file of the frame last shown could be opened.
    bool CurrentVideoFileNameIsAvailable() const { return FCurrentVideoFileNameIsAvailable; }
    TVideoState VideoState() const { return FVideoState; }
    void SetVideoState(TVideoState Value) { FVideoState = Value; }
    // The video camera's driver the monitors menus offer.
    const QString &VideoDriverDeviceName() const { return FVideoDriverDeviceName; }
    void SetVideoDriverDeviceName(const QString &Value) { FVideoDriverDeviceName = Value; }
    const QString &VideoDriverDeviceVersion() const { return FVideoDriverDeviceVersion; }
    void SetVideoDriverDeviceVersion(const QString &Value) { FVideoDriverDeviceVersion = Value; }
    int32_t VideoDriverNumber() const { return FVideoDriverNumber; }
    void SetVideoDriverNumber(int32_t Value) { FVideoDriverNumber = Value; }

private:
    // The viewer, made and shown when missing.
    void ShowVideoViewer(QWidget &Window);
    TVideoFramePlayer &VideoSeeker(IMediaModule &Module, QObject &Window);
    // The viewer's sizing contract, once the video's first picture has come.
    void FitVideoViewer(QSize VideoSize);

    TRichTextBarControls FRichTextBar;
    QObject *FMediaPlayer1 = nullptr;
    QPointer<TfrmVideoViewer> FfrmVideoViewer;
    // The player's frame positioning (made with the media player) and the file last given to it.
    TVideoFramePlayer *FVideoSeeker = nullptr;
    QString FVideoFileName;
    bool FCurrentVideoFileNameIsAvailable = false;
    TVideoState FVideoState = vsNotActive;
    QString FVideoDriverDeviceName;
    QString FVideoDriverDeviceVersion;
    int32_t FVideoDriverNumber = 0;
};
