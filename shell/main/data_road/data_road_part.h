#pragma once

// The road of data into plot windows: opening, importing, saving, the series' updates and undo.
class TDataRoadPart
{
public:
    TDataRoadPart() = default;
    TDataRoadPart(const TDataRoadPart &) = delete;
    TDataRoadPart &operator=(const TDataRoadPart &) = delete;
};
