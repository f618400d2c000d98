/*
 * Rebuilds a menu bar from the main window's headings and a child's. A main heading gives way when
 * the child has one of the same group: main groups 0, 1, 2 and a child's 1 give main 0, child 1,
 * main 2.
 */
#include "shell/main/frame/menu_merging.h"

#include <QAction>
#include <QMenuBar>
#include <algorithm>
#include <set>

namespace {

// A heading without the property counts as group 0.
int GroupOfHeading(const QAction *Heading) { return Heading->property("GroupIndex").toInt(); }

} // namespace

void MergeMenus(QMenuBar &Bar, const std::vector<QAction *> &MainHeadings, const std::vector<QAction *> &ChildHeadings)
{
    std::set<int> childGroups;
    for (const QAction *heading : ChildHeadings)
        childGroups.insert(GroupOfHeading(heading));
    std::vector<QAction *> merged;
    for (QAction *heading : MainHeadings)
        if (!childGroups.contains(GroupOfHeading(heading)))
            merged.push_back(heading);
    merged.insert(merged.end(), ChildHeadings.begin(), ChildHeadings.end());
    // Stable, so headings of the same group keep the order they were given in.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const QAction *A, const QAction *B) { return GroupOfHeading(A) < GroupOfHeading(B); });
    // An unchanged bar is not cleared and refilled.
    if (std::equal(merged.begin(), merged.end(), Bar.actions().begin(), Bar.actions().end()))
        return;
    Bar.clear();
    for (QAction *heading : merged)
        Bar.addAction(heading);
}
