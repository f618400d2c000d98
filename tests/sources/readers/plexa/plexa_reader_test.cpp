/*
 * Checks how bedside-analyzer XML exports become a browse tree and data series. Typically a test
 * writes small exports into the fixture's temporary folder, browses the folder or a named file,
 * walks down from a patient or admission through its catheters to the recordings, and then asks
 * for the series. Browsing and loading are separate requests, so several tests replace a file in
 * between to see what the later request makes of it. Messages shown to the user collect in
 * UI->Entries, while errors that are raised are turned into text by MessageOf. Two tests need no
 * reader and cover the registration of the item classes and the copying of items.
 */
#include "plexa_fixture.h"

#include "core/browse/browse_folders.h"
#include "core/browse/file_interprenter.h"
#include "core/format/qyv_str_to_date_time.h"
#include "core/text/xml_convert.h"
#include "platform/base/exception.h"
#include "sources/sources_registration.h"
#include "support/raised_message.h"
#include "support/seeded_damage.h"

#include <QDir>
#include <QSet>
#include <algorithm>

using namespace PlexaXml;

namespace {

// Expected time value of a stamp, worked out by the mask conversion and not by the reader, so the
// two can be compared. A text that does not fit the mask raises EConvertError, on which
// TimeStampsReadAsTheMaskReadsThem relies.
double X(const QString &TimeStamp)
{
    return StrToDateTimeByFormat(TimeStamp, QStringLiteral("yyyy-MM-ddTHH:mm:ss"), TXmlConvert::XmlFormatSettings());
}

// A ready recording with two points, ten minutes apart. The second value must stay 1.75, because
// AnExportReplacedAtOnceBySameSizedBytesIsReadAgain searches the export for that text and expects
// it at index 1.
const QByteArray kGlucoseBrain =
    Recording("mmol/L", "Brain", "Glucose",
              Measurement("2024-03-05T08:10:00", "1.5") + Measurement("2024-03-05T08:20:00", "1.75"));

} // namespace

// The decision rests on what follows the last dot of the file name, in upper or lower case. So
// "a.b.Xml" is claimed, while a dot in the folder name ("/d.xml/a") or a name without a dot
// ("/d/xml") does not count.
TEST_F(PlexaReaderTest, ClaimsExactlyTheXmlExtension)
{
    const struct
    {
        const char *Name;
        bool Supported;
    } cases[] = {{"/d/a.xml", true},  {"/d/A.XML", true},  {"/d/a.b.Xml", true}, {"/d/a.xmlx", false},
                 {"/d/a.txt", false}, {"/d.xml/a", false}, {"/d/xml", false},    {"/d/a.", false}};
    for (const auto &c : cases)
        EXPECT_EQ(Reader.SupportsExtension(c.Name), c.Supported) << c.Name;
    // The reader takes folders as well as files, which is what lets the other tests pass Folder()
    // to BrowseFile.
    EXPECT_TRUE(Reader.WantsFolders());
    EXPECT_EQ(Reader.FileTypeReaderIdentifier(), "Plexa");
    EXPECT_EQ(Reader.GetPriorityLevel(), 0);
}

