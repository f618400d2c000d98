#pragma once

// The data browser: the tree on the window's left, its browsers and the readers behind them.
class TDataBrowserPart
{
public:
    TDataBrowserPart() = default;
    TDataBrowserPart(const TDataBrowserPart &) = delete;
    TDataBrowserPart &operator=(const TDataBrowserPart &) = delete;
};
