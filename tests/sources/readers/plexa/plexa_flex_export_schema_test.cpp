/*
 * Tests the typed access to PLEXA export documents, for loading a file and for building a new one.
 * Loaded documents are read through objects for admission, recording and measurement, and a second
 * reader takes all the fields of a measurement in one pass and has to agree with the single
 * getters. Defaults, conversion errors and missing required elements are checked by the exact
 * value or message. A loaded document refuses changes, while one from NewPlexa is filled by Add,
 * Insert and the setters and compared as saved XML.
 */
#include "sources/readers/plexa/plexa_flex_export_schema.h"

#include "platform/base/exception.h"
#include "platform/xml/xml_error.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/raised_message.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class PlexaBinding : public ::testing::Test
{
protected:
    std::unique_ptr<TXMLPlexa> Load(const QByteArray &Xml)
    {
        // The same file name is used for every load, so a later call in a test replaces the file
        // of an earlier one.
        const QString fileName = Dir.filePath(QStringLiteral("export.xml"));
        WriteFileBytes(fileName, Xml);
        return LoadPlexa(fileName);
    }
    QString LoadError(const QByteArray &Xml)
    {
        // The loaded document is dropped at once; only the message of the exception counts.
        return MessageOf([&] { Load(Xml); });
    }

    QTemporaryDir Dir;
};

// The first admission has every element, the second only a few. In the same way the first
// measurement is complete, while the second has an empty concentration and none of the optional
// elements, so one document covers both the values and the defaults.
const QByteArray kFull = R"(<?xml version="1.0" encoding="UTF-8"?>
<Plexa version="1.0">
  <Admission final="true" dataHasBeenReduced="false">
    <UniqueID>A-1</UniqueID>
    <Machine>M 7</Machine>
    <AdmissionDate>2024-03-05T07:08:09</AdmissionDate>
    <AdmissionEndDate>2024-03-06T07:08:09</AdmissionEndDate>
    <AdmissionNote>note</AdmissionNote>
    <Patient><PatientID>P1</PatientID><FirstName>Ann</FirstName><LastName>Berg</LastName></Patient>
    <Recording Unit="mmol/L">
      <CatheterLocation>Brain</CatheterLocation>
      <AnalyteCode>Glucose</AnalyteCode>
      <Start>2024-03-05T08:00:00</Start>
      <Measurement>
        <TimeStamp>2024-03-05T08:10:00</TimeStamp>
        <Concentration>1.25</Concentration>
        <AttemptNo>2</AttemptNo>
        <Hidden>true</Hidden>
        <VialID>V9</VialID>
        <Status>above reportable range</Status>
      </Measurement>
      <Measurement>
        <TimeStamp>2024-03-05T08:20:00</TimeStamp>
        <Concentration></Concentration>
      </Measurement>
    </Recording>
  </Admission>
  <Admission>
    <UniqueID>A-2</UniqueID>
    <Machine>M 7</Machine>
    <AdmissionDate>2024-04-01T00:00:00</AdmissionDate>
    <AdmissionNote/>
  </Admission>
</Plexa>
)";

} // namespace

