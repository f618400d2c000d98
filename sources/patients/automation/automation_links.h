#pragma once

#include <vector>

// A link another program holds to this one, which it is asked to close when the program ends.
class IQyvLinkController
{
public:
    virtual ~IQyvLinkController() = default;
    virtual void CloseLink() = 0;
};

// The links to close at program end (not owned). Nothing in this program adds to the list; it
// stays for components that hold such links.
std::vector<IQyvLinkController *> &AutomationLinks();
// Asks every kept link controller to close its link; called when the main window closes.
void CloseAutomationLinks();
