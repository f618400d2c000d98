/*
 * Checks the XML messages built for exported values, byte by byte against the expected text and,
 * in most tests, with an XML parser as well. The cases cover one value with a delimiter flag,
 * several values sharing one time, and texts that XML must escape, drop or write as character
 * references. BuildExportMessage is called directly and returns the whole message, so nothing is
 * sent and the tests share no state.
 */
#include "sources/exchange/export_message.h"
#include "sources/patients/static_patient.h"
#include "support/xml_check.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// A plain C string: it can be added to a QByteArray as it is, but must be wrapped in one before a
// string literal is added.
const char *const kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// Whether xmllint takes the bytes as a well-formed document.
void ExpectWellFormed(const QByteArray &message)
{
    // A failed ASSERT leaves only this helper, not the test that called it, so a missing xmllint
    // is reported as a failure and the caller carries on.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint (libxml2-utils) is missing";
    QProcess process;
    process.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForStarted());
    process.write(message);
    // Closing the channel marks the end of the input. Without it xmllint would go on waiting for
    // more and waitForFinished would run into its 30 seconds.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

TStaticPatient PatientWithID(const QString &id)
{
    TStaticPatient patient;
    patient.SetPatientID(id);
    return patient;
}

} // namespace

TEST(ExportMessage, SingleValuesAsTheWireTexts)
{
    const TStaticPatient patient = PatientWithID(QStringLiteral("12345"));
    // A date and a time of day are added to give one TDateTime.
    const TDateTime day = EncodeDate(2012, 3, 4);
    struct Case
    {
        const char *name;
        int32_t number;
        // Null leaves out the whole Patient element, not just the ID in it.
        const TStaticPatient *patient;
        QString parameter;
        QString unit;
        TDateTime time;
        double value;
        bool delimiter;
        QByteArray expected;
    };
    // Times are written in whole seconds: 30.600 s becomes 31, while 30.500 s stays 30. Rounding
    // carries into the date, so 23:59:59.600 on 4 March becomes midnight on 5 March. Values are
    // written without needless decimals, 2.0 as "2". The number 2147483646 is one below the
    // largest int32_t. An empty unit still gets its element, and the micro sign goes out as the
    // two UTF-8 bytes C2 B5.
    const Case cases[] = {
        {"the value 12.5 at 10:20:30.6", 0, &patient, "Glucose", "mmol/l", day + EncodeTime(10, 20, 30, 600), 12.5,
         false,
         "<JUXvorel Message=\"0\"><Patient><PatientID>12345</PatientID></Patient><Parameter>Glucose</Parameter>"
         "<ParameterUnit>mmol/l</ParameterUnit><Time>2012-03-04T10:20:31</Time><Value>12.5</Value>"
         "<IsDelimiter>false</IsDelimiter></JUXvorel>"},
        {"half a second stays in its second", 7, &patient, "Glucose", "mmol/l", day + EncodeTime(10, 20, 30, 500), 12.5,
         false,
         "<JUXvorel Message=\"7\"><Patient><PatientID>12345</PatientID></Patient><Parameter>Glucose</Parameter>"
         "<ParameterUnit>mmol/l</ParameterUnit><Time>2012-03-04T10:20:30</Time><Value>12.5</Value>"
         "<IsDelimiter>false</IsDelimiter></JUXvorel>"},
        {"a delimiter of level 2", 2147483646, &patient, "Lactate", "mmol/l", day + EncodeTime(23, 59, 59, 600), 2.0,
         true,
         "<JUXvorel Message=\"2147483646\"><Patient><PatientID>12345</PatientID></Patient>"
         "<Parameter>Lactate</Parameter><ParameterUnit>mmol/l</ParameterUnit><Time>2012-03-05T00:00:00</Time>"
         "<Value>2</Value><IsDelimiter>true</IsDelimiter></JUXvorel>"},
        {"no patient", 3, nullptr, "Urea", "mmol/l", day, 0.0, false,
         "<JUXvorel Message=\"3\"><Parameter>Urea</Parameter><ParameterUnit>mmol/l</ParameterUnit>"
         "<Time>2012-03-04T00:00:00</Time><Value>0</Value><IsDelimiter>false</IsDelimiter></JUXvorel>"},
        {"special characters", 4, nullptr, "a&b<c>d\"e'f", "", day, -0.25, false,
         "<JUXvorel Message=\"4\"><Parameter>a&amp;b&lt;c&gt;d&quot;e&apos;f</Parameter><ParameterUnit></ParameterUnit>"
         "<Time>2012-03-04T00:00:00</Time><Value>-0.25</Value><IsDelimiter>false</IsDelimiter></JUXvorel>"},
        {"a unit outside ASCII", 5, nullptr, "Glutamate", QString::fromUtf8("\xC2\xB5mol/l"), day, 1.5, false,
         "<JUXvorel Message=\"5\"><Parameter>Glutamate</Parameter><ParameterUnit>\xC2\xB5mol/l</ParameterUnit>"
         "<Time>2012-03-04T00:00:00</Time><Value>1.5</Value><IsDelimiter>false</IsDelimiter></JUXvorel>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray message =
            BuildExportMessage(c.number, c.patient, c.parameter, c.unit, c.time, c.value, c.delimiter);
        // The exact comparison pins the order of the elements, and the parser then confirms the
        // result independently of the expected text.
        EXPECT_EQ(message, kDeclaration + c.expected);
        ExpectWellFormed(message);
    }
}

TEST(ExportMessage, SeveralValuesShareOneTimeAndAreNoDelimiters)
{
    const TStaticPatient patient = PatientWithID(QStringLiteral("P&1"));
    // Each item becomes its own run of Parameter, ParameterUnit, Time, Value and IsDelimiter, in
    // the order of the list. The patient is written once, before the first item, and the one time
    // is repeated in each run.
    const std::vector<TExportDataItem> items = {
        {"Glucose", "mmol/l", 5.25},
        {"Lactate", "mmol/l", 1.0},
    };
    const QByteArray message =
        BuildExportMessage(9, &patient, items, EncodeDate(2012, 3, 4) + EncodeTime(10, 20, 30, 600));
    EXPECT_EQ(message, QByteArray(kDeclaration) +
                           "<JUXvorel Message=\"9\"><Patient><PatientID>P&amp;1</PatientID></Patient>"
                           "<Parameter>Glucose</Parameter><ParameterUnit>mmol/l</ParameterUnit>"
                           "<Time>2012-03-04T10:20:31</Time><Value>5.25</Value><IsDelimiter>false</IsDelimiter>"
                           "<Parameter>Lactate</Parameter><ParameterUnit>mmol/l</ParameterUnit>"
                           "<Time>2012-03-04T10:20:31</Time><Value>1</Value><IsDelimiter>false</IsDelimiter>"
                           "</JUXvorel>");
    ExpectWellFormed(message);

    // With neither patient nor items, the root element and its message number remain, which is
    // still a complete document.
    EXPECT_EQ(BuildExportMessage(1, nullptr, {}, EncodeDate(2012, 3, 4)),
              QByteArray(kDeclaration) + "<JUXvorel Message=\"1\"></JUXvorel>");
}

TEST(ExportMessage, CharactersXmlDoesNotAllowAreLeftOutOfEveryText)
{
    const TStaticPatient patient = PatientWithID(QStringLiteral("12345"));
    for (const NonXmlText &c : NonXmlTexts()) {
        SCOPED_TRACE(c.What);
        // The same text goes in as parameter and as unit, so both places are checked for each
        // case.
        const QByteArray message = BuildExportMessage(3, &patient, c.Text, c.Text, EncodeDate(2012, 3, 4), 2.0, false);
        EXPECT_EQ(XmlLintComplaint(message), QString());
        // The message number, the patient ID, parameter and unit, time, value and the flag.
        const QStringList texts = XmlTextsOf(message);
        // This has to stop the test on a wrong count, as the indexes 2 and 3 below rely on the
        // seven texts being there.
        ASSERT_EQ(texts.size(), 7) << texts.join('|').toStdString();
        EXPECT_EQ(texts[2], c.Kept);
        EXPECT_EQ(texts[3], c.Kept);
    }
}

TEST(ExportMessage, ALineBreakInATextIsACharacterReferenceSoTheMessageStaysOneLine)
{
    // An XML parser turns a literal CR LF, or a CR alone, into a single LF, so only references
    // such as &#13; bring the text back unchanged. With no patient, the parameter is the second
    // text, index 1, after the message number.
    const QByteArray message = BuildExportMessage(4, nullptr, QStringLiteral("two\r\nlines\nand\rreturn"),
                                                  QStringLiteral("mmol/l\n"), EncodeDate(2012, 3, 4), 1.0, false);
    EXPECT_FALSE(message.contains('\n'));
    EXPECT_FALSE(message.contains('\r'));
    EXPECT_TRUE(message.contains("<Parameter>two&#13;&#10;lines&#10;and&#13;return</Parameter>"
                                 "<ParameterUnit>mmol/l&#10;</ParameterUnit>"))
        << message.constData();
    EXPECT_EQ(XmlLintComplaint(message), QString());
    // Character references keep every break as it was.
    EXPECT_EQ(XmlTextsOf(message).value(1), QStringLiteral("two\r\nlines\nand\rreturn"));
}