TEST_F(PlexaBinding, ReadsEveryElementAndTheDefaultsOfMissingOnes)
{
    const std::unique_ptr<TXMLPlexa> plexa = Load(kFull);
    EXPECT_EQ(plexa->Get_Version(), "1.0");
    ASSERT_EQ(plexa->Get_Count(), 2);

    const TXMLAdmission first = plexa->Get_Admission(0);
    // The admission's flags are read as the text of the attribute and not as a boolean, so a
    // missing one can be told from "false".
    EXPECT_EQ(first.Get_final(), "true");
    EXPECT_EQ(first.Get_dataHasBeenReduced(), "false");
    EXPECT_EQ(first.Get_UniqueID(), "A-1");
    EXPECT_EQ(first.Get_Machine(), "M 7");
    EXPECT_EQ(first.Get_AdmissionDate(), "2024-03-05T07:08:09");
    EXPECT_EQ(first.Get_AdmissionEndDate(), "2024-03-06T07:08:09");
    EXPECT_EQ(first.Get_AdmissionNote(), "note");
    // The patient is optional, so it has to be checked for a value before it is used.
    ASSERT_TRUE(first.Get_Patient().has_value());
    EXPECT_EQ(first.Get_Patient()->Get_PatientID(), "P1");
    EXPECT_EQ(first.Get_Patient()->Get_FirstName(), "Ann");
    EXPECT_EQ(first.Get_Patient()->Get_LastName(), "Berg");

    const TXMLRecordingList recordings = first.Get_Recording();
    ASSERT_EQ(recordings.Get_Count(), 1);
    const TXMLRecording recording = recordings.Get_Item(0);
    EXPECT_EQ(recording.Get_Unit(), "mmol/L");
    EXPECT_EQ(recording.Get_CatheterLocation(), "Brain");
    EXPECT_EQ(recording.Get_AnalyteCode(), "Glucose");
    EXPECT_EQ(recording.Get_Start(), "2024-03-05T08:00:00");

    const TXMLMeasurementList measurements = recording.Get_Measurement();
    ASSERT_EQ(measurements.Get_Count(), 2);
    const TXMLMeasurement full = measurements.Get_Item(0);
    EXPECT_EQ(full.Get_TimeStamp(), "2024-03-05T08:10:00");
    EXPECT_EQ(full.Get_Concentration(), 1.25);
    EXPECT_EQ(full.Get_AttemptNo(), 2);
    EXPECT_TRUE(full.Get_Hidden());
    EXPECT_EQ(full.Get_VialID(), "V9");
    EXPECT_EQ(full.Get_Status(), "above reportable range");

    const TXMLMeasurement bare = measurements.Get_Item(1);
    EXPECT_EQ(bare.Get_Concentration(), std::nullopt) << "an empty concentration is no number";
    // Attempt, hidden flag, vial and status are absent from this measurement and read as 0, false,
    // an empty text and "OK".
    EXPECT_EQ(bare.Get_AttemptNo(), 0);
    EXPECT_FALSE(bare.Get_Hidden());
    EXPECT_EQ(bare.Get_VialID(), "");
    EXPECT_EQ(bare.Get_Status(), "OK");

    const TXMLAdmission second = plexa->Get_Admission(1);
    // A missing patient is an empty optional and a missing end date an empty text; neither raises
    // an error.
    EXPECT_FALSE(second.Get_Patient().has_value());
    EXPECT_EQ(second.Get_AdmissionEndDate(), "");
    EXPECT_EQ(second.Get_AdmissionNote(), "");
    EXPECT_EQ(second.Get_final(), "");
    // Without recordings the list is empty but can still be asked for its count.
    EXPECT_EQ(second.Get_Recording().Get_Count(), 0);
    // With two admissions the valid indexes are 0 and 1, so 2 is the first one refused, and the
    // message names it.
    EXPECT_EQ(MessageOf([&] { plexa->Get_Admission(2); }), "List index out of bounds (2)");
}

