#pragma once

#include <memory>

class TBedsidePart;
class TChildWindowsPart;
class TDataBrowserPart;
class TDataRoadPart;
class TFramePart;
class TTemplatePagesPart;
class TfrmMain;

// The parts of the main window, each owning its components: the frame first, then the parts
// the frame holds. TfrmMain takes this as a base before QMainWindow, so the parts outlive the
// child widgets, whose last signals may still reach them while the window is destroyed.
class TMainWindowParts
{
public:
    explicit TMainWindowParts(TfrmMain &Window);
    ~TMainWindowParts();
    TMainWindowParts(const TMainWindowParts &) = delete;
    TMainWindowParts &operator=(const TMainWindowParts &) = delete;

protected:
    std::unique_ptr<TFramePart> FFrame;
    std::unique_ptr<TDataBrowserPart> FDataBrowser;
    std::unique_ptr<TDataRoadPart> FDataRoad;
    std::unique_ptr<TBedsidePart> FBedside;
    std::unique_ptr<TTemplatePagesPart> FTemplatePages;
    std::unique_ptr<TChildWindowsPart> FChildWindows;
};
