// A saved series opened by name into plot windows: the window's series reads the points that the
// reader keeps for the file, and an edit in one window reaches neither the other windows nor
// what the reader hands out next.

#include "core/datasets/qyv_data_set.h"
#include "data_table_fixture.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/edit_undo.h"
#include "shell/main/frame/frame_part.h"
#include "sources/readers/reader_set.h"
#include "sources/saved_files/save_it.h"
#include "support/file_bytes.h"
#include "support/fixture_files.h"

#include <QTemporaryDir>

namespace {

using TYValues = std::vector<double>;

TYValues YsOf(const TQyvDataSet &DataSet)
{
    TYValues ys;
    for (const auto &p : DataSet.GetPoints())
        ys.push_back(p->YValue);
    return ys;
}

class SavedSeriesSharingTest : public DataTableFixture
{
protected:
    void SetUp() override
    {
        DataTableFixture::SetUp();
        History = std::make_unique<TfrmSerieCanvas>(*Main);
        FileName = Folder.filePath(QStringLiteral("Heart rate.vrl"));
        WriteFileBytes(FileName, ReadFileBytes(FixturePath(QStringLiteral("saved_files/series.vrl"))));
    }
    void TearDown() override
    {
        Main->ClearAll(true);
        History.reset();
        DataTableFixture::TearDown();
    }

    // The file opened by name, as a second start hands it over: the new window.
    TPlotMDIChild &Open()
    {
        const qsizetype before = Main->Frame().Children().size();
        Main->DataRoad().OpenFiles({FileName});
        QApplication::processEvents();
        const QList<QMdiSubWindow *> windows = Main->Frame().Children();
        EXPECT_EQ(windows.size(), before + 1);
        return *dynamic_cast<TPlotMDIChild *>(windows.back());
    }
    static TQyvDataSet &DataSetOf(const TPlotMDIChild &Child) { return *Child.Plot->GetSeries().Get(0)->GetDataSet(); }
    // The data set the reader keeps for the file.
    const TQyvDataSet &Kept() const
    {
        return *dynamic_cast<const TSerieObject &>(*Main->DataBrowser().Readers().SaveIt1()->ResultList.front())
                    .GetDataSet();
    }
    // The history's copy of a window's series.
    const TSerieObject *HistoryCopyOf(const TPlotMDIChild &Child) const
    {
        for (const TSerieObject *copy : History->VeltrascanDataMotor1->GetSerieList())
            if (copy->GetDataSet() == &DataSetOf(Child))
                return copy;
        return nullptr;
    }
    QTemporaryDir Folder;
    QString FileName;
    std::unique_ptr<TfrmSerieCanvas> History;
};

TEST_F(SavedSeriesSharingTest, AWindowSharesThePointsTheReaderKeepsUntilTheFileIsReadAgain)
{
    TPlotMDIChild &first = Open();
    const TQyvDataSet &shown = DataSetOf(first);
    const TYValues read = YsOf(Kept());
    ASSERT_EQ(read.size(), 4u);
    EXPECT_TRUE(shown.SharesPoints());
    EXPECT_EQ(shown.Get(0), Kept().Get(0));
    EXPECT_EQ(YsOf(shown), read);
    // The history's copy is the window's series on the same data set.
    EXPECT_NE(HistoryCopyOf(first), nullptr);
    // Opened by name again, the file is read afresh: the new window shares the new read, and the
    // first keeps the points of the first read alone.
    TPlotMDIChild &second = Open();
    EXPECT_TRUE(DataSetOf(second).SharesPoints());
    EXPECT_FALSE(shown.SharesPoints());
    EXPECT_NE(shown.Get(0), DataSetOf(second).Get(0));
    EXPECT_EQ(YsOf(shown), read);
    EXPECT_EQ(YsOf(DataSetOf(second)), read);
}

TEST_F(SavedSeriesSharingTest, AValueTypedInOneWindowReachesOnlyThatWindowAndItsHistory)
{
    TPlotMDIChild &first = Open();
    const TYValues read = YsOf(Kept());
    ShowTable(first);
    ASSERT_TRUE(TypeIntoCell(first, 1, 2, QStringLiteral("99")));

    TYValues edited = read;
    edited[0] = 99;
    EXPECT_EQ(YsOf(DataSetOf(first)), edited);
    EXPECT_FALSE(DataSetOf(first).SharesPoints());
    const TSerieObject *history = HistoryCopyOf(first);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(YsOf(*history->GetDataSet()), edited);
    EXPECT_EQ(YsOf(Kept()), read);

    // The next window shows the file's points; an edit there leaves the first window alone.
    TPlotMDIChild &second = Open();
    EXPECT_EQ(YsOf(DataSetOf(second)), read);
    ShowTable(second);
    ASSERT_TRUE(TypeIntoCell(second, 2, 2, QStringLiteral("55")));
    EXPECT_EQ(DataSetOf(second).Get(1)->YValue, 55);
    EXPECT_EQ(YsOf(DataSetOf(first)), edited);
    EXPECT_EQ(YsOf(Kept()), read);

    // The undo record keeps the value before the edit, and the undo brings it back to that window.
    ASSERT_EQ(Captions(NewestGroup()), QStringList({"Edit Point"}));
    UndoNewestGroup();
    EXPECT_EQ(YsOf(DataSetOf(second)), read);
    EXPECT_EQ(YsOf(DataSetOf(first)), edited);
}

TEST_F(SavedSeriesSharingTest, AClosedWindowsSeriesInTheUndoListStaysWholeWhenTheReaderLetsGo)
{
    TPlotMDIChild &first = Open();
    const TYValues read = YsOf(Kept());
    const TPointList &points = DataSetOf(first).GetPoints();
    EXPECT_TRUE(first.close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(YsOf(Kept()), read);
    // The undo list holds the closed window's series, still on the shared points.
    EXPECT_TRUE(Kept().SharesPoints());
    EXPECT_EQ(Kept().GetPoints().front().get(), points.front().get());

    // The file changes and is read again: the reader's points go, the closed series keeps its own.
    WriteFileBytes(FileName, ReadFileBytes(FixturePath(QStringLiteral("saved_files/events.vrl"))));
    Main->DataBrowser().Readers().SaveIt1()->MakeSureThatTheCurrentFileIsReRead();
    Main->DataBrowser().Readers().SaveIt1()->Open();
    ::UndoNewestGroup(*Main);
    QApplication::processEvents();
    const QList<QMdiSubWindow *> windows = Main->Frame().Children();
    ASSERT_EQ(windows.size(), 1);
    const TQyvDataSet &back = DataSetOf(*dynamic_cast<TPlotMDIChild *>(windows.front()));
    EXPECT_FALSE(back.SharesPoints());
    EXPECT_EQ(YsOf(back), read);
}

} // namespace
