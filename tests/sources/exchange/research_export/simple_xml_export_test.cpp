/*
 * Runs the XML export over patient folders built in a temporary tree and compares what it writes,
 * raises and reports. SetUp prepares two categorizations, the Put helpers and StartRecording place
 * analyzer, care, events and monitor files in the folder, and RunExport writes the output that the
 * tests read back. One test fixes the whole file byte by byte; the later ones damage, enlarge or
 * rename single inputs. They check that an export either completes and names what it left out, or
 * raises and leaves the earlier output alone.
 */
#include "research_export_folder.h"

#include "care/events/fixed_simple_care_event.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "sources/readers/disc/patient_display_file.h"
#include "support/process_reads.h"
#include "support/qstring_print.h"
#include "support/raised_message.h"
#include "support/seeded_damage.h"
#include "support/xml_check.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <utility>

namespace {

// A set of simple care events given as (short name, export text) pairs.
std::unique_ptr<TCareEventSet> ExportSet(const QString &ExportNodeName,
                                         std::initializer_list<std::pair<const char *, const char *>> Events,
                                         bool Composite = false)
{
    // Events keep the order given, and that position is the index PutCareFile uses to pick them.
    // The set's own name differs from its export node name, so a mix-up of the two would show in
    // the output.
    auto set = std::make_unique<TCareEventSet>();
    set->SetName(ExportNodeName + QStringLiteral(" set"));
    set->SetExportNodeName(ExportNodeName);
    set->SetComposite(Composite);
    for (const auto &[shortName, exportAs] : Events) {
        auto event = std::make_unique<TFixedSimpleCareEvent>();
        event->SetShortName(QString::fromUtf8(shortName));
        event->SetExportAs(QString::fromUtf8(exportAs));
        set->AddItem(std::move(event));
    }
    return set;
}

// The lines joined as the export writes them: byte-order mark, CR LF after every line.
QByteArray ExportFile(std::initializer_list<const char *> Lines)
{
    // The line end follows the last line as well, so the expected file ends with CR LF.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const char *line : Lines)
        bytes += QByteArray(line) + "\r\n";
    return bytes;
}

class SimpleXmlExport : public ResearchExportTest
{
protected:
    void SetUp() override
    {
        ResearchExportTest::SetUp();
        // Sex takes one pick and is written as plain text in its element. Risk is composite, so
        // each pick gets a Value element of its own. The ampersand in the second text has to come
        // out as &amp;.
        Demographics = Categorization(
            QStringLiteral("Demographics"),
            SetList(ExportSet(QStringLiteral("Sex"), {{"F", "female"}, {"M", "male"}}),
                    ExportSet(QStringLiteral("Risk"), {{"S", "smoker"}, {"D", "diabetes & insulin"}}, true)));
        Demographics->SetExportNodeName(QStringLiteral("Demographics"));
        // This set has no export node name, and its picks are written under the element name Item.
        Sedation = Categorization(QStringLiteral("Sedation"),
                                  SetList(ExportSet(QString(), {{"P", "propofol <2%>"}, {"M", "midazolam"}})));
        Sedation->SetExportNodeName(QStringLiteral("Sedation"));
    }

    // The patient folder of the test that compares the whole file.
    void PutWholeFolder()
    {
        PutAnalyzerFile();
        // Picks are listed per set, in the order of the sets: index 1 of Sex is male, and indexes
        // 0 and 1 of Risk are both of its values.
        PutCareFile("Once.VRL", kOnceOnlyCareDataTag, kPatientID, *Demographics, {{kTen, {{1}, {0, 1}}}});
        // The offsets are seconds after 10:00, so the entries fall at 10:30 with propofol and at
        // 12:00 with midazolam.
        PutCareFile("episodes.vrl", kOngoingCareDataTag, kPatientID, *Sedation,
                    {{kTen + 1800 * kSecond, {{0}}}, {kTen + 7200 * kSecond, {{1}}}});
        PutCareFile("foreign.vrl", kOngoingCareDataTag, QStringLiteral("999999-0000"), *Sedation, {{kTen, {{0}}}});
        PutCareFile("Other/elsewhere.vrl", kOngoingCareDataTag, kPatientID, *Sedation, {{kTen, {{0}}}});
        // The set is there but nothing is picked, which gives an entry holding only its time.
        // Being two levels down, the file also shows that folders below xml-files are searched.
        PutCareFile("xml-files/sub/deep.vrl", kOngoingCareDataTag, kPatientID, *Sedation,
                    {{kTen + 3 * 3600 * kSecond, {{}}}});

        // StartRecording returns the fixture's single recorder each time, so bedside, spare and
        // foreign are one object. Each recording must be written completely before the next one is
        // started.
        TSaveIt &bedside = StartRecording("bedside.vrl", "Bedside", "MX-1", kPatientID);
        bedside.WriteParameterIndex(0, "HR", "", "", "HR-ID", "bpm");
        // The location and the extra name come out as elements of their own, while the empty ID
        // leaves out the ID element.
        bedside.WriteParameterIndex(1, "ABP", "Radial", "sys", "", "mmHg");
        // Five values a minute apart form one group. They include a fraction and a zero, which
        // must be kept as values.
        const double regular[] = {60, 5.2, 12, 0, 61};
        for (int minute = 0; minute < 5; ++minute)
            bedside.WriteSingleMonitorData(0, kTen + minute * 60 * kSecond, regular[minute]);
        // These come 90, 210 and 60 seconds after the point before them. No three are evenly
        // spaced, so they are written one by one behind the group.
        bedside.WriteSingleMonitorData(0, kTen + 330 * kSecond, 62);
        bedside.WriteSingleMonitorData(0, kTen + 540 * kSecond, 63);
        bedside.WriteSingleMonitorData(0, kTen + 600 * kSecond, 64);
        // Lies 0.6 seconds after the full hour and is written as 10:00:01, since times are rounded
        // to whole seconds.
        bedside.WriteSingleMonitorData(1, kTen + 0.6 * kSecond, 120);
        // An empty monitor ID leaves out the MonitorID element.
        TSaveIt &spare = StartRecording("spare.vrl", "Spare", "", kPatientID);
        spare.WriteParameterIndex(0, "SpO2", "", "", "", "%");
        spare.WriteSingleMonitorData(0, kTen, 97);
        TSaveIt &foreign = StartRecording("theirs.vrl", "Bedside", "MX-1", QStringLiteral("999999-0000"));
        foreign.WriteParameterIndex(0, "HR", "", "", "", "bpm");
        foreign.WriteSingleMonitorData(0, kTen, 80);
    }

