/*
 * Checks the XML that the writer produces from series held in memory. The fixture fills in the
 * admission and patient fields, Add queues one recording at a time, and GenerateXml then writes
 * everything queued to a file whose bytes the tests examine. The first test also feeds the file to
 * the reader, so writer and reader are held to the same format. Others cover a missing patient, a
 * shifted data set, an unwritable path and characters that XML forbids.
 */
#include "core/format/qyv_str_to_date_time.h"
#include "core/series/serie.h"
#include "core/text/xml_convert.h"
#include "platform/xml/xml_document.h"
#include "plexa_fixture.h"
#include "plexa_series.h"
#include "sources/readers/plexa/plexa_writer.h"
#include "support/xml_check.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// Both documents on one line each, as parsed: layout and quoting no longer differ.
QString Canonical(const QByteArray &Bytes)
{
    TXmlDocument document;
    document.LoadFromBytes(Bytes);
    return document.SaveToXml();
}

class PlexaWriterTest : public PlexaReaderTest
{
protected:
    // The fixed clock is what makes the output repeatable: its time comes back as the
    // AdmissionDate in the expected document.
    PlexaWriterTest() : Clock(At("2024-05-06T07:08:09")), Writer(&Clock)
    {
        Writer.theGuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
        Writer.theNote = "Demo";
        Writer.thePatientID = "P:1/2";
        Writer.theFirstName = "Ann";
        Writer.theLastName = "Berg";
        // The offset counts in days, so 1.5 moves 2006-02-24T10:00 to 2006-02-25T22:00.
        Writer.theOffset = 1.5;
    }

    // The four lists run in parallel: entry i of each describes recording i, so they must grow
    // together. Only the address of the series is stored, so the caller has to keep the series
    // alive until GenerateXml has returned.
    void Add(const TSerie &Series, const QString &Catheter, const QString &Substance, const QString &Unit)
    {
        Writer.theSeries.push_back(&Series);
        Writer.theCatheters << Catheter;
        Writer.theSubstances << Substance;
        Writer.theUnits << Unit;
    }

    // Must stay declared before Writer: members are constructed in declaration order, and Writer
    // is given this clock's address.
    TFixedClock Clock;
    TPlexaWriter Writer;
};

} // namespace

TEST_F(PlexaWriterTest, WritesOneAdmissionWithARecordingPerSeries)
{
    const auto glucose = SeriesOf({{"2006-02-24T10:00:00", 5.5}, {"2006-02-24T10:20:00", 6.25}});
    const auto lactate = SeriesOf({{"2006-02-24T11:00:00", 1}});
    Add(*glucose, "Brain", "Glucose", "mmol/L");
    Add(*lactate, "Muscle", "Lactate", QString::fromUtf8("\xC2\xB5M"));
    const QString file = Write("demo.xml", {});
    Writer.GenerateXml(file);

    // Each Start repeats the time of the recording's first measurement, offset included. The bytes
    // C2 B5 are the micro sign in UTF-8; the escape ends before the M because M is not a
    // hexadecimal digit.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<Plexa version=\"1.0\">\n"
        "  <Admission final=\"Yes\" dataHasBeenReduced=\"Yes\">\n"
        "    <UniqueID>0f8fad5b-d9cb-469f-a165-70867728950e</UniqueID>\n"
        "    <Machine>JUXvorel demodata</Machine>\n"
        "    <AdmissionDate>2024-05-06T07:08:09</AdmissionDate>\n"
        "    <AdmissionNote>Demo</AdmissionNote>\n"
        "    <Patient><PatientID>P:1/2</PatientID><FirstName>Ann</FirstName><LastName>Berg</LastName></Patient>\n"
        "    <Recording Unit=\"mmol/L\">\n"
        "      <CatheterLocation>Brain</CatheterLocation><AnalyteCode>Glucose</AnalyteCode>\n"
        "      <Start>2006-02-25T22:00:00</Start>\n"
        "      "
        "<Measurement><TimeStamp>2006-02-25T22:00:00</TimeStamp><Concentration>5.5</Concentration></Measurement>\n"
        "      "
        "<Measurement><TimeStamp>2006-02-25T22:20:00</TimeStamp><Concentration>6.25</Concentration></Measurement>\n"
        "    </Recording>\n"
        "    <Recording Unit=\"\xC2\xB5M\">\n"
        "      <CatheterLocation>Muscle</CatheterLocation><AnalyteCode>Lactate</AnalyteCode>\n"
        "      <Start>2006-02-25T23:00:00</Start>\n"
        "      <Measurement><TimeStamp>2006-02-25T23:00:00</TimeStamp><Concentration>1</Concentration></Measurement>\n"
        "    </Recording>\n"
        "  </Admission>\n"
        "</Plexa>\n";
    const QByteArray written = ReadFileBytes(file);
    EXPECT_EQ(Canonical(written), Canonical(expected));
    // Checked on the raw bytes, since the canonical form would hide a difference in how the
    // declaration is quoted.
    EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\"")) << written.left(60).toStdString();

    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    // An optional extra check: where xmllint is not installed, the test goes on without it. With
    // --noout it prints no document, and exit code 0 means the file parsed.
    if (!xmllint.isEmpty()) {
        EXPECT_EQ(QProcess::execute(xmllint, {"--noout", file}), 0);
    }

    // The reader takes the file back as the same series, moved by the offset.
    ASSERT_TRUE(BrowseFile(file));
    // The recording is looked up by its catheter location, and the series hangs on the first child
    // below that.
    TBrowseItem *brain = Son(Items[0], "Brain");
    ASSERT_NE(brain, nullptr);
    const auto series = Data(Sons(brain)[0]);
    ASSERT_EQ(series.size(), 1u);
    ASSERT_EQ(series[0]->GetDataSet()->Count(), 2);
    EXPECT_DOUBLE_EQ(PointOf(*series[0], 0)->XValue, At("2006-02-25T22:00:00"));
    EXPECT_DOUBLE_EQ(PointOf(*series[0], 1)->YValue, 6.25);
    EXPECT_EQ(series[0]->GetDataSet()->GetUnitInDataSourceY(), "mmol/L");
}

