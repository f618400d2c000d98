#pragma once

#include "care/engine/care_input_engine.h"
#include "care/events/categorization.h"
#include "care/input/care_display_layout.h"
#include "care/input/data_input_tree.h"
#include "care/input/display_handler.h"
#include "care/input/display_handler_data_array.h"
#include "care/input/pool_choice_components.h"
#include "care/options/option_item.h"
#include "care/pool/category_pool.h"
#include "core/model/singleton.h"
#include "platform/canvas/recording_canvas.h"
#include "support/care/care_template_xml.h"
#include "support/care/care_test_support.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>

// Font metrics with fixed widths: every character CharWidth wide, every text Height high.
class FixedMetricsCanvas : public RecordingCanvas
{
public:
    FixedMetricsCanvas(int32_t charWidth, int32_t height) : CharWidth(charWidth), Height(height) {}
    TSize TextExtent(const QString &Text) override { return {static_cast<int32_t>(Text.size()) * CharWidth, Height}; }

    int32_t CharWidth;
    int32_t Height;
};

// A handler that only counts its paintings.
class CountingHandler : public TAbstractDisplayHandler
{
public:
    using TAbstractDisplayHandler::TAbstractDisplayHandler;
    TSize CalculateSize(TCanvas &) override { return {10, 10}; }
    void PaintContent(TCanvas &) override { ++Paintings; }
    void LayoutContent(int32_t, int32_t, QWidget *, TCanvas &) override {}
    void ReleaseControls() override {}
    int Paintings = 0;

protected:
    TAbstractOptionItem *DoGetOptionItem() const override { return nullptr; }
};

// A tree over an engine with templates in a temporary folder, measuring with fixed metrics
// (7 pixels a character, 14 high: a row height of 22).
class InputTreeTest : public CareTest
{
protected:
    void SetUp() override
    {
        CareTest::SetUp();
        TSingleton::ReleaseInstance();
        ResetCareDisplayLayout();
        Pool = std::make_unique<TCategoryPool>();
        Pool->SetOwnsPool(true);
        Engine = std::make_unique<TCareInputEngine>();
        Engine->SetCategoryPool(Pool.get());
        Tree = std::make_unique<TDataInputTree>();
        Tree->SetCanvas(std::make_unique<FixedMetricsCanvas>(7, 14));
    }
    void TearDown() override
    {
        Tree.reset();
        Engine.reset();
        Pool.reset();
        TSingleton::ReleaseInstance();
        ResetCareDisplayLayout();
        CareTest::TearDown();
    }

    void LoadTemplate(const QString &name, const QString &options)
    {
        const QString file = Folder.filePath(QStringLiteral("templates/") + name + QStringLiteral(".xml"));
        WriteFileBytes(file, TemplateXml(name + QStringLiteral(".vrl"), options, false));
        Engine->LoadTemplate(file);
    }

    // The handler of the index-th option of the first root (a son of the top handler).
    TAbstractDisplayHandler *Son(int32_t index) const { return Tree->GetTopDisplayHandler()->GetSons(index); }
    TDisplayHandler_TOptionItem *ItemHandler(int32_t index) const
    {
        return dynamic_cast<TDisplayHandler_TOptionItem *>(Son(index));
    }
    TCategorization *Category(int32_t index) const { return ItemHandler(index)->theOptionItem->GetCategory(); }

    // Expands the handler and lays the tree out, so that its controls exist.
    void Expand(TAbstractDisplayHandler *handler)
    {
        handler->SetCollapsed(false);
        Tree->UpdateDisplayHandlers();
    }

    // The control of care event k of set s in entry e.
    static TPoolComponent_SimpleChoice *Control(const TDisplayHandler_TOptionItem &handler, int32_t s, int32_t k,
                                                int32_t e = 0)
    {
        for (TAbstractPoolComponent *control : handler.GetPoolComponents())
            if (control->GetCareEventSetNo() == s && control->GetCareEventItemNo() == k && control->GetEntryNo() == e)
                return dynamic_cast<TPoolComponent_SimpleChoice *>(control);
        return nullptr;
    }

    static TPoint Centre(const TRect &rect) { return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2}; }

    QTemporaryDir Folder;
    std::unique_ptr<TCategoryPool> Pool;
    std::unique_ptr<TCareInputEngine> Engine;
    std::unique_ptr<TDataInputTree> Tree;
};