    std::unique_ptr<TCategorization> Demographics;
    std::unique_ptr<TCategorization> Sedation;
};

} // namespace

TEST_F(SimpleXmlExport, AWholePatientFolderGivesTheHandWrittenFile)
{
    PutWholeFolder();
    RunExport();
    // Care blocks: Once.VRL, episodes.vrl, then xml-files/sub/deep.vrl; foreign.vrl belongs to
    // another patient and Other/ is not searched. Analyzer columns 3, 5, 6, 7, 10 and 11 have no
    // points; theirs.vrl is another patient's recording.
    const QByteArray expected = ExportFile({
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
        "<VorelExport>",
        "\t<MetaData>",
        "\t\t<ExportDate>2018-11-26T12:30:15</ExportDate>",
        "\t</MetaData>",
        "\t<Patient>",
        "\t\t<PatientID>123456-7890</PatientID>",
        "\t\t<FirstName>Karin</FirstName>",
        "\t\t<LastName>Svensson</LastName>",
        "\t</Patient>",
        "\t<OnceOnly>",
        "\t\t<Demographics>",
        "\t\t\t<Categorization>Demographics</Categorization>",
        "\t\t\t<Entry>",
        "\t\t\t\t<Sex>male</Sex>",
        "\t\t\t\t<Risk>",
        "\t\t\t\t\t<Value>smoker</Value>",
        "\t\t\t\t\t<Value>diabetes &amp; insulin</Value>",
        "\t\t\t\t</Risk>",
        "\t\t\t</Entry>",
        "\t\t</Demographics>",
        "\t</OnceOnly>",
        "\t<Epicsodic>",
        "\t\t<Sedation>",
        "\t\t\t<Categorization>Sedation</Categorization>",
        "\t\t\t<Entry>",
        "\t\t\t\t<Time>2018-11-25T10:30:00</Time>",
        "\t\t\t\t<Item>propofol &lt;2%&gt;</Item>",
        "\t\t\t</Entry>",
        "\t\t\t<Entry>",
        "\t\t\t\t<Time>2018-11-25T12:00:00</Time>",
        "\t\t\t\t<Item>midazolam</Item>",
        "\t\t\t</Entry>",
        "\t\t</Sedation>",
        "\t\t<Sedation>",
        "\t\t\t<Categorization>Sedation</Categorization>",
        "\t\t\t<Entry>",
        "\t\t\t\t<Time>2018-11-25T13:00:00</Time>",
        "\t\t\t</Entry>",
        "\t\t</Sedation>",
        "\t</Epicsodic>",
        "\t<AutoCollected>",
        "\t\t<MDData>",
        "\t\t\t<Substance>",
        "\t\t\t\t<SubstanceName>Glucose</SubstanceName>",
        "\t\t\t\t<Location>Muskel</Location>",
        "\t\t\t\t<Unit>mM</Unit>",
        "\t\t\t\t<Values>",
        "\t\t\t\t\t<Time>2018-11-25T01:00:00</Time>",
        "\t\t\t\t\t<Value>1</Value>",
        "\t\t\t\t\t<ID>ID1</ID>",
        "\t\t\t\t\t<OriginalTimeStamp>2018-11-25T00:01:41</OriginalTimeStamp>",
        "\t\t\t\t\t<UserVialNo>V1</UserVialNo>",
        "\t\t\t\t\t<Time>2018-11-25T02:00:00</Time>",
        "\t\t\t\t\t<Value>0.75</Value>",
        "\t\t\t\t\t<ID>ID2</ID>",
        "\t\t\t\t\t<OriginalTimeStamp>2018-11-25T00:01:42</OriginalTimeStamp>",
        "\t\t\t\t\t<UserVialNo>V2</UserVialNo>",
        "\t\t\t\t\t<Note>Under detection limit</Note>",
        "\t\t\t\t\t<Time>2018-11-25T03:00:00</Time>",
        "\t\t\t\t\t<Value>-2.5</Value>",
        "\t\t\t\t\t<ID>ID3</ID>",
        "\t\t\t\t\t<OriginalTimeStamp>2018-11-25T00:01:43</OriginalTimeStamp>",
        "\t\t\t\t\t<UserVialNo>V3</UserVialNo>",
        "\t\t\t\t\t<Note>Above linearity interval</Note>",
        "\t\t\t\t</Values>",
        "\t\t\t</Substance>",
        "\t\t\t<Substance>",
        "\t\t\t\t<SubstanceName>Glycerol</SubstanceName>",
        "\t\t\t\t<Location>Muskel</Location>",
        "\t\t\t\t<Unit>uM</Unit>",
        "\t\t\t\t<Values>",
        "\t\t\t\t\t<Time>2018-11-25T02:00:00</Time>",
        "\t\t\t\t\t<Value>1000000</Value>",
        "\t\t\t\t\t<ID>ID2</ID>",
        "\t\t\t\t\t<OriginalTimeStamp>2018-11-25T00:01:42</OriginalTimeStamp>",
        "\t\t\t\t\t<UserVialNo>V2</UserVialNo>",
        "\t\t\t\t</Values>",
        "\t\t\t</Substance>",
        "\t\t\t<Substance>",
        "\t\t\t\t<SubstanceName>Ketone</SubstanceName>",
        "\t\t\t\t<Location>Muskel</Location>",
        "\t\t\t\t<Unit>mg</Unit>",
        "\t\t\t\t<Values>",
        "\t\t\t\t\t<Time>2018-11-25T01:00:00</Time>",
        "\t\t\t\t\t<Value>0.75</Value>",
        "\t\t\t\t\t<ID>ID1</ID>",
        "\t\t\t\t\t<OriginalTimeStamp>2018-11-25T00:01:41</OriginalTimeStamp>",
        "\t\t\t\t\t<UserVialNo>V1</UserVialNo>",
        "\t\t\t\t</Values>",
        "\t\t\t</Substance>",
        "\t\t\t<Substance>",
        "\t\t\t\t<SubstanceName>Lactate</SubstanceName>",
        "\t\t\t\t<Location>Fett</Location>",
        "\t\t\t\t<Unit>mM</Unit>",
        "\t\t\t\t<Values>",
        "\t\t\t\t\t<Time>2018-11-25T01:00:00</Time>",
        "\t\t\t\t\t<Value>1</Value>",
        "\t\t\t\t\t<ID>ID1</ID>",
        "\t\t\t\t\t<OriginalTimeStamp>2018-11-25T00:01:41</OriginalTimeStamp>",
        "\t\t\t\t\t<UserVialNo>V1</UserVialNo>",
        "\t\t\t\t</Values>",
        "\t\t\t</Substance>",
        "\t\t\t<Substance>",
        "\t\t\t\t<SubstanceName>Glucose</SubstanceName>",
        "\t\t\t\t<Location>Blod</Location>",
        "\t\t\t\t<Unit>mM</Unit>",
        "\t\t\t\t<Values>",
        "\t\t\t\t\t<Time>2018-11-25T01:00:00</Time>",
        "\t\t\t\t\t<Value>1</Value>",
        "\t\t\t\t\t<ID>ID1</ID>",
        "\t\t\t\t\t<OriginalTimeStamp>2018-11-25T00:01:41</OriginalTimeStamp>",
        "\t\t\t\t\t<UserVialNo>V1</UserVialNo>",
        "\t\t\t\t</Values>",
        "\t\t\t</Substance>",
        "\t\t\t<Substance>",
        "\t\t\t\t<SubstanceName>Glucose</SubstanceName>",
        "\t\t\t\t<Location>Blod</Location>",
        "\t\t\t\t<Unit>mM</Unit>",
        "\t\t\t\t<Values>",
        "\t\t\t\t\t<Time>2018-11-25T01:00:00</Time>",
        "\t\t\t\t\t<Value>1000000</Value>",
        "\t\t\t\t\t<ID>ID1</ID>",
        "\t\t\t\t\t<OriginalTimeStamp>2018-11-25T00:01:41</OriginalTimeStamp>",
        "\t\t\t\t\t<UserVialNo>V1</UserVialNo>",
        "\t\t\t\t</Values>",
        "\t\t\t</Substance>",
        "\t\t\t<Events>",
        "\t\t\t\t<Time>2018-11-25T01:00:00</Time>",
        "\t\t\t\t<Event>Insulin given</Event>",
        "\t\t\t\t<Time>2018-11-25T02:00:00</Time>",
        "\t\t\t\t<Event>\u00C4ndrad dos</Event>",
        "\t\t\t</Events>",
        "\t\t</MDData>",
        "\t\t<MonitorData>",
        "\t\t\t<Monitor>Bedside</Monitor>",
        "\t\t\t<MonitorID>MX-1</MonitorID>",
        "\t\t\t<Parameter>",
        "\t\t\t\t<Name>HR</Name>",
        "\t\t\t\t<DisplayedName>HR</DisplayedName>",
        "\t\t\t\t<ID>HR-ID</ID>",
        "\t\t\t\t<Unit>bpm</Unit>",
        "\t\t\t\t<Values>",
        "\t\t\t\t\t<ValueGroup>",
        "\t\t\t\t\t\t<Start>2018-11-25T10:00:00</Start>",
        "\t\t\t\t\t\t<Interval>PT1M</Interval>",
        "\t\t\t\t\t\t<Count>5</Count>",
        "\t\t\t\t\t\t<MultiValue>60\t5.2\t12\t0\t61</MultiValue>",
        "\t\t\t\t\t</ValueGroup>",
        "\t\t\t\t\t<Time>2018-11-25T10:05:30</Time>",
        "\t\t\t\t\t<Value>62</Value>",
        "\t\t\t\t\t<Time>2018-11-25T10:09:00</Time>",
        "\t\t\t\t\t<Value>63</Value>",
        "\t\t\t\t\t<Time>2018-11-25T10:10:00</Time>",
        "\t\t\t\t\t<Value>64</Value>",
        "\t\t\t\t</Values>",
        "\t\t\t</Parameter>",
        "\t\t\t<Parameter>",
        "\t\t\t\t<Name>ABP</Name>",
        "\t\t\t\t<ExtraName>sys</ExtraName>",
        "\t\t\t\t<DisplayedName>ABP</DisplayedName>",
        "\t\t\t\t<Unit>mmHg</Unit>",
        "\t\t\t\t<Location>Radial</Location>",
        "\t\t\t\t<Values>",
        "\t\t\t\t\t<Time>2018-11-25T10:00:01</Time>",
        "\t\t\t\t\t<Value>120</Value>",
        "\t\t\t\t</Values>",
        "\t\t\t</Parameter>",
        "\t\t</MonitorData>",
        "\t\t<MonitorData>",
        "\t\t\t<Monitor>Spare</Monitor>",
        "\t\t\t<Parameter>",
        "\t\t\t\t<Name>SpO2</Name>",
        "\t\t\t\t<DisplayedName>SpO2</DisplayedName>",
        "\t\t\t\t<Unit>%</Unit>",
        "\t\t\t\t<Values>",
        "\t\t\t\t\t<Time>2018-11-25T10:00:00</Time>",
        "\t\t\t\t\t<Value>97</Value>",
        "\t\t\t\t</Values>",
        "\t\t\t</Parameter>",
        "\t\t</MonitorData>",
        "\t</AutoCollected>",
        "</VorelExport>",
    });
    // Compared as text first, which makes a failure readable, and then as bytes, which also
    // catches differences that decoding would hide.
    EXPECT_EQ(QString::fromUtf8(ReadFileBytes(Output())), QString::fromUtf8(expected));
    EXPECT_EQ(ReadFileBytes(Output()), expected);
    // A second opinion from an outside parser: the comparison shows that the file is as expected,
    // this that the expected file is well-formed. The test fails where the tool is not installed.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint (libxml2-utils) checks the export";
    EXPECT_EQ(QProcess::execute(xmllint, {QStringLiteral("--noout"), Output()}), 0);
    // Nothing was left out that a user needs to hear of: files of another patient and folders that
    // are not searched are passed over silently.
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join('|').toStdString();
    // One wait cursor covers the whole export, and a depth of 0 shows that it was taken back.
    EXPECT_EQ(UI->HourglassCount, 1);
    EXPECT_EQ(UI->HourglassDepth, 0);
}

