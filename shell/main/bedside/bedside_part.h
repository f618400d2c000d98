#pragma once

// The bedside: the patients, their collection channels and collect programs, and the values they send.
class TBedsidePart
{
public:
    TBedsidePart() = default;
    TBedsidePart(const TBedsidePart &) = delete;
    TBedsidePart &operator=(const TBedsidePart &) = delete;
};
