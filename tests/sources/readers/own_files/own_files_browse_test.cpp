/*
 * Checks how the reader turns saved files into tree items and finds the sons of such an item. A
 * test places files in the temporary folder, gets an item from BrowseFile or sets up a group by
 * hand, expands it with Sons and casts the results to their concrete types to check captions,
 * paths and identities. The browsed item keeps its sons, so it must outlive the pointers that Sons
 * returns. Some tests also limit the bytes read, so that listing a huge file cannot quietly become
 * reading all of it.
 */
#include "own_files_fixture.h"

#include "core/series/serie.h"
#include "sources/saved_files/recording_headers.h"
#include "support/core/stream_bytes.h"
#include "support/file_bytes.h"
#include "support/process_reads.h"

#include <QElapsedTimer>
#include <QFile>

namespace {

// Takes the plain pointers that Sons returns, while the overload below takes the owning pointers
// of GetSons. The order is kept, so comparing with a list of captions also checks the order of the
// sons.
QStringList CaptionsOf(const std::vector<TBrowseItem *> &Items)
{
    QStringList captions;
    for (const TBrowseItem *item : Items)
        captions << item->GetCaption();
    return captions;
}

QStringList CaptionsOf(const std::vector<std::unique_ptr<TBrowseItem>> &Items)
{
    QStringList captions;
    for (const auto &item : Items)
        captions << item->GetCaption();
    return captions;
}

} // namespace

TEST_F(OwnFilesTest, AMonitorGroupBrowsesIntoParametersAndPlaceGroups)
{
    TDiscBrowseItem *group = BrowseFile(Place(QStringLiteral("monitor.vrl"), ThreePlaceRecording()));
    ASSERT_NE(group, nullptr);
    const std::vector<TBrowseItem *> sons = Sons(group);
    // Three parameters give two sons: HR has no place and hangs directly under the monitor, while
    // ABP and CVP share place A and are gathered in one group.
    ASSERT_EQ(sons.size(), 2u);
    // The list that Sons filled is gone by now. The group keeps the items themselves, which is why
    // the pointers can still be used below.
    EXPECT_EQ(group->GetSons().size(), 2u);

    const auto *heartRate = dynamic_cast<TExternalParameter *>(sons[0]);
    ASSERT_NE(heartRate, nullptr);
    EXPECT_EQ(heartRate->GetCaption(), QStringLiteral("HR"));
    EXPECT_FALSE(heartRate->GetIsFolder());
    EXPECT_EQ(heartRate->GetFileTypeIdentifier(), QStringLiteral("Vorel"));
    EXPECT_EQ(heartRate->GetPath(), FolderPath());
    EXPECT_EQ(heartRate->GetFileName(), QStringLiteral("monitor.vrl"));
    EXPECT_EQ(heartRate->GetPatientID(), QStringLiteral("P1"));
    EXPECT_EQ(heartRate->GetUniqueParameterInformation().GetParameterID(), QStringLiteral("7"));
    EXPECT_EQ(heartRate->GetUniqueParameterInformation().GetParameterName(), QStringLiteral("HR"));

    auto *place = dynamic_cast<TMonitorParameterDataGroup *>(sons[1]);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->GetCaption(), QStringLiteral("A"));
    EXPECT_EQ(place->GetMeasurementPlace(), QStringLiteral("A"));
    EXPECT_TRUE(place->GetIsFolder());
    EXPECT_EQ(place->GetFileTypeIdentifier(), QStringLiteral("Vorel"));
    EXPECT_EQ(place->GetMonitorFileName(), PathOf(QStringLiteral("monitor.vrl")));
    // The place group already has its sons here, although it has not been browsed itself.
    EXPECT_EQ(CaptionsOf(place->GetSons()), QStringList({"ABP", "CVP"}));
    for (const auto &son : place->GetSons()) {
        EXPECT_EQ(son->ClassName(), QStringLiteral("TExternalParameter"));
        EXPECT_FALSE(son->GetIsFolder());
        EXPECT_EQ(son->GetUniqueParameterInformation().GetMeasurementPlace(), QStringLiteral("A"));
    }

    // The place group browses into its own parameters.
    place->FreeSons();
    // With the old sons freed, these captions must come from a new browse of the place group. The
    // place group belongs to the monitor group, so it is still there.
    EXPECT_EQ(CaptionsOf(Sons(place)), QStringList({"ABP", "CVP"}));
}