TEST_F(SimpleXmlExport, WithDefinitionsACareBlockHoldsTheCategorizationsElementTree)
{
    PutWholeFolder();
    RunExport(true);
    const QString written = QString::fromUtf8(ReadFileBytes(Output()));
    // With definitions the Categorization element holds the category tree in place of the bare
    // name, so the short form must not appear as well.
    EXPECT_TRUE(written.contains(QStringLiteral("\t\t<Demographics>\r\n\t\t\t<Categorization>\r\n\t\t\t\t<Category>\r\n"
                                                "\t\t\t\t\t<CategoryName>Demographics</CategoryName>\r\n")))
        << written.toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral("<Categorization>Demographics</Categorization>")));
    // The search starts after the first line because the XML declaration has attributes itself.
    EXPECT_FALSE(written.mid(written.indexOf(QLatin1Char('\n'))).contains(QStringLiteral("=\""))) << "no attributes";
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty());
    EXPECT_EQ(QProcess::execute(xmllint, {QStringLiteral("--noout"), Output()}), 0);
}

TEST_F(SimpleXmlExport, AFolderWithoutAnalyzerPatientFileRaisesAndWritesNothing)
{
    PutCareFile("once.vrl", kOnceOnlyCareDataTag, kPatientID, *Demographics, {{kTen, {{1}, {0}}}});
    // A care data file alone is not enough: the patient comes from the analyzer file, so without
    // it the export stops before the output is created.
    EXPECT_EQ(MessageOf([&] { RunExport(); }),
              QStringLiteral("The folder \"%1\" holds no readable analyzer patient data file; nothing was exported.")
                  .arg(QDir::toNativeSeparators(Folder())));
    EXPECT_FALSE(QFileInfo::exists(Output()));

    // A damaged one that cannot be read at all leaves an earlier export as it was.
    WriteFileBytes(Output(), "earlier export");
    WriteFileBytes(Folder() + "patient", "not an analyzer file");
    // MessageOf answers this marker when nothing was raised, so the check asks for some exception
    // without fixing its text.
    EXPECT_NE(MessageOf([&] { RunExport(); }), QStringLiteral("<nothing raised>"));
    EXPECT_EQ(ReadFileBytes(Output()), "earlier export");
    // The wait cursor is also given back when the export ends by raising.
    EXPECT_EQ(UI->HourglassDepth, 0);
}

