#pragma once

#include "platform/base/tobject.h"

class TSerieObject;

// One entry of a plot's selection: the object selected and, for a series or one of its points,
// the series (nullptr for axes and annotations).
class TActiveItem : public TObject
{
public:
    TActiveItem(TObject *AActiveObject, TSerieObject *AActiveSerie)
        : ActiveObject(AActiveObject), ActiveSerie(AActiveSerie)
    {
    }

    TObject *ActiveObject = nullptr;
    TSerieObject *ActiveSerie = nullptr;
};
