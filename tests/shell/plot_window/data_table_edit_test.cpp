// Editing the data table's cells, and the undo groups of every point edit.

#include "care/category_series/category_series.h"
#include "care/dialogs/care_event_occurrence_editor.h"
#include "care/dialogs/modal_runner.h"
#include "care/input/pool_choice_components.h"
#include "care/pool/category_pool_singleton.h"
#include "core/datasets/qyv_data_set.h"
#include "core/model/singleton.h"
#include "core/series/yy_serie.h"
#include "data_table_fixture.h"
#include "shell/main/data_road/data_road_part.h"
#include "support/care/care_event_definitions.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Edits table cells through the inline editor, through the window's begin and end edit handlers,
// and through the plot's point callback, and checks the undo records that result. A finished edit
// must leave a closed group, so that a following zoom or removal starts another. Cells of a care
// event series take a different path: beginning the edit runs a dialog, which a modal runner
// answers in place of a user.
class DataTableEditTest : public DataTableFixture
{
protected:
    // The runner may capture locals of the test body by reference, and these are gone by now. It
    // is cleared before the base teardown so that nothing there can call it.
    void TearDown() override
    {
        SetModalRunner(nullptr);
        DataTableFixture::TearDown();
    }
    // Lactate has no point at X 2, so the cell at row 2, column 3 is empty while the row itself
    // exists through Glucose.
    TPlotMDIChild &GlucoseAndLactate()
    {
        std::vector<std::unique_ptr<TSerie>> series;
        series.push_back(Through(QStringLiteral("Glucose"), {1, 2, 3}));
        series.push_back(Through(QStringLiteral("Lactate"), {1, 3}));
        return *OpenTable(std::move(series));
    }
    static TQyvDataSet &DataSetOf(TPlotMDIChild &Child, size_t Series)
    {
        return *Child.SeriesTable1->GetSeries()[Series]->GetDataSet();
    }
};

TEST_F(DataTableEditTest, AnXTextThatIsNoDateKeepsTheEditorOpen)
{
    TPlotMDIChild &child = GlucoseAndLactate();
    const QString x = Text(child, 1, 1);
    // False means that the editor is still open after Enter: the text was refused and the user can
    // correct it.
    EXPECT_FALSE(TypeIntoCell(child, 1, 1, QStringLiteral("abc")));
    EXPECT_TRUE(child.DataTable->IsEditing());
    EXPECT_EQ(Text(child, 1, 1), x);
    EXPECT_EQ(Main->DataRoad().UndoList().Count(), 0);
    // The end handler answers whether it accepts the text for a cell: a value cell takes 12.5 but
    // not 12x.
    EXPECT_FALSE(child.DataTableEndEdit(1, 2, QStringLiteral("12x")));
    EXPECT_TRUE(child.DataTableEndEdit(1, 2, QStringLiteral("12.5")));
    // The text that the cell itself displays must be accepted back, otherwise opening and closing
    // an editor without a change would fail.
    EXPECT_TRUE(child.DataTableEndEdit(1, 1, x)) << x.toStdString();
    // A year before 1900 still counts as a date in the X column.
    EXPECT_TRUE(TypeIntoCell(child, 1, 1, Text(child, 2, 1).replace(QStringLiteral("1900"), QStringLiteral("1899"))));
}

TEST_F(DataTableEditTest, ANumberInAnEmptyCellAddsAPointInAGroupOfItsOwn)
{
    TPlotMDIChild &child = GlucoseAndLactate();
    // The test needs an empty cell here; with a value in it the same typing would be an edit, not
    // an addition.
    ASSERT_EQ(Text(child, 2, 3), QString());
    EXPECT_TRUE(TypeIntoCell(child, 2, 3, QStringLiteral("55")));
    EXPECT_EQ(DataSetOf(child, 1).Count(), 3);
    EXPECT_EQ(Text(child, 2, 3), QStringLiteral("55.000"));
    EXPECT_EQ(Captions(NewestGroup()), QStringList({"Add Point"}));
    // The number is already one past that of the new record, so the group was closed as part of
    // the edit.
    EXPECT_EQ(Main->DataRoad().UndoList().GetCurrentGroupNumber(), NewestGroup().front()->GroupIndex + 1);
    UndoNewestGroup();
    EXPECT_EQ(DataSetOf(child, 1).Count(), 2);
}

