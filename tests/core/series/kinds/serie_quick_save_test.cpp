/*
 * Checks how a series is written as one record and read back through TSerieObjectQuickSave, the
 * wrapper that holds the series for the stream. One hand-written byte image ties the main tests
 * together: saving the sample series must produce it, reading it must give the series back, and
 * saving that result must produce it once more. Reading goes through TVeltStreamParser, which
 * creates objects by record ID from static registries, so the fixture fills these before a test
 * and empties them after it.
 */
#include "core/datasets/qyv_data_set.h"
#include "core/model/identity_records.h"
#include "core/model/unique_parameter_information.h"
#include "core/persist/velt_stream_parser.h"
#include "core/points/infinite_points.h"
#include "core/series/serie.h"
#include "core/series/serie_quick_save.h"
#include "core/series/serie_registry.h"
#include "core/series/series_kinds_registry.h"
#include "series_stream.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

class SerieQuickSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registries are process-wide and outlive a test, so entries left by another test are
        // dropped before the registrations below. Reading a series needs all three groups: the
        // nested identity record, the basic series classes and the further kinds.
        TVeltStreamParser::ClearRegistry();
        ResetSeriesClassRegistry();
        RegisterIdentityRecords();
        RegisterSeriesClasses();
        RegisterSeriesKinds();
    }
    void TearDown() override
    {
        TVeltStreamParser::ClearRegistry();
        ResetSeriesClassRegistry();
    }

    // A plain series "Q" in mM (the X unit in use is empty without a browse item) with one point, one record delimiter and the identity of
    // glucose.
    static std::unique_ptr<TSerie> GlucoseSeries()
    {
        // With a null data set the series makes its own, which is why the next line can
        // dereference GetDataSet() at once.
        auto series = std::make_unique<TSerie>(nullptr);
        TQyvDataSet &dataSet = *series->GetDataSet();
        dataSet.SetCaption(QStringLiteral("Q"));
        dataSet.SetUnitInUseY(QStringLiteral("mM"));
        auto identity = std::make_unique<TUniqueParameterInformation>();
        identity->SetParameterID(QStringLiteral("G"));
        identity->SetParameterName(QStringLiteral("Glu"));
        identity->SetDisplayedName(QStringLiteral("Glucose"));
        // The data set takes ownership of the identity here, so the local pointer must not be used
        // afterwards.
        dataSet.SetCustomUniqueParameterInformation(std::move(identity));
        auto point = std::make_unique<TXYPoint>(1.0, 2.0);
        dataSet.AppendPoint(std::move(point));
        // Control points are kept apart from the ordinary ones: after this the data set counts one
        // point and holds one control point.
        dataSet.AddControlPoint(std::make_unique<TRecordDelimiterPoint>(2.5, 0.0));
        return series;
    }

    // Parses the bytes in OpenStream and hands the resulting objects to the caller, who then owns
    // them. The parser is passed in by the caller and outlives the buffer, so everything needed
    // from the stream has to be read before this returns.
    static std::vector<std::unique_ptr<TObject>> ReadThroughParser(const QByteArray &bytes, TVeltStreamParser &parser)
    {
        // QBuffer works on a non-const byte array that it does not own, so it gets a local copy,
        // declared first so that it outlives the buffer.
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        parser.OpenStream(&buffer, false);
        return std::move(parser.GetResultList());
    }
};