TEST_F(OwnFilesTest, BrowsingARecordingReadsOnlyItsHeadAndLeavesNoPartialCache)
{
    TDiscBrowseItem *group = BrowseFile(Place(QStringLiteral("monitor.vrl"), ThreePlaceRecording()));
    ASSERT_NE(group, nullptr);
    // Listing needs the parameters but not their points. If such a partial result stayed in the
    // component, the Open below would find series without points.
    Sons(group);
    // The next open reads the whole recording, points included.
    SaveIt.Open();
    size_t points = 0;
    for (const auto &object : SaveIt.ResultList)
        if (const auto *parameter = dynamic_cast<const TParameterSerie *>(object.get()))
            points += parameter->Serie ? static_cast<size_t>(parameter->Serie->GetDataSet()->Count()) : 0;
    // One point each for HR, ABP and CVP. A parameter without a series counts as 0 in the sum, so
    // lost points show up as a wrong total.
    EXPECT_EQ(points, 3u);
    // The component is shared by all reads of the test, so a switch left on after browsing would
    // cut later reads short as well.
    EXPECT_FALSE(SaveIt.AbortAfterParameters);

    // A recording of 900 MB is listed from its head alone.
    const QByteArray grown = ThreePlaceRecording() + QByteArray(200000, '\0');
    const QString large = Place(QStringLiteral("large.vrl"), grown);
    ASSERT_TRUE(QFile::resize(large, qint64{900} << 20));
    // Taken after the file is written and stretched to 900 * 2^20 = 943718400 bytes, so only the
    // listing counts against the limit of 1048576 bytes.
    const int64_t readBefore = BytesReadSoFar();
    TDiscBrowseItem *largeGroup = BrowseFile(large);
    ASSERT_NE(largeGroup, nullptr);
    EXPECT_EQ(CaptionsOf(Sons(largeGroup)), QStringList({"HR", "A"}));
    EXPECT_LT(BytesReadSoFar() - readBefore, int64_t{1} << 20);
}

TEST_F(OwnFilesTest, ASavedPlotBrowsesIntoItsSeriesAndComment)
{
    TDiscBrowseItem *plot = BrowseFile(CopyFixture(QStringLiteral("plot.vrl")));
    ASSERT_NE(plot, nullptr);
    const std::vector<TBrowseItem *> sons = Sons(plot);
    ASSERT_EQ(sons.size(), 2u);
    const auto *rate = dynamic_cast<TSavedSeriesInPlot *>(sons[0]);
    const auto *events = dynamic_cast<TSavedSeriesInPlot *>(sons[1]);
    ASSERT_TRUE(rate && events);
    EXPECT_EQ(rate->GetCaption(), QStringLiteral("Heart rate"));
    // The index counts all objects of the file from 0. The plot template is 0 and the two axes are
    // 1 and 2, so the series get 3 and 4, the places they also have in the component's ResultList.
    EXPECT_EQ(rate->GetIndexNoAmongstObjectsInFile(), 3);
    EXPECT_EQ(rate->GetExtraFileInformation(), efiTSerie);
    EXPECT_EQ(events->GetCaption(), QStringLiteral("Events"));
    EXPECT_EQ(events->GetIndexNoAmongstObjectsInFile(), 4);
    EXPECT_EQ(events->GetExtraFileInformation(), efiTSerieObject);
    for (const TBrowseItem *son : sons) {
        // A cast to a reference throws when the type does not fit, so a son of another type fails
        // the test here instead of giving a null pointer.
        const auto &disc = dynamic_cast<const TDiscBrowseItem &>(*son);
        EXPECT_FALSE(disc.GetIsFolder());
        EXPECT_EQ(disc.GetFileTypeIdentifier(), QStringLiteral("Vorel"));
        EXPECT_EQ(disc.GetPath(), FolderPath());
        EXPECT_EQ(disc.GetFileName(), QStringLiteral("plot.vrl"));
        EXPECT_EQ(disc.GetPatientID(), QStringLiteral("19121212-1212"));
    }

    TDiscBrowseItem *withComment = BrowseFile(Place(QStringLiteral("commented.vrl"), PlotWithIdentityAndComment()));
    ASSERT_NE(withComment, nullptr);
    const std::vector<TBrowseItem *> parts = Sons(withComment);
    // The file also holds two axes, but they get no items. Only the series and, after it, the
    // comment become sons.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->GetUniqueParameterInformation().GetParameterName(), QStringLiteral("HR"));
    EXPECT_EQ(parts[0]->GetUniqueParameterInformation().GetMeasurementPlace(), QStringLiteral("ICU"));
    EXPECT_EQ(parts[1]->ClassName(), QStringLiteral("TSavedCommentInPlot"));
    EXPECT_EQ(parts[1]->GetCaption(), QStringLiteral("Comment"));
}