TEST_F(SimpleXmlExport, ACareDataFileThatCannotBeLoadedRaisesAndLeavesNoPartialFile)
{
    PutWholeFolder();
    QByteArray once = ReadFileBytes(Folder() + "Once.VRL");
    // Changing the last byte leaves the tag and the content readable, so the file is recognised as
    // care data and fails only at the checksum.
    once[once.size() - 1] = static_cast<char>(once.back() ^ 0x5A); // the checksum, after the tag
    WriteFileBytes(Folder() + "Once.VRL", once);
    // With an earlier export in place the test can tell a replaced or emptied output from one that
    // was left alone.
    WriteFileBytes(Output(), "earlier export");
    EXPECT_EQ(MessageOf([&] { RunExport(); }), Folder() + QStringLiteral("Once.VRL has a checksum error."));
    EXPECT_EQ(ReadFileBytes(Output()), "earlier export");
    // Only the files directly in the temporary folder are listed; the patient folder is a
    // directory and does not count.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("export.xml")})
        << "no temporary file left behind";
}

// A recording grows record by record: one cut short at its end (a crash, a full disk) still
// holds the patient's values before the cut, and the export carries them, as a plot shows them.
TEST_F(SimpleXmlExport, ARecordingWithATornEndIsExportedUpToItAndReportedOnce)
{
    PutWholeFolder();
    const QString bedside = Folder() + "bedside.vrl";
    WriteFileBytes(bedside, ReadFileBytes(bedside).chopped(3)); // the last data record cut short
    RunExport();
    const QString written = QString::fromUtf8(ReadFileBytes(Output()));
    EXPECT_TRUE(written.contains(QStringLiteral("<Monitor>Bedside</Monitor>")));
    EXPECT_TRUE(written.contains(QStringLiteral("<Monitor>Spare</Monitor>")));
    // The two lists exclude each other here: a recording exported up to its torn end counts as
    // partly read and not as skipped.
    EXPECT_TRUE(Export->GetSkippedRecordings().isEmpty());
    EXPECT_EQ(Export->GetPartlyReadRecordings(), QStringList{QDir::toNativeSeparators(bedside)});
    // There is a single message for the whole export, and it is a warning, as the file was written
    // all the same.
    ASSERT_EQ(UI->Entries.size(), 1) << UI->Texts().join('|').toStdString();
    EXPECT_EQ(UI->Entries[0].Type, mtWarning);
    EXPECT_EQ(UI->Entries[0].Text, QStringLiteral("These recordings end in a damaged or incomplete record; the export "
                                                  "holds what was recorded before it:\n") +
                                       QDir::toNativeSeparators(bedside));

    // Without the damaged recording nothing is reported.
    QFile::remove(bedside);
    // The same export object runs again, so its lists must start empty each time. The count of
    // messages stays at 1 because the recorder still holds the one from the first run.
    RunExport();
    EXPECT_TRUE(Export->GetSkippedRecordings().isEmpty());
    EXPECT_EQ(UI->Entries.size(), 1);
    EXPECT_TRUE(Export->GetPartlyReadRecordings().isEmpty());
}