// Fold -17 of GlucoseSeries, without checksums.
QByteArray GlucoseQuickSaveBytes()
{
    // Each item is an ID, a byte length and its data, with little-endian integers. The length of a
    // text item includes the four bytes ahead of the UTF-16 text: "Glu" takes 4 + 3 * 2 = 10,
    // written 0A. The two items of length 4 are therefore texts without characters.
    const QByteArray identity = Envelope(-24, Hex("E8 07 00 00 06 00 00 00 02 00 00 00 47 00 "
                                                  "E9 07 00 00 0A 00 00 00 02 00 00 00 47 00 6C 00 75 00 "
                                                  "EA 07 00 00 04 00 00 00 02 00 00 00 "
                                                  "EB 07 00 00 04 00 00 00 02 00 00 00 "
                                                  "EC 07 00 00 12 00 00 00 02 00 00 00 47 00 6C 00 75 00 63 00 6F 00 "
                                                  "73 00 65 00"));
    // The order of the items matters, because the write test compares the whole record byte for
    // byte; the identity sits as a complete nested record between the one-byte items and the
    // units. The point and the delimiter each take 14 hex, that is 20 bytes: two doubles of 8 and
    // one 4-byte integer. Changing a text or adding a field means adjusting the item's length by
    // hand, while Envelope adds the outer frame.
    return Envelope(-17, Hex("E4 07 00 00 04 00 00 00 04 00 00 00 "
                             "0B 00 00 00 06 00 00 00 02 00 00 00 51 00 "
                             "47 00 00 00 01 00 00 00 01 48 00 00 00 01 00 00 00 00 "
                             "49 00 00 00 01 00 00 00 01 4A 00 00 00 01 00 00 00 00 "
                             "4B 00 00 00 01 00 00 00 00 4C 00 00 00 01 00 00 00 01 "
                             "4D 00 00 00 01 00 00 00 00 4E 00 00 00 01 00 00 00 00 "
                             "4F 00 00 00 01 00 00 00 00") +
                             identity +
                             Hex("27 00 00 00 04 00 00 00 02 00 00 00 "
                                 "28 00 00 00 08 00 00 00 02 00 00 00 6D 00 4D 00") +
                             Hex(std::string("16 00 00 00 14 00 00 00 ")
                                     .append(kOne)
                                     .append(" ")
                                     .append(kTwo)
                                     .append(" 01 00 00 00")
                                     .c_str()) +
                             Hex(std::string("55 00 00 00 14 00 00 00 ")
                                     .append(kTwoAndHalf)
                                     .append(" 00 00 00 00 00 00 00 00 02 00 00 00")
                                     .c_str()));
}

TEST_F(SerieQuickSave, WritesRecordTypeCaptionFormatsIdentityUnitsPointsAndDelimiters)
{
    const std::unique_ptr<TSerie> series = GlucoseSeries();
    TSerieObjectQuickSave wrapper;
    // SetSeries only borrows the raw pointer; the unique_ptr above remains the owner and has to
    // live until the save is done.
    wrapper.SetSeries(series.get());
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { wrapper.SaveToStreamI(w); }), GlucoseQuickSaveBytes());
}

TEST_F(SerieQuickSave, ReadBackKeepsCaptionUnitsPointsAndTheParameterIdentity)
{
    TVeltStreamParser parser;
    std::vector<std::unique_ptr<TObject>> results = ReadThroughParser(PlainFile(GlucoseQuickSaveBytes()), parser);
    // An assertion, not an expectation, since the next line would read front() of an empty list.
    ASSERT_EQ(results.size(), 1u);
    auto *wrapper = dynamic_cast<TSerieObjectQuickSave *>(results.front().get());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_FALSE(wrapper->GetUncreatedRecordType().has_value());
    // TakeSeries moves ownership out, so the wrapper must report no series from here on.
    std::unique_ptr<TSerieObject> series = wrapper->TakeSeries();
    ASSERT_NE(dynamic_cast<TSerie *>(series.get()), nullptr);
    EXPECT_EQ(wrapper->GetSeries(), nullptr);

    const TQyvDataSet &dataSet = *series->GetDataSet();
    EXPECT_EQ(series->GetCaption(), QStringLiteral("Q"));
    EXPECT_EQ(dataSet.GetUnitInUseY(), QStringLiteral("mM"));
    // GlucoseSeries sets no axis formats, so these sets are the ones a new TSerie starts with,
    // carried through the record.
    EXPECT_TRUE(dataSet.GetSupportedAxisFormats_X() == (TTheSerieAxisCapabilities{sac1900DateTime, sacOrdinal}));
    EXPECT_TRUE(dataSet.GetSupportedAxisFormats_Y() == (TTheSerieAxisCapabilities{sacValue}));
    ASSERT_EQ(dataSet.Count(), 1);
    EXPECT_EQ(dataSet.Get(0)->YValue, 2.0);
    ASSERT_EQ(dataSet.GetControlPoints().size(), 1u);
    EXPECT_EQ(dataSet.GetControlPoints().front()->XValue, 2.5);
    const TUniqueParameterInformation *identity = dataSet.GetCustomUniqueParameterInformation();
    ASSERT_NE(identity, nullptr);
    EXPECT_EQ(identity->GetParameterID(), QStringLiteral("G"));
    EXPECT_EQ(identity->GetParameterName(), QStringLiteral("Glu"));
    EXPECT_EQ(identity->GetDisplayedName(), QStringLiteral("Glucose"));

    // Saving the loaded series again gives the same record.
    TSerieObjectQuickSave again;
    again.SetSeries(series.get());
    // Comparing the bytes also covers items that no getter above looks at, such as the remaining
    // one-byte flags.
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { again.SaveToStreamI(w); }), GlucoseQuickSaveBytes());
}

