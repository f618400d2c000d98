/*
 * Checks the data the reader delivers for an item and who holds it afterwards. Data asks the
 * reader for the item's objects and records their kind in Type, while SaveIt keeps what it read
 * from the file in ResultList. Single series share their data set with that list, which the user
 * counts show, whereas a whole plot is moved out and leaves empty places behind. The tests also
 * follow the variable in each data set, which leads back to the item the data came from, and the
 * cases that must deliver nothing.
 */
#include "own_files_fixture.h"

#include "core/axis/axis.h"
#include "core/series/video_serie.h"
#include "sources/readers/files/rich_text_object.h"
#include "sources/saved_files/plot_settings.h"

namespace {

// Skips objects that are not series, so a matching list of captions does not prove that nothing
// else was delivered. The tests check the size of the list for that.
QStringList SerieCaptionsOf(const TGetDataResultList &List)
{
    QStringList captions;
    for (const auto &object : List)
        if (const auto *serie = dynamic_cast<const TSerieObject *>(object.get()))
            captions << serie->GetCaption();
    return captions;
}

} // namespace

TEST_F(OwnFilesTest, ASavedSeriesSharesTheDataSetOfTheComponentsResult)
{
    TDiscBrowseItem *item = BrowseFile(CopyFixture(QStringLiteral("series.vrl")));
    ASSERT_NE(item, nullptr);
    TGetDataResultList data = Data(item);
    // Type starts as gdrtCalculatedSeries in the fixture, so this value can only have been set by
    // the reader.
    EXPECT_EQ(Type, gdrtSeries);
    ASSERT_EQ(data.size(), 1u);
    auto *serie = As<TSerie>(data, 0);
    ASSERT_NE(serie, nullptr);
    const auto *read = ResultAt<TSerie>(0);
    ASSERT_NE(read, nullptr);
    TQyvDataSet *dataSet = serie->GetDataSet();
    EXPECT_EQ(dataSet, read->GetDataSet());
    // One user is the series in the component's ResultList, the other the series just delivered.
    // The points exist once and are not copied.
    EXPECT_EQ(dataSet->GetNoOfUsers(), 2);
    EXPECT_EQ(dataSet->Count(), 4);
    // The caption is the file name without its extension.
    EXPECT_EQ(serie->GetCaption(), QStringLiteral("series"));
    // The data set keeps a copy of the item; the item stays the caller's.
    ASSERT_NE(dataSet->GetVariable(), nullptr);
    EXPECT_NE(dataSet->GetVariable(), item);
    EXPECT_TRUE(dataSet->GetVariable()->Equals(item));
    // A re-read of the file leaves the shown series its points.
    const double firstY = dataSet->Get(0)->YValue;
    SaveIt.MakeSureThatTheCurrentFileIsReRead();
    SaveIt.Open();
    EXPECT_EQ(dataSet->Count(), 4);
    EXPECT_EQ(dataSet->Get(0)->YValue, firstY);
    ASSERT_NE(ResultAt<TSerie>(0), nullptr);
    EXPECT_EQ(ResultAt<TSerie>(0)->GetDataSet()->Count(), 4);
    // The file has been read anew, so the series is fetched again instead of using the pointer
    // from the first read.
    read = ResultAt<TSerie>(0);
    data.clear();
    // Clearing the list destroyed the delivered series and gave back its share, which leaves the
    // component as the only user. The pointer dataSet must not be used from here on.
    EXPECT_EQ(read->GetDataSet()->GetNoOfUsers(), 1);
}

TEST_F(OwnFilesTest, AnEventSeriesIsCaptionedByItsPatientOrItsFile)
{
    // The caption joins "Events", the last name and the identifier with single blanks. An empty
    // last name keeps its blank, hence the two blanks in "Events  P1". With neither of them the
    // file name without extension is used. The name "Ev" stored in the series itself appears in no
    // caption.
    const std::tuple<const char *, QString, QString, QString> cases[] = {
        {"withpatient.vrl", "P1", "X", "Events X P1"},
        {"onlyid.vrl", "P1", "", "Events  P1"},
        {"anonymous.vrl", "", "", "anonymous"},
    };
    for (const auto &[name, id, lastName, caption] : cases) {
        SCOPED_TRACE(name);
        TDiscBrowseItem *item =
            BrowseFile(Place(QString::fromLatin1(name), SavedFileOfKind(9, EventSeriesBody(), id, lastName)));
        ASSERT_NE(item, nullptr);
        const TGetDataResultList data = Data(item);
        ASSERT_EQ(data.size(), 1u);
        EXPECT_EQ(data[0]->ClassName(), QStringLiteral("TEventSerie"));
        EXPECT_EQ(SerieCaptionsOf(data), QStringList({caption}));
    }
}