TEST_F(DataTableEditTest, EditingAValueKeepsCopiesOfThePointBeforeAndAfter)
{
    TPlotMDIChild &child = GlucoseAndLactate();
    EXPECT_TRUE(TypeIntoCell(child, 2, 2, QStringLiteral("77.5")));
    // Points count from 0, so Get(1) is the point at X 2, shown in grid row 2.
    EXPECT_EQ(DataSetOf(child, 0).Get(1)->YValue, 77.5);
    const std::vector<TUndoObject *> group = NewestGroup();
    ASSERT_EQ(Captions(group), QStringList({"Edit Point"}));
    UndoNewestGroup();
    // Undo puts the old value back without leaving a second point at the same X.
    EXPECT_EQ(DataSetOf(child, 0).Count(), 3);
    EXPECT_EQ(DataSetOf(child, 0).Get(1)->YValue, 20);
}

TEST_F(DataTableEditTest, AnEditAndTheNextZoomAreTwoGroups)
{
    TPlotMDIChild &child = GlucoseAndLactate();
    ASSERT_TRUE(TypeIntoCell(child, 1, 2, QStringLiteral("12")));
    child.DoZoomIn(2);
    // The zoom stands alone in the newest group; had the edit left its group open, both captions
    // would appear here.
    EXPECT_EQ(Captions(NewestGroup()), QStringList({"Zoom"}));
    UndoNewestGroup();
    EXPECT_EQ(Captions(NewestGroup()), QStringList({"Edit Point"}));
}

TEST_F(DataTableEditTest, ABatchRemovalOfThePlotEndsItsGroupAtTheClosingCall)
{
    TPlotMDIChild &child = GlucoseAndLactate();
    // An earlier record that the removals below must not join.
    child.CreateZoomUndo();
    TSerieObject *glucose = child.SeriesTable1->GetSeries()[0];
    TSerieObject *lactate = child.SeriesTable1->GetSeries()[1];
    // Plays the plot's part by calling its edit callback. MoreToCome keeps the group open for
    // further removals; a null Series goes with a null point.
    const auto removed = [&](TSerieObject *Series, int32_t Index, bool MoreToCome) {
        const TXYPoint *point = Series ? Series->GetDataSet()->Get(Index) : nullptr;
        child.Plot->OnPointEdited(child.Plot, Series, point, point, peaRemoving, MoreToCome);
    };
    // The series alternate on purpose: the second Glucose removal must find the record of the
    // first instead of starting a third record.
    removed(glucose, 0, true);
    removed(lactate, 0, true);
    removed(glucose, 1, true);
    // Carries no point and adds no record; it only ends the group.
    removed(nullptr, 0, false);
    std::vector<TUndoObject *> group = NewestGroup();
    ASSERT_EQ(Captions(group), QStringList({"Remove Points", "Remove Points"}));
    // The group lists its oldest record first, so group[0] belongs to Glucose and holds its points
    // 0 and 1.
    EXPECT_EQ(dynamic_cast<TUndoRemovePoint &>(*group[0]).GetRemovedPoints().size(), 2u);
    EXPECT_FALSE(Main->DataRoad().UndoList().GroupOfEventsActive);
    child.CreateZoomUndo();
    EXPECT_EQ(Captions(NewestGroup()), QStringList({"Zoom"}));
    // A single removal forms a group of its own too.
    removed(glucose, 2, false);
    EXPECT_EQ(Captions(NewestGroup()), QStringList({"Remove Points"}));
}

