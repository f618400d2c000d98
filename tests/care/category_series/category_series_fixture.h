/*
 * Gives category series tests a fixture that drops the singletons around each test, and a
 * visualizer whose Paint notes symbol, position and size in a vector of the test's instead of
 * drawing. Clones write to the same vector, so painting through a copy is seen as well.
 */
#pragma once

#include "care/category_series/category_data_set.h"
#include "care/category_series/category_data_set_orthogonal.h"
#include "care/category_series/category_series.h"
#include "care/category_series/orthogonal_category_series.h"
#include "care/events/categorization.h"
#include "care/pool/category_pool_singleton.h"
#include "care/visualizers/abstract_category_visualizer.h"
#include "support/care/care_event_definitions.h"
#include "support/care/care_test_support.h"

#include <memory>
#include <vector>

// Care tests that also start and end with an empty category pool.
class CategorySeriesTest : public CareTest
{
protected:
    void SetUp() override
    {
        CareTest::SetUp();
        TSingleton::ReleaseInstance();
    }
    void TearDown() override
    {
        TSingleton::ReleaseInstance();
        CareTest::TearDown();
    }
    // Fetched anew on each call, since SetUp and TearDown release the instance and a kept
    // reference would dangle.
    static TCategoryPoolSingleton &Pool() { return *TCategoryPoolSingleton::Instance(); }
};

// One call of a visualizer's Paint.
struct TSymbolCall
{
    int32_t Symbol;
    int32_t X;
    int32_t Y;
    int32_t Diameter;
    friend bool operator==(const TSymbolCall &, const TSymbolCall &) = default;
};

inline std::ostream &operator<<(std::ostream &out, const TSymbolCall &call)
{
    return out << "symbol " << call.Symbol << " at (" << call.X << ", " << call.Y << ") size " << call.Diameter;
}

// A visualizer that records what it is asked to draw.
class TRecordingVisualizer : public TAbstractCategoryVisualizer
{
public:
    // The vector stays the caller's and has to outlive this object and its clones. With nullptr,
    // painting leaves no record.
    explicit TRecordingVisualizer(std::vector<TSymbolCall> *Calls = nullptr) : FCalls(Calls) {}
    QString ClassName() const override { return QStringLiteral("TRecordingVisualizer"); }
    std::unique_ptr<TAbstractCategoryVisualizer> Clone() const override
    {
        return std::make_unique<TRecordingVisualizer>(FCalls);
    }
    void Paint(int32_t symbolNo, TCanvas &, int32_t xPos, int32_t yPos, int32_t diameter, TColor) const override
    {
        // Canvas and colour are dropped, so a test cannot tell two calls apart by colour.
        if (FCalls)
            FCalls->push_back({symbolNo, xPos, yPos, diameter});
    }
    QString GetXmlNodeName() const override { return QStringLiteral("RecordingVisualizer"); }

private:
    std::vector<TSymbolCall> *FCalls;
};