TEST_F(OwnFilesTest, AMonitorRecordingDeliversItsParametersByGroupPlaceOrIdentity)
{
    TDiscBrowseItem *group = BrowseFile(Place(QStringLiteral("monitor.vrl"), ThreePlaceRecording()));
    ASSERT_NE(group, nullptr);
    const std::vector<TBrowseItem *> sons = Sons(group);
    ASSERT_EQ(sons.size(), 2u);

    const TGetDataResultList all = Data(group);
    // Five parts are joined by blanks: name, a second part such as "sys", place, last name and
    // identifier. Empty parts keep their blank, so CVP without a second part has two blanks before
    // A, and HR, which lacks the place too, has three before Doe.
    EXPECT_EQ(SerieCaptionsOf(all), QStringList({"HR   Doe P1", "ABP sys A Doe P1", "CVP  A Doe P1"}));
    ASSERT_EQ(all.size(), 3u);
    const TQyvDataSet &cvp = *As<TSerieObject>(all, 2)->GetDataSet();
    EXPECT_EQ(cvp.Count(), 1);
    EXPECT_EQ(cvp.GetUnitInDataSourceY(), QStringLiteral("mmHg"));
    // Series delivered for a group share their data sets with the component as well, just like a
    // single saved series.
    EXPECT_EQ(cvp.GetNoOfUsers(), 2);
    // A group's series name the parameter they came from.
    ASSERT_NE(cvp.GetVariable(), nullptr);
    EXPECT_EQ(cvp.GetVariable()->ClassName(), QStringLiteral("TExternalParameter"));
    EXPECT_EQ(cvp.GetVariable()->GetUniqueParameterInformation().GetParameterName(), QStringLiteral("CVP"));
    // The group's own data call must not add the parameters it goes through to the tree, so the
    // two sons from browsing are still all there is.
    EXPECT_EQ(group->GetSons().size(), 2u);

    auto *place = dynamic_cast<TDiscBrowseItem *>(sons[1]);
    EXPECT_EQ(SerieCaptionsOf(Data(place)), QStringList({"ABP sys A Doe P1", "CVP  A Doe P1"}));
    auto *heartRate = dynamic_cast<TDiscBrowseItem *>(sons[0]);
    const TGetDataResultList one = Data(heartRate);
    EXPECT_EQ(SerieCaptionsOf(one), QStringList({"HR   Doe P1"}));
    ASSERT_EQ(one.size(), 1u);
    // For a single parameter the variable matches the very item that was asked for, whereas the
    // group's data names the parameters and not the group.
    EXPECT_TRUE(As<TSerieObject>(one, 0)->GetDataSet()->GetVariable()->Equals(heartRate));
    EXPECT_EQ(As<TSerieObject>(one, 0)->GetDataSet()->GetUnitInDataSourceY(), QStringLiteral("bpm"));
}

TEST_F(OwnFilesTest, AVideoControllerDeliversItsVideoSeries)
{
    TDiscBrowseItem *item = BrowseFile(Place(QStringLiteral("video.vrl"), VideoController(true)));
    ASSERT_NE(item, nullptr);
    const TGetDataResultList data = Data(item);
    ASSERT_EQ(data.size(), 1u);
    const auto *video = As<TVideoSerie>(data, 0);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->GetDataSet()->Count(), 3);
    EXPECT_EQ(video->GetDataSet()->GetNoOfUsers(), 2);
    EXPECT_TRUE(video->GetDataSet()->GetVariable()->Equals(item));
}

TEST_F(OwnFilesTest, DrugDosesAreDeliveredForAVariableAndForTheirGroup)
{
    Place(QStringLiteral("morphine.vrl"), DrugDoseFile());
    TDrugDoseGroup group;
    group.SetPath(FolderPath());
    group.SetFileTypeIdentifier(QStringLiteral("Vorel"));
    const std::vector<TBrowseItem *> sons = Sons(&group);
    ASSERT_EQ(sons.size(), 1u);
    // Has to come before FreeSons, which destroys the item that sons[0] points to.
    EXPECT_EQ(SerieCaptionsOf(Data(dynamic_cast<TDiscBrowseItem *>(sons[0]))), QStringList({"Morphine (mg)"}));

    group.FreeSons();
    // The group has no sons at this point, so the reader must find the drug files of the folder by
    // itself.
    const TGetDataResultList data = Data(&group);
    EXPECT_EQ(SerieCaptionsOf(data), QStringList({"Morphine (mg)"}));
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(As<TSerieObject>(data, 0)->GetDataSet()->GetVariable()->ClassName(), QStringLiteral("TDrugDoseVariable"));
    // The group's sons in the tree are the tree's business.
    EXPECT_TRUE(group.GetSons().empty());
}

