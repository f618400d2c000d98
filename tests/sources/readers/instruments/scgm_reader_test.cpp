/*
 * Checks the glucose monitor reader from the text of a date up to the opening of a whole file. A
 * file is claimed by its extension; browsing it gives a reference group, events and glucose
 * readings, and browsing the group gives the text sections and reference blocks. Fetching data for
 * a series item returns one series with the lines that convert, while the file item delivers its
 * series together and passes the text sections to OnDisplaySection. Most tests use one sample file
 * with good and unreadable lines, stored under different extensions because the extension changes
 * how reference blocks are treated.
 */
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "instrument_fixture.h"
#include "sources/readers/instruments/scgm_items.h"
#include "sources/readers/instruments/scgm_reader.h"
#include "sources/sources_registration.h"
#include "support/qstring_print.h"
#include "support/raised_message.h"

#include <QSet>

namespace {

// Every section, written as the monitor's program writes them: the reference blocks hold a
// date with seconds, one without and one written year first; the events and readings likewise.
const QByteArray kMonitorFile = "[HEAD]\r\n"
                                "Patient;Test\r\n"
                                "Monitor 12\r\n"
                                "\r\n"
                                "[ANAMNESE]\r\n"
                                "Diabetes type 1\r\n"
                                "\r\n"
                                "[REFERENCES]\r\n"
                                "TYPE=GlucDaruzodKomoCapil\r\n"
                                "Nr;Date;Value;Remark\r\n"
                                "1;12.03.2020 10:00;110.5;ok\r\n"
                                "2;12.03.2020 11:00:30;120\r\n"
                                "3;2020-03-12 12:00;130\r\n"
                                "\r\n"
                                "TYPE=Vial\r\n"
                                "Nr;Date;Vial\r\n"
                                "1;12.03.2020 10:05;A1;x\r\n"
                                "\r\n"
                                "[EVENT]\r\n"
                                "Nr;Date;Event\r\n"
                                "1;12.03.2020 10:30;Meal; 40 g;juice\r\n"
                                "2;bad;Ignored\r\n"
                                "\r\n"
                                "[DATA]\r\n"
                                "Glucose readings\r\n"
                                "Nr;Date;a;b;c;d;Glucose;\r\n"
                                "1;12.03.2020 10:00;0;0;0;0;100;\r\n"
                                "2;12.3.2020 10:05:30;0;0;0;0;105.5;\r\n"
                                "3;12.03.2020 10:10;0;0;0;0;107\r\n"
                                "4;2020-03-12 10:15;0;0;0;0;108;\r\n"
                                "\r\n";

class SCGMFiles : public InstrumentFiles
{
protected:
    // Writes and browses in one step. The item is kept by Tops; null comes back if the reader made
    // none, with the failure already noted.
    TDiscBrowseItem *FileItem(const QString &Name, const QByteArray &Bytes)
    {
        const std::vector<TDiscBrowseItem *> items = BrowseFile(Reader, Write(Name, Bytes));
        EXPECT_EQ(items.size(), 1u);
        return items.empty() ? nullptr : items[0];
    }
    // Browses the file item again, so each call adds another set of sons to SonsMade. The group is
    // found by its class, not by its place; null means the file has none.
    TDiscBrowseItem *ReferenceGroup(TDiscBrowseItem *File)
    {
        for (TDiscBrowseItem *son : Sons(Reader, File))
            if (dynamic_cast<TSCGMReferenceGroup *>(son))
                return son;
        return nullptr;
    }

    TSCGMReader Reader;
};

} // namespace

TEST(SCGMDateTime, DayMonthYearWithOrWithoutSecondsConverts)
{
    const struct
    {
        const char *Text;
        // Zero can serve as the mark for a failure because none of the times that convert is zero.
        TDateTime Expected; // 0: raises
    } cases[] = {
        {"12.03.2020 10:00", At(2020, 3, 12, 10, 0)},
        {"12.03.2020 10:00:30", At(2020, 3, 12, 10, 0, 30)},
        {"1.2.2021 7:5", At(2021, 2, 1, 7, 5)},
        {" 12.03.2020 10:00 ", At(2020, 3, 12, 10, 0)},
        {"2020-03-12 10:00", 0},
        {"12.03.2020", 0},
        {"12.03.2020 1000", 0},
        {"32.01.2020 10:00", 0},
        {"12.03.2020 10:0x", 0},
        {"12.03.2020 24:00", 0},
        {"", 0},
    };
    // "1.2.2021 7:5" is the first of February at 07:05, and blanks around the text do no harm. A
    // date written year first, a missing time, a time without colon, a 32nd of January, a letter
    // among the minutes and the hour 24 all raise.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        const QString text = QString::fromLatin1(c.Text);
        if (c.Expected != 0)
            EXPECT_DOUBLE_EQ(TSCGMReader::ParseSCGMDateTime(text), c.Expected);
        else
            EXPECT_EQ(MessageOf<EConvertError>([&] { TSCGMReader::ParseSCGMDateTime(text); }),
                      QStringLiteral("Exception:Could not convert to date"));
    }
}

