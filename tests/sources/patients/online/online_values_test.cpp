/*
 * Enters single measurements, events, video frames, delimiters and reference points into the
 * fixture's motor and checks which loaded series take them. A series is found by its four source
 * keys (parameter, patient ID, place, machine) and, for events and frames, also by its kind.
 * Measurements, events and frames put the series on the work list, which DoUpdate empties; a
 * delimiter entered by keys does not. The order within a test matters: series are loaded before
 * values are entered, and the key store, category pool and unit converter are handed to the motor
 * as plain pointers.
 */
#include "online_motor_fixture.h"

#include "core/browse/browse_folders.h"
#include "core/datasets/video_data_set.h"
#include "core/points/event_point.h"
#include "core/points/infinite_points.h"
#include "core/points/video_frame.h"
#include "core/series/event_serie.h"
#include "core/series/video_serie.h"
#include "platform/base/exception.h"
#include "sources/patients/internal_patient_key_db.h"
#include "support/raised_message.h"

namespace {

const QString Glucose = QStringLiteral("Glucose");

// One value to enter, named by its four keys, with the series expected to take it; Name labels the
// failure message.
struct TMatchCase
{
    const char *Name;
    TSourceKeys Value;
    std::vector<int> Takers; // positions in the loaded series below
};

} // namespace

// An empty place or machine is a key like any other, not a wildcard: the value with both empty
// goes to series 0 alone, although series 1 to 3 share its parameter and patient.
TEST_F(OnlineMotorTest, AValueReachesExactlyTheSeriesWithItsFourKeys)
{
    // The order fixes the positions used in Takers. Series 2 (machine only) and 5 (no source) are
    // expected by no case, so a looser match would show up there.
    std::vector<TSerieObject *> loaded = {
        Load({Glucose, kOnlinePatient, "", ""}),      Load({Glucose, kOnlinePatient, "MD1", ""}),
        Load({Glucose, kOnlinePatient, "", "M7"}),    Load({Glucose, kOnlinePatient, "MD1", "M7"}),
        Load({"glucose", kOnlinePatient, "", ""}),
        LoadSerie(std::make_unique<TSerie>(nullptr)), // no source
    };
    // An empty Takers list means that the value must be refused by every loaded series.
    const std::vector<TMatchCase> cases = {
        {"collect program: empty place and machine", {Glucose, kOnlinePatient, "", ""}, {0}},
        {"all four keys", {Glucose, kOnlinePatient, "MD1", "M7"}, {3}},
        {"place given", {Glucose, kOnlinePatient, "MD1", ""}, {1}},
        {"parameters compare with case", {"glucose", kOnlinePatient, "", ""}, {4}},
        {"a place differing only in case", {Glucose, kOnlinePatient, "md1", ""}, {}},
        {"another patient", {Glucose, "1234", "", ""}, {}},
    };
    for (const TMatchCase &c : cases) {
        // Counted afresh for each case, because the series keep the points of the cases before.
        std::vector<int> before;
        for (TSerieObject *serie : loaded)
            before.push_back(serie->GetDataSet()->Count());
        // The last argument, false, marks an ordinary value; true would send it to the reference
        // points, where Count() does not see it.
        const bool taken = Motor.EnterNewPointToDataSet(1, 5, c.Value.Parameter, "mmol/l", "", c.Value.PatientID,
                                                        c.Value.Place, c.Value.Machine, false);
        std::vector<int> takers;
        for (size_t i = 0; i < loaded.size(); ++i)
            if (loaded[i]->GetDataSet()->Count() > before[i])
                takers.push_back(static_cast<int>(i));
        EXPECT_EQ(takers, c.Takers) << c.Name;
        // The return value must tell the same story as the counts: true when at least one series
        // took the value, false when none did.
        EXPECT_EQ(taken, !c.Takers.empty()) << c.Name;
    }
}

// The caption is joined from the keys and the patient's name, and an empty part still leaves its
// blank. Here an empty part before MD1 and the empty name after it give two blanks on each side of
// MD1.
TEST_F(OnlineMotorTest, TheFirstValueNamesAnEmptySeriesWithItsBlanksKept)
{
    TSerieObject *serie = Load({Glucose, kOnlinePatient, "MD1", ""});
    ASSERT_TRUE(Motor.EnterNewPointToDataSet(1, 5, Glucose, "mmol/l", "", kOnlinePatient, "MD1", "", false));
    EXPECT_EQ(serie->GetCaption(), QStringLiteral("Glucose  MD1  12345"));

    // A series that holds values keeps its caption.
    serie->SetCaption(QStringLiteral("Mine"));
    // Entered with a patient name this time, so a caption built again would differ from "Mine" and
    // also carry "Ann".
    Motor.EnterNewPointToDataSet(2, 5, Glucose, "mmol/l", "Ann", kOnlinePatient, "MD1", "", false);
    EXPECT_EQ(serie->GetCaption(), QStringLiteral("Mine"));
}

