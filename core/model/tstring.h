#pragma once

#include "platform/base/tobject.h"

#include <QString>
#include <memory>

// A string held as an object, so that a list entry can carry a text (a folder path).
class TString : public TObject
{
public:
    explicit TString(const QString &aString) : Value(aString) {}
    QString ClassName() const override { return QStringLiteral("TString"); }

    static std::unique_ptr<TString> Empty() { return std::make_unique<TString>(QString()); }
    QString ToString() const { return Value; }

    QString Value;
};