TEST_F(SimpleXmlExport, AFileWhoseHeadNamesNoKindIsLeftOutAndReported)
{
    PutWholeFolder();
    // A recording cut inside its head, and a file below "XML-FILES" that is no record stream.
    const QString bedside = Folder() + "bedside.vrl";
    // Twenty bytes do not complete the head, so neither monitor nor patient can be read and
    // nothing of the recording can be exported. A cut behind the head would only shorten it.
    WriteFileBytes(bedside, ReadFileBytes(bedside).left(20));
    const QString junk = Folder() + "xml-files/sub/junk.vrl";
    WriteFileBytes(junk, "not a record stream");
    // The folder's display name is neither and is passed over without a word.
    WriteFileBytes(Folder() + "Patient.vrl", PatientDisplayFileBytes("Karin Svensson"));
    RunExport();
    const QString written = QString::fromUtf8(ReadFileBytes(Output()));
    // The closing tag shows that the unreadable files did not end the export early.
    EXPECT_TRUE(written.endsWith(QStringLiteral("</VorelExport>\r\n")));
    EXPECT_FALSE(written.contains(QStringLiteral("<Monitor>Bedside</Monitor>")));
    EXPECT_TRUE(written.contains(QStringLiteral("<Monitor>Spare</Monitor>")));
    // Files of the folder itself are named before those of its subfolders, and the message lists
    // them in the same order.
    const QStringList skipped{QDir::toNativeSeparators(bedside), QDir::toNativeSeparators(junk)};
    EXPECT_EQ(Export->GetSkippedRecordings(), skipped);
    ASSERT_EQ(UI->Entries.size(), 1) << UI->Texts().join('|').toStdString();
    EXPECT_EQ(UI->Entries[0].Text,
              QStringLiteral("These files could not be read and are missing from the export:\n") + skipped.join('\n'));
}

