// The data browser's added branches, and the drags the window accepts: the tree's data and plot
// controls.

#include "shell/main/main_form.h"

#include "core/browse/browse_item.h"
#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "sources/readers/disc/disc_browser.h"

#include <QTreeWidget>
#include <algorithm>

void TfrmMain::FreeDiscBrowsers()
{
    // The tree's nodes point at the branches' items: they go before the branches do.
    DataBrowser().TreeViewAdapter()->Clear();
    while (!DataBrowser().DiscBrowsers().empty())
        DataBrowser().DiscBrowsers().erase(DataBrowser().DiscBrowsers().begin());
    DataBrowser().TreeViewController1()->StartFresh();
}

bool TfrmMain::RemoveDiscBrowser(const TTreeBranchBrowser *Browser)
{
    const auto found =
        std::find_if(DataBrowser().DiscBrowsers().begin(), DataBrowser().DiscBrowsers().end(),
                     [Browser](const std::unique_ptr<TDiscBrowser> &Branch) { return Branch.get() == Browser; });
    if (found == DataBrowser().DiscBrowsers().end())
        return false;
    // Off first, so that the fresh tree, which frees every node and item, leaves it out; then
    // nothing shows its items when it goes.
    (*found)->SetEnabled(false);
    DataBrowser().TreeViewController1()->StartFresh();
    DataBrowser().DiscBrowsers().erase(found);
    return true;
}

void TfrmMain::AddBrowserPath(QString Path)
{
    if (!Path.endsWith(QLatin1Char('/')))
        Path += QLatin1Char('/');
    auto browser = std::make_unique<TDiscBrowser>();
    browser->SetFileInterprenter(DataBrowser().FileInterprenter1());
    const TDiscBrowser &general = *DataBrowser().DiscBrowserGeneralPurpose();
    // The settings give the general browser's compatibility before any branch is added.
    browser->SetCompatibility(general.GetCompatibility());
    browser->OnCouldNotGetData = general.OnCouldNotGetData;
    browser->OnCreateNewCommentFile = general.OnCreateNewCommentFile;
    browser->OnCreateNewPatient = general.OnCreateNewPatient;
    browser->OnGetCanFileBeDeidentified = general.OnGetCanFileBeDeidentified;
    browser->OnDeidentifyFile = general.OnDeidentifyFile;
    browser->OnGetNewPersonalInformation = general.OnGetNewPersonalInformation;
    browser->OnGetRenameEntireFolder = general.OnGetRenameEntireFolder;
    browser->OnNewIDsHaveBeenSet = general.OnNewIDsHaveBeenSet;
    browser->OnRegisterPatient = general.OnRegisterPatient;
    browser->OnRenameFileEvent = general.OnRenameFileEvent;
    TDiscBrowser *added = browser.get();
    DataBrowser().DiscBrowsers().push_back(std::move(browser));
    added->SetStartPath(Path);
    added->SetEnabled(true);
    DataBrowser().TreeViewController1()->InsertBrowser(added);
}

bool TfrmMain::FormDragOver(QObject *Source) const
{
    if (dynamic_cast<TQyvObjectPlot *>(Source))
        return true;
    if (Source == DataBrowser().TreeView1()) {
        const TTreeNode *node = DataBrowser().TreeViewAdapter()->GetSelected();
        return node && node->GetData();
    }
    return false;
}