TEST_F(PlexaWriterTest, AnEmptyPatientIDWritesNoPatient)
{
    Writer.thePatientID.clear();
    const auto glucose = SeriesOf({{"2006-02-24T10:00:00", 5.5}});
    Add(*glucose, "Brain", "Glucose", "mM");
    const QString file = Write("demo.xml", {});
    Writer.GenerateXml(file);
    const QByteArray written = ReadFileBytes(file);
    // The open-ended tag text matches both Patient and PatientID, so neither element may appear,
    // while the rest of the admission is still written.
    EXPECT_FALSE(written.contains("<Patient"));
    EXPECT_TRUE(written.contains("<AdmissionNote>Demo</AdmissionNote>"));
}

TEST_F(PlexaWriterTest, AMovedSeriesIsWrittenWhereItIsShown)
{
    const auto glucose = SeriesOf({{"2006-02-24T10:00:00", 5.5}, {"2006-02-24T10:30:00", 6}});
    // A quarter of a day is six hours, so 10:00 must come out as 16:00 and 10:30 as 16:30. The
    // writer's own offset is set to 0 so that only the shift of the data set can cause this.
    glucose->GetDataSet()->SetOffsetXNoEvent(0.25);
    Writer.theOffset = 0;
    Add(*glucose, "Brain", "Glucose", "mM");
    const QString file = Write("demo.xml", {});
    Writer.GenerateXml(file);
    const QByteArray written = ReadFileBytes(file);
    EXPECT_TRUE(written.contains("<Start>2006-02-24T16:00:00</Start>")) << written.toStdString();
    EXPECT_TRUE(written.contains("<TimeStamp>2006-02-24T16:00:00</TimeStamp>"));
    EXPECT_TRUE(written.contains("<TimeStamp>2006-02-24T16:30:00</TimeStamp>"));
}

TEST_F(PlexaWriterTest, AFolderThatCannotBeWrittenRaisesAndLeavesNoFile)
{
    const auto glucose = SeriesOf({{"2006-02-24T10:00:00", 5.5}});
    Add(*glucose, "Brain", "Glucose", "mM");
    // An ordinary file stands where the path needs a folder, so creating demo.xml below it fails
    // whatever rights the user running the test has. Its content must still be "x" afterwards.
    const QString blocker = Write("not-a-folder", "x");
    EXPECT_THROW(Writer.GenerateXml(blocker + "/demo.xml"), Exception);
    EXPECT_EQ(ReadFileBytes(blocker), "x");
}

TEST_F(PlexaWriterTest, CharactersXmlDoesNotAllowAreLeftOutOfNoteNamesAndRecordings)
{
    const auto glucose = SeriesOf({{"2006-02-24T10:00:00", 5.5}});
    for (const NonXmlText &c : NonXmlTexts()) {
        SCOPED_TRACE(c.What);
        Writer.theNote = c.Text;
        Writer.theFirstName = c.Text;
        Writer.theLastName = c.Text;
        // The same Writer serves every round, so all four lists are emptied together; otherwise
        // recordings from earlier texts would be written again and the lists could fall out of
        // step.
        Writer.theSeries.clear();
        Writer.theCatheters.clear();
        Writer.theSubstances.clear();
        Writer.theUnits.clear();
        Add(*glucose, c.Text, "Glucose", c.Text);
        const QString file = Write("demo.xml", {});
        Writer.GenerateXml(file);
        const QByteArray written = ReadFileBytes(file);
        EXPECT_EQ(XmlLintComplaint(written), QString());
        // The note, both names, the catheter and the unit.
        EXPECT_EQ(XmlTextsOf(written).count(c.Kept), 5) << XmlTextsOf(written).join('|').toStdString();
    }
}