TEST_F(SimpleXmlExport, AnOutputFileThatCannotBeCreatedRaisesTheFileError)
{
    PutWholeFolder();
    // A plain file stands where the output's folder should be, so creating the output below it
    // must fail.
    WriteFileBytes(Dir.filePath("plain"), "a file, not a folder");
    const QString output = Dir.filePath("plain/export.xml");
    // Asks for the file error class in particular. Only the start of its text is compared, up to
    // the path.
    const QString message =
        MessageOf<EInOutError>([&] { Export->ExportToFile(output, {}, {}, Folder(), Reader, nullptr, false); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot create file \"%1\"").arg(output))) << message.toStdString();
}

TEST_F(SimpleXmlExport, SeededDamageOfTheAnalyzerFileOrARecordingNeverLeavesAPartialFile)
{
    PutWholeFolder();
    // One target is the analyzer file, which the export cannot do without, and the other a
    // recording, which it can leave out.
    const struct
    {
        const char *File;
        uint32_t Seed;
    } damaged[] = {{"PATIENT", 71}, {"bedside.vrl", 171}};
    for (const auto &target : damaged) {
        const QString file = Folder() + target.File;
        const QByteArray original = ReadFileBytes(file);
        ForEachSeededDamage(original, target.Seed, 24, [&](const QByteArray &bytes, int round) {
            WriteFileBytes(file, bytes);
            // The output of the round before is removed, so whatever is found afterwards comes
            // from this round.
            QFile::remove(Output());
            TReadQyv600QyxFiles reader; // a fresh one reads the file again
            reader.SetINIFilePath(Dir.path());
            // Both outcomes are accepted as long as they are whole: the export returns and the
            // file has its closing tag, or it raises and there is no file. Anything in between
            // fails the test.
            try {
                Export->ExportToFile(Output(), {}, {}, Folder(), reader, nullptr, false);
                EXPECT_TRUE(ReadFileBytes(Output()).endsWith("</VorelExport>\r\n")) << target.File << " " << round;
            } catch (const Exception &) {
                EXPECT_FALSE(QFileInfo::exists(Output())) << target.File << " " << round;
            }
        });
        // Puts the undamaged bytes back, so that the next target is the only damaged file in the
        // folder.
        WriteFileBytes(file, original);
    }
}

TEST_F(SimpleXmlExport, CareFilesAndRecordingsBelongToThePatientWhateverTheLetterCaseOfTheID)
{
    PutAnalyzerFile();
    // The ID needs letters for this test, as the fixture's own consists of digits and a dash and
    // has no letter case.
    ASSERT_TRUE(TReadQyv600QyxFiles::ChangePersonalID(Folder() + "PATIENT", "AB-12", "Karin", "Svensson"));
    PutCareFile("episodes.vrl", kOngoingCareDataTag, "ab-12", *Sedation, {{kTen, {{0}}}});
    // Differs from the patient's ID in its last digit and not only in letter case, so its
    // midazolam entry must not be exported.
    PutCareFile("XML-Files/theirs.vrl", kOngoingCareDataTag, "ab-13", *Sedation, {{kTen, {{1}}}});
    TSaveIt &recording = StartRecording("bedside.vrl", "Bedside", "", "Ab-12");
    recording.WriteParameterIndex(0, "HR", "", "", "", "bpm");
    recording.WriteSingleMonitorData(0, kTen, 60);
    RunExport();
    const QString written = QString::fromUtf8(ReadFileBytes(Output()));
    EXPECT_TRUE(written.contains(QStringLiteral("<PatientID>AB-12</PatientID>")));
    // One block stands for the matching care file; a second one would come from the other
    // patient's.
    EXPECT_EQ(written.count(QStringLiteral("<Sedation>")), 1);
    EXPECT_TRUE(written.contains(QStringLiteral("<Item>propofol &lt;2%&gt;</Item>")));
    EXPECT_FALSE(written.contains(QStringLiteral("<Item>midazolam</Item>")));
    EXPECT_TRUE(written.contains(QStringLiteral("<Monitor>Bedside</Monitor>")));
}

