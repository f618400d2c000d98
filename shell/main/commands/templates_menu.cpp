// The Templates menu: the template pages' submenu, reloading the current template and the
// template settings window.

#include "shell/main/commands/menu_tables.h"

#include "shell/main/main_form.h"
#include "shell/main/template_pages/template_pages_part.h"

#include <QAction>

namespace {

using K = TActionKind;

// The lambdas capture nothing: what they act on arrives in Call, so the rows can be constants
// built at compile time. Designated initializers have to follow the order in which TCommandRow
// declares its fields, and a field left out takes its default.
constexpr TCommandRow TemplatesRows[] = {
    {.Name = "actionJuxReloadCurrent",
     .Caption = "Reload Template",
     .Hint = "Reload Template",
     .ImageIndex = 32,
     .Execute = [](const TCommandCall &Call) { Call.Main.TemplatePages().actionJuxReloadCurrentExecute(); },
     .Update = KeepsItsState},
    // Its execute runs as its submenu is about to show, and fills it.
    {.Name = "actionJuxTemplatesMainMenu",
     .Caption = "Templates",
     .Kind = K::Heading,
     .ShownWhen = TShownWhen::TemplateTabs,
     .Execute = [](const TCommandCall &Call) { Call.Main.TemplatePages().FillTemplateMenu(); },
     .Update = KeepsItsState},
    {.Name = "actionJuxSetup",
     .Caption = "JUX Templates Setup",
     .Checkable = true,
     .Execute = [](const TCommandCall &Call) { Call.Main.TemplatePages().ShowTemplateSettings(); },
     .Update =
         [](const TCommandCall &Call) {
             // The tick shows whether the settings dialog exists at this moment. A click makes Qt
             // turn the tick of a checkable action by itself; the next update puts it back in line
             // with the dialog.
             Call.Action.setChecked(Call.Main.TemplatePages().TemplateSettingsDialog() != nullptr);
         }},
    {.Name = "actionJuxCategory",
     .Caption = "Templates...",
     .Kind = K::Heading,
     .Execute = OpensItsSubmenu,
     .Update = KeepsItsState},
    {.Name = "actionJuxTemplates",
     .Caption = "Templates",
     .ImageIndex = 33,
     .Kind = K::Heading,
     .Execute = OpensItsSubmenu,
     .Update = KeepsItsState},
};

} // namespace

// The heading named here is the second row, not the first as in the Tools and View tables. The
// name is repeated as plain text, so renaming the row means changing it here too.
const TMenuTable TemplatesMenuTable{"JUX", TActionListId::Jux, "actionJuxTemplatesMainMenu", TPlace::TemplatesMenu,
                                    8,     TemplatesRows};
