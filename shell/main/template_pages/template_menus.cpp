// The template menus: one entry per template file in the Templates menu and the template tabs'
// pop-up, and the reload of the current template.

#include "shell/main/template_pages/template_pages_part.h"

#include "platform/base/ui_services.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/main/template_pages/template_menu_item.h"
#include "shell/templates/template_controller.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <vector>

namespace {

// Works on the copy of the list that QMenu::actions returns, and leaves actions of other types in
// the menu.
void RemoveTemplateEntries(QMenu &Menu)
{
    for (QAction *action : Menu.actions())
        if (dynamic_cast<TTemplateMenuItem *>(action)) {
            Menu.removeAction(action);
            delete action;
        }
}

} // namespace

// Old entries go first, since a second filling would otherwise list every template twice. The
// checked entry is the one whose full name equals the controller's file name, without regard to
// case.
void TTemplatePagesPart::FillTemplateMenu()
{
    QMenu *templatesMenu = FWindow.Frame().Action(QStringLiteral("actionJuxTemplatesMainMenu"))->menu();
    const std::vector<QMenu *> menus{templatesMenu, FpopupJUX};
    const TTemplateController &controller = *FTemplateController1;
    for (QMenu *menu : menus)
        if (menu)
            RemoveTemplateEntries(*menu);
    // Listed by name, as the file system hands them out where templates came from.
    const QStringList files =
        QDir(FTemplatePath)
            .entryList({QStringLiteral("*.jux")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        // Relies on the template path ending with a separator.
        const QString fullName = FTemplatePath + file;
        const bool current = fullName.compare(controller.GetFileName(), Qt::CaseInsensitive) == 0;
        for (QMenu *menu : menus) {
            if (!menu)
                continue;
            auto *entry = new TTemplateMenuItem(file.left(file.size() - 4), fullName, menu);
            entry->setCheckable(true);
            entry->setChecked(current);
            // The window is the receiver, so the connection ends with the window or with the
            // entry, whichever goes first.
            QObject::connect(entry, &QAction::triggered, &FWindow, [this, entry] { TemplateMenuItemClick(*entry); });
            menu->addAction(entry);
        }
    }
}

// Filled at every opening, so the check mark follows the template in use.
void TTemplatePagesPart::popupJUXPopup() { FillTemplateMenu(); }

void TTemplatePagesPart::TemplateMenuItemClick(const TTemplateMenuItem &Item)
{
    // Asked before anything changes: a refusal leaves file name and pages alone.
    if (!FWindow.ChildWindows().ReleaseUnsavedWork())
        return;
    const THourglass hourglass;
    FTemplateController1->SetFileName(Item.FileName);
    FTemplateController1->ReadPages();
}

void TTemplatePagesPart::ReloadCurrent1Click()
{
    FWindow.Frame().Action(QStringLiteral("actionJuxReloadCurrent"))->trigger();
}

void TTemplatePagesPart::actionJuxReloadCurrentExecute()
{
    // An open settings dialog blocks the reload without any question.
    if (TemplateSettingsDialog() || !FWindow.ChildWindows().ReleaseUnsavedWork())
        return;
    ReloadTemplatePages();
}

void TTemplatePagesPart::ReloadTemplatePages()
{
    const THourglass hourglass;
    const auto hold = HoldTabSetTemplateUpdates();
    // The undo steps refer to the state before the reload, so they are dropped before the pages
    // are read again.
    FWindow.DataRoad().UndoList().ClearAndFree();
    TTemplateController &controller = *FTemplateController1;
    const int32_t remembered = controller.GetActivePage();
    controller.ReadPages();
    // A default page of -1 means none, and the page remembered before the reading is used: with 3
    // remembered, -1 leads back to page 3.
    controller.SetActivePage(controller.DefaultTimeoutPage != -1 ? controller.DefaultTimeoutPage : remembered);
}
