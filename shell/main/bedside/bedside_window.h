#pragma once

#include <cstdint>

class QAction;
class QMenu;
class QString;
class QVariant;
class QWidget;

// What the bedside asks of the window it lives in: the rest of the window stays behind this, so
// that the bedside can be built and driven without it.
class TBedsideWindow
{
public:
    TBedsideWindow() = default;
    virtual ~TBedsideWindow() = default;
    TBedsideWindow(const TBedsideWindow &) = delete;
    TBedsideWindow &operator=(const TBedsideWindow &) = delete;

    // The window itself: the parent of the bedside's dialogs; its native id goes to the collect
    // programs, which post their messages to it.
    virtual QWidget &Widget() = 0;
    // Opens the options dialog at Page.
    virtual void ShowOptionsDlg(int32_t Page) = 0;
    // Whether the window's close has begun (or is done).
    virtual bool CloseBegun() const = 0;
    // The "Active Connections" action, nullptr while the actions are not made.
    virtual QAction *ActiveConnectionsAction() = 0;
    // The monitors pop-up, nullptr while the menus are not made.
    virtual QMenu *MonitorsPopup() = 0;
    // The series of the open plots are updated through the message queue.
    virtual void UpdateSeriesLater() = 0;
    // The data browser shows the file as it is now.
    virtual void RefreshTreeFile(const QString &FileName) = 0;
    // Asked before a patient leaves the beds (the page that follows replaces every window): the
    // question about the work that exists nowhere else; false when the person keeps it. One
    // from Outside gives way when nobody answers (the work is then kept).
    virtual bool ReleaseUnsavedWork(bool Outside) = 0;
    // Tells a test what was asked, before the work is done.
    virtual void RecordRequest(const QString &Request, const QVariant &Argument) = 0;
};
