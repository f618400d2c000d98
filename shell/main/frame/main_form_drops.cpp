// Files dropped on the main window from the desktop.

#include "shell/main/main_form.h"

#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "core/environment/regular_files.h"
#include "platform/base/ui_services.h"
#include "shell/app/guarded_call.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"

#include <QTreeWidget>

void TfrmMain::WMDropFiles(const QStringList &FileNames, QPoint At)
{
    const QPoint inTree = DataBrowser().TreeView1()->viewport()->mapFrom(this, At);
    TTreeNode *node = nullptr;
    if (DataBrowser().TreeView1()->isVisibleTo(this) && DataBrowser().TreeView1()->viewport()->rect().contains(inTree))
        node = DataBrowser().TreeView1()->NodeAt(inTree.x(), inTree.y());
    if (node) {
        DataBrowser().TreeViewAdapter()->SetSelected(node);
        for (const QString &name : FileNames) {
            // Copying a named pipe or a device into the folder would never end.
            if (IsSpecialFile(name)) {
                UIServices().ShowMessage(NotAFileText(name), mtError);
                continue;
            }
            DataBrowser().TreeViewController1()->AddFileToTree(node, name);
        }
        return;
    }
    // Each file on its own: one that fails is reported and the rest still open.
    ResetPartOfFileName();
    for (const QString &name : FileNames)
        RunGuarded([&] { OpenFile(name, false); });
    ResetPartOfFileName();
}