TEST_F(SCGMFiles, TheThreeExtensionsAreClaimedWithoutLookingInside)
{
    // Small, capital and mixed letters are all accepted.
    for (const char *name : {"a.onl", "b.KLI", "c.Dme"})
        EXPECT_TRUE(Reader.SupportsExtension(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(Reader.SupportsExtension(QStringLiteral("d.txt")));

    bool claimed = false;
    const std::vector<TDiscBrowseItem *> items =
        BrowseFile(Reader, Write("not a monitor.onl", "\xFF\x00 junk"), &claimed);
    // The claim rests on the extension alone; that the content is of no use shows only when sons
    // or data are asked for.
    EXPECT_TRUE(claimed);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->ClassName(), QStringLiteral("TSCGMFile"));
    EXPECT_EQ(items[0]->GetCaption(), QStringLiteral("not a monitor.onl"));
    EXPECT_EQ(items[0]->GetFileName(), QStringLiteral("not a monitor.onl"));
    // The path ends with the slash and the file name is kept apart from it, so the two together
    // give the full name.
    EXPECT_EQ(items[0]->GetPath(), Dir.path() + QLatin1Char('/'));
    EXPECT_EQ(items[0]->GetFileTypeIdentifier(), QStringLiteral("SCGM"));

    // Set to true beforehand, so the false below must come from the reader.
    bool result = true;
    EXPECT_TRUE(Sons(Reader, items[0], &result).empty());
    EXPECT_FALSE(result) << "a file without sections";
    EXPECT_TRUE(GetData(Reader, items[0], &result).empty());
    EXPECT_FALSE(result);
}

TEST_F(SCGMFiles, TheFileShowsItsSeriesAndTheGroupItsReferencesAndTexts)
{
    TDiscBrowseItem *file = FileItem(QStringLiteral("monitor.ONL"), kMonitorFile);
    bool result = false;
    const std::vector<TDiscBrowseItem *> sons = Sons(Reader, file, &result);
    EXPECT_TRUE(result);
    // The head and anamnesis texts are not sons of the file; they appear one level down, in the
    // reference group.
    EXPECT_EQ(Captions(sons), (std::vector<QString>{"TSCGMReferenceGroup:Reference data", "TSCGMEventSeries:Events",
                                                    "TSCGMDataSeries:Glucose"}));
    for (const TDiscBrowseItem *son : sons) {
        EXPECT_EQ(son->GetFileTypeIdentifier(), QStringLiteral("SCGM"));
        EXPECT_EQ(son->GetFileName(), QStringLiteral("monitor.ONL"));
        EXPECT_EQ(son->GetPath(), file->GetPath());
    }
    // The readings share this parameter ID with the reference values checked below, although the
    // two have different captions.
    EXPECT_EQ(sons[2]->GetUniqueParameterInformation().GetParameterID(), QStringLiteral("Qyv600Substance1"));
    EXPECT_EQ(sons[2]->GetSuitableSeriesName(), QStringLiteral("monitor.ONL Glucose"));

    const std::vector<TDiscBrowseItem *> references = Sons(Reader, sons[0], &result);
    EXPECT_TRUE(result);
    // The text sections come before the reference blocks, and each block takes its caption from
    // the text after "TYPE=".
    EXPECT_EQ(Captions(references), (std::vector<QString>{"TSCGMTextSection:[HEAD]", "TSCGMTextSection:[ANAMNESE]",
                                                          "TSCGMReferenceValueSeries:GlucDaruzodKomoCapil",
                                                          "TSCGMReferenceVialSeries:Vial"}));
    EXPECT_EQ(dynamic_cast<TSCGMTextSection *>(references[1])->GetSection(), QStringLiteral("[ANAMNESE]"));
    EXPECT_EQ(references[2]->GetUniqueParameterInformation().GetParameterID(), QStringLiteral("Qyv600Substance1"));
    EXPECT_EQ(references[3]->GetSuitableSeriesName(), QStringLiteral("monitor.ONL Vial"));
}

TEST_F(SCGMFiles, InADmeFileEveryReferenceBlockIsAValueSeries)
{
    // The content is the same as in the other tests; only the extension differs. It alone turns
    // the Vial block into a value series.
    TDiscBrowseItem *group = ReferenceGroup(FileItem(QStringLiteral("monitor.DME"), kMonitorFile));
    ASSERT_NE(group, nullptr);
    const std::vector<TDiscBrowseItem *> references = Sons(Reader, group);
    EXPECT_EQ(Captions(references), (std::vector<QString>{"TSCGMTextSection:[HEAD]", "TSCGMTextSection:[ANAMNESE]",
                                                          "TSCGMReferenceValueSeries:GlucDaruzodKomoCapil",
                                                          "TSCGMReferenceValueSeries:Vial"}));
    bool result = true;
    // The vial line holds "A1" where a number is needed, so no point is left and the answer is an
    // empty list and false.
    EXPECT_TRUE(GetData(Reader, references[3], &result).empty()) << "a vial text is no value";
    EXPECT_FALSE(result);
}

TEST_F(SCGMFiles, EachSeriesItemDeliversTheLinesThatConvert)
{
    // A .kli file is treated like an .ONL file here: the Vial block stays a series of events.
    TDiscBrowseItem *file = FileItem(QStringLiteral("monitor.kli"), kMonitorFile);
    const std::vector<TDiscBrowseItem *> sons = Sons(Reader, file);
    const std::vector<TDiscBrowseItem *> references = Sons(Reader, sons[0]);
    // An event keeps everything after its second semicolon, so "Meal; 40 g;juice" stays whole,
    // while a vial ends at the next one and "A1;x" gives "A1". The third reading is left out
    // because no semicolon closes its value 107, though the reference value 120 needs none. Lines
    // dated year first drop out everywhere, and ordinals come from the first field.
    const struct
    {
        TDiscBrowseItem *Item;
        const char *Kind;
        const char *Caption;
        const char *Unit;
        std::vector<PointSeen> Points;
    } cases[] = {
        {sons[1], "TEventSerie", "monitor.kli Events", "", {{At(2020, 3, 12, 10, 30), 1, 1, "Meal; 40 g;juice"}}},
        {sons[2],
         "TSerie",
         "monitor.kli Glucose",
         "mg/dl",
         {{At(2020, 3, 12, 10, 0), 100, 1, ""}, {At(2020, 3, 12, 10, 5, 30), 105.5, 2, ""}}},
        {references[2],
         "TSerie",
         "monitor.kli GlucDaruzodKomoCapil",
         "mg/dl",
         {{At(2020, 3, 12, 10, 0), 110.5, 1, ""}, {At(2020, 3, 12, 11, 0, 30), 120, 2, ""}}},
        {references[3], "TEventSerie", "monitor.kli Vial", "", {{At(2020, 3, 12, 10, 5), 1, 1, "A1"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Caption);
        bool result = false;
        const TGetDataResultList data = GetData(Reader, c.Item, &result);
        EXPECT_TRUE(result);
        ASSERT_EQ(data.size(), 1u);
        const TSerieObject *serie = Serie(data, 0);
        ASSERT_NE(serie, nullptr);
        EXPECT_EQ(serie->ClassName(), QLatin1String(c.Kind));
        EXPECT_EQ(serie->GetCaption(), QLatin1String(c.Caption));
        EXPECT_EQ(serie->GetDataSet()->GetUnitInDataSourceY(), QLatin1String(c.Unit));
        EXPECT_EQ(PointsOf(*serie), c.Points);
        const TBrowseItem *source = serie->GetDataSet()->GetVariable();
        // The pointer is checked before Equals is called through it; ASSERT_NE ends the test on
        // null.
        ASSERT_NE(source, nullptr);
        EXPECT_NE(source, c.Item) << "the data set has its own copy";
        EXPECT_TRUE(source->Equals(c.Item));
    }
}

TEST_F(SCGMFiles, OpeningTheFileDeliversEverySeriesAndShowsTheTexts)
{
    TDiscBrowseItem *file = FileItem(QStringLiteral("monitor.ONL"), kMonitorFile);
    std::vector<QStringList> shown;
    // The handler holds a reference to the local vector, so it must be taken off the reader before
    // the vector is gone.
    Reader.OnDisplaySection = [&](const QString &FileName, const QString &Section, const QString &Text) {
        shown.push_back({FileName, Section, Text});
    };
    bool result = false;
    // The file item is asked directly, without its sons having been browsed first.
    const TGetDataResultList data = GetData(Reader, file, &result);
    EXPECT_TRUE(result);
    std::vector<QString> captions;
    for (size_t i = 0; i < data.size(); ++i)
        captions.push_back(Serie(data, i)->GetCaption());
    // The series follow the order of the sections in the file: both reference blocks, the events,
    // the readings.
    EXPECT_EQ(captions, (std::vector<QString>{"monitor.ONL GlucDaruzodKomoCapil", "monitor.ONL Vial",
                                              "monitor.ONL Events", "monitor.ONL Glucose"}));
    // The texts reach the handler only and add nothing to the list of series. A text starts after
    // its marker line and keeps its line ends, including the closing empty line.
    EXPECT_EQ(shown, (std::vector<QStringList>{
                         {"monitor.ONL", "[HEAD]", "Patient;Test\r\nMonitor 12\r\n\r\n"},
                         {"monitor.ONL", "[ANAMNESE]", "Diabetes type 1\r\n\r\n"},
                     }));

    // Without a handler the sections give nothing.
    Reader.OnDisplaySection = nullptr;
    // With the handler gone, the first text section has nowhere to send its text and no series to
    // offer, hence the empty list and false.
    const std::vector<TDiscBrowseItem *> texts = Sons(Reader, ReferenceGroup(file));
    EXPECT_TRUE(GetData(Reader, texts[0], &result).empty());
    EXPECT_FALSE(result);
}

// A file without reference data still answers that it shows its items; an event section without
// event lines or closing empty line ends at the next marker, whose section is then read.
TEST_F(SCGMFiles, SectionsWithoutReferencesOrClosingLinesAreStillShown)
{
    const QByteArray file = "[EVENT]\r\n"
                            "Nr;Date;Event\r\n"
                            "[DATA]\r\n"
                            "Glucose readings\r\n"
                            "Nr;Date;a;b;c;d;Glucose;\r\n"
                            "1;12.03.2020 10:00;0;0;0;0;100;\r\n"
                            "[EVENT]\r\n"
                            "Nr;Date;Event\r\n"
                            "1;12.03.2020 10:30;Late meal\r\n";
    TDiscBrowseItem *item = FileItem(QStringLiteral("short.onl"), file);
    bool result = false;
    const std::vector<TDiscBrowseItem *> sons = Sons(Reader, item, &result);
    EXPECT_TRUE(result);
    // Here the readings come before the events, the reverse of the full sample, so the order of
    // the sons is not a fixed one.
    EXPECT_EQ(Captions(sons), (std::vector<QString>{"TSCGMDataSeries:Glucose", "TSCGMEventSeries:Events"}));

    const TGetDataResultList data = GetData(Reader, item, &result);
    EXPECT_TRUE(result);
    ASSERT_EQ(data.size(), 1u) << "the first event section holds no event";
    EXPECT_EQ(PointsOf(*Serie(data, 0)), (std::vector<PointSeen>{{At(2020, 3, 12, 10, 0), 100, 1, ""}}));
}

TEST_F(SCGMFiles, StraySeparatorsAndShortLinesGiveNoPointAndReadingGoesOn)
{
    const QByteArray file = "[DATA]\r\n"
                            "h\r\n"
                            "h\r\n"
                            ";;;;;;;;;;\r\n"
                            "1;;\r\n"
                            "x;12.03.2020 10:00;0;0;0;0;1;\r\n"
                            "2;12.03.2020 10:00;0;0;0;0;;\r\n"
                            "3;12.03.2020 10:00;;;;;7x5;\r\n"
                            "4;12.03.2020 10:20;;;;;9;;;\r\n"
                            "\r\n";
    TDiscBrowseItem *item = FileItem(QStringLiteral("stray.onl"), file);
    const std::vector<TDiscBrowseItem *> sons = Sons(Reader, item);
    // The section still gets its item, as one line of it can be read.
    ASSERT_EQ(sons.size(), 1u);
    const TGetDataResultList data = GetData(Reader, sons[0]);
    ASSERT_EQ(data.size(), 1u);
    // The ordinal is the 4 written in the line, not the position among the points found.
    EXPECT_EQ(PointsOf(*Serie(data, 0)), (std::vector<PointSeen>{{At(2020, 3, 12, 10, 20), 9, 4, ""}}));
}

TEST_F(SCGMFiles, LatinOneFilesAreDecodedAsWindows1252)
{
    // The single byte E4 is the letter ä in Windows-1252, but followed by "s" it is not valid
    // UTF-8. The expected text below spells the same letter with its two UTF-8 bytes, so a wrong
    // decoding would show.
    const QByteArray file = "[EVENT]\r\nNr;Date;Event\r\n1;12.03.2020 10:30;K\xE4sebrot\r\n\r\n";
    TDiscBrowseItem *item = FileItem(QStringLiteral("latin.onl"), file);
    const TGetDataResultList data = GetData(Reader, item);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(PointsOf(*Serie(data, 0))[0].Text, QString::fromUtf8("K\xC3\xA4sebrot"));
}

TEST(SCGMItems, EveryKindHasItsImageLevelAndNameAndIsMadeByName)
{
    // Starts from an empty register, which other tests may have filled, so that the names counted
    // below stem from the calls here.
    TBrowseItem::ClearBrowseItemClasses();
    ResetSourcesClassesRegistration();
    RegisterSourcesClasses();
    // Registering a second time must change nothing. A class entered twice would make the list
    // longer than the set built from it.
    RegisterSourcesClasses();
    const QStringList names = TBrowseItem::RegisteredBrowseItemClassNames();
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size()) << "registered once";
    // The names show where each kind takes its own from: the file item from the file name, the
    // reference series from the parameter name, the text section from the file name with a word
    // added, and the group, readings and events from fixed words.
    const struct
    {
        const char *Name;
        int32_t Image;
        int32_t Level;
        const char *SuitableName;
    } kinds[] = {
        {"TSCGMFile", 32, 5, "g.ONL"},
        {"TSCGMReferenceGroup", 5, 5, "Reference"},
        {"TSCGMReferenceSeries", 8, 7, "Type"},
        {"TSCGMReferenceValueSeries", 8, 10, "Type"},
        {"TSCGMReferenceVialSeries", 31, 6, "Type"},
        {"TSCGMDataSeries", 8, 10, "Glucose"},
        {"TSCGMEventSeries", 9, 7, "Events"},
        {"TSCGMTextSection", 11, 5, "g.ONL Section"},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.Name);
        std::unique_ptr<TBrowseItem> item = TBrowseItem::CreateBrowseItem(QLatin1String(kind.Name));
        ASSERT_NE(item, nullptr);
        auto *disc = dynamic_cast<TDiscBrowseItem *>(item.get());
        // File name and parameter name are set on every kind, so the suitable name reveals which
        // of the two it uses, if any.
        disc->SetFileName(QStringLiteral("g.ONL"));
        disc->GetUniqueParameterInformation().SetParameterName(QStringLiteral("Type"));
        EXPECT_EQ(item->ClassName(), QLatin1String(kind.Name));
        EXPECT_EQ(item->GetImageNo(), kind.Image);
        EXPECT_EQ(item->GetLevel(), kind.Level);
        EXPECT_EQ(item->GetSuitableName(), QLatin1String(kind.SuitableName));
    }
    TSCGMFile file;
    EXPECT_TRUE(file.GetCanBeMoved());
    EXPECT_TRUE(file.GetCanBeRenamed());
    TSCGMTextSection head;
    head.SetSection(QStringLiteral("[HEAD]"));
    TSCGMTextSection anamnese;
    // Assign has to carry the section along, or the copy would not equal its source.
    anamnese.Assign(head);
    EXPECT_TRUE(anamnese.Equals(&head));
    // The section counts in Equals; otherwise the head and the anamnesis of one file could not be
    // told apart.
    anamnese.SetSection(QStringLiteral("[ANAMNESE]"));
    EXPECT_FALSE(anamnese.Equals(&head));
    // Leaves the shared register empty, so that no later test depends on this one having run.
    TBrowseItem::ClearBrowseItemClasses();
    ResetSourcesClassesRegistration();
}
