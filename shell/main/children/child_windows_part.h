#pragma once

#include "shell/main/children/rich_text_bar.h"
#include "shell/main/children/rich_text_bar_state.h"
#include "shell/main/children/video_driver.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

class IMediaModule;
class QMdiSubWindow;
class QObject;
class TObject;
class TPlotMDIChild;
class TQyvObjectPlot;
class TRichEditMDIChild;
class TVideoFramePlayer;
class TVideoMenuItem;
class TfrmINetBrowser;
class TfrmMain;
class TfrmVideoViewer;
enum TPlotTools : uint8_t;

// The children of the main window's work area: making and finding them, the plot tool they
// follow, the rich-text windows and their tool bar, web pages, the video viewer, and the work
// in them that exists nowhere else.
class TChildWindowsPart
{
public:
    explicit TChildWindowsPart(TfrmMain &Window);
    ~TChildWindowsPart();
    TChildWindowsPart(const TChildWindowsPart &) = delete;
    TChildWindowsPart &operator=(const TChildWindowsPart &) = delete;

    // Fills the frame's rich-text tool bar; its view action is a wish, the bar also needs a
    // window that uses it.
    void BuildRichTextBar();

    // Plot windows and the work area's children -------------------------------------------------
    // A new plot window, empty: the axes and series its plot was made with are removed. A
    // PlotUndoHandle above 0 is the one the window carries (see TPlotMDIChild).
    TPlotMDIChild *CreateMDIChild(int32_t PlotUndoHandle = 0);
    // The work area's current child: the one last active, also while another window of the
    // program (the history window, a dialog) is in front; nullptr without one.
    QMdiSubWindow *GetActiveMDIChild() const;
    // The active child when it is a plot window, else nullptr.
    TPlotMDIChild *GetActivePlotChild() const;
    // Sends the message to every control of every child window, at once.
    void BroadCastAllSimple(uint32_t TheMsg, intptr_t WParam, intptr_t LParam);
    // Every plot window but Sender marks [FirstXValue, LastXValue] when IsMarked, else unmarks.
    void SyncAllMarkings(QObject *Sender, double FirstXValue, double LastXValue, bool IsMarked);
    // Deleting the selected series of Plot, and the points inside the marking rectangle of the
    // active plot.
    void actionPlotDeleteSeriesExecutePlotTarget(QObject *Sender, TQyvObjectPlot *Plot);
    void actionPlotDeletePointsExecute();
    // Choosing the current tool again gives the pointer; every follower then applies the tool.
    void SetCurrentTool(TPlotTools Value);
    TPlotTools GetCurrentTool() const { return FCurrentTool; }
    // Opens the options dialog at page Page: the one way into it.
    void ShowOptionsDlg(int32_t Page);

    // Work that exists nowhere else -------------------------------------------------------------
    // Plot windows with their marks, text windows with a changed text, in the window list's
    // order, and the name a question gives each.
    std::vector<QMdiSubWindow *> WindowsWithUnsavedWork() const;
    static QString UnsavedWorkName(const QMdiSubWindow &Child);
    // Asked once, before a step that closes every window: "Save changes to …?" naming each
    // window with such work. Yes saves each (a plot whole, through the save dialog), No drops
    // the work, Cancel keeps it; false when the work is kept (Cancel, or a save not made) and
    // the step must stop. Unanswered for TimeoutMs (0: no limit), the question counts as Cancel.
    bool ReleaseUnsavedWork(int TimeoutMs = 0);
    // Every child closed and released, the last first; a child that refuses stays, and so,
    // with KeepUnsavedWork, does one holding unsaved work. The children that stayed.
    std::vector<QMdiSubWindow *> CloseAndReleaseChildren(bool KeepUnsavedWork);
    // A close nobody answers: the log names each window whose work goes, which then closes.
    void LogAndForgetUnsavedWork(const QString &Why);
    // A window the person kept (it holds work) whose live series' patient has left the bed keeps
    // the points it showed, read from that patient's recording, its caption saying so; the bed's
    // next patient never comes into it; no undo step takes such a series away.
    void KeepSeriesWhosePatientLeft();