// The data set keeps the slope and offset of the last unit it met, and the converter is asked
// again only when the unit of the incoming value changes. Stored value = incoming value * slope +
// offset.
TEST_F(OnlineMotorTest, AUnitChangeIsConvertedWithOneQuestionToTheConverter)
{
    TCountingConverter converter;
    converter.AddUnit("mmol/l", "", true, 1, 0, "");
    // 18 mg/dl make 1 mmol/l, so the way back, from the source's mg/dl to the mmol/l in use, has
    // slope 1/18.
    converter.AddParameterDependentUnit("mg/dl", "mmol/l", "Qyv600Substance1", 18, 0, "");
    Motor.SetUnitConverter(&converter);
    TSerieObject *serie = Load({Glucose, kOnlinePatient, "", ""});
    TQyvDataSet &dataSet = *serie->GetDataSet();
    // The target of the conversion; it has to be set before the first value arrives, since the
    // values are converted on entry.
    dataSet.SetUnitInUseY("mmol/l");

    // 180 mg/dl * 1/18 = 10 mmol/l, checked below once both values are in.
    ASSERT_TRUE(Collected(1, 180, Glucose, "mg/dl"));
    EXPECT_EQ(converter.Calls, 1);
    EXPECT_EQ(dataSet.GetUnitInDataSourceY(), QStringLiteral("mg/dl"));
    EXPECT_DOUBLE_EQ(dataSet.GetUnitSlope(), 1.0 / 18);
    EXPECT_DOUBLE_EQ(dataSet.GetUnitOffset(), 0);
    // The blanks around the unit must not make it count as a new one: 90 * 1/18 = 5 with no second
    // question.
    ASSERT_TRUE(Collected(2, 90, Glucose, " mg/dl "));
    EXPECT_EQ(converter.Calls, 1) << "the stored factor is reused, also for the unit with blanks";
    ASSERT_EQ(dataSet.Count(), 2);
    EXPECT_DOUBLE_EQ(dataSet.Get(0)->YValue, 10);
    EXPECT_DOUBLE_EQ(dataSet.Get(1)->YValue, 5);

    // A unit the converter does not know: stored as it came, with slope 1 and offset 0.
    ASSERT_TRUE(Collected(3, 7.5, Glucose, "furlongs"));
    // The changed unit costs one more question even though the converter has no answer to it.
    EXPECT_EQ(converter.Calls, 2);
    EXPECT_DOUBLE_EQ(dataSet.GetUnitSlope(), 1);
    EXPECT_DOUBLE_EQ(dataSet.GetUnitOffset(), 0);
    // The old factor 1/18 must be gone, or 7.5 would have been stored as about 0.42.
    EXPECT_DOUBLE_EQ(dataSet.Get(2)->YValue, 7.5);
}

// With no converter set, a changed unit has to reset the factor rather than leave the old one in
// force.
TEST_F(OnlineMotorTest, WithoutConverterAChangedUnitStoresValuesAsTheyCame)
{
    TSerieObject *serie = Load({Glucose, kOnlinePatient, "", ""});
    // A factor from earlier: if it were still applied, the 4 below would be stored as 72.
    serie->GetDataSet()->SetUnitSlope(18);
    ASSERT_TRUE(Collected(1, 4, Glucose, "mg/dl"));
    EXPECT_DOUBLE_EQ(serie->GetDataSet()->Get(0)->YValue, 4);
}

// Two values for one series leave a single entry on the work list, and the series of another
// patient stays off it.
TEST_F(OnlineMotorTest, EnteredValuesWaitOnTheWorkListOnceAsUnchangedData)
{
    TSerieObject *serie = Load({Glucose, kOnlinePatient, "", ""});
    TSerieObject *other = Load({Glucose, "9", "", ""});
    // Set beforehand so that the false checked below can only come from entering the values.
    serie->GetDataSet()->SetHasChanged(true);
    ASSERT_TRUE(Collected(1, 5));
    ASSERT_TRUE(Collected(2, 9));
    EXPECT_EQ(Motor.GetWorkList(), std::vector<TSerieObject *>{serie});
    EXPECT_FALSE(serie->GetDataSet()->GetHasChanged());
    // The data set's range follows the entered values at once, without waiting for DoUpdate.
    EXPECT_DOUBLE_EQ(serie->GetDataSet()->GetMaxY_InDataSource(), 9);
    EXPECT_FALSE(OnWorkList(Motor, other));

    // The update takes them; the next value puts the series back.
    Motor.DoUpdate(false);
    EXPECT_TRUE(Motor.GetWorkList().empty());
    ASSERT_TRUE(Collected(3, 1));
    EXPECT_TRUE(OnWorkList(Motor, serie));
}