TEST_F(PlexaReaderTest, TwoFilesOfOnePatientGiveOnePatientWithBothFilesAdmissionsAndLocations)
{
    // The file later in the alphabet is written first and holds the higher admission ID, so sorted
    // lists can be told from lists in the order of writing.
    const QString first = Write("b.xml", Plexa(Admission("U-2", Patient("P1"), kGlucoseBrain)));
    const QString second =
        Write("a.xml", Plexa(Admission("U-1", Patient("P1"), Recording("mmol/L", "Muscle", "Lactate")) +
                             Admission("U-3", Patient("P2", "Dahl", "Eva"), Recording("mmol/L", "Fat", "Urea"))));

    ASSERT_TRUE(BrowseFile(Folder()));
    // Three admissions in two files give two items, because U-1 and U-2 both name P1 and are
    // merged, while U-3 belongs to P2.
    ASSERT_EQ(Items.Count(), 2);
    auto *patient = dynamic_cast<TPlexaPatient *>(Items[0]);
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ(patient->GetCaption(), "Berg P1");
    EXPECT_EQ(patient->GetPatientID(), "P1");
    EXPECT_EQ(patient->GetPatientFirstName(), "Ann");
    EXPECT_EQ(patient->GetPatientLastName(), "Berg");
    // Sorted by path: a.xml comes before b.xml although it was written later.
    EXPECT_EQ(patient->GetDataFiles().Items(), QStringList({second, first}));
    // Only the admissions of this patient are listed. U-3 is in a.xml too, but belongs to P2.
    EXPECT_EQ(patient->GetSpannedAdmissionGuids().Items(), QStringList({"U-1", "U-2"}));
    EXPECT_EQ(patient->GetFileTypeIdentifier(), "Plexa");
    EXPECT_EQ(patient->GetPath(), Folder());
    // A folder was browsed, so the patient stands for that folder as well. When a file is named
    // instead, the flag is false, as TheFirstFileOfAFolderMakesTheGroupsOfTheWholeFolder shows.
    EXPECT_TRUE(patient->GetActAsFolderAsWell());
    EXPECT_EQ(patient->GetFather(), &Father);
    EXPECT_EQ(patient->GetImageNo(), 1);
    EXPECT_EQ(Items[1]->GetCaption(), "Dahl P2");
    EXPECT_EQ(Reader.GetScannedStructure().size(), 2u);

    const std::vector<TBrowseItem *> catheters = Sons(patient);
    // Brain comes from b.xml and Muscle from a.xml. Both show under the one patient, sorted by
    // location.
    EXPECT_EQ(Captions(catheters), QStringList({"Brain", "Muscle"}));
    auto *brain = dynamic_cast<TPlexaCatheter *>(catheters[0]);
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->GetLocation(), "Brain");
    EXPECT_EQ(brain->GetImageNo(), 16);
    EXPECT_EQ(brain->GetPatientID(), "P1");
    EXPECT_EQ(brain->GetFileTypeIdentifier(), "Plexa");
    EXPECT_EQ(brain->GetPath(), Folder());
    // The lists are handed down whole: the Brain catheter names both files and both admissions,
    // although only b.xml holds a Brain recording.
    EXPECT_EQ(brain->GetDataFiles(), patient->GetDataFiles());
    EXPECT_EQ(brain->GetSpannedAdmissionGuids(), patient->GetSpannedAdmissionGuids());

    const std::vector<TBrowseItem *> recordings = Sons(brain);
    ASSERT_EQ(recordings.size(), 1u);
    auto *glucose = dynamic_cast<TPlexaRecording *>(recordings[0]);
    ASSERT_NE(glucose, nullptr);
    EXPECT_EQ(glucose->GetCaption(), "Glucose");
    EXPECT_EQ(glucose->GetSubstance(), "Glucose");
    EXPECT_EQ(glucose->GetCatheterLocation(), "Brain");
    // The parameter ID is numbered by substance and differs from the displayed name. Glucose has
    // number 1 here, and Glutamate has 5 in the unit conversion test.
    EXPECT_EQ(glucose->GetUniqueParameterInformation().GetParameterID(), "Qyv600Substance1");
    EXPECT_EQ(glucose->GetUniqueParameterInformation().GetParameterName(), "Glucose");
    EXPECT_EQ(glucose->GetSuitableName(), "Glucose");
    // The series name is put together from the substance, the location and the caption of the
    // patient.
    EXPECT_EQ(glucose->GetSuitableSeriesName(), "Glucose Brain Berg P1");
    EXPECT_EQ(glucose->GetPatientFirstName(), "Ann");
    EXPECT_EQ(glucose->GetDataFiles(), patient->GetDataFiles());
}

TEST_F(PlexaReaderTest, AnAdmissionWithoutPatientIsCaptionedByDateAndUniqueID)
{
    // An empty patient argument gives an admission without patient data. With no patient to merge
    // by, the two admissions of this file stay two items, unlike two admissions that share a
    // PatientID.
    const QString file =
        Write("x.xml", Plexa(Admission("U-9", "", kGlucoseBrain, "2024-02-01T10:00:00") +
                             Admission("U-8", "", Recording("mmol/L", "Liver", "Pyruvate"), "2024-02-02T10:00:00")));
    ASSERT_TRUE(BrowseFile(Folder()));
    ASSERT_EQ(Items.Count(), 2);
    auto *admission = dynamic_cast<TPlexaAdmission *>(Items[0]);
    ASSERT_NE(admission, nullptr);
    // The caption is the admission's time as it stands in the file, followed by the unique ID in
    // brackets.
    EXPECT_EQ(admission->GetCaption(), "2024-02-01T10:00:00 (U-9)");
    EXPECT_EQ(admission->GetUniqueID(), "U-9");
    EXPECT_EQ(admission->GetImageNo(), 1);
    EXPECT_EQ(admission->GetDataFiles().Items(), QStringList({file}));
    // Each admission shows only its own catheters.
    EXPECT_EQ(Captions(Sons(admission)), QStringList({"Brain"}));
    // Both admissions come from the same file, so the file alone cannot decide what belongs to an
    // item. The admission's ID has to narrow it down, or Brain would appear here too.
    EXPECT_EQ(Captions(Sons(Items[1])), QStringList({"Liver"}));
}

TEST_F(PlexaReaderTest, DeliversARecordingWithItsPointDetailsCaptionAndOwnVariable)
{
    // The later measurement is written first, so the order checked below can only come from
    // sorting. It also carries the optional elements, while the earlier one has none and shows the
    // defaults.
    Write("r.xml",
          Plexa(Admission("U-1", Patient("P1"),
                          Recording("mmol/L", "Brain", "Glucose",
                                    Measurement("2024-03-05T08:20:00", "2.5",
                                                "<AttemptNo>3</AttemptNo><Hidden>1</Hidden><VialID>V7</VialID>") +
                                        Measurement("2024-03-05T08:10:00", "1.5")))));
    ASSERT_TRUE(BrowseFile(Folder()));
    TBrowseItem *glucose = Sons(Son(Items[0], "Brain"))[0];
    const auto series = Data(glucose);
    ASSERT_EQ(series.size(), 1u);
    const TQyvDataSet *dataSet = series[0]->GetDataSet();
    EXPECT_EQ(series[0]->GetCaption(), "Glucose Brain Berg P1");
    EXPECT_EQ(dataSet->GetUnitInDataSourceY(), "mmol/L");
    ASSERT_NE(dataSet->GetVariable(), nullptr);
    EXPECT_NE(dataSet->GetVariable(), glucose) << "the data set holds a copy of its own";
    // A different pointer but equal content: the variable does not depend on the browse item
    // staying alive.
    EXPECT_TRUE(dataSet->GetVariable()->Equals(glucose));
    ASSERT_EQ(dataSet->Count(), 2);
    // Sorted by time.
    const TPlexaDataPoint *early = PointOf(*series[0], 0);
    const TPlexaDataPoint *late = PointOf(*series[0], 1);
    EXPECT_DOUBLE_EQ(early->XValue, X("2024-03-05T08:10:00"));
    EXPECT_DOUBLE_EQ(early->YValue, 1.5);
    EXPECT_EQ(early->AttemptNo, 0) << "no AttemptNo reads as 0";
    EXPECT_EQ(early->AnalyseResult, arNormal) << "no Status reads as OK";
    EXPECT_FALSE(early->Hidden);
    EXPECT_EQ(early->VialID, "");
    EXPECT_DOUBLE_EQ(late->YValue, 2.5);
    EXPECT_EQ(late->AttemptNo, 3);
    EXPECT_TRUE(late->Hidden);
    EXPECT_EQ(late->VialID, "V7");
    // Missing optional elements are normal and must not lead to a message.
    EXPECT_TRUE(UI->Entries.isEmpty());
}

