/*
 * Builds the main window's six parts and destroys them. TfrmMain takes this class as its first
 * base, so the constructor runs before the QMainWindow base exists: a part may keep the reference
 * it is given, but must not use the window yet.
 */
#include "shell/main/main_window_parts.h"

#include "shell/main/bedside/bedside_part.h"
#include "shell/main/bedside/bedside_window.h"
#include "shell/main/bedside/main_bedside_window.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/template_pages/template_pages_part.h"

// Each part is handed the window it belongs to when it needs to reach the others.
TMainWindowParts::TMainWindowParts(TfrmMain &Window)
    : FFrame(std::make_unique<TFramePart>(Window)), FDataBrowser(std::make_unique<TDataBrowserPart>(Window)),
      FDataRoad(std::make_unique<TDataRoadPart>(Window)),
      FBedside(std::make_unique<TBedsidePart>(MainBedsideWindow(Window))),
      FTemplatePages(std::make_unique<TTemplatePagesPart>(Window)),
      FChildWindows(std::make_unique<TChildWindowsPart>(Window))
{
}

// Defined here because unique_ptr needs the complete part types, which the header only declares;
// the parts go in reverse order, the frame last.
TMainWindowParts::~TMainWindowParts() = default;