TEST_F(DataTableEditTest, TheXColumnIsRefusedUnderAYVersusYSeries)
{
    TPlotMDIChild &plain = GlucoseAndLactate();
    EXPECT_TRUE(plain.DataTableBeginEdit(1, 1));
    std::vector<std::unique_ptr<TSerie>> series;
    series.push_back(MakeSerie<TYYSerie>(QStringLiteral("Glucose vs Lactate"), {{1, 2}, {3, 4}}));
    TPlotMDIChild &yy = *OpenTable(std::move(series));
    // Column 1 counts from 0 here and is the first column after X. The check makes sure that the
    // refusal below is met with a y versus y series in the table.
    ASSERT_NE(dynamic_cast<TYYSerie *>(yy.SeriesTable1->GetSeriesForColumn(1)), nullptr);
    EXPECT_FALSE(yy.DataTableBeginEdit(1, 1));
}

// Releases the shared singleton around each test, so that categories set up in one test cannot
// reach another.
class DataTableCareEventTest : public DataTableEditTest
{
protected:
    void SetUp() override
    {
        DataTableEditTest::SetUp();
        TSingleton::ReleaseInstance();
    }
    void TearDown() override
    {
        DataTableEditTest::TearDown();
        TSingleton::ReleaseInstance();
    }
};

TEST_F(DataTableCareEventTest, ACareEventCellOpensTheOccurrenceEditorAndStoresThePointOnOk)
{
    TPlotMDIChild &child = GlucoseAndLactate();
    auto category = std::make_unique<TCategorySeries>(nullptr);
    category->AdoptCategory(
        Categorization(QStringLiteral("Drug"), SetList(SimpleSet(QStringLiteral("Drug"), {"A", "B"}))));
    // The plot takes over ownership; the returned pointer stays usable for the checks because the
    // plot keeps the series.
    auto *series = static_cast<TCategorySeries *>(child.Plot->AttachNewSerieToNewYAxis(std::move(category)));
    // Lets the table take up the new series before its columns are counted.
    QApplication::processEvents();
    // The count equals the grid number of the last column, whose zero-based index is col - 1.
    const int col = child.DataTable->Model().columnCount();
    ASSERT_EQ(child.SeriesTable1->GetSeriesForColumn(col - 1), series);

    int shown = 0;
    bool pick = false;
    // Stands in for the modal loop: it receives the dialog and returns its result. The captured
    // flag pick makes the first run cancel and the second choose a value and confirm.
    SetModalRunner([&](QDialog &Dialog) {
        ++shown;
        auto &editor = dynamic_cast<TfrmCareEventOccurrenceEditor &>(Dialog);
        EXPECT_EQ(editor.GetSeries(), series);
        if (!pick)
            return static_cast<int>(QDialog::Rejected);
        auto *choice = dynamic_cast<TPoolComponent_SimpleChoice *>(editor.GetPoolComponents().at(1).get());
        choice->GetSelectComponent()->click();
        return static_cast<int>(QDialog::Accepted);
    });
    // False here means that no inline editor opens, not that the edit failed: the dialog has
    // already done the work when the call returns. The answer is therefore the same after Cancel
    // and after OK.
    EXPECT_FALSE(child.DataTableBeginEdit(2, col));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(series->GetDataSet()->Count(), 0);

    pick = true;
    EXPECT_FALSE(child.DataTableBeginEdit(2, col));
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(series->GetDataSet()->Count(), 1);
    // The new point takes its X from the row, which exists through the Glucose point at X 2.
    EXPECT_EQ(series->GetDataSet()->Get(0)->XValue, 2);
    EXPECT_NE(dynamic_cast<TCareEventOccurrencePoint *>(series->GetDataSet()->Get(0)), nullptr);
    EXPECT_EQ(Captions(NewestGroup()), QStringList({"Add Point"}));
}

} // namespace
