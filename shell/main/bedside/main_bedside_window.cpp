/*
 * Answers the bedside's requests by forwarding each one to the part of the main window that does
 * the work, so the bedside depends on the abstract interface alone. The adapter holds just a
 * reference to the main window and looks the part up anew at each call, so nothing is cached and
 * the main window must outlive it.
 */
#include "shell/main/bedside/main_bedside_window.h"

#include "core/browse/tree_view_controller.h"
#include "shell/main/bedside/bedside_window.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"

#include <QVariant>

class TMainBedsideWindow final : public TBedsideWindow
{
public:
    explicit TMainBedsideWindow(TfrmMain &Main) : FMain(Main) {}

    QWidget &Widget() override { return FMain; }
    void ShowOptionsDlg(int32_t Page) override { FMain.ChildWindows().ShowOptionsDlg(Page); }
    bool CloseBegun() const override { return FMain.Frame().CloseHasBegun(); }
    QAction *ActiveConnectionsAction() override
    {
        return FMain.Frame().Action(QStringLiteral("actionJuxActiveMonitorConnections"));
    }
    QMenu *MonitorsPopup() override { return FMain.Frame().PopupMenuMonitors(); }
    void UpdateSeriesLater() override { FMain.DataRoad().DoDelayedUpdateSeries(false, false); }
    void RefreshTreeFile(const QString &FileName) override
    {
        FMain.DataBrowser().TreeViewController1().TrueRefresh(FileName);
    }
    bool ReleaseUnsavedWork(bool Outside) override
    {
        // Nobody may be at the bedside when the list changes: the windows then stay.
        constexpr int OutsideQuestionMs = 60000;
        // An outside request passes 60000 ms, one minute, as its limit; any other passes 0.
        return FMain.ChildWindows().ReleaseUnsavedWork(Outside ? OutsideQuestionMs : 0);
    }
    void RecordRequest(const QString &Request, const QVariant &Argument) override
    {
        // The recorder is optional; while none is set, the request goes unrecorded.
        if (FMain.RequestRecorder)
            FMain.RequestRecorder(Request, Argument);
    }

private:
    TfrmMain &FMain;
};

std::unique_ptr<TBedsideWindow> MainBedsideWindow(TfrmMain &Main) { return std::make_unique<TMainBedsideWindow>(Main); }
