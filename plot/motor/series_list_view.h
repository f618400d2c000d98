#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

class TSerieObject;

// The optional list that shows the motor's series: one item per series, carrying the series.
class TSeriesListView : public QObject
{
public:
    using QObject::QObject;
    virtual void AddItem(const QString &Caption, int32_t ImageIndex, TSerieObject *Series) = 0;
    // Removes the item that carries Series, if any.
    virtual void DeleteItemOf(const TSerieObject *Series) = 0;
};
