#pragma once

#include "care/pool/category_pool_singleton.h"
#include "platform/base/tobject.h"

// A component through which its owner reaches the process-wide category pool; every such
// component shows the same pool. Only the component that owns the pool frees it when it goes.
class TCategoryPool : public TComponent
{
public:
    explicit TCategoryPool(QObject *AOwner = nullptr);
    ~TCategoryPool() override;
    QString ClassName() const override { return QStringLiteral("TCategoryPool"); }

    // The program's one owner sets this; the others leave the pool to it.
    bool GetOwnsPool() const { return FOwnsPool; }
    void SetOwnsPool(bool Value) { FOwnsPool = Value; }

    QString GetFileName() const { return Pool().GetFileName(); }
    void SetFileName(const QString &Value) { Pool().SetFileName(Value); }
    const std::vector<std::unique_ptr<TCareEventSet>> &GetCareEventSets_ObjectList() const
    {
        return Pool().GetCareEventSets_ObjectList();
    }
    const std::vector<std::unique_ptr<TCategorization>> &GetCategories_ObjectList() const
    {
        return Pool().GetCategories_ObjectList();
    }
    const std::vector<std::unique_ptr<TAbstractCategoryVisualizer>> &GetVisualizers_ObjectList() const
    {
        return Pool().GetVisualizers_ObjectList();
    }

    // Callers use the answered object at once and never the one they handed in.
    TCareEventSet *AddCareEventSet(std::unique_ptr<TCareEventSet> aCareEventSet)
    {
        return Pool().AddCareEventSet(std::move(aCareEventSet));
    }
    TCategorization *AddCategory(std::unique_ptr<TCategorization> aCategory)
    {
        return Pool().AddCategory(std::move(aCategory));
    }
    void Clear() { Pool().Clear(); }
    TCareEventSet *GetCareEventSet(int32_t index) const { return Pool().GetCareEventSet(index); }
    TCategorization *GetCategory(int32_t index) const { return Pool().GetCategory(index); }
    TAbstractCategoryVisualizer *GetVisualizer(int32_t index) const { return Pool().GetVisualizer(index); }
    void Load() { Pool().Load(); }
    void Save() const { Pool().Save(); }

private:
    // Looked up on every use rather than kept, so that a component never holds a pool its
    // owner has freed.
    static TCategoryPoolSingleton &Pool() { return *TCategoryPoolSingleton::Instance(); }

    bool FOwnsPool = false;
};
