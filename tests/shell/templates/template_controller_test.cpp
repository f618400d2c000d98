// The template controller's pages, and its work on the series motor.

#include "care/browse/care_browse_items.h"
#include "care/category_series/category_series.h"
#include "care/events/categorization.h"
#include "care/pool/category_pool_singleton.h"
#include "core/browse/browse_saved_files.h"
#include "core/browse/browse_variables.h"
#include "core/points/xy_point.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "plot/math/serie_math.h"
#include "plot/motor/series_motor.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/templates/template_controller.h"
#include "support/file_bytes.h"
#include "support/shell/program_fixture.h"
#include "template_bytes.h"

#include <tuple>

namespace {

// Drives the controller directly, without a window: tests build pages and recipes in memory or
// read them from a file, then check the active page, the change callbacks and the motor's series.
// One controller lives in the fixture, and the derived fixture below ties it to a real series
// motor and an undo list. Recipes, motor series and the positions stored in pages refer to each
// other by index, so the order in which a test adds them matters. Callbacks capture test locals
// and have to be unhooked before the controller is next emptied.
class TemplateControllerTest : public ProgramTest
{
protected:
    void TearDown() override
    {
        // The handlers a test installed capture its locals, which are gone by now: emptying the
        // controller must not call them.
        Controller.OnActivePageChanged = nullptr;
        Controller.OnTemplateChanged = nullptr;
        Controller.ClearAndFree();
        ProgramTest::TearDown();
    }

    // Leaves the last added page active, because adding a page activates it; with a Count of 0
    // nothing is added and the active page stays -1.
    void AddPages(int Count)
    {
        for (int i = 0; i < Count; ++i)
            Controller.AddPage(QStringLiteral("Page %1").arg(i));
    }
    // A page with one plot window showing the motor series at Positions.
    void AddPageShowing(const std::vector<int32_t> &Positions)
    {
        // The page is fetched back as the last of the list, which relies on AddPage appending. The
        // positions are stored as given; a test has to add its motor series in the matching order
        // itself.
        Controller.AddPage(QStringLiteral("Shown"));
        auto part = std::make_unique<TGraphPart>();
        for (const int32_t position : Positions) {
            part->TheSeriesTemplates.push_back(std::make_unique<TSeriesTemplate>());
            part->TheSeriesTemplates.back()->SerieCanvasPosition = position;
        }
        Controller.Get(Controller.Count() - 1)->Add(std::move(part));
    }

