#pragma once

#include "platform/base/tobject.h"
#include "shell/options/parameter_axis_scale.h"

#include <memory>
#include <vector>

// The main window's settings store. It holds the per-parameter axis presets; loading and storing
// the registry settings join it with the settings themselves.
class TVorelStateControl : public TComponent
{
public:
    explicit TVorelStateControl(QObject *Owner = nullptr) : TComponent(Owner) {}
    QString ClassName() const override { return QStringLiteral("TVorelStateControl"); }

    std::vector<std::unique_ptr<TParameterAxisScale>> &GetListOfParameterAxisScale()
    {
        return FListOfParameterAxisScale;
    }

    void LoadAllSettings() {}
    void StoreAllSettings() {}

private:
    std::vector<std::unique_ptr<TParameterAxisScale>> FListOfParameterAxisScale;
};
