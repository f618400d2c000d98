#pragma once

#include "platform/base/tobject.h"

#include <cstdint>

class TAbstractDisplayHandler;

enum THitRegion : uint8_t { hrNowhereSpecial, hrCollapseExpandRegion, hrAdd, hrRemoveEntry };

// Where a point of the data-input tree lies: the handler hit (none outside every box) and the
// part of it. The caller owns the answer.
class THitTestResult : public TObject
{
public:
    THitTestResult(TAbstractDisplayHandler *aHandler, THitRegion aRegion)
        : AbstractDisplayHandler(aHandler), HitRegion(aRegion)
    {
    }
    QString ClassName() const override { return QStringLiteral("THitTestResult"); }

    TAbstractDisplayHandler *AbstractDisplayHandler;
    THitRegion HitRegion;
};

// A hit on the "Clear selection" button of an option item.
class THitTestResult_ClearRequested : public THitTestResult
{
public:
    THitTestResult_ClearRequested(TAbstractDisplayHandler *aHandler, int32_t anEntryNo)
        : THitTestResult(aHandler, hrNowhereSpecial), EntryNo(anEntryNo)
    {
    }
    QString ClassName() const override { return QStringLiteral("THitTestResult_ClearRequested"); }

    int32_t EntryNo;
};