    TTemplateController Controller;
};

// Each row sets one page index and checks both the resulting page and the callback. An index past
// the end falls back to page 0 (5 of 3 pages gives 0), while a negative one is ignored (-3 leaves
// page 1 active).
TEST_F(TemplateControllerTest, ActivePage)
{
    struct Case
    {
        const char *Name;
        int Pages;
        // Before, Set and After are page indexes, with -1 for no active page. Without pages the
        // index stays -1 whatever is set.
        int32_t Before;
        int32_t Set;
        int32_t After;
    };
    const Case cases[] = {
        {"past the end", 3, 1, 5, 0},       {"negative while a page is active", 3, 1, -3, 1},
        {"a page of the list", 3, 0, 2, 2}, {"the same page", 3, 2, 2, 2},
        {"without pages", 0, -1, 2, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Controller.ClearAndFree();
        AddPages(c.Pages);
        Controller.SetActivePage(c.Before);
        // Adding pages has already moved the active page to the last one, so the starting point is
        // set explicitly and asserted before the handler is installed. That way only the call
        // under test is recorded.
        ASSERT_EQ(Controller.GetActivePage(), c.Before);
        std::vector<int32_t> changes;
        Controller.OnActivePageChanged = [&](TObject *Sender, int32_t OldPage) {
            EXPECT_EQ(Sender, &Controller);
            changes.push_back(OldPage);
        };
        Controller.SetActivePage(c.Set);
        EXPECT_EQ(Controller.GetActivePage(), c.After);
        // The handler receives the page that was left, not the new one, and only on a real change:
        // going from 1 to 0 records {1}, setting 2 on page 2 records nothing.
        EXPECT_EQ(changes, c.After == c.Before ? std::vector<int32_t>{} : std::vector<int32_t>{c.Before});
        // The handler refers to this round's changes vector. Left in place, it would be called
        // with a dead reference when the next round clears the controller and adds pages.
        Controller.OnActivePageChanged = nullptr;
    }
}

TEST_F(TemplateControllerTest, ReadPagesStartsOnTheFirstPage)
{
    // Read pages arrive while no page is active (-1): the template-changed step makes the first
    // one active, and tells it once.
    const QString name = Sandbox.Path() + "/Three.jux";
    // The file holds three pages but no recipe, so the series position 0 in each page has nothing
    // to refer to; the pages are still all expected to arrive.
    WriteFileBytes(name, TemplateFile({}, GlucosePageFold() + GlucosePageFold() + GlucosePageFold()));
    std::vector<int32_t> changes;
    Controller.OnActivePageChanged = [&](TObject *, int32_t OldPage) { changes.push_back(OldPage); };
    Controller.SetFileName(name);
    Controller.ReadPages();
    EXPECT_EQ(Controller.Count(), 3);
    EXPECT_EQ(Controller.GetActivePage(), 0);
    EXPECT_EQ(changes, std::vector<int32_t>{-1});
}

// The two counters follow the whole sequence: two additions and one swap make 3 template changes,
// two removals make 5. The calls that do nothing must not add to them.
TEST_F(TemplateControllerTest, PagesComeAndGo)
{
    std::vector<int32_t> pageChanges;
    int templateChanges = 0;
    Controller.OnActivePageChanged = [&](TObject *, int32_t OldPage) { pageChanges.push_back(OldPage); };
    Controller.OnTemplateChanged = [&](TObject *) { ++templateChanges; };

    Controller.AddPage("A");
    Controller.AddPage("B");
    EXPECT_EQ(Controller.GetActivePage(), 1) << "a new page becomes the active one";
    EXPECT_EQ(templateChanges, 2);
    Controller.SwapPages(0, 1);
    EXPECT_EQ(Controller.Get(0)->PageName, "B");
    Controller.SwapPages(0, 2); // not a page: nothing
    EXPECT_EQ(templateChanges, 3);

    // After the swap the list is B, A and index 1 is still active, so it is A that goes and B that
    // remains. The swap itself told no page change, as the index did not move.
    Controller.RemoveActivePage();
    ASSERT_EQ(Controller.Count(), 1);
    EXPECT_EQ(Controller.Get(0)->PageName, "B");
    EXPECT_EQ(Controller.GetActivePage(), 0);
    Controller.RemoveActivePage();
    EXPECT_EQ(Controller.Count(), 0);
    EXPECT_EQ(Controller.GetActivePage(), -1);
    // The pages left, in order: -1 and 0 by the two additions, 1 by the first removal and 0 by the
    // second, which ends at -1.
    EXPECT_EQ(pageChanges, (std::vector<int32_t>{-1, 0, 1, 0}));
    Controller.RemoveActivePage(); // no active page: nothing
    EXPECT_EQ(templateChanges, 5);
}

TEST_F(TemplateControllerTest, CreationValues)
{
    EXPECT_EQ(Controller.GetActivePage(), -1);
    EXPECT_EQ(Controller.DefaultTimeoutPage, -1);
    // The timeout is kept as a fraction of a day, so 5.0 / (24 * 60) is five minutes. The setter
    // drops the sign: -0.25 comes back as 0.25.
    EXPECT_DOUBLE_EQ(Controller.GetBackToDefaultTimeOut(), 5.0 / (24 * 60));
    Controller.SetBackToDefaultTimeOut(-0.25);
    EXPECT_DOUBLE_EQ(Controller.GetBackToDefaultTimeOut(), 0.25);
}

TEST_F(TemplateControllerTest, SortZOrderPutsTheHighestFirst)
{
    TPageRecipe page;
    // The order 0, 2, 1 is chosen so that neither leaving the list alone nor merely reversing it
    // to 1, 2, 0 would pass.
    for (const int32_t z : {0, 2, 1}) {
        auto part = std::make_unique<TGraphPart>();
        part->ZOrder = z;
        page.Add(std::move(part));
    }
    page.SortZOrder();
    EXPECT_EQ(std::make_tuple(page.Get(0)->ZOrder, page.Get(1)->ZOrder, page.Get(2)->ZOrder), std::make_tuple(2, 1, 0));
}

// Three motor series: 0 and 1 read, 2 calculated from 0; every one with a recipe and protected.
class MotorSeriesTest : public TemplateControllerTest
{
protected:
    void SetUp() override
    {
        TemplateControllerTest::SetUp();
        Motor.SetSerieMath(&Math);
        Controller.SetVeltrascanDataMotor(&Motor);
        Controller.UndoList = &Undo;
    }
    void TearDown() override
    {
        // The controller belongs to the base class and so outlives Motor and Undo. It is emptied
        // here while both still exist.
        Controller.ClearAndFree();
        TemplateControllerTest::TearDown();
    }

    // Adds one series with its recipe and its protection, so that recipe and series share the same
    // index. With an Ancestor the series becomes a calculated one; the ancestor must have been
    // added before, since the recipe stores its position.
    TSerieObject *AddSeries(const QString &Caption, TSerieObject *Ancestor = nullptr)
    {
        auto series = std::make_unique<TSerie>(nullptr);
        series->GetDataSet()->SetCaption(Caption);
        series->GetDataSet()->SetCustomCaption(true);
        if (Ancestor) {
            series->GetDataSet()->GetAncestorDataSets().push_back(Ancestor->GetDataSet());
            series->GetDataSet()->SetCalcType(ctAddConstant);
        }
        // The motor takes ownership in the next call, which leaves the unique_ptr empty, so the
        // plain pointer is taken first.
        TSerieObject *added = series.get();
        Motor.AddSerie(std::move(series), 0, false);
        Controller.AddDataSetTemplate(Controller.MakeTemplateForSeries(*added));
        Controller.DeleteProtectDataSet(added->GetDataSet());
        return added;
    }
    QStringList MotorCaptions() const
    {
        QStringList captions;
        for (const TSerieObject *series : Motor.GetSerieList())
            captions << series->GetCaption();
        return captions;
    }

    // Declared before Motor, which holds its address: members are destroyed in reverse order, so
    // Math is still there when the motor goes.
    TSerieMath Math;
    TSeriesMotor Motor;
    TUndoObjectsList Undo;
};

// Only "calculated" is shown, but it is computed from "first", so both stay and "unused" goes. The
// outcome must be the same whether or not the motor is set to remove unused series itself.
TEST_F(MotorSeriesTest, RemoveUnusedParametersKeepsWhatPagesShowAndTheirInputs)
{
    for (const bool motorRemovesUnused : {false, true}) {
        SCOPED_TRACE(motorRemovesUnused);
        Controller.ClearAndFree();
        // Emptying the controller does not replace emptying the motor. Series are deleted from the
        // back, so the calculated one goes before the series it is computed from.
        while (Motor.GetCount() > 0)
            Motor.DeleteItem(Motor.GetSerieList().back());
        Motor.SetRemoveUnusedSeries(motorRemovesUnused);
        TSerieObject *first = AddSeries("first");
        AddSeries("unused");
        AddSeries("calculated", first);
        // The recipe names its ancestor by position, 0 for "first". This is the starting point for
        // the renumbering checked below.
        ASSERT_EQ(Controller.GetDataSetTemplates()[2]->AncestorDataSet, std::vector<int32_t>{0});
        AddPageShowing({2});

        Controller.RemoveUnusedParameters();
        EXPECT_EQ(MotorCaptions(), (QStringList{"first", "calculated"}));
        ASSERT_EQ(Controller.DataSetTemplateCount(), 2);
        EXPECT_EQ(Controller.GetDataSetTemplates()[0]->Caption, "first");
        EXPECT_EQ(Controller.GetDataSetTemplates()[1]->Caption, "calculated");
        EXPECT_EQ(Controller.GetDataSetTemplates()[1]->AncestorDataSet, std::vector<int32_t>{0});
        const auto &part = dynamic_cast<const TGraphPart &>(*Controller.Get(0)->Get(0));
        // With position 1 removed, "calculated" moves from 2 to 1 and the page's reference has to
        // follow, or it would point past the end. The ancestor position 0 lies before the gap and
        // stays.
        EXPECT_EQ(part.TheSeriesTemplates[0]->SerieCanvasPosition, 1);
        EXPECT_EQ(Controller.GetProtectedDataSets().size(), 2u);
        for (const TSerieObject *series : Motor.GetSerieList())
            EXPECT_EQ(series->GetDataSet()->GetNoOfUsers(), 2) << "the motor's series and the protection";
        EXPECT_TRUE(Undo.GetEnabled());
    }
}

// Five recipes go in, one of each source kind plus that of the old series, and the series must
// come out in recipe order with the class that fits the source.
TEST_F(MotorSeriesTest, UpdateCurrentParametersMakesTheSeriesOfTheRecipes)
{
    // A file variable, a calculation over it, a care-event category and a saved event file.
    auto file = std::make_unique<TQyvDataSetTemplate>();
    file->Caption = "Glucose";
    file->OffsetX = 0.25;
    file->OffSetY = 2;
    file->SupportedAxisFormats_X = {sacValue};
    file->Variable = std::make_unique<TVariable>();
    file->Variable->GetUniqueParameterInformation().SetParameterName("Glucose");
    auto calculated = std::make_unique<TQyvDataSetTemplate>();
    // Positions count "old" as 0, so 1 is the Glucose recipe. Only that one may end up as an
    // ancestor of the calculated series.
    calculated->AncestorDataSet = {1, 2, 7}; // 2 (itself) and 7 name no series made before it
    calculated->CalcType = ctAddConstant;
    calculated->CalcConstant = 5;
    auto care = std::make_unique<TQyvDataSetTemplate>();
    TCategorization *categorization =
        TCategoryPoolSingleton::Instance()->AddCategory(std::make_unique<TCategorization>());
    auto category = std::make_unique<TCareEventCategory>();
    category->SetCategory(categorization);
    care->Variable = std::move(category);
    auto events = std::make_unique<TQyvDataSetTemplate>();
    events->Variable = std::make_unique<TSingleEventSerie>();
    // Whatever the motor held before goes; its recipe is the first.
    AddSeries("old");
    // The loop runs over addresses because a unique_ptr cannot be copied into the list. Each
    // pointer is empty afterwards, so the recipes are reached through the controller from then on.
    for (auto *recipe : {&file, &calculated, &care, &events})
        Controller.AddDataSetTemplate(std::move(*recipe));
    // Taken after AddSeries, so that only records made by the update itself would show up in the
    // comparison at the end.
    const int undoRecords = Undo.Count();

    Controller.UpdateCurrentParameters();
    ASSERT_EQ(Motor.GetCount(), 5);
    const std::vector<TSerieObject *> series = Motor.GetSerieList();
    EXPECT_EQ(series[0]->GetCaption(), "old");
    EXPECT_EQ(series[1]->ClassName(), "TSerie");
    EXPECT_EQ(series[1]->GetCaption(), "Glucose");
    EXPECT_TRUE(series[1]->GetDataSet()->GetCustomCaption());
    EXPECT_EQ(series[1]->GetDataSet()->GetOffSetX(), 0.25);
    EXPECT_EQ(series[1]->GetDataSet()->GetOffSetY(), 2);
    EXPECT_EQ(series[1]->GetDataSet()->GetSupportedAxisFormats_X(), (TTheSerieAxisCapabilities{sacValue}));
    ASSERT_NE(series[1]->GetDataSet()->GetVariable(), nullptr);
    EXPECT_EQ(series[1]->GetDataSet()->GetVariable()->ClassName(), "TVariable");
    // The series must have a variable object of its own; sharing the recipe's would tie the
    // lifetimes of the two together.
    EXPECT_NE(series[1]->GetDataSet()->GetVariable(), Controller.GetDataSetTemplates()[1]->Variable.get());
    EXPECT_EQ(series[2]->ClassName(), "TSerie");
    EXPECT_EQ(series[2]->GetDataSet()->GetAncestorDataSets(), std::vector<TQyvDataSet *>{series[1]->GetDataSet()});
    EXPECT_EQ(series[2]->GetDataSet()->GetCalcType(), ctAddConstant);
    EXPECT_EQ(series[2]->GetDataSet()->GetCalcConstant(), 5);
    ASSERT_NE(dynamic_cast<TCategorySeries *>(series[3]), nullptr) << series[3]->ClassName().toStdString();
    EXPECT_EQ(dynamic_cast<TCategorySeries *>(series[3])->GetCategory(), categorization);
    EXPECT_NE(dynamic_cast<TEventSerie *>(series[4]), nullptr) << series[4]->ClassName().toStdString();
    ASSERT_EQ(Controller.GetProtectedDataSets().size(), 5u);
    for (size_t i = 0; i < series.size(); ++i) {
        // Protection follows the motor's order, and each data set counts two users: the motor's
        // series and the protection.
        EXPECT_EQ(Controller.GetProtectedDataSets()[i], series[i]->GetDataSet());
        EXPECT_EQ(series[i]->GetDataSet()->GetNoOfUsers(), 2) << i;
    }
    EXPECT_EQ(Undo.Count(), undoRecords);
    EXPECT_TRUE(Undo.GetEnabled());
}

} // namespace
