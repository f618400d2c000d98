/*
 * Tests how the reader takes two kinds of XML file, the online file and the storage header. The
 * tests write a document to the fixture's folder, read it back by path and check the optional
 * result, which is empty when the file is refused. Online files are read in two independent steps,
 * ReadOnlineHeader for the patient and ReadOnlinePoints for the series of one named element.
 * Variants that differ from a good file in one detail show what the reader insists on.
 */
#include "ulvar_fixture.h"

namespace {

// Wraps the body in an OnlineData root without escaping it, so the body has to be XML already.
// Version and namespace are parameters because the reader judges a file by both.
QByteArray OnlineFile(const char *version, const char *xmlns, const char *body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<OnlineData version=\"") + version +
           "\" xmlns=\"" + xmlns + "\">" + body + "</OnlineData>";
}

const char *kOnlineNs = "http://www.example.org/XMLSchema/2009/Online.xsd";
// Holds the four elements of a patient that the header takes. The "no note" case below shows that
// leaving out Note is enough to have the file refused.
const char *kPatient =
    "<Patient><PatientId>19121212-1212</PatientId><LastName>Tolvansson</LastName><FirstName>Tolvan</FirstName>"
    "<Note>bed 4</Note></Patient>";

} // namespace

TEST_F(UlvarFiles, OnlineFileGivesItsPatientAndPoints)
{
    // The first sequence is empty on purpose: HasData and the points must come from the later
    // ones. The second mixes two good samples with three whose time is unusable, and the third
    // holds lactate alone, so a series has to be gathered across sequences.
    const QByteArray file = OnlineFile(
        "1.0", kOnlineNs,
        (QByteArray(kPatient) + "<SensorSequence/>"
                                "<SensorSequence><Sample><Time>2020-03-01T10:00:00</Time><Glucose>5.5</Glucose>"
                                "<Lactate>1.25</Lactate></Sample>"
                                "<Sample><Time>2020-03-01T10:01:00</Time><Glucose>6</Glucose></Sample>"
                                "<Sample><Time>not a time</Time><Glucose>7</Glucose></Sample>"
                                "<Sample><Time>2020-03-32T00:00:00</Time><Glucose>8</Glucose></Sample>"
                                "<Sample><Time>2020-03-01T25:00:00</Time><Glucose>9</Glucose></Sample>"
                                "</SensorSequence>"
                                "<SensorSequence><Sample><Time>2020-03-01T10:02:00</Time><Lactate>2</Lactate></Sample>"
                                "</SensorSequence>")
            .constData());
    WriteFileBytes(FullName(QStringLiteral("online.xml")), file);
    const auto header = Reader.ReadOnlineHeader(FullName(QStringLiteral("online.xml")));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->MetaData.PatientId, QStringLiteral("19121212-1212"));
    EXPECT_EQ(header->MetaData.LastName, QStringLiteral("Tolvansson"));
    EXPECT_EQ(header->MetaData.FirstName, QStringLiteral("Tolvan"));
    EXPECT_EQ(header->MetaData.Note, QStringLiteral("bed 4"));
    EXPECT_TRUE(header->HasData);

    // Five samples carry glucose, but "not a time", March 32 and hour 25 drop out one by one
    // without ending the reading, which leaves 5.5 and 6.
    const auto glucose = Reader.ReadOnlinePoints(FullName(QStringLiteral("online.xml")), QStringLiteral("Glucose"));
    ASSERT_TRUE(glucose);
    ASSERT_EQ(glucose->size(), 2u) << "a time that does not convert, or no day or hour of the calendar, gives no point";
    EXPECT_NEAR((*glucose)[0].Time, At(2020, 3, 1, 10), kOneMs) << "times as they stand";
    EXPECT_EQ((*glucose)[0].Value, 5.5);
    EXPECT_EQ((*glucose)[1].Value, 6);
    // The two points come from different sequences, 10:00 from the second and 10:02 from the
    // third, in file order.
    const auto lactate = Reader.ReadOnlinePoints(FullName(QStringLiteral("online.xml")), QStringLiteral("Lactate"));
    ASSERT_TRUE(lactate);
    ASSERT_EQ(lactate->size(), 2u) << "the sample without lactate gives none";
    EXPECT_EQ((*lactate)[1].Value, 2);
    EXPECT_NEAR((*lactate)[1].Time, At(2020, 3, 1, 10, 2), kOneMs);
}

