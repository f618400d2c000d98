#pragma once

// The template pages and patient tabs: the template's tabs, its pages' plot windows and the idle return.
class TTemplatePagesPart
{
public:
    TTemplatePagesPart() = default;
    TTemplatePagesPart(const TTemplatePagesPart &) = delete;
    TTemplatePagesPart &operator=(const TTemplatePagesPart &) = delete;
};