TEST_F(SimpleXmlExport, ACareDataFileLargerThanTheScannedHeadIsFoundByItsTag)
{
    PutAnalyzerFile();
    std::vector<TCareEntry> entries;
    // The entries lie a minute apart and take propofol and midazolam in turn. Their number serves
    // to make the file large.
    for (int i = 0; i < 3000; ++i)
        entries.push_back({kTen + i * 60 * kSecond, {{i % 2}}});
    PutCareFile("large.vrl", kOngoingCareDataTag, kPatientID, *Sedation, entries);
    // The test would prove nothing with a small file, so it first makes sure that the size is
    // above 64 KiB.
    ASSERT_GT(QFileInfo(Folder() + "large.vrl").size(), 64 * 1024);
    RunExport();
    // All entries must be there, not just those in the part that is looked at to recognise the
    // file.
    EXPECT_EQ(QString::fromUtf8(ReadFileBytes(Output())).count(QStringLiteral("<Entry>")), 3000);
}

TEST_F(SimpleXmlExport, CharactersXmlDoesNotAllowAreLeftOutOfTheTextsOfARecording)
{
    PutAnalyzerFile();
    for (const NonXmlText &c : NonXmlTexts()) {
        SCOPED_TRACE(c.What);
        // Each round starts without the recording of the round before, so the output holds only
        // the current text.
        QFile::remove(Folder() + "recording.vrl");
        TSaveIt &recording = StartRecording("recording.vrl", c.Text, "", kPatientID);
        // The same text goes in as the monitor, the parameter's name and its unit, so that each of
        // these places has to drop the characters.
        recording.WriteParameterIndex(0, c.Text, "", "", "", c.Text);
        recording.WriteSingleMonitorData(0, kTen, 60);
        RunExport();
        const QByteArray written = ReadFileBytes(Output());
        // An empty complaint means that the parser accepted the whole output.
        EXPECT_EQ(XmlLintComplaint(written), QString());
        // The monitor, the parameter's name (and the name shown) and its unit.
        EXPECT_GE(XmlTextsOf(written).count(c.Kept), 3) << XmlTextsOf(written).join('|').toStdString();
    }
}

namespace {

// The events file of the folder, as the program keeps the events entered for the patient.
void PutEventsFile(const QString &FileName, std::initializer_list<std::pair<double, const char *>> Events)
{
    // The recorder is given the address of this local serie, so Save has to run before the
    // function ends.
    TEventSerie serie(nullptr);
    for (const auto &[time, text] : Events) {
        auto point = std::make_unique<TEventPoint>(time, 1);
        // Read as UTF-8 because the texts hold characters such as the degree sign.
        point->SetText(QString::fromUtf8(text));
        serie.GetDataSet()->AddPoint(std::move(point));
    }
    TSaveIt writer;
    writer.FileName = FileName;
    writer.FileType = ftSingleEventSerie;
    writer.SaveObject = &serie;
    writer.Save();
}

// The lines from "<Events>" to "</Events>" of the written file.
QByteArray EventsElementOf(const QByteArray &Written)
{
    const qsizetype from = Written.indexOf("\t\t\t<Events>");
    const qsizetype to = Written.indexOf("</Events>\r\n");
    // The 11 is the length of the closing tag, 9 characters, with its CR LF. If either tag is not
    // found, the result is empty, which fails the comparison in the calling test.
    return from < 0 || to < 0 ? QByteArray() : Written.mid(from, to + 11 - from);
}

} // namespace