TEST_F(UlvarFiles, OnlyTheSystemsOnlineFilesAreOnlineFiles)
{
    struct Case
    {
        const char *Name;
        QByteArray Bytes;
        bool Online;
    };
    const QByteArray patient(kPatient);
    // The host and the scheme of the namespace may vary, but a host must be there and the path
    // must end in 2009/Online.xsd. Version, patient and note are each broken alone in an otherwise
    // good file, so a failure points at one check.
    const Case cases[] = {
        {"https host", OnlineFile("1.0", "https://other.example.com/XMLSchema/2009/Online.xsd", kPatient), true},
        {"version 1.1", OnlineFile("1.1", kOnlineNs, kPatient), false},
        {"other namespace", OnlineFile("1.0", "http://www.example.org/XMLSchema/2010/Online.xsd", kPatient), false},
        {"header namespace", OnlineFile("1.0", "http://www.example.org/XMLSchema/2009/Header.xsd", kPatient), false},
        {"no host", OnlineFile("1.0", "file:///XMLSchema/2009/Online.xsd", kPatient), false},
        {"no patient", OnlineFile("1.0", kOnlineNs, "<SensorSequence/>"), false},
        {"no note",
         OnlineFile("1.0", kOnlineNs,
                    "<Patient><PatientId>1</PatientId><LastName>L</LastName><FirstName>F</FirstName></Patient>"),
         false},
        {"not XML", QByteArray("<OnlineData version=\"1.0\""), false},
        {"empty", QByteArray(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one path, so each result has to come from the bytes just written.
        WriteFileBytes(FullName(QStringLiteral("case.xml")), c.Bytes);
        EXPECT_EQ(Reader.ReadOnlineHeader(FullName(QStringLiteral("case.xml"))).has_value(), c.Online);
    }
    EXPECT_FALSE(Reader.ReadOnlineHeader(FullName(QStringLiteral("missing.xml"))));
}

TEST_F(UlvarFiles, OnlineFileWithoutSamplesHasNoData)
{
    // The patient is complete, so the file is accepted. Neither the empty sequence nor the one
    // with a child other than Sample counts as data: having no samples clears HasData but does not
    // refuse the file.
    WriteFileBytes(
        FullName(QStringLiteral("o.xml")),
        OnlineFile("1.0", kOnlineNs,
                   (QByteArray(kPatient) + "<SensorSequence/><SensorSequence><Other/></SensorSequence>").constData()));
    const auto header = Reader.ReadOnlineHeader(FullName(QStringLiteral("o.xml")));
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->HasData);
}

TEST_F(UlvarFiles, OnlineValueThatIsNoNumberEndsTheReading)
{
    WriteFileBytes(FullName(QStringLiteral("o.xml")),
                   OnlineFile("1.0", kOnlineNs,
                              (QByteArray(kPatient) +
                               "<SensorSequence><Sample><Time>2020-03-01T10:00:00</Time><Glucose>5,5</Glucose></Sample>"
                               "</SensorSequence>")
                                  .constData()));
    // An unreadable value is treated more strictly than an unreadable time: "5,5" with a decimal
    // comma throws, where a bad time merely loses its sample. A missing file does not throw but
    // gives an empty result.
    EXPECT_THROW(Reader.ReadOnlinePoints(FullName(QStringLiteral("o.xml")), QStringLiteral("Glucose")), EConvertError);
    EXPECT_FALSE(Reader.ReadOnlinePoints(FullName(QStringLiteral("none.xml")), QStringLiteral("Glucose")));
}

TEST_F(UlvarFiles, StorageHeaderGivesThePatientAndTheCalibrations)
{
    // The two calibrations differ in one element: the second has no AppliedTime. It must still be
    // read, with AppliedTime left at 0, so a caller can tell it from a calibration that has one.
    const QByteArray file =
        "<?xml version=\"1.0\"?>\n<OnlineMonitor version=\"1.0\" xmlns=\"http://x.example/XMLSchema/2009/Header.xsd\">"
        "<FirstName>Tolvan</FirstName><LastName>Tolvansson</LastName><PatientId>P-17</PatientId>"
        "<PatientNotes>note</PatientNotes>"
        "<Calibration><ReferenceTime>2020-03-01T10:00:00</ReferenceTime><AppliedTime>2020-03-01T10:05:00</AppliedTime>"
        "<Value>5.25</Value><Factor>1.5</Factor><CalibrationType>Glucose</CalibrationType></Calibration>"
        "<Calibration><ReferenceTime>2020-03-01T11:00:00</ReferenceTime><Value>1.75</Value><Factor>0.5</Factor>"
        "<CalibrationType>Lactate</CalibrationType></Calibration>"
        "</OnlineMonitor>";
    WriteFileBytes(FullName(QStringLiteral("storageheader.xml")), file);
    const auto header = Reader.ReadStorageHeader(FullName(QStringLiteral("storageheader.xml")));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->PatientId, QStringLiteral("P-17"));
    EXPECT_EQ(header->FirstName, QStringLiteral("Tolvan"));
    EXPECT_EQ(header->LastName, QStringLiteral("Tolvansson"));
    EXPECT_EQ(header->Note, QStringLiteral("note"));
    ASSERT_EQ(header->Calibrations.size(), 2u);
    const TUlvarCalibrationPoint &g = header->Calibrations[0];
    EXPECT_NEAR(g.ReferenceTime, At(2020, 3, 1, 10), kOneMs);
    EXPECT_NEAR(g.AppliedTime, At(2020, 3, 1, 10, 5), kOneMs);
    EXPECT_EQ(g.Value, 5.25);
    EXPECT_EQ(g.Factor, 1.5);
    // The parameter name is taken from the CalibrationType element.
    EXPECT_EQ(g.ParameterName, QStringLiteral("Glucose"));
    const TUlvarCalibrationPoint &l = header->Calibrations[1];
    EXPECT_EQ(l.AppliedTime, 0) << "no AppliedTime element";
    EXPECT_EQ(l.Factor, 0.5);
    EXPECT_EQ(l.ParameterName, QStringLiteral("Lactate"));

    // Each variant starts from a copy of the good file, so it differs in one thing. Without its
    // PatientNotes element the whole header is refused, whereas an absent AppliedTime is
    // tolerated.
    QByteArray noNotes = file;
    noNotes.replace("<PatientNotes>note</PatientNotes>", "");
    WriteFileBytes(FullName(QStringLiteral("b.xml")), noNotes);
    EXPECT_FALSE(Reader.ReadStorageHeader(FullName(QStringLiteral("b.xml"))));
    QByteArray otherRoot = file;
    // The replacement changes the opening and the closing tag alike, so the document stays well
    // formed and is refused for its root name alone.
    otherRoot.replace("OnlineMonitor", "OfflineMonitor");
    WriteFileBytes(FullName(QStringLiteral("c.xml")), otherRoot);
    EXPECT_FALSE(Reader.ReadStorageHeader(FullName(QStringLiteral("c.xml"))));
}