TEST_F(SerieQuickSave, RecordTypeWithoutPrototypeIsReportedAndItsItemsSkipped)
{
    // The first item holds the record type, 3D hex or 61. The last item takes 1C hex, 28 bytes:
    // three doubles and one 4-byte integer.
    const QByteArray fold = Envelope(-17, Hex("E4 07 00 00 04 00 00 00 3D 00 00 00 "
                                              "0B 00 00 00 06 00 00 00 02 00 00 00 51 00") +
                                              Hex(std::string("18 00 00 00 1C 00 00 00 ")
                                                      .append(kOne)
                                                      .append(" ")
                                                      .append(kTwo)
                                                      .append(" 01 00 00 00 ")
                                                      .append(k45000)
                                                      .c_str()));
    TVeltStreamParser parser;
    // Two records back to back in one file give two results in file order, so index 0 belongs to
    // the record built here and index 1 to the glucose series.
    std::vector<std::unique_ptr<TObject>> results =
        ReadThroughParser(PlainFile(fold + GlucoseQuickSaveBytes()), parser);
    ASSERT_EQ(results.size(), 2u);
    auto *unknown = dynamic_cast<TSerieObjectQuickSave *>(results[0].get());
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->GetSeries(), nullptr);
    EXPECT_EQ(unknown->GetUncreatedRecordType(), std::optional<int32_t>(61));
    EXPECT_EQ(unknown->TakeSeries(), nullptr);
    // The record after it reads as usual.
    auto *known = dynamic_cast<TSerieObjectQuickSave *>(results[1].get());
    ASSERT_NE(known, nullptr);
    EXPECT_NE(known->TakeSeries(), nullptr);
}

TEST_F(SerieQuickSave, SavingWithoutSeriesRaises)
{
    TSerieObjectQuickSave wrapper;
    try {
        Written(false, [&](TVeltWriter &w) { wrapper.SaveToStreamI(w); });
        // Reached only if the save returns normally. ADD_FAILURE records the failure without
        // ending the test.
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        // The text is compared character by character, including the Swedish letter, so this
        // source has to stay in the encoding the compiler expects for QStringLiteral.
        EXPECT_EQ(e.Message(), QStringLiteral("Exception:,mvdsa8974 Glömde att ange en serie!"));
    }
}

TEST_F(SerieQuickSave, RegisteredWithTheParserForRecordMinus17)
{
    // No stream is involved: the object comes straight from the registry filled in SetUp, under
    // the same ID that the byte image uses for its outer record.
    std::unique_ptr<TObject> created = TVeltStreamParser::CreateObjectFromID(-17);
    ASSERT_NE(dynamic_cast<TSerieObjectQuickSave *>(created.get()), nullptr);
}

} // namespace