// The fixture plot with a sparse 3 GB tail: the tree lists it and its series, and its data are
// given, each from the plot's own records alone, with one word of the damaged end.
TEST_F(OwnFilesTest, APlotWithAHugeTailIsListedAndOpenedFromItsRecordsAlone)
{
    const QString path = CopyFixture(QStringLiteral("plot.vrl"));
    // Must be read before the file is stretched: the message below is expected to name 3 * 2^30 =
    // 3221225472 bytes less this size as lost.
    const qint64 recorded = QFile(path).size();
    ASSERT_TRUE(QFile::resize(path, qint64{3} << 30));
    const int64_t readBefore = BytesReadSoFar();
    const int64_t peakBefore = PeakResidentBytes();
    QElapsedTimer timer;
    timer.start();
    TDiscBrowseItem *plot = BrowseFile(path);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(CaptionsOf(Sons(plot)), QStringList({QStringLiteral("Heart rate"), QStringLiteral("Events")}));
    const TGetDataResultList data = Data(plot);
    EXPECT_EQ(Type, gdrtPlot);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_LT(BytesReadSoFar() - readBefore, int64_t{100} << 20);
    EXPECT_LT(PeakResidentBytes() - peakBefore, int64_t{100} << 20);
    EXPECT_NE(As<TSerie>(data, 3), nullptr);
    // The file has been browsed, expanded and loaded by now. Comparing with a list of one text
    // proves that the message came once and not once per step.
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("The file \"%1\" ends in a damaged or incomplete record: its "
                                                      "last %2 bytes could not be read. What was recorded before "
                                                      "them is shown.")
                                           .arg(path)
                                           .arg((qint64{3} << 30) - recorded)});
}

// The fixture plot whose outermost fold claims just under 1 GiB of a sparse file: expanded in the
// tree, it lists its series from the records really there, with one word of the damaged end, after
// reading less than a megabyte.
TEST_F(OwnFilesTest, APlotWhoseFoldClaimsAGigabyteIsListedFromWhatItHolds)
{
    const QString path = CopyFixture(QStringLiteral("plot.vrl"));
    QByteArray bytes = ReadFileBytes(path);
    // Drops the last byte of the outermost fold, so recorded covers only what stands before it and
    // the dropped byte counts among the lost ones.
    bytes.chop(1);
    const qint64 recorded = bytes.size();
    // This is 1073741824 - 9 = 1073741815. With the 8 bytes of the fold's own head the file
    // becomes 1073741823 bytes long, so the claimed fold ends exactly at the end of the file and
    // its length does not contradict the file size.
    constexpr int32_t kClaim = (int32_t{1} << 30) - 9;
    // The fold starts with a 4-byte identifier, followed by its length as a little-endian 32-bit
    // number in bytes 4 to 7. Only that length is replaced.
    bytes.replace(4, 4, Le32(kClaim));
    WriteFileBytes(path, bytes);
    ASSERT_TRUE(QFile::resize(path, kClaim + 8));
    const int64_t readBefore = BytesReadSoFar();
    TDiscBrowseItem *plot = BrowseFile(path);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(CaptionsOf(Sons(plot)), QStringList({QStringLiteral("Heart rate"), QStringLiteral("Events")}));
    EXPECT_LT(BytesReadSoFar() - readBefore, int64_t{1} << 20);
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("The file \"%1\" ends in a damaged or incomplete record: its "
                                                      "last %2 bytes could not be read. What was recorded before "
                                                      "them is shown.")
                                           .arg(path)
                                           .arg(kClaim + 8 - recorded)});
}

