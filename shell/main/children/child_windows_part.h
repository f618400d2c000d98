#pragma once

// The child windows other than plots: the rich-text windows and their tool bar, web pages and the video viewer.
class TChildWindowsPart
{
public:
    TChildWindowsPart() = default;
    TChildWindowsPart(const TChildWindowsPart &) = delete;
    TChildWindowsPart &operator=(const TChildWindowsPart &) = delete;
};