// The work list holds plain series pointers, so a deletion must take out the deleted series and no
// other.
TEST_F(OnlineMotorTest, SeriesWaitingForTheUpdateOutliveTheDeletionOfAnother)
{
    TSerieObject *serie = Load({Glucose, kOnlinePatient, "", ""});
    TSerieObject *other = Load({Glucose, "9", "", ""});
    ASSERT_TRUE(Collected(1, 5));
    // The series goes together with its data set, which brings the motor's count from two to one.
    Motor.DeleteDataSet(other->GetDataSet());
    ASSERT_EQ(Motor.GetCount(), 1);
    EXPECT_EQ(Motor.GetSerieList().front(), serie);
    EXPECT_EQ(Motor.GetWorkList(), std::vector<TSerieObject *>{serie});

    // A waiting series that is itself deleted leaves the work list.
    Motor.DeleteDataSet(serie->GetDataSet());
    EXPECT_TRUE(Motor.GetWorkList().empty());
}

// Points are kept sorted by time whatever the order of arrival. Of two values with the same time,
// the later arrival goes behind: (3, 3) stays before (3, 4).
TEST_F(OnlineMotorTest, ALateValueTakesItsPlaceInTimeOrder)
{
    TSerieObject *serie = Load({Glucose, kOnlinePatient, "", ""});
    for (const auto &[time, value] : std::vector<std::pair<double, double>>{{1, 1}, {3, 3}, {2, 2}, {3, 4}, {0.5, 0}})
        ASSERT_TRUE(Collected(time, value));
    EXPECT_EQ(PointsOf(*serie), (std::vector<std::pair<double, double>>{{0.5, 0}, {1, 1}, {2, 2}, {3, 3}, {3, 4}}));
    // The last value entered is the earliest in time, so the lower bound must move from 1 down to
    // 0.5.
    EXPECT_DOUBLE_EQ(serie->GetDataSet()->GetMinX_InDataSource(), 0.5);
}

// The same call as for an ordinary value, with the last argument true: Count() stays 0, yet the
// series still waits for the update.
TEST_F(OnlineMotorTest, AReferenceValueJoinsTheReferencePoints)
{
    TSerieObject *serie = Load({Glucose, kOnlinePatient, "MD1", ""});
    ASSERT_TRUE(Motor.EnterNewPointToDataSet(2, 6, Glucose, "mmol/l", "", kOnlinePatient, "MD1", "", true));
    EXPECT_EQ(serie->GetDataSet()->Count(), 0);
    ASSERT_EQ(serie->GetDataSet()->GetReferencePointsCount(), 1);
    EXPECT_DOUBLE_EQ(serie->GetDataSet()->GetReferencePoints(0)->YValue, 6);
    EXPECT_TRUE(OnWorkList(Motor, serie));
}

// The caller gives only a patient code. The motor looks the code up in the key store and takes the
// patient ID for matching the series, and the last name for its caption, from the key found there.
TEST_F(OnlineMotorTest, AReferenceValueByCodeTakesTheKeysNameAndID)
{
    TInternalPatientKeyDB keys;
    // Fills in the key for a new data location. The handler has to be set before StorePatient,
    // which gets the code C1 from it; setting valid to true accepts the key.
    keys.OnFillStaticPatientWithInfo = [](TInternalPatientKeyDB *, const QString &, TStaticPatient *key, bool &valid) {
        key->SetPatientCode(QStringLiteral("C1"));
        key->SetPatientID(QStringLiteral("12345"));
        key->SetLastName(QStringLiteral("Li"));
        valid = true;
    };
    ASSERT_NE(keys.StorePatient(QStringLiteral("/data/p1/")), nullptr);
    TSerieObject *serie = Load({Glucose, kOnlinePatient, "MD1", ""});

    EXPECT_FALSE(Motor.EnterNewRefPoint("C1", 1, 4, Glucose, "mmol/l", "MD1", "")) << "no key store yet";
    Motor.SetInternalPatientKeyDB(&keys);
    // A code the store does not hold gives false, although a series with fitting parameter and
    // place is loaded.
    EXPECT_FALSE(Motor.EnterNewRefPoint("C2", 1, 4, Glucose, "mmol/l", "MD1", ""));
    ASSERT_TRUE(Motor.EnterNewRefPoint("C1", 1, 4, Glucose, "mmol/l", "MD1", ""));
    EXPECT_EQ(serie->GetDataSet()->GetReferencePointsCount(), 1);
    // Both "Li" and "12345" come from the key, since neither was passed to EnterNewRefPoint.
    EXPECT_EQ(serie->GetCaption(), QStringLiteral("Glucose  MD1 Li 12345"));
}

