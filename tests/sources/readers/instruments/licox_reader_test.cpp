#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "instrument_fixture.h"
#include "sources/readers/instruments/licox_items.h"
#include "sources/readers/instruments/licox_reader.h"
#include "sources/sources_registration.h"
#include "support/qstring_print.h"
#include "support/raised_message.h"

#include <QSet>

namespace {

// A German machine: "," decimals, day-first dates with ".".
FormatSettings GermanSettings()
{
    FormatSettings s;
    // With this sign the sample text "5,5" is read as 5.5 and "98,6" as 98.6, the values the tests
    // expect.
    s.DecimalSeparator = QLatin1Char(',');
    s.ThousandSeparator = QLatin1Char('.');
    s.DateSeparator = QLatin1Char('.');
    s.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    s.LongTimeFormat = QStringLiteral("hh:mm:ss");
    s.ShortTimeFormat = QStringLiteral("hh:mm");
    return s;
}

// Two oxygen columns share name and unit but not method; two temperature columns share name and
// method but not unit.
const QByteArray kHeader = "Licox recording\r\n"
                           "a\tb\tc\td\te\tPbtO2\tPbtO2\tTemp\tTemp\r\n"
                           "\t\t\t\t\tmmHg\tmmHg\tC\tF\r\n"
                           "\t\t\t\t\traw\tmean\traw\traw\r\n";
// The first two lines give points. The third has no readable date, the fourth is nothing but tabs,
// and the fifth has "x" in the fifth field, where the ordinal number stands.
const QByteArray kSamples = "s\t12.03.2020\t10:00:00\t-\t1\t5,5\t6,5\t37,0\t98,6\r\n"
                            "s\t12.03.2020\t10:01:00\t-\t2\t5,6\t6,6\t37,1\t98,8\r\n"
                            "s\tbad\t10:02:00\t-\t3\t1\t1\t1\t1\r\n"
                            "\t\t\t\t\t\t\r\n"
                            "s\t12.03.2020\t10:03:00\t-\tx\t1\t1\t1\t1\r\n";
// Two notes: the first runs over three lines, the second has a time without seconds and no text of
// its own, so its text comes from the line below.
const QByteArray kNotes = "12.03.2020\t10:00:00\tStart of\r\n"
                          " monitoring\r\n"
                          "more\r\n"
                          "12.03.2020\t11:00\t\r\n"
                          "Catheter moved\r\n";

QByteArray Repeated(const QByteArray &Line, int Count)
{
    QByteArray bytes;
    for (int i = 0; i < Count; ++i)
        bytes += Line;
    return bytes;
}

class LicoxFiles : public InstrumentFiles
{
protected:
    // Runs before each test, so no test meets a reader without the German formats, under which the
    // dates and decimals of the samples convert.
    void SetUp() override { Reader.SetFormatSettings(GermanSettings()); }

    // The one item of the recording, browsed.
    std::vector<TDiscBrowseItem *> SonsOf(const QString &Name, bool *Result = nullptr)
    {
        const std::vector<TDiscBrowseItem *> items = BrowseFile(Reader, Dir.path() + QLatin1Char('/') + Name);
        EXPECT_EQ(items.size(), 1u);
        // EXPECT_EQ does not stop the function, so an empty list has to be caught here before the
        // first item is used.
        return items.empty() ? std::vector<TDiscBrowseItem *>{} : Sons(Reader, items[0], Result);
    }

    TLicoxNRXReader Reader;
};

} // namespace

TEST(LicoxNoteDate, DayMonthYearConverts)
{
    EXPECT_DOUBLE_EQ(TLicoxNRXReader::ParseNoteDate(QStringLiteral("12.03.2020")), EncodeDate(2020, 3, 12));
    // The first of February: with day and month swapped this would become the second of January.
    // Single digits are accepted too.
    EXPECT_DOUBLE_EQ(TLicoxNRXReader::ParseNoteDate(QStringLiteral("1.2.2021")), EncodeDate(2021, 2, 1));
    // In turn a wrong separator, a missing year, a day that March does have but February lacks, a
    // year with a letter, and no text. They all raise the same message.
    for (const char *text : {"12/03/2020", "12.03", "31.02.2020", "12.03.20x", ""})
        EXPECT_EQ(MessageOf<EConvertError>([&] { TLicoxNRXReader::ParseNoteDate(QString::fromLatin1(text)); }),
                  QStringLiteral("Exception: Could not convert to date"))
            << text;
}