TEST_F(PlexaBinding, OnePassOverAMeasurementReadsWhatTheGettersRead)
{
    const std::unique_ptr<TXMLPlexa> plexa = Load(kFull);
    const TXMLMeasurementList measurements = plexa->Get_Admission(0).Get_Recording().Get_Item(0).Get_Measurement();
    // Built from one measurement, it offers the same getters. The time stamp is the exception, as
    // it is given as UTF-8 bytes.
    const TXMLMeasurementFields full(measurements.Get_Item(0));
    EXPECT_EQ(full.Get_TimeStampUtf8(), "2024-03-05T08:10:00");
    EXPECT_EQ(full.Get_Concentration(), 1.25);
    EXPECT_EQ(full.Get_AttemptNo(), 2);
    EXPECT_TRUE(full.Get_Hidden());
    EXPECT_EQ(full.Get_VialID(), "V9");
    EXPECT_EQ(full.Get_Status(), "above reportable range");
    const TXMLMeasurementFields bare(measurements.Get_Item(1));
    EXPECT_EQ(bare.Get_Concentration(), std::nullopt);
    EXPECT_EQ(bare.Get_AttemptNo(), 0);
    EXPECT_FALSE(bare.Get_Hidden());
    EXPECT_EQ(bare.Get_VialID(), "");
    EXPECT_EQ(bare.Get_Status(), "OK");

    // The first element of a name counts; a text split by a comment is read whole.
    const std::unique_ptr<TXMLPlexa> odd =
        Load("<Plexa version=\"1.0\"><Admission><Recording><Measurement><VialID>A<!-- c -->B</VialID>"
             "<VialID>second</VialID><Status>O<![CDATA[K]]></Status></Measurement></Recording></Admission></Plexa>");
    const TXMLMeasurement measurement = odd->Get_Admission(0).Get_Recording().Get_Item(0).Get_Measurement().Get_Item(0);
    // Building it succeeds although TimeStamp and Concentration are missing; the error comes only
    // when one of them is asked for.
    const TXMLMeasurementFields fields(measurement);
    // The comment splits the text into "A" and "B", which are joined again. The second VialID has
    // no effect.
    EXPECT_EQ(fields.Get_VialID(), "AB");
    EXPECT_EQ(measurement.Get_VialID(), "AB");
    // Plain text and a CDATA section are joined as well: "O" and "K" give "OK".
    EXPECT_EQ(fields.Get_Status(), "OK");
    EXPECT_EQ(MessageOf([&] { fields.Get_TimeStampUtf8(); }), "Required element TimeStamp is missing.");
    // A missing concentration raises an error, unlike the empty element above, which gives no
    // value.
    EXPECT_EQ(MessageOf([&] { fields.Get_Concentration(); }), "Required element Concentration is missing.");
    EXPECT_EQ(MessageOf([&] { measurement.Get_Concentration(); }), "Required element Concentration is missing.");
}

TEST_F(PlexaBinding, ConvertsNumbersAndBooleansOrNamesTheText)
{
    struct Case
    {
        const char *Element;
        const char *Text;
        const char *Expected; // the value read, or the error
    };
    // Blanks around a number are ignored, but a decimal comma is refused. A blank concentration
    // means no value, whereas an empty attempt number is an error. Hidden accepts just true,
    // false, 1 and 0, in lower case. 99999999999 is above 2147483647, the largest 32-bit integer,
    // and is refused. The concentration of 21 digits reads as 1.23457e+20 because QString::number
    // shows six significant digits by default.
    const Case cases[] = {
        {"Concentration", "2.5", "2.5"},
        {"Concentration", " -0.125 ", "-0.125"},
        {"Concentration", "1e2", "100"},
        {"Concentration", "   ", "empty"},
        {"Concentration", "2,5", "Could not convert 2,5"},
        {"Concentration", "n/a", "Could not convert n/a"},
        {"AttemptNo", "7", "7"},
        {"AttemptNo", "-1", "-1"},
        {"AttemptNo", "1.5", "Could not convert 1.5"},
        {"AttemptNo", "", "Could not convert "},
        {"Hidden", "true", "1"},
        {"Hidden", "1", "1"},
        {"Hidden", "false", "0"},
        {"Hidden", "0", "0"},
        {"Hidden", "True", "Could not convert True"},
        {"Hidden", "yes", "Could not convert yes"},
        {"Concentration", "-7", "-7"},
        {"Concentration", "0012.50", "12.5"},
        {"Concentration", "1.", "1"},
        {"Concentration", "-", "Could not convert -"},
        {"Concentration", "123456789012345678901", "1.23457e+20"},
        {"AttemptNo", "0012", "12"},
        {"AttemptNo", " 3", "3"},
        {"AttemptNo", "99999999999", "Could not convert 99999999999"},
    };
    for (const Case &c : cases) {
        const QByteArray element = QByteArray("<") + c.Element + ">" + c.Text + "</" + c.Element + ">";
        // The document holds nothing but the element under test, so read must ask for that one
        // alone; the required ones it lacks would raise an error.
        const QByteArray xml = "<Plexa version=\"1.0\"><Admission><Recording><Measurement>" + element +
                               "</Measurement></Recording></Admission></Plexa>";
        const std::unique_ptr<TXMLPlexa> plexa = Load(xml);
        const TXMLMeasurement m = plexa->Get_Admission(0).Get_Recording().Get_Item(0).Get_Measurement().Get_Item(0);
        // The getters and the one-pass reading of every field give the same values and errors.
        const auto read = [&c](const auto &Source) {
            // Accepts both ways of reading, since their getters have the same names. Value and
            // error alike come back as text, so one table column can describe either.
            try {
                const QString element = QString::fromLatin1(c.Element);
                if (element == "AttemptNo")
                    return QString::number(Source.Get_AttemptNo());
                // The boolean is converted to an integer here, which is why the table expects 1
                // and 0.
                if (element == "Hidden")
                    return QString::number(Source.Get_Hidden());
                // An empty optional skips this return and reaches "empty" below, so a
                // concentration of 0 would still count as a value.
                if (const std::optional<double> value = Source.Get_Concentration())
                    return QString::number(*value);
                return QStringLiteral("empty");
            } catch (const EConvertError &e) {
                return e.Message();
            }
        };
        EXPECT_EQ(read(m), QString::fromLatin1(c.Expected)) << c.Element << " " << c.Text;
        EXPECT_EQ(read(TXMLMeasurementFields(m)), QString::fromLatin1(c.Expected)) << c.Element << " " << c.Text;
    }
}

