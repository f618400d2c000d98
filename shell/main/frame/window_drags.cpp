// The drags the main window accepts: the tree's data and plot controls.

#include "shell/main/main_form.h"

#include "core/browse/browse_item.h"
#include "core/browse/tree_widget_adapter.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"

#include <QTreeWidget>

bool TfrmMain::FormDragOver(QObject *Source) const
{
    // A null Source fails this cast and the tree comparison below, so it is refused.
    if (dynamic_cast<TQyvObjectPlot *>(Source))
        return true;
    if (Source == &DataBrowser().TreeView1()) {
        const TTreeNode *node = DataBrowser().TreeViewAdapter()->GetSelected();
        // A drag from the tree counts only while a node is selected and that node carries data; a
        // bare node is refused.
        return node && node->GetData();
    }
    return false;
}