// Lines 2 to 4 searched together: a column is the one where name, unit and method meet.
TEST(LicoxColumns, NameUnitAndMethodMustMeetInOneColumn)
{
    const QStringList names = {"a", "b", "c", "d", "e", "PbtO2", "PbtO2", "Temp", "Temp"};
    const QStringList units = {"", "", "", "", "", "mmHg", "mmHg", "C", "F"};
    const QStringList methods = {"", "", "", "", "", "raw", "mean", "raw", "raw"};
    // The column counts from 0, and -1 means that no column has all three. "Temp" with "mmHg" and
    // "raw" fails although each text occurs in its line, because "mmHg" stands in columns 5 and 6
    // and "Temp" in 7 and 8.
    const struct
    {
        const char *Name, *Unit, *Method;
        int32_t Column;
    } cases[] = {
        {"PbtO2", "mmHg", "raw", 5},     {"PbtO2", "mmHg", "mean", 6}, // the same name and unit stand in column 5
        {"Temp", "C", "raw", 7},         {"Temp", "F", "raw", 8}, // an earlier column has the name with another unit
        {"Temp", "mmHg", "raw", -1},     {"PbtO2", "C", "raw", -1},
        {"Pressure", "mmHg", "raw", -1}, {"Temp", "F", "mean", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TLicoxNRXReader::FindDataColumn(names, units, methods, QLatin1String(c.Name), QLatin1String(c.Unit),
                                                  QLatin1String(c.Method)),
                  c.Column)
            << c.Name << " " << c.Unit << " " << c.Method;
}

TEST_F(LicoxFiles, APairShowsOnceUnderTheDataFileAndNotesAloneShowTheirItem)
{
    Write("rec.NRX", kHeader + kSamples);
    // The extension is in small letters while the recording has capitals, so the pair has to be
    // found whatever the case.
    Write("rec.nts", kNotes);
    Write("alone.NTS", kNotes);
    for (const char *name : {"a.nrx", "b.NTS"})
        EXPECT_TRUE(Reader.SupportsExtension(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(Reader.SupportsExtension(QStringLiteral("c.txt")));

    bool claimed = false;
    // Claiming the notes without an item keeps the pair from showing twice, as the recording's
    // item already leads to them.
    EXPECT_TRUE(BrowseFile(Reader, Dir.path() + QStringLiteral("/rec.nts"), &claimed).empty());
    EXPECT_TRUE(claimed) << "the notes of a pair are claimed without an item";
    EXPECT_TRUE(BrowseFile(Reader, Dir.path() + QStringLiteral("/other.txt"), &claimed).empty());
    EXPECT_FALSE(claimed);

    const std::vector<TDiscBrowseItem *> pair = BrowseFile(Reader, Dir.path() + QStringLiteral("/rec.NRX"));
    ASSERT_EQ(pair.size(), 1u);
    EXPECT_EQ(pair[0]->ClassName(), QStringLiteral("TLicoxFile"));
    EXPECT_EQ(pair[0]->GetCaption(), QStringLiteral("rec.NRX"));
    EXPECT_EQ(pair[0]->GetFileTypeIdentifier(), QStringLiteral("LicoxZem"));
    bool result = false;
    const std::vector<TDiscBrowseItem *> sons = Sons(Reader, pair[0], &result);
    EXPECT_TRUE(result);
    // The columns come in file order and the notes last. Both temperature columns have the caption
    // "Temp raw", since the unit is not part of it.
    EXPECT_EQ(Captions(sons), (std::vector<QString>{"TLicoxDataSeries:PbtO2 raw", "TLicoxDataSeries:PbtO2 mean",
                                                    "TLicoxDataSeries:Temp raw", "TLicoxDataSeries:Temp raw",
                                                    "TLicoxEventSeries:Events"}));
    // The fourth son is the Fahrenheit column; only its unit tells it from the third one.
    const auto *temperature = dynamic_cast<TLicoxDataSeries *>(sons[3]);
    EXPECT_EQ(temperature->GetUnitName(), QStringLiteral("F"));
    EXPECT_EQ(temperature->GetCalculationMethod(), QStringLiteral("raw"));
    EXPECT_EQ(temperature->GetUniqueParameterInformation().GetParameterName(), QStringLiteral("Temp"));
    EXPECT_EQ(temperature->GetUniqueParameterInformation().GetParamExtraName(), QStringLiteral("raw"));
    // Each son names the file its data comes from: the columns the recording, the events the
    // notes.
    EXPECT_EQ(sons[3]->GetFileName(), QStringLiteral("rec.NRX"));
    EXPECT_EQ(sons[4]->GetFileName(), QStringLiteral("rec.nts"));
    for (const TDiscBrowseItem *son : sons)
        EXPECT_EQ(son->GetFileTypeIdentifier(), QStringLiteral("LicoxZem"));

    // Notes without a recording get an item of their own, with the events as its single son.
    EXPECT_EQ(Captions(SonsOf(QStringLiteral("alone.NTS"), &result)),
              (std::vector<QString>{"TLicoxEventSeries:Events"}));
    EXPECT_TRUE(result);
}

TEST_F(LicoxFiles, EachColumnIsReadFromWhereItsNameUnitAndMethodMeet)
{
    // No notes are written here, so there are four sons and no events item.
    Write("rec.NRX", kHeader + kSamples);
    const std::vector<TDiscBrowseItem *> sons = SonsOf(QStringLiteral("rec.NRX"));
    ASSERT_EQ(sons.size(), 4u);
    // The values of the two readable sample lines, in the order of the columns. Each column has
    // its own pair, so a series read from a neighbouring column would fail.
    const struct
    {
        double First, Second;
        const char *Unit;
    } expected[] = {{5.5, 5.6, "mmHg"}, {6.5, 6.6, "mmHg"}, {37.0, 37.1, "C"}, {98.6, 98.8, "F"}};
    for (size_t i = 0; i < sons.size(); ++i) {
        SCOPED_TRACE(i);
        bool result = false;
        const TGetDataResultList data = GetData(Reader, sons[i], &result);
        EXPECT_TRUE(result);
        ASSERT_EQ(data.size(), 1u);
        const TSerieObject &serie = *Serie(data, 0);
        EXPECT_EQ(serie.ClassName(), QStringLiteral("TSerie"));
        // The ordinals 1 and 2 come from the fifth field of the lines. The lines with the bad date
        // and the "x" leave no trace.
        EXPECT_EQ(PointsOf(serie), (std::vector<PointSeen>{{At(2020, 3, 12, 10, 0), expected[i].First, 1, ""},
                                                           {At(2020, 3, 12, 10, 1), expected[i].Second, 2, ""}}));
        EXPECT_EQ(serie.GetDataSet()->GetUnitInDataSourceY(), QLatin1String(expected[i].Unit));
        EXPECT_EQ(serie.GetCaption(), QStringLiteral("rec.NRX") + sons[i]->GetSuitableName());
        ASSERT_NE(serie.GetDataSet()->GetVariable(), nullptr);
        // The data set keeps a description of its source that equals the item it was fetched for.
        EXPECT_TRUE(serie.GetDataSet()->GetVariable()->Equals(sons[i]));
    }

    // The file changed under the items: no column matches any more.
    Write("rec.NRX", "Licox recording\r\na\tb\tc\td\te\tPti\r\n\t\t\t\t\tmmHg\r\n\t\t\t\t\traw\r\n" + kSamples);
    bool result = true;
    EXPECT_TRUE(GetData(Reader, sons[0], &result).empty());
    EXPECT_FALSE(result);
}

TEST_F(LicoxFiles, MoreThanTwentyFailedLinesEndTheReading)
{
    const QByteArray good = "s\t12.03.2020\t10:00:00\t-\t1\t5,5\t6,5\t37,0\t98,6\r\n";
    // "late" does not convert to a time, so the line fails although its date and values are good.
    const QByteArray bad = "s\t12.03.2020\tlate\t-\t1\t5,5\t6,5\t37,0\t98,6\r\n";
    const QByteArray freeText = "free text\r\n";
    // These are the two sides of the limit: after 20 failed lines the good line behind them is
    // still reached, after 21 reading has ended before it. The failing lines must come first for
    // this to show.
    for (const int failures : {20, 21}) {
        SCOPED_TRACE(failures);
        Write("rec.NRX", kHeader + Repeated(bad, failures) + good);
        Write("rec.NTS", Repeated(freeText, failures) + kNotes);
        const std::vector<TDiscBrowseItem *> sons = SonsOf(QStringLiteral("rec.NRX"));
        // Browsing is not held up by the failing lines: four columns and the events item appear in
        // both rounds.
        ASSERT_EQ(sons.size(), 5u);
        // Past the limit there is no series at all, not one with no points.
        EXPECT_EQ(GetData(Reader, sons[0]).size(), failures <= 20 ? 1u : 0u) << "data";
        EXPECT_EQ(GetData(Reader, sons[4]).size(), failures <= 20 ? 1u : 0u) << "notes";
    }
}

TEST_F(LicoxFiles, ANoteIsItsDatedLineFollowedByTheLinesAfterIt)
{
    // The added first line stands before any date, so it belongs to no note and its text must not
    // turn up below.
    Write("rec.NTS", "before the first note\r\n" + kNotes);
    const std::vector<TDiscBrowseItem *> sons = SonsOf(QStringLiteral("rec.NTS"));
    ASSERT_EQ(sons.size(), 1u);
    bool result = false;
    const TGetDataResultList data = GetData(Reader, sons[0], &result);
    EXPECT_TRUE(result);
    ASSERT_EQ(data.size(), 1u);
    const TSerieObject &serie = *Serie(data, 0);
    EXPECT_EQ(serie.ClassName(), QStringLiteral("TEventSerie"));
    // The caption of the events is the item's name alone, whereas a column's series has the file
    // name in front.
    EXPECT_EQ(serie.GetCaption(), sons[0]->GetSuitableName());
    // Lines are joined with nothing between them: the blank in "Start of monitoring" is the one
    // that opens the second line, and "more" follows directly. Notes have the value 1 and the
    // ordinal 0.
    EXPECT_EQ(PointsOf(serie), (std::vector<PointSeen>{{At(2020, 3, 12, 10, 0), 1, 0, "Start of monitoringmore"},
                                                       {At(2020, 3, 12, 11, 0), 1, 0, "Catheter moved"}}));
}

TEST_F(LicoxFiles, HeaderLinesMissingFieldsGiveTheItemsMadeSoFar)
{
    // The notes lie beside every recording below, so a missing events item shows that browsing
    // stopped at the broken header.
    Write("rec.NTS", kNotes);
    // "names" has only the five leading columns, so no item is made. In "units" and "methods" both
    // items exist from the names line, but the captions lack a method because no method line
    // follows. The empty file still has its own item, which SonsOf relies on.
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        std::vector<QString> Captions;
    } cases[] = {
        {"names", "Licox\r\na\tb\tc\td\te\r\n", {}},
        {"units",
         "Licox\r\na\tb\tc\td\te\tPbtO2\tTemp\r\n\t\t\t\t\r\n",
         {"TLicoxDataSeries:PbtO2", "TLicoxDataSeries:Temp"}},
        {"methods",
         "Licox\r\na\tb\tc\td\te\tPbtO2\tTemp\r\n\t\t\t\t\tmmHg\r\n",
         {"TLicoxDataSeries:PbtO2", "TLicoxDataSeries:Temp"}},
        {"empty", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Write("rec.NRX", c.Bytes);
        // Starts as true so that the check below proves the reader set it to false, even where it
        // returned sons.
        bool result = true;
        EXPECT_EQ(Captions(SonsOf(QStringLiteral("rec.NRX"), &result)), c.Captions) << "and no notes";
        EXPECT_FALSE(result);
    }
}

TEST(LicoxItems, EveryKindHasItsImageLevelAndIsMadeByName)
{
    // The register of item classes is shared between tests. It is emptied before registering, so
    // the items come from this registration, and again at the end, so nothing is left for later
    // tests.
    TBrowseItem::ClearBrowseItemClasses();
    ResetSourcesClassesRegistration();
    RegisterSourcesClasses();
    const struct
    {
        const char *Name;
        int32_t Image, Level;
    } kinds[] = {{"TLicoxFile", 33, 5}, {"TLicoxDataSeries", 8, 15}, {"TLicoxEventSeries", 9, 10}};
    for (const auto &kind : kinds) {
        std::unique_ptr<TBrowseItem> item = TBrowseItem::CreateBrowseItem(QLatin1String(kind.Name));
        ASSERT_NE(item, nullptr) << kind.Name;
        EXPECT_EQ(item->GetImageNo(), kind.Image) << kind.Name;
        EXPECT_EQ(item->GetLevel(), kind.Level) << kind.Name;
    }
    TLicoxFile file;
    file.SetFileName(QStringLiteral("rec.NRX"));
    EXPECT_EQ(file.GetSuitableName(), QStringLiteral("rec.NRX"));
    EXPECT_TRUE(file.GetCanBeMoved() && file.GetCanBeRenamed());

    TLicoxDataSeries column;
    column.SetUnitName(QStringLiteral("mmHg"));
    column.SetCalculationMethod(QStringLiteral("raw"));
    TLicoxDataSeries copy;
    copy.Assign(column);
    EXPECT_TRUE(copy.Equals(&column));
    // Only the method differs now. Equals has to see this, or the raw and mean columns of PbtO2 in
    // one unit would count as the same series.
    copy.SetCalculationMethod(QStringLiteral("mean"));
    EXPECT_FALSE(copy.Equals(&column));
    TBrowseItem::ClearBrowseItemClasses();
    ResetSourcesClassesRegistration();
}