// The motor does not own these components. When one is destroyed elsewhere its getter must return
// null, not a dangling pointer.
TEST_F(OnlineMotorTest, TheGuardedComponentsClearWhenTheyGo)
{
    auto keys = std::make_unique<TInternalPatientKeyDB>();
    auto pool = std::make_unique<TCategoryPool>();
    Motor.SetInternalPatientKeyDB(keys.get());
    Motor.SetCategoryPool(pool.get());
    EXPECT_EQ(Motor.GetInternalPatientKeyDB(), keys.get());
    // Destroyed while the motor still refers to them; no setter is called to detach them first.
    keys.reset();
    pool.reset();
    EXPECT_EQ(Motor.GetInternalPatientKeyDB(), nullptr);
    EXPECT_EQ(Motor.GetCategoryPool(), nullptr);
    // Once the store has gone, entering by code behaves as if none had been set: false, without a
    // crash.
    EXPECT_FALSE(Motor.EnterNewRefPoint("C1", 1, 4, Glucose, "mmol/l", "", ""));
}

// A delimiter is matched by the four keys like a value but lands in the control points, so Count()
// stays 0 and the series is not queued.
TEST_F(OnlineMotorTest, ADelimiterIsAControlPointAndWaitsForNoUpdate)
{
    TSerieObject *serie = Load({Glucose, kOnlinePatient, "", ""});
    // As with ordinary values, entering must clear this flag, which is checked at the end.
    serie->GetDataSet()->SetHasChanged(true);
    ASSERT_TRUE(Motor.EnterNewDelimiterPointToDataSet(2, 1, Glucose, "", "", kOnlinePatient, "", ""));
    // No loaded series belongs to patient 9, so nothing takes the delimiter; the size of 1 below
    // confirms it.
    EXPECT_FALSE(Motor.EnterNewDelimiterPointToDataSet(2, 1, Glucose, "", "", "9", "", ""));
    const TControlPointList &controls = serie->GetDataSet()->GetControlPoints();
    ASSERT_EQ(controls.size(), 1U);
    EXPECT_NE(dynamic_cast<const TRecordDelimiterPoint *>(controls.front().get()), nullptr);
    EXPECT_DOUBLE_EQ(controls.front()->XValue, 2);
    EXPECT_DOUBLE_EQ(controls.front()->YValue, 1);
    EXPECT_EQ(serie->GetDataSet()->Count(), 0);
    EXPECT_FALSE(OnWorkList(Motor, serie));
    EXPECT_FALSE(serie->GetDataSet()->GetHasChanged());
}

// Both series have identical keys, so only the kind of series can decide who takes the event.
TEST_F(OnlineMotorTest, EventsGoToEventSeriesOnlyWithYZero)
{
    TSerieObject *plain = Load({Glucose, kOnlinePatient, "", ""});
    TEventSerie *events = Load<TEventSerie>({Glucose, kOnlinePatient, "", ""});
    ASSERT_TRUE(Motor.EnterNewEventToDataSet(3, "  Insulin  ", Glucose, "Li", kOnlinePatient, "", ""));
    EXPECT_EQ(plain->GetDataSet()->Count(), 0);
    ASSERT_EQ(events->GetDataSet()->Count(), 1);
    // Get() gives the base point; the cast proves that an event point carrying a text was stored.
    const auto *point = dynamic_cast<const TEventPoint *>(events->GetDataSet()->Get(0));
    ASSERT_NE(point, nullptr);
    EXPECT_DOUBLE_EQ(point->XValue, 3);
    EXPECT_DOUBLE_EQ(point->YValue, 0);
    // The blanks around the event text are trimmed before it is stored.
    EXPECT_EQ(point->GetText(), QStringLiteral("Insulin"));
    // Three blanks in a row, because two empty parts lie between the parameter and the name.
    EXPECT_EQ(events->GetCaption(), QStringLiteral("Glucose   Li 12345"));
    EXPECT_TRUE(OnWorkList(Motor, events));
    EXPECT_FALSE(OnWorkList(Motor, plain));
}

