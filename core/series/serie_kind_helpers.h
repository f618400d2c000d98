#pragma once

#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"
#include "platform/base/exception.h"

#include <QString>
#include <memory>

// The data set a series kind that needs data sets of kind T is built on: a new one for nullptr,
// ADataSet itself when it is of that kind. Any other data set raises Message before the series
// takes it, so the caller keeps it.
template <typename T>
TQyvDataSet *RequireDataSetKind(TQyvDataSet *ADataSet, const char *Message)
{
    if (ADataSet == nullptr)
        return new T();
    if (dynamic_cast<T *>(ADataSet) == nullptr)
        throw Exception(QString::fromUtf8(Message));
    return ADataSet;
}

// Reads one point group of kind P (its length comes next) and appends the point to the series'
// data set.
template <typename P>
void AppendPointFromGroup(TSerieObject &Series, TVeltReader &VeltReader)
{
    auto point = std::make_unique<P>();
    point->ReadGroupFromStream(VeltReader);
    Series.GetDataSet()->AppendPoint(std::move(point));
}

// A new point of kind P with the given values.
template <typename P>
std::unique_ptr<TXYPoint> NewPointOfKind(double XValue, double YValue, int32_t OrdinalValue)
{
    auto point = std::make_unique<P>(XValue, YValue);
    point->OrdinalNo = OrdinalValue;
    return point;
}
