/*
 * Checks which series the motor reads again when a registered patient, a file or the list of
 * patient folders changes. The tests load series with made-up sources, trigger one kind of update
 * and compare the recorded refreshes with the expected series, in the order they were loaded. The
 * fixture's motor only records a refresh, so none of the paths has to exist. Redraw flags, paths,
 * captions and the work list show the other effects.
 */
#include "online_motor_fixture.h"

class OnlineRereadsTest : public OnlineMotorTest
{
protected:
    // A series read from File in Folder of registered patient Number (none when negative).
    TSerieObject *From(const QString &Folder, const QString &File, int32_t Number)
    {
        auto item = std::make_unique<TSingleFileVariable>();
        item->SetPath(Folder);
        item->SetFileName(File);
        item->GetUniqueParameterInformation().SetParameterName(QStringLiteral("Glucose"));
        // Number 0 counts as registered too; a negative one clears the flag and is still stored as
        // the number.
        item->GetUniquePatientInformation().SetFromRegisteredPatient(Number >= 0);
        item->GetUniquePatientInformation().SetFromRegisteredPatientNumber(Number);
        auto serie = std::make_unique<TSerie>(nullptr);
        serie->GetDataSet()->SetVariable(std::move(item));
        return LoadSerie(std::move(serie));
    }
    // The series refreshed, each with re-reading.
    std::vector<TSerieObject *> ReReadSeries() const
    {
        // Keeps order and duplicates, so a series refreshed twice fails the comparisons.
        // Motor.Refreshed is not cleared here: a test that triggers a second update clears it in
        // between.
        std::vector<TSerieObject *> series;
        for (const auto &[serie, readAgain] : Motor.Refreshed) {
            EXPECT_TRUE(readAgain);
            series.push_back(serie);
        }
        return series;
    }
};

TEST_F(OnlineRereadsTest, ARegisteredPatientsSeriesAreReadAgain)
{
    TSerieObject *first = From("/p/one/", "a.qyx", 1);
    TSerieObject *second = From("/p/two/", "b.qyx", 2);
    TSerieObject *unregistered = From("/p/three/", "c.qyx", -1);

    Motor.UpdateRegisteredPatient(2, false);
    EXPECT_EQ(ReReadSeries(), std::vector<TSerieObject *>{second});
    EXPECT_TRUE(second->GetDataSet()->NeedsToBeRedrawn);
    EXPECT_FALSE(first->GetDataSet()->NeedsToBeRedrawn);
    EXPECT_TRUE(Motor.GetWorkList().empty());

    Motor.Refreshed.clear();
    // No series has number 0, yet both registered ones are read again: with true as the second
    // argument the number does not narrow the choice.
    Motor.UpdateRegisteredPatient(0, true);
    EXPECT_EQ(ReReadSeries(), (std::vector<TSerieObject *>{first, second}));
    EXPECT_FALSE(unregistered->GetDataSet()->NeedsToBeRedrawn);
}

TEST_F(OnlineRereadsTest, TheSeriesOfAFileAreReadAgainWhateverTheCase)
{
    TSerieObject *match = From("/Data/P1/", "Glucose.QYX", -1);
    From("/Data/P1/", "Lactate.qyx", -1);
    // This series is never given a variable, so the search by file also has to get past a series
    // without a source.
    LoadSerie(std::make_unique<TSerie>(nullptr));

    Motor.UpdateSeriesFromThisFile("/data/p1/glucose.qyx");
    EXPECT_EQ(ReReadSeries(), std::vector<TSerieObject *>{match});
    EXPECT_TRUE(match->GetDataSet()->NeedsToBeRedrawn);
}

TEST_F(OnlineRereadsTest, RegisteredFoldersMoveTheSeriesOfTheirPatients)
{
    TSerieObject *kept = From("/old/a/", "g.qyx", 1);
    TSerieObject *gone = From("/old/b/", "g.qyx", 2);
    TSerieObject *negative = From("/old/c/", "g.qyx", -1);
    // From leaves the flag false for -1; setting it here gives a patient marked as registered
    // whose number is no valid index.
    negative->GetDataSet()->GetVariable()->GetUniquePatientInformation().SetFromRegisteredPatient(true);
    TSerieObject *unregistered = From("/old/d/", "g.qyx", -1);
    for (TSerieObject *serie : {kept, gone, negative, unregistered})
        serie->SetCaption(QStringLiteral("before"));

    // The patient's number is the index into this list: 1 gives "/new/one/", while 2 lies past its
    // two entries and -1 before them. Those two lose path and caption but are still refreshed.
    Motor.ThesePatientsAreRegistered({"/new/zero/", "/new/one/"});
    const auto pathOf = [](const TSerieObject *serie) {
        return dynamic_cast<const TDiscBrowseItem &>(*serie->GetDataSet()->GetVariable()).GetPath();
    };
    EXPECT_EQ(pathOf(kept), QStringLiteral("/new/one/"));
    EXPECT_EQ(kept->GetCaption(), kept->GetDataSet()->GetVariable()->GetSuitableSeriesName());
    for (const TSerieObject *serie : {gone, negative}) {
        EXPECT_EQ(pathOf(serie), QString());
        EXPECT_EQ(serie->GetCaption(), QString());
    }
    EXPECT_EQ(pathOf(unregistered), QStringLiteral("/old/d/"));
    EXPECT_EQ(unregistered->GetCaption(), QStringLiteral("before"));
    EXPECT_EQ(ReReadSeries(), (std::vector<TSerieObject *>{kept, gone, negative}));
}

TEST_F(OnlineRereadsTest, ValuesWaitingForTheUpdateAreRefreshedWithTheReRead)
{
    TSerieObject *online = LoadSerie(std::make_unique<TSerie>(nullptr));
    online->GetDataSet()->SetVariable(Source({"HR", "7", "", ""}));
    TSerieObject *file = From("/p/", "g.qyx", -1);
    // Puts the online series on the work list without a refresh; the file update that follows has
    // to refresh it as well and leave the list empty.
    ASSERT_TRUE(Motor.EnterNewPointToDataSet(1, 60, "HR", "1/min", "", "7", "", "", false));
    Motor.UpdateSeriesFromThisFile("/p/g.qyx");
    EXPECT_EQ(ReReadSeries(), (std::vector<TSerieObject *>{online, file}));
    EXPECT_TRUE(Motor.GetWorkList().empty());
}
