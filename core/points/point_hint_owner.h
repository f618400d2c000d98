#pragma once

#include "core/series/serie_axis_capabilities.h"

#include <QString>
#include <QStringList>

class TXYPoint;

// What a point's hint asks of the series that shows it. Series implement it; a hint whose owner
// does not is written as for a point without a series.
class IPointHintOwner
{
public:
    virtual ~IPointHintOwner() = default;
    virtual QString GetCaption() const = 0;
    virtual TSerieAxisCapabilities GetUsedPlotFormat() const = 0;
    // The X shown for the point: offsets and synchronisation applied.
    virtual double FilterXValueToPresentView(const TXYPoint &Point) const = 0;
};

// What a Y-versus-Y series adds, beside IPointHintOwner: its data set's ancestor data sets name
// the two axes. Separate interfaces, so a series kind adds one without repeating the base.
class IYYPointHintOwner
{
public:
    virtual ~IYYPointHintOwner() = default;
    virtual QStringList GetAncestorCaptions() const = 0;
};

// What a mean series adds, beside IPointHintOwner: whether it shows the spread of its points.
class IStdSEMPointHintOwner
{
public:
    virtual ~IStdSEMPointHintOwner() = default;
    virtual bool GetShowSEM() const = 0;
    virtual bool GetShowSD() const = 0;
};
