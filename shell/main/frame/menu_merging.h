#pragma once

#include <vector>

class QAction;
class QMenuBar;

// A child window whose menus join the main window's menu bar while it is active. Each heading
// carries its group in the "GroupIndex" property.
class IMenuMergingChild
{
public:
    virtual ~IMenuMergingChild() = default;
    virtual std::vector<QAction *> GetMergedMenus() const = 0;
};

// The menu bar shows the main window's headings, those of a group the child brings replaced by
// the child's, all in the order of their groups (the main window's first within one group).
void MergeMenus(QMenuBar &Bar, const std::vector<QAction *> &MainHeadings, const std::vector<QAction *> &ChildHeadings);
