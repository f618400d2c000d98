/*
 * Keeps one program-wide list of links and closes them in list order, leaving the entries in
 * place.
 */
#include "sources/patients/automation/automation_links.h"

std::vector<IQyvLinkController *> &AutomationLinks()
{
    static std::vector<IQyvLinkController *> links;
    return links;
}

void CloseAutomationLinks()
{
    for (IQyvLinkController *link : AutomationLinks())
        link->CloseLink();
}