// Statuses are compared exactly, including case: "OK" is kept but "ok" is dropped, and so is a
// text the table does not know. The mode for undetectable values acts on "under detection limit"
// only.
TEST_F(PlexaReaderTest, EveryStatusOfTheTableIsKeptDroppedOrZeroed)
{
    const struct
    {
        const char *Status;
        // Whether the point survives when the mode does not skip it. For a dropped status the
        // Result column is a mere filler and is not compared.
        bool Kept;
        TAnalyseResult Result;
    } rows[] = {
        {"", true, arNormal},
        {"OK", true, arNormal},
        {"under detection limit", true, arUnderDetectionLimit},
        {"above linearity interval", true, arOverLinearityInterval},
        {"above linearity limit", true, arOverLinearityInterval},
        {"below reportable range", true, arBelowReportableRange},
        {"above reportable range", true, arAboveReportableRange},
        {"outside reportable range", true, arOutsideReportableRange},
        {"undefined", false, arNormal},
        {"failed", false, arNormal},
        {"ok", false, arNormal},
        {"Under Detection Limit", false, arNormal},
        {"anything else", false, arNormal},
    };
    // Running every row under all three modes also proves that the mode leaves the other statuses
    // alone, for example that "above reportable range" keeps 4.5 even with uvSetToZero.
    for (const TUndetectableValues mode : {uvInclude, uvSetToZero, uvSkip}) {
        for (const auto &row : rows) {
            SCOPED_TRACE(std::string(row.Status) + " mode " + std::to_string(mode));
            // A folder of its own for each run, so that no export of an earlier row can be part of
            // the scan.
            QTemporaryDir dir;
            WriteFileBytes(dir.filePath("s.xml"),
                           Plexa(Admission("U", Patient("P"),
                                           Recording("mmol/L", "Brain", "Urea",
                                                     Measurement("2024-03-05T08:10:00", "4.5",
                                                                 QByteArray("<Status>") + row.Status + "</Status>")))));
            Reader.SetUndetectableValues(mode);
            TBrowseItemList items;
            TDiscBrowseItem father;
            ASSERT_TRUE(Reader.BrowseFile(&father, dir.path(), items));
            TBrowseItemList sons;
            Reader.Browse(dynamic_cast<TDiscBrowseItem *>(items[0]), sons);
            const auto series = Data(sons[0]);
            // A recording whose only point was dropped still delivers its series, with a count of
            // 0.
            ASSERT_EQ(series.size(), 1u);
            const bool underLimit = row.Result == arUnderDetectionLimit && row.Kept;
            // For the value 4.5 "under detection limit", uvInclude gives one point of 4.5,
            // uvSetToZero one point of 0.0 and uvSkip no point. "failed" gives no point in any
            // mode.
            const bool expectKept = row.Kept && !(underLimit && mode == uvSkip);
            ASSERT_EQ(series[0]->GetDataSet()->Count(), expectKept ? 1 : 0);
            if (expectKept) {
                // The result survives the zeroing: a point set to 0.0 is still marked
                // arUnderDetectionLimit, so it can be told from a measured 0.
                EXPECT_EQ(PointOf(*series[0], 0)->AnalyseResult, row.Result);
                EXPECT_DOUBLE_EQ(PointOf(*series[0], 0)->YValue, underLimit && mode == uvSetToZero ? 0.0 : 4.5);
            }
        }
    }
}

TEST_F(PlexaReaderTest, ASecondAdmissionInAnotherUnitIsConvertedToTheFirstUnit)
{
    // The two escaped bytes are the micro sign in UTF-8. The first admission sets the unit of the
    // series, and values of later ones are converted to it: 250 µmol/L divided by 1000 is 0.25
    // mmol/L.
    Write("u.xml", Plexa(Admission("U-1", Patient("P1"),
                                   Recording("mmol/L", "Brain", "Glutamate", Measurement("2024-03-05T08:10:00", "2"))) +
                         Admission("U-2", Patient("P1"),
                                   Recording("\xc2\xb5mol/L", "Brain", "Glutamate",
                                             Measurement("2024-03-06T08:10:00", "250")))));
    ASSERT_TRUE(BrowseFile(Folder()));
    const std::vector<TBrowseItem *> recordings = Sons(Son(Items[0], "Brain"));
    // The same substance at the same location is one recording, even when the admissions use
    // different units.
    ASSERT_EQ(recordings.size(), 1u);
    EXPECT_EQ(recordings[0]->GetUniqueParameterInformation().GetParameterID(), "Qyv600Substance5");
    const auto series = Data(recordings[0]);
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0]->GetDataSet()->GetUnitInDataSourceY(), "mmol/L");
    ASSERT_EQ(series[0]->GetDataSet()->Count(), 2);
    EXPECT_DOUBLE_EQ(PointOf(*series[0], 0)->YValue, 2.0);
    EXPECT_DOUBLE_EQ(PointOf(*series[0], 1)->YValue, 0.25);
}

