#pragma once

#include <cstdint>
#include <span>

// What an action is, which decides its class and how it is updated.
enum class TActionKind : uint8_t {
    // A command of its own, updated by its handler.
    Plain,
    // A menu or button heading: stays enabled; its execute (if any) fills its submenu.
    Heading,
    // Acts on the MDI children.
    Window,
    // Lives only through the data browser's selected node.
    TreeItem,
    // Lives only through the focused plot control.
    Plot,
};

// When an action is shown in this build, decided by the edition's switches.
enum class TShownWhen : uint8_t {
    Always,
    Never,
    IntensiveCare,
    NotIntensiveCare,
    NotUS,
    PatientSupport,
    PatientSupportNotUS,
    TemplateTabs,
    DemoData,
    AdverseEvents,
    NotHideHistory,
};

// The three action lists of the main window.
enum class TActionListId : uint8_t { Main, Calculate, Jux };

// One action of the main window: its name, caption, hint (the status tip; a "|" splits a short
// from a long part), shortcut, category (empty for none), image number (-1 for none),
// checkability and visibility.
struct TActionRow
{
    const char *Name;
    const char *Caption;
    const char *Hint;
    const char *Shortcut;
    const char *Category;
    int32_t ImageIndex;
    TActionKind Kind;
    bool Checkable;
    TShownWhen ShownWhen;
};

// Every action of the main window, once.
std::span<const TActionRow> MainActionTable();
// The list an action of Category belongs to.
TActionListId ListOfCategory(const char *Category);
// Whether an action is shown in this build.
bool IsShownInEdition(TShownWhen When);