TEST_F(OwnFilesTest, AWholePlotIsHandedOverAndTheFileIsReadAgainNextTime)
{
    TDiscBrowseItem *plot = BrowseFile(CopyFixture(QStringLiteral("plot.vrl")));
    ASSERT_NE(plot, nullptr);
    const TGetDataResultList data = Data(plot);
    EXPECT_EQ(Type, gdrtPlot);
    ASSERT_EQ(data.size(), 5u);
    EXPECT_NE(As<TPlotTemplate>(data, 0), nullptr);
    EXPECT_NE(As<TAxis>(data, 1), nullptr);
    EXPECT_NE(As<TAxis>(data, 2), nullptr);
    for (size_t k : {size_t{3}, size_t{4}}) {
        const auto *serie = As<TSerieObject>(data, k);
        ASSERT_NE(serie, nullptr);
        // Unlike a single series, the plot's series have one user: the component gave them away
        // and keeps no share.
        EXPECT_EQ(serie->GetDataSet()->GetNoOfUsers(), 1);
        const auto *variable = dynamic_cast<const TSavedSeriesInPlot *>(serie->GetDataSet()->GetVariable());
        ASSERT_NE(variable, nullptr);
        // The index in the variable equals the place in the delivered list, 3 and 4, so a series
        // can be found again in the file later.
        EXPECT_EQ(variable->GetIndexNoAmongstObjectsInFile(), static_cast<int32_t>(k));
        EXPECT_EQ(variable->GetFileTypeIdentifier(), QStringLiteral("Vorel"));
        EXPECT_EQ(variable->GetPath(), FolderPath());
        EXPECT_EQ(variable->GetFileName(), QStringLiteral("plot.vrl"));
        // The variable is not part of any tree, so it does not depend on the browsed items staying
        // alive.
        EXPECT_EQ(variable->GetFather(), nullptr);
    }
    // Handing over empties the places but does not shorten the list: it still has five entries,
    // each of them null.
    ASSERT_EQ(SaveIt.ResultList.size(), 5u);
    for (const auto &place : SaveIt.ResultList)
        EXPECT_EQ(place, nullptr);
    // The file has not changed, yet Open may not be content with the emptied list. It has to read
    // the file again, or a second request for the plot would find nothing.
    SaveIt.Open();
    ASSERT_EQ(SaveIt.ResultList.size(), 5u);
    EXPECT_NE(ResultAt<TSerieObject>(3), nullptr);
}

TEST_F(OwnFilesTest, TheCommentAndTheSeriesOfASavedPlotAreDeliveredAsCopies)
{
    TDiscBrowseItem *plot = BrowseFile(Place(QStringLiteral("commented.vrl"), PlotWithIdentityAndComment()));
    ASSERT_NE(plot, nullptr);
    const std::vector<TBrowseItem *> parts = Sons(plot);
    ASSERT_EQ(parts.size(), 2u);

    const TGetDataResultList comments = Data(dynamic_cast<TDiscBrowseItem *>(parts[1]));
    EXPECT_EQ(Type, gdrtComment);
    ASSERT_EQ(comments.size(), 1u);
    const auto *comment = As<TRichTextObject>(comments, 0);
    ASSERT_NE(comment, nullptr);
    // The text has 9 characters, but the file stores 9 UTF-16 elements, 18 bytes, of which the
    // last 9 are zeros. The delivered stream must end after the text, without those zeros.
    EXPECT_EQ(comment->GetRichTextCommentStream(), QByteArray("{\\rtf1 x}"));
    // The component still has its own comment at place 4, so the delivered one did not take it
    // away.
    EXPECT_NE(ResultAt<TRichTextObject>(4), nullptr);

    const TGetDataResultList series = Data(dynamic_cast<TDiscBrowseItem *>(parts[0]));
    EXPECT_EQ(Type, gdrtSeries);
    ASSERT_EQ(series.size(), 1u);
    const auto *serie = As<TSerie>(series, 0);
    ASSERT_NE(serie, nullptr);
    EXPECT_EQ(serie->GetCaption(), QStringLiteral("Rate"));
    // Only the series object is new. Its data set is the one of the series at place 3, so changes
    // to the points would be seen by both.
    EXPECT_EQ(serie->GetDataSet(), ResultAt<TSerie>(3)->GetDataSet());
    EXPECT_TRUE(serie->GetDataSet()->GetVariable()->Equals(parts[0]));
}

