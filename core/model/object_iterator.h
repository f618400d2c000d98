#pragma once

#include "platform/base/tobject.h"

// Walks the objects of an aggregate one at a time; the aggregate is not owned.
class TObjectIterator : public TObject
{
public:
    explicit TObjectIterator(TObject *aAggregate) : FAggregate(aAggregate) {}
    QString ClassName() const override { return QStringLiteral("TObjectIterator"); }

    // The next object, nullptr at the end.
    virtual TObject *Next() = 0;
    // Starts over from the first object.
    virtual void Reset() = 0;

protected:
    TObject *FAggregate;
};