TEST_F(PlexaBinding, AMissingRequiredElementIsNamedAndNothingIsCreated)
{
    const std::unique_ptr<TXMLPlexa> plexa =
        Load("<Plexa version=\"1.0\"><Admission><UniqueID>U</UniqueID><Patient/><Recording/></Admission></Plexa>");
    const TXMLAdmission admission = plexa->Get_Admission(0);
    EXPECT_EQ(MessageOf([&] { admission.Get_Machine(); }), "Required element Machine is missing.");
    // The empty Patient element counts as a patient, so the optional has a value and the error
    // comes from the missing ID inside it.
    EXPECT_EQ(MessageOf([&] { admission.Get_Patient()->Get_PatientID(); }), "Required element PatientID is missing.");
    const TXMLRecording recording = admission.Get_Recording().Get_Item(0);
    EXPECT_EQ(MessageOf([&] { recording.Get_CatheterLocation(); }), "Required element CatheterLocation is missing.");
    // The unit is an attribute, and a missing one reads as an empty text instead of raising an
    // error.
    EXPECT_EQ(recording.Get_Unit(), "");
    // Asking for missing elements must not add them: apart from the XML declaration, the saved
    // text is the one that was loaded.
    EXPECT_EQ(plexa->GetDocument().SaveToXml(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Plexa version=\"1.0\"><Admission><UniqueID>U</UniqueID>"
              "<Patient/><Recording/></Admission></Plexa>");
    // Setters are refused on a loaded document, with an error instead of a silent change.
    EXPECT_EQ(MessageOf([&] { admission.Set_Machine("M"); }), "The bedside-analyzer document is read-only.");
}

TEST_F(PlexaBinding, LoadingChecksTheRootAndItsVersion)
{
    // A wrong version, no version and another root with the right version all end in the same
    // message.
    EXPECT_EQ(LoadError("<Plexa version=\"2.0\"/>"), "PLEXA data version mismatch");
    EXPECT_EQ(LoadError("<Plexa/>"), "PLEXA data version mismatch");
    EXPECT_EQ(LoadError("<Sensors version=\"1.0\"/>"), "PLEXA data version mismatch");
    // The root alone is a valid document with no admissions.
    EXPECT_EQ(Load("<Plexa version=\"1.0\"/>")->Get_Count(), 0);
    // Text that is not well-formed fails earlier, in the XML parser, with another exception class.
    // Only the raising is checked and not the wording.
    EXPECT_NE(MessageOf<EXmlError>([&] { Load("<Plexa version=\"1.0\"><Admission>"); }), "<nothing raised>");
    EXPECT_NE(MessageOf<EXmlError>([&] { Load("plain text"); }), "<nothing raised>");
    EXPECT_NE(MessageOf<EXmlError>([&] { Load(""); }), "<nothing raised>");
    // A file that does not exist raises the same class as broken XML, so callers can handle both
    // in one place.
    EXPECT_NE(MessageOf<EXmlError>([&] { LoadPlexa(Dir.filePath("missing.xml")); }), "<nothing raised>");
}

TEST(PlexaBindingWriting, BuildsADocumentWithAddInsertAndTheSetters)
{
    // Unlike a loaded document, a new one accepts changes.
    const std::unique_ptr<TXMLPlexa> plexa = NewPlexa();
    TXMLAdmission second = plexa->Add();
    second.Set_UniqueID("B");
    // Inserted in front of the admission added before, so "A" has to come out ahead of "B"
    // although it was made later.
    TXMLAdmission first = plexa->Insert(0);
    first.Set_final("true");
    first.Set_dataHasBeenReduced("false");
    first.Set_UniqueID("A");
    first.Set_Machine("M");
    first.Set_AdmissionDate("2024-01-02T03:04:05");
    first.Set_AdmissionNote("n");
    // The objects refer to nodes of the document: patient is const and still its setters change
    // what is saved below.
    const TXMLPatient patient = first.AddPatient();
    patient.Set_PatientID("P");
    patient.Set_FirstName("F");
    patient.Set_LastName("L");
    TXMLRecordingList recordings = first.Get_Recording();
    const TXMLRecording recording = recordings.Add();
    recording.Set_Unit("mmol/L");
    recording.Set_CatheterLocation("Brain");
    recording.Set_AnalyteCode("Urea");
    recording.Set_Start("2024-01-02T03:04:05");
    // The list comes from a recording without measurements; Add puts the new element into that
    // recording.
    TXMLMeasurementList measurements = recording.Get_Measurement();
    const TXMLMeasurement m = measurements.Add();
    m.Set_TimeStamp("2024-01-02T03:05:05");
    // Numbers and booleans go in as values and are written as the texts "0.5", "1" and "false".
    m.Set_Concentration(0.5);
    m.Set_AttemptNo(1);
    m.Set_Hidden(false);
    m.Set_VialID("V");
    m.Set_Status("OK");

    // The elements appear in the order in which they were set. The second admission shows that
    // nothing is filled in for what was not set: it has its UniqueID and no more.
    EXPECT_EQ(plexa->GetDocument().SaveToXml(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Plexa version=\"1.0\">"
              "<Admission final=\"true\" dataHasBeenReduced=\"false\"><UniqueID>A</UniqueID><Machine>M</Machine>"
              "<AdmissionDate>2024-01-02T03:04:05</AdmissionDate><AdmissionNote>n</AdmissionNote>"
              "<Patient><PatientID>P</PatientID><FirstName>F</FirstName><LastName>L</LastName></Patient>"
              "<Recording Unit=\"mmol/L\"><CatheterLocation>Brain</CatheterLocation><AnalyteCode>Urea</AnalyteCode>"
              "<Start>2024-01-02T03:04:05</Start><Measurement><TimeStamp>2024-01-02T03:05:05</TimeStamp>"
              "<Concentration>0.5</Concentration><AttemptNo>1</AttemptNo><Hidden>false</Hidden><VialID>V</VialID>"
              "<Status>OK</Status></Measurement></Recording></Admission>"
              "<Admission><UniqueID>B</UniqueID></Admission></Plexa>");
    EXPECT_EQ(plexa->Get_Count(), 2);
    // The indexes follow the order in the document, not the order of creation.
    EXPECT_EQ(plexa->Get_Admission(0).Get_UniqueID(), "A");
    EXPECT_EQ(plexa->Get_Admission(1).Get_UniqueID(), "B");
}