// Browsing a saved plot once took the identity away from the series in the open cache, so the
// series delivered from the cache afterwards had none.
TEST_F(OwnFilesTest, BrowsingASavedPlotLeavesTheSeriesTheirParameterIdentity)
{
    TDiscBrowseItem *plot = BrowseFile(Place(QStringLiteral("commented.vrl"), PlotWithIdentityAndComment()));
    ASSERT_NE(plot, nullptr);
    // Browsing has to come before the data call, because the test is about what browsing leaves
    // behind in the component's results.
    const std::vector<TBrowseItem *> parts = Sons(plot);
    ASSERT_FALSE(parts.empty());
    const TGetDataResultList series = Data(dynamic_cast<TDiscBrowseItem *>(parts[0]));
    ASSERT_EQ(series.size(), 1u);
    const TUniqueParameterInformation *identity =
        As<TSerieObject>(series, 0)->GetDataSet()->GetCustomUniqueParameterInformation();
    ASSERT_NE(identity, nullptr);
    EXPECT_EQ(identity->GetParameterName(), QStringLiteral("HR"));
    EXPECT_EQ(identity->GetMeasurementPlace(), QStringLiteral("ICU"));
    EXPECT_EQ(identity->GetParameterID(), QStringLiteral("7"));
}

TEST_F(OwnFilesTest, KindsAndFilesThatDoNotMatchDeliverNothing)
{
    // A file of kind 11 shows as a saved plot but holds no plot.
    TDiscBrowseItem *kind11 = BrowseFile(Place(QStringLiteral("kind11.vrl"), SavedFileOfKind(11)));
    ASSERT_NE(kind11, nullptr);
    // The false tells Data to expect that GetData reports failure. Type is set to gdrtPlot all the
    // same, since it follows from the item and not from the contents.
    EXPECT_TRUE(Data(kind11, false).empty());
    EXPECT_EQ(Type, gdrtPlot);

    TDiscBrowseItem *serie = BrowseFile(CopyFixture(QStringLiteral("series.vrl")));
    ASSERT_NE(serie, nullptr);
    TSavedSeriesInPlot outOfRange;
    outOfRange.Assign(*serie);
    // The plot that replaces the file below has five objects, 0 to 4, so index 7 lies beyond its
    // end and must be refused, not looked up.
    outOfRange.SetIndexNoAmongstObjectsInFile(7);
    Place(QStringLiteral("series.vrl"), ReadFileBytes(Fixture(QStringLiteral("plot.vrl"))));
    EXPECT_TRUE(Data(&outOfRange, false).empty());
    // The file of a saved series turned into a plot, then into bytes of no record stream.
    EXPECT_TRUE(Data(serie, false).empty());
    Place(QStringLiteral("series.vrl"), UnreadableTail());
    EXPECT_TRUE(Data(serie, false).empty());
    TFolder folder;
    folder.SetPath(FolderPath());
    EXPECT_TRUE(Data(&folder, false).empty());
    // None of these mismatches may show a message; the false result is the only sign the caller
    // gets.
    EXPECT_TRUE(UI->Texts().isEmpty());
}

TEST_F(OwnFilesTest, AChecksumErrorShowsTheComponentsMessageOnce)
{
    QByteArray bytes = ReadFileBytes(Fixture(QStringLiteral("series.vrl")));
    // The last byte is the file fold's checksum.
    bytes[bytes.size() - 1] = static_cast<char>(bytes.back() ^ 0x5A);
    TDiscBrowseItem *item = BrowseFile(Place(QStringLiteral("series.vrl"), bytes));
    ASSERT_NE(item, nullptr);
    // A wrong checksum does not hold back the data: the series is still delivered, along with the
    // single message checked next.
    EXPECT_EQ(Data(item).size(), 1u);
    EXPECT_EQ(UI->Texts(), QStringList({PathOf(QStringLiteral("series.vrl")) + " has a checksum error."}));
}