    // Rich-text windows and their tool bar -------------------------------------------------------
    // The rich-text window that shows exactly that file comes to the front; else a new one opens
    // it. A file that cannot be read raises its error and leaves no window.
    TRichEditMDIChild *OpenRichTextFile(const QString &FileName);
    // A new, empty rich-text window.
    TRichEditMDIChild *CreateRichEditChild();
    // Every button of the rich-text tool bar: the active child does what Sender stands for.
    void btnRTFSaveClick(QObject *Sender);
    // The font name, size and colour fields of the rich-text tool bar.
    void comboRTFFontNameChange(QObject *Sender);
    // The bar shows while its view action is checked and a rich-text window exists or a plot
    // window's comment editor is open.
    void UpdateToolbarRichTextVisibility();
    // Whether some child other than Leaving is a rich-text window or a plot window with its
    // comment editor open.
    bool RichTextBarWanted(const QObject *Leaving) const;
    enum TOperation : uint8_t { opInsert, opRemove };
    // A child window was made or is going.
    void Notification(QObject *AComponent, TOperation Operation);
    // What the bar shows, for an editor to apply; and the bar showing an editor's selection.
    TRichTextBarState RichTextBarState() const { return FRichTextBar.State(); }
    void ShowOnRichTextBar(const TRichTextBarState &Shown) { FRichTextBar.Show(Shown); }
    // The editor serving the bar tells whether undo and cut can act.
    void EnableRichTextUndo(bool Enabled) { FRichTextBar.EnableUndo(Enabled); }
    void EnableRichTextCut(bool Enabled) { FRichTextBar.EnableCut(Enabled); }

    // Web windows --------------------------------------------------------------------------------
    // A new, empty web browser window; nullptr when the web engine's module cannot be loaded
    // or no more windows can be made, which the user is told unless a page asked for the window
    // (Quiet: a page may ask any number of times).
    TfrmINetBrowser *CreateWebBrowserChild(bool Quiet = false);
    // A page item opened: the web window whose control is the current drop target goes to URL,
    // else a new one.
    void InternetPageBrowser1GetPage(TObject *Sender, const QString &URL);

    // The video of a frame -----------------------------------------------------------------------
    // The player's file closed, then FileName opened at NewFrame in the video viewer, which is
    // sized to the video until the user sizes it; a missing file repaints the viewer, an empty
    // name closes it. Whether the file exists and the media module could be loaded (the user is
    // told when not); failures of the player are ignored.
    bool ChangeAVIFile(const QString &FileName, int32_t NewFrame);
    // Frame of FileName in the video viewer (made when missing), captioned Caption.
    void ShowVideoFrameNo(const QString &Caption, const QString &FileName, int32_t Frame);
    // The media player, made with the first video that opens.
    QObject *MediaPlayer1() const { return FMediaPlayer1; }
    // The video viewer while it exists (cleared when it goes).
    TfrmVideoViewer *frmVideoViewer() const;
    // Whether the file of the frame last shown could be opened.
    bool CurrentVideoFileNameIsAvailable() const { return FCurrentVideoFileNameIsAvailable; }
    // The video camera's driver the settings give, and whether there is one to offer.
    const TVideoDriver &VideoDriver() const { return FVideoDriver; }
    void ConfigureVideoDriver(const TVideoDriver &Driver) { FVideoDriver = Driver; }
    bool VideoDriverConfigured() const;
    // A patient's video camera in the monitors menus: nothing happens.
    void VideoCameraMenuItemClick(TVideoMenuItem &) {}

private:
    // Every plot window and image viewer applies the current tool.
    void UpdateFollowersTool();
    // The plot window's splitter and end tell the rich-text tool bar.
    void WireRichTextBarTo(TPlotMDIChild &Child);
    // Saves one child's unsaved work; false when it was not saved (said, unless cancelled).
    bool SaveUnsavedWork(QMdiSubWindow &Child);
    // The viewer, made and shown when missing.
    void ShowVideoViewer();
    TVideoFramePlayer &VideoSeeker(IMediaModule &Module);
    // The viewer's sizing contract, once the video's first picture has come.
    void FitVideoViewer(QSize VideoSize);

    TfrmMain &FWindow;
    TPlotTools FCurrentTool;
    TRichTextBar FRichTextBar;
    QObject *FMediaPlayer1 = nullptr;
    QPointer<TfrmVideoViewer> FfrmVideoViewer;
    // The player's frame positioning (made with the media player) and the file last given to it.
    TVideoFramePlayer *FVideoSeeker = nullptr;
    QString FVideoFileName;
    bool FCurrentVideoFileNameIsAvailable = false;
    TVideoDriver FVideoDriver;
};
