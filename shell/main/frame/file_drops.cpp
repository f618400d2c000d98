// Files dropped on the main window from the desktop.

#include "shell/main/frame/frame_part.h"

#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "core/environment/regular_files.h"
#include "platform/base/ui_services.h"
#include "shell/app/guarded_call.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/main_form.h"

#include <QTreeWidget>

void TFramePart::WMDropFiles(const QStringList &FileNames, QPoint At)
{
    auto *tree = &FWindow.DataBrowser().TreeView1();
    const QPoint inTree = tree->viewport()->mapFrom(&FWindow, At);
    TTreeNode *node = nullptr;
    if (tree->isVisibleTo(&FWindow) && tree->viewport()->rect().contains(inTree))
        node = tree->NodeAt(inTree.x(), inTree.y());
    if (node) {
        FWindow.DataBrowser().TreeViewAdapter()->SetSelected(node);
        for (const QString &name : FileNames) {
            // Copying a named pipe or a device into the folder would never end.
            if (IsSpecialFile(name)) {
                UIServices().ShowMessage(NotAFileText(name), mtError);
                continue;
            }
            FWindow.DataBrowser().TreeViewController1().AddFileToTree(node, name);
        }
        return;
    }
    // Each file on its own: one that fails is reported and the rest still open.
    FWindow.DataRoad().ResetPartOfFileName();
    for (const QString &name : FileNames)
        RunGuarded([&] { FWindow.DataRoad().OpenFile(name, false); });
    FWindow.DataRoad().ResetPartOfFileName();
}