TEST_F(PlexaReaderTest, AnEmptyConcentrationGivesNoPoint)
{
    // An empty text and a blank one both mean that there is no value. Reading them as 0 would add
    // false measurements, so a genuine "0" stands between them to show the difference.
    Write("e.xml",
          Plexa(Admission("U", Patient("P"),
                          Recording("mmol/L", "Brain", "Glucose",
                                    Measurement("2024-03-05T08:10:00", "") + Measurement("2024-03-05T08:20:00", "0") +
                                        Measurement("2024-03-05T08:30:00", " ")))));
    ASSERT_TRUE(BrowseFile(Folder()));
    const auto series = Data(Sons(Son(Items[0], "Brain"))[0]);
    ASSERT_EQ(series[0]->GetDataSet()->Count(), 1) << "only the real 0 is a value";
    EXPECT_DOUBLE_EQ(PointOf(*series[0], 0)->XValue, X("2024-03-05T08:20:00"));
    // A missing concentration is not an error and is passed over silently, unlike the unreadable
    // texts in the next test.
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(PlexaReaderTest, AnUnreadableMeasurementCostsOnlyItsPointAndIsReportedOnce)
{
    // Of six measurements only the first and the last are sound. The others have a time in the
    // wrong form, a value that is no number, a bad value with a status that is dropped anyway, and
    // a Hidden that is neither yes nor no.
    const QString file =
        Write("m.xml",
              Plexa(Admission("U", Patient("P"),
                              Recording("mmol/L", "Brain", "Glucose",
                                        Measurement("2024-03-05T08:10:00", "1") + Measurement("05.03.2024 08:20", "2") +
                                            Measurement("2024-03-05T08:30:00", "x3") +
                                            Measurement("2024-03-05T08:35:00", "x4", "<Status>failed</Status>") +
                                            Measurement("2024-03-05T08:40:00", "4", "<Hidden>maybe</Hidden>") +
                                            Measurement("2024-03-05T08:50:00", "5")))));
    ASSERT_TRUE(BrowseFile(Folder()));
    const auto series = Data(Sons(Son(Items[0], "Brain"))[0]);
    const TQyvDataSet *dataSet = series[0]->GetDataSet();
    ASSERT_EQ(dataSet->Count(), 2);
    EXPECT_DOUBLE_EQ(dataSet->Get(0)->YValue, 1);
    EXPECT_DOUBLE_EQ(dataSet->Get(1)->YValue, 5);
    // Several measurements are unreadable, but only the first one met is reported, with the file's
    // path in front. One message per load keeps a badly damaged export from flooding the user.
    EXPECT_EQ(UI->Texts(), QStringList({file + ": Could not convert 05.03.2024 08:20"}));
}

TEST_F(PlexaReaderTest, TimeStampsReadAsTheMaskReadsThem)
{
    // The usual form, blanks around it, unpadded fields, a day that does not exist, a date
    // before 1899-12-30 and the last second of a day.
    const QList<QByteArray> stamps = {"2024-03-05T08:10:00", " 2024-03-05T08:11:00 ", "2024-3-5T8:12:00",
                                      "2024-02-30T08:00:00", "1850-01-01T06:00:00",   "2024-12-31T23:59:59"};
    QByteArray measurements;
    std::vector<double> expected;
    for (const QByteArray &stamp : stamps) {
        // All stamps go into the export, but only those the mask accepts are expected back. The
        // test therefore states no opinion on which forms are valid, only that the reader and the
        // mask must agree.
        measurements += Measurement(stamp, "1");
        try {
            expected.push_back(X(QString::fromLatin1(stamp)));
        } catch (const EConvertError &) {
        }
    }
    Write("t.xml", Plexa(Admission("U", Patient("P"), Recording("mmol/L", "Brain", "Glucose", measurements))));
    ASSERT_TRUE(BrowseFile(Folder()));
    const auto series = Data(Sons(Son(Items[0], "Brain"))[0]);
    // The reader delivers points by time, while the stamps were listed in no such order.
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(series[0]->GetDataSet()->Count(), static_cast<int>(expected.size()));
    // Compared exactly, not within a tolerance, so a time must be the very same double that the
    // mask conversion gives.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(PointOf(*series[0], static_cast<int>(i))->XValue, expected[i]) << i;
}

TEST_F(PlexaReaderTest, APatientDeliversLastCatheterFirstAndWithinItLastAnalyteFirst)
{
    // Locations and analytes are mixed on purpose, so that the order of the file cannot pass for
    // the expected one.
    Write("o.xml",
          Plexa(Admission("U", Patient("P"),
                          Recording("mmol/L", "Brain", "Glucose") + Recording("mmol/L", "Adipose", "Urea") +
                              Recording("mmol/L", "Brain", "Lactate") + Recording("mmol/L", "Adipose", "Glycerol"))));
    ASSERT_TRUE(BrowseFile(Folder()));
    TBrowseItem *patient = Items[0];
    const auto series = Data(patient);
    QStringList captions;
    for (const auto &s : series)
        captions << s->GetCaption();
    // This is the sorted order read backwards. Sorted, it would be Adipose with Glycerol and Urea,
    // then Brain with Glucose and Lactate; from the end that gives Lactate, Glucose, Urea,
    // Glycerol.
    EXPECT_EQ(captions, QStringList({"Lactate Brain Berg P", "Glucose Brain Berg P", "Urea Adipose Berg P",
                                     "Glycerol Adipose Berg P"}));
    EXPECT_TRUE(patient->GetSons().empty()) << "the temporary items of the request are gone";

    // A request for a single catheter follows the same rule and starts with its last analyte,
    // Urea.
    const auto catheterSeries = Data(Son(patient, "Adipose"));
    ASSERT_EQ(catheterSeries.size(), 2u);
    EXPECT_EQ(catheterSeries[0]->GetCaption(), "Urea Adipose Berg P");
}

TEST_F(PlexaReaderTest, TheFirstFileOfAFolderMakesTheGroupsOfTheWholeFolder)
{
    const QString a = Write("a.xml", Plexa(Admission("U-1", Patient("P1"), kGlucoseBrain)));
    const QString b = Write("b.xml", Plexa(Admission("U-2", Patient("P2", "Dahl"), kGlucoseBrain)));

    // Only a.xml is named, yet the patient of b.xml appears as well, because the reader scans the
    // folder around the named file.
    ASSERT_TRUE(BrowseFile(a));
    EXPECT_EQ(Captions(Items.Items()), QStringList({"Berg P1", "Dahl P2"}));
    EXPECT_FALSE(dynamic_cast<TPlexaPatient *>(Items[0])->GetActAsFolderAsWell()) << "a file was named";
    EXPECT_EQ(Reader.GetScannedFolder(), Folder());

    // True means that the reader has dealt with the file, not that items were added. Otherwise
    // opening all files of a folder one after the other would show the same patients repeatedly.
    EXPECT_TRUE(BrowseFile(b)) << "claimed";
    EXPECT_EQ(Items.Count(), 2) << "the later file of the folder adds nothing";

    // Without a father holding the groups, the folder is scanned again.
    TBrowseItemList alone;
    ASSERT_TRUE(Reader.BrowseFile(nullptr, b, alone));
    EXPECT_EQ(alone.Count(), 2);
    // With no father to take the items, the list itself is their owner.
    EXPECT_TRUE(alone.Owns(alone[0]));

    // Opened on its own, only the file itself is scanned.
    Reader.SetOpenSingleFileOnly(true);
    TBrowseItemList single;
    TDiscBrowseItem father;
    ASSERT_TRUE(Reader.BrowseFile(&father, b, single));
    EXPECT_EQ(Captions(single.Items()), QStringList({"Dahl P2"}));
    EXPECT_EQ(dynamic_cast<TPlexaPatient *>(single[0])->GetDataFiles().Items(), QStringList({b}));
    // Scanning a single file is not a folder scan, so no folder is remembered for later files to
    // rely on.
    EXPECT_EQ(Reader.GetScannedFolder(), "");
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(PlexaReaderTest, AnXmlFileWithoutAnalyzerDataIsClaimedAndShowsNothing)
{
    const QString other = Write("sensors.xml", "<?xml version=\"1.0\"?><Sensors><Sensor/></Sensors>");
    // A named .xml file is claimed by its extension, even if it turns out to hold nothing for this
    // reader. A folder is claimed only when something was found in it, so that it can still be
    // shown as an ordinary folder.
    EXPECT_TRUE(BrowseFile(other));
    EXPECT_EQ(Items.Count(), 0);
    EXPECT_TRUE(UI->Entries.isEmpty()) << "no message while scanning";

    EXPECT_FALSE(BrowseFile(Folder())) << "a folder of such files is not claimed";
    EXPECT_EQ(Items.Count(), 0);

    Reader.SetOpenSingleFileOnly(true);
    EXPECT_TRUE(BrowseFile(other));
    EXPECT_EQ(Items.Count(), 0);
    // Opened on its own, the file would otherwise leave the user with an empty result and no
    // reason, so here the reader speaks up.
    EXPECT_EQ(UI->Texts(), QStringList({"This file holds no bedside-analyzer data."}));

    // Through the interpreter, the unclaimed folder stays a plain folder.
    Reader.SetOpenSingleFileOnly(false);
    // The reader and the interpreter are given the same owner, and nothing else in the test
    // connects them.
    QObject owner;
    auto *reader = new TPlexaReader(&owner);
    TFileInterprenter interpreter(&owner);
    TBrowseItemList expanded;
    ASSERT_TRUE(interpreter.ExpandFile(nullptr, Dir.path(), expanded));
    ASSERT_EQ(expanded.Count(), 1);
    EXPECT_NE(dynamic_cast<TFolder *>(expanded[0]), nullptr);
    // The fruitless scan must leave no groups behind.
    EXPECT_EQ(reader->GetScannedStructure().size(), 0u);
}

TEST_F(PlexaReaderTest, APatientOfAFolderAlsoShowsTheFolderSOtherEntries)
{
    // The patient acts as the folder, so expanding it must also offer what else lies there. The
    // text file, the second XML file and the subfolder are three different kinds of neighbour.
    Write("p.xml", Plexa(Admission("U", Patient("P"), kGlucoseBrain)));
    Write("notes.txt", "text");
    Write("other.XML", "<Other/>");
    QDir(Dir.path()).mkdir("sub");
    QObject owner;
    auto *reader = new TPlexaReader(&owner);
    TFileInterprenter interpreter(&owner);
    TBrowseItemList top;
    ASSERT_TRUE(interpreter.ExpandFile(nullptr, Dir.path(), top));
    ASSERT_EQ(top.Count(), 1);
    TBrowseItemList sons;
    ASSERT_TRUE(interpreter.ExpandItem(dynamic_cast<TDiscBrowseItem *>(top[0]), sons));
    // The catheter, then the folder's entries that are no XML files (the text file is claimed by
    // no reader here).
    QStringList kinds;
    for (TBrowseItem *son : sons.Items())
        kinds << son->ClassName() + " " + son->GetCaption();
    // other.XML is left out although it holds no analyzer data, and its extension counts as XML
    // despite the capitals.
    EXPECT_EQ(kinds, QStringList({"TPlexaCatheter Brain", "TFolder sub"}));
    // The reader found the interpreter through the owner they share.
    EXPECT_EQ(reader->GetFileInterprenter(), &interpreter);
}

TEST_F(PlexaReaderTest, AnotherVersionIsSkippedWhileScanningAndRaisesWhileLoading)
{
    const QString file = Write("v.xml", Plexa(Admission("U", Patient("P"), kGlucoseBrain)));
    // Differs from v.xml in its version, so its patient Q must be missing from the items while P
    // is still shown.
    Write("w.xml", Plexa(Admission("W", Patient("Q"), kGlucoseBrain), "2.0"));
    ASSERT_TRUE(BrowseFile(Folder()));
    EXPECT_EQ(Captions(Items.Items()), QStringList({"Berg P"}));
    TBrowseItem *catheter = Son(Items[0], "Brain");
    TBrowseItem *recording = Sons(catheter)[0];

    // The items exist already when the file changes its version, so the requests below find a file
    // that no longer fits them.
    Write("v.xml", Plexa(Admission("U", Patient("P"), kGlucoseBrain), "2.0"));
    TGetDataResultList results;
    TGetDataResultType type = gdrtComment;
    EXPECT_EQ(MessageOf([&] { Reader.GetData(dynamic_cast<TDiscBrowseItem *>(recording), results, type); }),
              "PLEXA data version mismatch");
    TBrowseItemList sons;
    // Listing the recordings of a catheter reads the file again as well, and raises just like
    // loading the data.
    EXPECT_EQ(MessageOf([&] { Reader.Browse(dynamic_cast<TDiscBrowseItem *>(catheter), sons); }),
              "PLEXA data version mismatch");
    // The error reaches the caller as an exception and is not shown a second time as a message.
    EXPECT_TRUE(UI->Entries.isEmpty());
}

// Opened by name, the parsed export is kept between requests; a file replaced at once by another
// of the same size (its times in the same clock tick) is read again.
TEST_F(PlexaReaderTest, AnExportReplacedAtOnceBySameSizedBytesIsReadAgain)
{
    Reader.SetOpenSingleFileOnly(true);
    const QByteArray first = Plexa(Admission("U", Patient("P"), kGlucoseBrain));
    QByteArray second = first;
    // The value is replaced both as an attribute and as element text, so the edit works for either
    // way of writing it. The two assertions below make sure that something was replaced and that
    // the size alone gives no hint.
    second.replace("\"1.75\"", "\"2.75\"").replace(">1.75<", ">2.75<");
    ASSERT_NE(second, first);
    ASSERT_EQ(second.size(), first.size());
    const QString file = Write("v.xml", first);
    ASSERT_TRUE(BrowseFile(file));
    TBrowseItem *recording = Sons(Son(Items[0], "Brain"))[0];
    ASSERT_DOUBLE_EQ(PointOf(*Data(recording)[0], 1)->YValue, 1.75);
    // The parse count tells a kept export from one that was parsed again, which equal values could
    // not show.
    const int64_t parses = Reader.GetParseCount();
    EXPECT_DOUBLE_EQ(PointOf(*Data(recording)[0], 1)->YValue, 1.75);
    EXPECT_EQ(Reader.GetParseCount(), parses) << "kept while unchanged";

    Write("v.xml", second);
    // Opened again by name: the same-sized bytes written in the same tick are told apart.
    const int shown = Items.Count();
    // Exactly one more parse is expected: the opening must notice the new bytes, and the Data
    // request after it must use what the opening has read.
    ASSERT_TRUE(BrowseFile(file));
    EXPECT_EQ(Reader.GetParseCount(), parses + 1);
    ASSERT_GT(Items.Count(), shown);
    // The second opening adds to Items, so its group is at the index that was the count before.
    // The items at the front belong to the first opening.
    recording = Sons(Son(Items[shown], "Brain"))[0];
    EXPECT_DOUBLE_EQ(PointOf(*Data(recording)[0], 1)->YValue, 2.75);
    // Asked again after the opening, as an update asks.
    Reader.SetOpenSingleFileOnly(false);
    // The recording comes from the opening by name, and the changed file must still be noticed
    // once that mode is off. The version error proves it, since the kept export would load without
    // one.
    Write("v.xml", Plexa(Admission("U", Patient("P"), kGlucoseBrain), "2.0"));
    TGetDataResultList results;
    TGetDataResultType type = gdrtComment;
    EXPECT_EQ(MessageOf([&] { Reader.GetData(dynamic_cast<TDiscBrowseItem *>(recording), results, type); }),
              "PLEXA data version mismatch");
}

TEST_F(PlexaReaderTest, BrokenFilesGiveNoItemsWhileScanningAndErrorsWhileLoading)
{
    const QByteArray good = Plexa(Admission("U", Patient("P"), kGlucoseBrain));
    // Works on a copy and removes each occurrence of the text, leaving the good export as it is
    // for the other rows.
    const auto without = [&](const char *Element) { return QByteArray(good).replace(Element, ""); };
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        // False only for the missing time stamp: scanning needs the structure but not the times of
        // the measurements, so that file is shown and fails only when its data are loaded.
        bool SkippedWhileScanning;
        // With nullptr, only the scanning half of the test is run for the row.
        const char *LoadError; // empty: the XML parser's error
    } broken[] = {
        {"not xml", "just some text", true, ""},
        {"truncated", good.left(good.size() / 2), true, ""},
        {"no unique id", without("<UniqueID>U</UniqueID>"), true, "Required element UniqueID is missing."},
        {"no location", without("<CatheterLocation>Brain</CatheterLocation>"), true,
         "Required element CatheterLocation is missing."},
        {"no machine", without("<Machine>M</Machine>"), true, nullptr},
        {"no patient id", without("<PatientID>P</PatientID>"), true, nullptr},
        {"no time stamp", without("<TimeStamp>2024-03-05T08:10:00</TimeStamp>"), false,
         "Required element TimeStamp is missing."},
    };
    for (const auto &b : broken) {
        SCOPED_TRACE(b.Name);
        QTemporaryDir dir;
        const QString file = dir.filePath("f.xml");
        WriteFileBytes(file, b.Bytes);
        TBrowseItemList items;
        TDiscBrowseItem father;
        EXPECT_EQ(Reader.BrowseFile(&father, dir.path(), items), !b.SkippedWhileScanning);
        EXPECT_EQ(items.Count(), b.SkippedWhileScanning ? 0 : 1);
        if (!b.LoadError)
            continue;

        // A good file that is broken after it was browsed.
        WriteFileBytes(file, good);
        TBrowseItemList fresh;
        ASSERT_TRUE(Reader.BrowseFile(&father, dir.path(), fresh));
        TBrowseItemList sons;
        Reader.Browse(dynamic_cast<TDiscBrowseItem *>(fresh[0]), sons);
        TBrowseItemList recordings;
        Reader.Browse(dynamic_cast<TDiscBrowseItem *>(sons[0]), recordings);
        WriteFileBytes(file, b.Bytes);
        TGetDataResultList results;
        TGetDataResultType type = gdrtComment;
        const QString error =
            MessageOf([&] { Reader.GetData(dynamic_cast<TDiscBrowseItem *>(recordings[0]), results, type); });
        // The wording of the parser's own error is left open. It is enough that the request did
        // not return normally, for which MessageOf gives the text compared below.
        if (*b.LoadError)
            EXPECT_EQ(error, b.LoadError);
        else
            EXPECT_NE(error, "<nothing raised>");
    }
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(PlexaReaderTest, AFileThatFailsPartWayKeepsWhatCameBefore)
{
    // The middle admission has an ID but nothing else that is required. Scanning of the file ends
    // there: P1, read before it, is kept, while P3 is not reached although its admission is sound.
    Write("p.xml",
          Plexa(Admission("U-1", Patient("P1"), kGlucoseBrain) + "<Admission><UniqueID>U-2</UniqueID></Admission>" +
                Admission("U-3", Patient("P3"), kGlucoseBrain)));
    ASSERT_TRUE(BrowseFile(Folder()));
    EXPECT_EQ(Captions(Items.Items()), QStringList({"Berg P1"}));
}

TEST_F(PlexaReaderTest, SeededDamageNeverCrashesOrHangs)
{
    // The undamaged export has an admission with a patient and one without, and optional elements
    // too, so the damage can strike each of these paths.
    const QByteArray good =
        Plexa(Admission("U-1", Patient("P1"),
                        kGlucoseBrain + Recording("mmol/L", "Fat", "Urea",
                                                  Measurement("2024-03-05T09:00:00", "3",
                                                              "<AttemptNo>1</AttemptNo><Status>OK</Status>"))) +
              Admission("U-2", "", kGlucoseBrain));
    const QString file = Folder() + "d.xml";
    ForEachSeededDamage(good, 1, 300, [&](const QByteArray &damaged, int) {
        WriteFileBytes(file, damaged);
        TBrowseItemList items;
        TDiscBrowseItem father;
        // An Exception is a proper answer to damaged bytes. Whatever is thrown beyond that type is
        // not caught here and fails the test.
        try {
            Reader.BrowseFile(&father, Dir.path(), items);
            // Loading a group reads its recordings too, so the damage is met by the loading code
            // as well as by the scan.
            for (TBrowseItem *group : items.Items()) {
                TGetDataResultList results;
                TGetDataResultType type = gdrtComment;
                Reader.GetData(dynamic_cast<TDiscBrowseItem *>(group), results, type);
            }
        } catch (const Exception &) {
        }
    });
    // No values are compared. Getting here without a crash or an endless loop is the whole result.
    SUCCEED();
}

TEST(PlexaRegistration, ThePatientAdmissionAndRecordingAreMadeByName)
{
    // The registered classes are shared by the whole process, so the test starts from an empty
    // list and clears it again at the end for the tests that follow.
    TBrowseItem::ClearBrowseItemClasses();
    ResetSourcesClassesRegistration();
    RegisterSourcesClasses();
    // The second call is deliberate: registering again must not add the classes twice, which the
    // comparison with a set of the names would reveal.
    RegisterSourcesClasses();
    const QStringList names = TBrowseItem::RegisteredBrowseItemClassNames();
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size()) << "registered once";
    for (const QString name : {"TPlexaPatient", "TPlexaAdmission", "TPlexaRecording"}) {
        const std::unique_ptr<TBrowseItem> item = TBrowseItem::CreateBrowseItem(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        EXPECT_EQ(item->ClassName(), name);
    }
    TBrowseItem::ClearBrowseItemClasses();
    ResetSourcesClassesRegistration();
}

TEST(PlexaItems, CopiesCarryTheListsAndTheirOwnFields)
{
    TPlexaAdmission admission;
    admission.SetUniqueID("U");
    admission.SetActAsFolderAsWell(true);
    admission.GetDataFiles().Add("/b.xml");
    admission.GetDataFiles().Add("/a.xml");
    // Added a second time on purpose. The list keeps its entries sorted and without duplicates, so
    // three additions out of order end as /a.xml and /b.xml.
    admission.GetDataFiles().Add("/b.xml");
    admission.GetSpannedAdmissionGuids().Add("U");
    EXPECT_EQ(admission.GetDataFiles().Items(), QStringList({"/a.xml", "/b.xml"}));
    TPlexaAdmission copy;
    copy.Assign(admission);
    EXPECT_EQ(copy.GetUniqueID(), "U");
    EXPECT_TRUE(copy.GetActAsFolderAsWell());
    EXPECT_EQ(copy.GetDataFiles(), admission.GetDataFiles());
    EXPECT_TRUE(copy.Equals(&admission));
    // The copy has lists of its own: a shared list would have changed in both, and the two would
    // still be equal. It also shows that Equals takes the admission IDs into account.
    copy.GetSpannedAdmissionGuids().Add("V");
    EXPECT_FALSE(copy.Equals(&admission));

    TPlexaRecording recording;
    recording.SetSubstance("Urea");
    recording.SetCatheterLocation("Fat");
    recording.GetDataFiles().Add("/a.xml");
    TPlexaRecording recordingCopy;
    recordingCopy.Assign(recording);
    EXPECT_EQ(recordingCopy.GetSubstance(), "Urea");
    EXPECT_EQ(recordingCopy.GetCatheterLocation(), "Fat");
    EXPECT_EQ(recordingCopy.GetDataFiles().Items(), QStringList({"/a.xml"}));
    // Without a patient, the series name simply ends after the location.
    EXPECT_EQ(recordingCopy.GetSuitableSeriesName(), "Urea Fat");
}

TEST_F(PlexaReaderTest, AFileOpenedAloneThatShowsNothingIsReportedAsDamagedWithTheReason)
{
    const QByteArray good = Plexa(Admission("U", Patient("P"), kGlucoseBrain));
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        const char *Reason; // nullptr: not damaged, only no bedside-analyzer data
    } cases[] = {
        {"truncated", good.left(good.size() / 2), "The XML text is malformed: "},
        {"empty", QByteArray(), "The XML text is malformed: No document element found"},
        {"no unique id", QByteArray(good).replace("<UniqueID>U</UniqueID>", ""),
         "Required element UniqueID is missing."},
        {"another version", Plexa(Admission("U", Patient("P"), kGlucoseBrain), "2.0"), "PLEXA data version mismatch"},
        {"another kind of XML", "<?xml version=\"1.0\"?><Sensors/>", nullptr},
        {"no admission", Plexa(""), nullptr},
    };
    Reader.SetOpenSingleFileOnly(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The same name is used for every case, so a result kept from the previous bytes would
        // show up as a wrong reason.
        const QString file = Write("cut.xml", c.Bytes);
        // Emptied so that the count below covers this case alone: exactly one message for each
        // opening.
        UI->Entries.clear();
        EXPECT_TRUE(BrowseFile(file));
        EXPECT_EQ(Items.Count(), 0);
        // The reader remembers which file it has reported, for a harmless notice as well as for
        // damage.
        EXPECT_EQ(Reader.GetReportedFile(), file);
        ASSERT_EQ(UI->Entries.size(), 1);
        if (!c.Reason) {
            EXPECT_EQ(UI->Entries[0].Type, mtInformation);
            EXPECT_EQ(UI->Entries[0].Text, "This file holds no bedside-analyzer data.");
            continue;
        }
        EXPECT_EQ(UI->Entries[0].Type, mtWarning);
        const QString head = "The file \"" + file + "\" is damaged and cannot be opened as bedside-analyzer data: ";
        EXPECT_TRUE(UI->Entries[0].Text.startsWith(head + c.Reason)) << UI->Entries[0].Text.toStdString();
    }
    // A file that shows something is no longer the one reported.
    const QString file = Write("cut.xml", good);
    EXPECT_TRUE(BrowseFile(file));
    // Items is still empty from the cases above, since none of them added anything, so the count
    // is that of this file alone.
    EXPECT_EQ(Items.Count(), 1);
    EXPECT_EQ(Reader.GetReportedFile(), "");
}