TEST_F(SimpleXmlExport, TheEventsStoredForThePatientJoinThoseOfThePatientFileInTimeOrder)
{
    PutAnalyzerFile(); // events at 01:00 and 02:00
    // The stored events fall at 01:30 and 03:00, one between the two of the patient file and one
    // after them. Simply appending one list to the other would give the wrong order.
    PutEventsFile(Folder() + "Events.vrl", {{kSampleDay + 1.5 / 24, "Fever"}, {kSampleDay + 3.0 / 24, "Chill <39°>"}});
    RunExport();
    const QByteArray written = ReadFileBytes(Output());
    // The angle brackets come out escaped and the degree sign as the UTF-8 bytes C2 B0, so stored
    // events are encoded like those of the patient file.
    EXPECT_EQ(EventsElementOf(written), QByteArray("\t\t\t<Events>\r\n"
                                                   "\t\t\t\t<Time>2018-11-25T01:00:00</Time>\r\n"
                                                   "\t\t\t\t<Event>Insulin given</Event>\r\n"
                                                   "\t\t\t\t<Time>2018-11-25T01:30:00</Time>\r\n"
                                                   "\t\t\t\t<Event>Fever</Event>\r\n"
                                                   "\t\t\t\t<Time>2018-11-25T02:00:00</Time>\r\n"
                                                   "\t\t\t\t<Event>\xC3\x84ndrad dos</Event>\r\n"
                                                   "\t\t\t\t<Time>2018-11-25T03:00:00</Time>\r\n"
                                                   "\t\t\t\t<Event>Chill &lt;39\xC2\xB0&gt;</Event>\r\n"
                                                   "\t\t\t</Events>\r\n"));
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join('|').toStdString();
    EXPECT_FALSE(written.contains("<Monitor>")) << "the events file is no recording";
}

TEST_F(SimpleXmlExport, AnEventsFileThatCannotBeReadIsNamedAmongTheFilesLeftOut)
{
    PutAnalyzerFile();
    const QString events = Folder() + "EVENTS.VRL";
    PutEventsFile(events, {{kSampleDay + 1.5 / 24, "Fever"}});
    // Unlike a recording with a torn end, an events file cut short is left out whole: Fever must
    // not appear, although only the last three bytes are gone.
    WriteFileBytes(events, ReadFileBytes(events).chopped(3));
    RunExport();
    const QByteArray written = ReadFileBytes(Output());
    // The events of the patient file itself are still exported.
    EXPECT_TRUE(written.contains("<Event>Insulin given</Event>"));
    EXPECT_FALSE(written.contains("Fever"));
    EXPECT_EQ(Export->GetSkippedRecordings(), QStringList{QDir::toNativeSeparators(events)});
    ASSERT_EQ(UI->Entries.size(), 1) << UI->Texts().join('|').toStdString();
    EXPECT_EQ(UI->Entries[0].Text, QStringLiteral("These files could not be read and are missing from the export:\n") +
                                       QDir::toNativeSeparators(events));
}

// A 3 GB file among the folder's files is read no further than its records reach: junk is left
// out from its head, a recording larger than any saved file is refused unread, and a care data
// file is read to the end of its records; the export ends in moments, with a few megabytes read.
TEST_F(SimpleXmlExport, A3GBFileInTheFolderIsReadOnlyAsFarAsItsRecordsReach)
{
    PutWholeFolder();
    const QString episodes = Folder() + "episodes.vrl";
    const QString bedside = Folder() + "bedside.vrl";
    // An empty head leaves a file of nothing but zeros. The recording's head is the whole of
    // bedside.vrl under a new name, and the care data file is enlarged where it stands. Only the
    // last one is still read and exported.
    const struct
    {
        const char *Name;
        QString File;
        QByteArray Head;
        bool Skipped;
    } cases[] = {
        {"zeros", Folder() + "junk.vrl", QByteArray(), true},
        {"a recording's head", Folder() + "grown.vrl", ReadFileBytes(bedside), true},
        {"a care data file", episodes, ReadFileBytes(episodes), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The content is kept to undo the change after the round; a file that is not there reads
        // as "<missing>", which marks it for removal.
        const QByteArray before = ReadFileBytes(c.File);
        WriteFileBytes(c.File, c.Head);
        // Stretches the file behind its records to 3 * 1024 * 1024 * 1024 = 3,221,225,472 bytes.
        // The 64-bit type is needed because this number does not fit into a 32-bit int.
        ASSERT_TRUE(QFile::resize(c.File, qint64{3} << 30));
        UI->Entries.clear();
        // Taken just before the export and after the test's own reading, so the difference holds
        // only what was read during the export.
        const int64_t read = BytesReadSoFar();
        QElapsedTimer timer;
        timer.start();
        ASSERT_NO_THROW(RunExport());
        EXPECT_LT(timer.elapsed(), 10000);
        // The limit is 100 MiB, about a thirtieth of the file, so reading it through even once
        // would exceed it.
        EXPECT_LT(BytesReadSoFar() - read, int64_t{100} << 20);
        const QString written = QString::fromUtf8(ReadFileBytes(Output()));
        EXPECT_TRUE(written.contains(QStringLiteral("<Monitor>Spare</Monitor>")));
        // The care data file's entries are all there behind its records.
        EXPECT_EQ(written.count(QStringLiteral("<Sedation>")), 2) << written.toStdString();
        EXPECT_EQ(Export->GetSkippedRecordings().contains(QDir::toNativeSeparators(c.File)), c.Skipped);
        // Restoring the folder also gets rid of the enlarged file, so each round has just one of
        // them.
        if (before == "<missing>")
            QFile::remove(c.File);
        else
            WriteFileBytes(c.File, before);
    }
}