// A frame stores an index into the list of file names. The name is compared, ignoring case, with
// the last one listed only, so returning to an earlier file adds it again: a, A, b, a gives the
// indexes 0, 0, 1, 2.
TEST_F(OnlineMotorTest, VideoFramesNameTheirFileOnceIgnoringCase)
{
    // A plain series with the same keys, which must be passed over; the work list at the end holds
    // the video series alone.
    Load({Glucose, kOnlinePatient, "", ""});
    TVideoSerie *video = Load<TVideoSerie>({Glucose, kOnlinePatient, "", ""});
    const auto &dataSet = dynamic_cast<const TVideoDataSet &>(*video->GetDataSet());
    ASSERT_TRUE(Motor.EnterNewFrameToDataSet(1, 10, "a.avi", Glucose, kOnlinePatient, "", ""));
    ASSERT_TRUE(Motor.EnterNewFrameToDataSet(2, 11, "A.AVI", Glucose, kOnlinePatient, "", ""));
    ASSERT_TRUE(Motor.EnterNewFrameToDataSet(3, 12, "b.avi", Glucose, kOnlinePatient, "", ""));
    ASSERT_TRUE(Motor.EnterNewFrameToDataSet(4, 13, "a.avi", Glucose, kOnlinePatient, "", ""));
    // The first spelling is the one kept: "A.AVI" adds no entry and leaves "a.avi" as it is.
    EXPECT_EQ(dataSet.AVIFileNamesOnly, QStringList({"a.avi", "b.avi", "a.avi"}));
    std::vector<std::pair<int32_t, double>> frames;
    for (const std::unique_ptr<TXYPoint> &point : dataSet.GetPoints())
        frames.emplace_back(dynamic_cast<const TVideoFrame &>(*point).AVIFileNumber, point->YValue);
    EXPECT_EQ(frames, (std::vector<std::pair<int32_t, double>>{{0, 10}, {0, 11}, {1, 12}, {2, 13}}));
    EXPECT_EQ(Motor.GetWorkList(), std::vector<TSerieObject *>{video});
}

// Here the series are found by patient and parameter identity, not by key texts, and every match
// receives the point. Unlike a delimiter entered by keys, this one does put the series on the work
// list.
TEST_F(OnlineMotorTest, DataPointsByIdentityAreCopiedAmongTheControlPoints)
{
    TSerieObject *first = Load({Glucose, kOnlinePatient, "", ""});
    TSerieObject *second = Load({Glucose, kOnlinePatient, "", ""});
    TSerieObject *other = Load({Glucose, "9", "", ""});
    const TBrowseItem &source = *first->GetDataSet()->GetVariable();

    // The identities are those of the first series; the second matches as well because it was
    // loaded with equal keys.
    ASSERT_TRUE(Motor.EnterNewDataPoint(&source.GetUniquePatientInformation(), &source.GetUniqueParameterInformation(),
                                        std::make_unique<TRecordDelimiterPoint>(4, 2)));
    for (TSerieObject *serie : {first, second}) {
        ASSERT_EQ(serie->GetDataSet()->GetControlPoints().size(), 1U);
        EXPECT_DOUBLE_EQ(serie->GetDataSet()->GetControlPoints().front()->XValue, 4);
        EXPECT_NE(dynamic_cast<const TRecordDelimiterPoint *>(serie->GetDataSet()->GetControlPoints().front().get()),
                  nullptr);
        EXPECT_TRUE(OnWorkList(Motor, serie));
    }
    // Each series must own its own copy, since a point shared by two data sets would be freed
    // twice.
    EXPECT_NE(first->GetDataSet()->GetControlPoints().front().get(),
              second->GetDataSet()->GetControlPoints().front().get());
    EXPECT_TRUE(other->GetDataSet()->GetControlPoints().empty());

    // A plain point is refused when a series matches, and is freed.
    EXPECT_EQ(MessageOf([&] {
                  Motor.EnterNewDataPoint(&source.GetUniquePatientInformation(),
                                          &source.GetUniqueParameterInformation(), std::make_unique<TXYPoint>(5, 1));
              }),
              QStringLiteral("Exception:Not implemented yet... 39478bd a73"));
    // The exception came before anything was added, so only the delimiter is there.
    EXPECT_EQ(first->GetDataSet()->GetControlPoints().size(), 1U);
    // With no parameter identity no series matches, so the same kind of point gives a plain false
    // here instead of an exception.
    EXPECT_FALSE(Motor.EnterNewDataPoint(&other->GetDataSet()->GetVariable()->GetUniquePatientInformation(), nullptr,
                                         std::make_unique<TXYPoint>(5, 1)));
}