TEST_F(OwnFilesTest, ADrugDoseGroupListsTheDrugFilesOfItsFolder)
{
    Place(QStringLiteral("morphine.vrl"), DrugDoseFile());
    CopyFixture(QStringLiteral("series.vrl"));
    Place(QStringLiteral("notes.txt"), QByteArrayLiteral("no own file"));
    // This group stands for a folder and not for one file, so no BrowseFile makes it: the path and
    // the file type are set by hand. It keeps the sons found below and must live as long as they
    // are used.
    TDrugDoseGroup group;
    group.SetPath(FolderPath());
    group.SetFileTypeIdentifier(QStringLiteral("Vorel"));
    const std::vector<TBrowseItem *> sons = Sons(&group);
    // Of the three files only the first counts. The saved series is an own file of another kind,
    // and the text file is no own file at all.
    ASSERT_EQ(sons.size(), 1u);
    const auto *drug = dynamic_cast<TDrugDoseVariable *>(sons[0]);
    ASSERT_NE(drug, nullptr);
    EXPECT_EQ(drug->GetCaption(), QStringLiteral("Morphine (mg)"));
    EXPECT_EQ(drug->GetDrugName(), QStringLiteral("Morphine"));
    EXPECT_EQ(drug->GetDrugDoseUnit(), QStringLiteral("mg"));
    EXPECT_EQ(drug->GetPatientID(), QStringLiteral("P1"));
    EXPECT_EQ(drug->GetPatientLastName(), QStringLiteral("Doe"));
    EXPECT_EQ(drug->GetUniqueParameterInformation().GetParameterName(), QStringLiteral("Morphine"));
    EXPECT_EQ(drug->GetPath(), FolderPath());
    EXPECT_EQ(drug->GetFileName(), QStringLiteral("morphine.vrl"));
    EXPECT_EQ(drug->GetFileTypeIdentifier(), QStringLiteral("Vorel"));
    EXPECT_FALSE(drug->GetIsFolder());
}

TEST_F(OwnFilesTest, ItemsWithoutSonsOrUnreadableFilesBrowseIntoNothing)
{
    TDiscBrowseItem *serie = BrowseFile(CopyFixture(QStringLiteral("series.vrl")));
    ASSERT_NE(serie, nullptr);
    // Having no sons is not a failure: Sons also expects Browse to return true, here and for the
    // changed files below.
    EXPECT_TRUE(Sons(serie).empty());
    // A saved plot whose file turned into something else.
    TDiscBrowseItem *plot = BrowseFile(CopyFixture(QStringLiteral("plot.vrl")));
    ASSERT_NE(plot, nullptr);
    // Overwrites the file behind an existing item. The item still says saved plot, so browsing has
    // to cope with contents that no longer fit it.
    Place(QStringLiteral("plot.vrl"), UnreadableTail());
    EXPECT_TRUE(Sons(plot).empty());
    // This file has a readable header but no body, so it fails in another way than the unreadable
    // bytes before it.
    Place(QStringLiteral("plot.vrl"), SavedFileOfKind(11));
    EXPECT_TRUE(Sons(plot).empty());
}
