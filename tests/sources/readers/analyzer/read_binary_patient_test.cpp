/*
 * Feeds binary patient files to the analyzer reader and checks the columns, points, events and
 * messages that come out. A test takes a hand-made or an empty file image, changes bytes where
 * needed, writes it with Put and calls SmartExecuteFile for a full read or ExecuteScanForData for
 * names without series. Reader remembers its last good read, so a test that wants an unchanged
 * path read again clears LastExecutedResult first. The INI path must be set before either call,
 * and reagent files found there rename entries of the substance list.
 */
#include "analyzer_test_folder.h"

#include "core/points/analyzer_points.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "core/series/qyv600_serie.h"
#include "platform/base/exception.h"
#include "sources/readers/analyzer/empty_patient_file.h"
#include "support/qstring_print.h"
#include "support/raised_message.h"
#include "support/seeded_damage.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr double Day = 43429; // day 153000 of the analyzer: 25 November 2018

// Offsets in the hand-made file: the catheter count and the sample count of catheter A's first list.
constexpr int CatheterCountOffset = 301;
// These places fit only the hand-made image: in the empty file the catheter count sits at 163.
constexpr int FirstSampleCountOffset = 313;
constexpr int EventCountOffset = 156;

// Name and ID come from the file itself, so they are read before the wrong count is met.
const QString CorruptMessage =
    "The binary data for Svensson (123456-7890) is corrupt, data is read from the QYX-file if found !!!";

// Changes one 16-bit word, low byte first, in its own copy of the bytes: 0xFFFF writes FF FF and 2
// writes 02 00. Both offset and offset + 1 must lie inside the array.
QByteArray WithWord(QByteArray bytes, int offset, uint16_t value)
{
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char(value >> 8);
    return bytes;
}

struct ExpectedPoint
{
    double X;
    double Y;
    // The sample's number counted from 1; it may exceed the number of points when samples were
    // left out.
    int Ordinal;
    TAnalyseResult Result;
};

// Checks a whole column. ID, vial and time stamp are not passed in, because in the hand-made
// samples they follow from the ordinal: ordinal 2 must give ID2, V2 and 102 seconds past midnight.
void ExpectPoints(const TSerieObject *serie, std::initializer_list<ExpectedPoint> expected)
{
    ASSERT_NE(serie, nullptr);
    ASSERT_EQ(serie->GetDataSet()->Count(), int(expected.size())) << serie->GetCaption().toStdString();
    int i = 0;
    for (const ExpectedPoint &e : expected) {
        const auto *p = dynamic_cast<const TQyv600DataPoint *>(serie->GetDataSet()->Get(i++));
        ASSERT_NE(p, nullptr);
        EXPECT_DOUBLE_EQ(p->XValue, e.X);
        EXPECT_EQ(p->YValue, e.Y);
        EXPECT_EQ(p->OrdinalNo, e.Ordinal);
        EXPECT_EQ(p->AnalyseResult, e.Result);
        EXPECT_EQ(p->GetID(), QStringLiteral("ID%1").arg(e.Ordinal));
        EXPECT_EQ(p->GetUserVialNo(), QStringLiteral("V%1").arg(e.Ordinal));
        EXPECT_DOUBLE_EQ(p->OriginalTimeStamp, Day + (100 + e.Ordinal) / 86400.0);
    }
}

} // namespace

class ReadBinaryPatient : public AnalyzerFolderTest
{
protected:
    QString PatientFile() { return Put("12345678.$90/PATIENT", HandMadePatient()); }
};

TEST_F(ReadBinaryPatient, TheEmptyPatientFileReadsAsTwelveEmptyColumns)
{
    const QByteArray empty = EmptyAnalyzerPatientFile();
    ASSERT_EQ(empty.size(), 271);
    EXPECT_EQ(empty.left(4), QByteArray::fromHex("F1030061"));
    EXPECT_EQ(empty.mid(162, 7).toHex(), "00030003000100"); // catheter count 3, capacity 3, growth 1
    const QString file = Put("new/PATIENT", empty);

    ASSERT_TRUE(Reader.SmartExecuteFile(file, 0));
    EXPECT_TRUE(Reader.LastExecutedResult);
    EXPECT_EQ(Reader.ColumnNames, QStringList(12, QString()));
    EXPECT_EQ(Reader.UnitNames, QStringList(12, QString()));
    // Unnamed places read as "-", while unnamed columns stay empty and only their captions become
    // "-".
    EXPECT_EQ(Reader.PlaceNames, QStringList({"-", "-", "-"}));
    for (int i = 0; i < 12; ++i) {
        ASSERT_NE(Reader.GetSerieNo(i), nullptr) << i;
        EXPECT_EQ(Reader.GetSerieNo(i)->GetDataSet()->Count(), 0);
        EXPECT_EQ(Reader.GetSerieNo(i)->GetCaption(), "-");
    }
    EXPECT_EQ(Reader.GetSerieNo(12), nullptr);
    EXPECT_EQ(Reader.GetSerieNo(-1), nullptr);
    ASSERT_NE(Reader.GetEvents(), nullptr);
    EXPECT_EQ(Reader.GetEvents()->GetDataSet()->Count(), 0);
    EXPECT_EQ(Reader.GetPatientID(), "");

    // Filled beforehand so that the check proves the scan itself empties it; empty means the
    // binary file was scanned.
    QString extension = "x";
    ASSERT_TRUE(Reader.ExecuteScanForData(file, extension));
    EXPECT_EQ(extension, "");
    EXPECT_FALSE(Reader.LastExecutedResult);
    EXPECT_EQ(Reader.ColumnNames, QStringList(12, QString()));
    EXPECT_EQ(Reader.UnitNames, QStringList(12, QString()));
    // The scan has dropped the series that the read before it had built.
    EXPECT_EQ(Reader.GetSerieNo(0), nullptr);
    EXPECT_TRUE(Messages->Texts().isEmpty());
}

TEST_F(ReadBinaryPatient, AHandMadeFileGivesItsColumnsEventsAndCaptions)
{
    Reader.AnalysisDelay = 0.5;
    ASSERT_TRUE(Reader.SmartExecuteFile(PatientFile(), 0));
    EXPECT_EQ(Reader.GetLastName(), "Svensson");
    EXPECT_EQ(Reader.GetFirstName(), "Karin");
    EXPECT_EQ(Reader.GetPatientID(), "123456-7890");
    EXPECT_EQ(Reader.PlaceNames, QStringList({"Muskel", "Fett", "Blod"}));
    // Each catheter owns four places, filled from the front: A has three series, B one and C two,
    // so C starts at 2 * 4 = 8. The two Glucose series in C stay separate columns.
    EXPECT_EQ(Reader.ColumnNames,
              QStringList({"Glucose", "Glycerol", "Ketone", "", "Lactate", "", "", "", "Glucose", "Glucose", "", ""}));
    EXPECT_EQ(Reader.UnitNames, QStringList({"mM", "uM", "mg", "", "mM", "", "", "", "mM", "mM", "", ""}));
    const QStringList captions = {"Glucose A:Muskel Svensson 123456-7890",
                                  "Glycerol A:Muskel Svensson 123456-7890",
                                  "Ketone A:Muskel Svensson 123456-7890",
                                  "-",
                                  "Lactate B:Fett Svensson 123456-7890",
                                  "-",
                                  "-",
                                  "-",
                                  "Glucose C:Blod Svensson 123456-7890",
                                  "Glucose C:Blod Svensson 123456-7890",
                                  "-",
                                  "-"};
    for (int i = 0; i < 12; ++i) {
        const TSerieObject *serie = Reader.GetSerieNo(i);
        // Places without a name hold real series too, with the same delay and offset as the
        // others.
        ASSERT_NE(dynamic_cast<const TQyv600Serie *>(serie), nullptr) << i;
        EXPECT_EQ(serie->GetCaption(), captions[i]) << i;
        EXPECT_EQ(serie->GetDataSet()->GetAnalysisDelay(), 0.5);
        EXPECT_EQ(serie->GetDataSet()->GetOffSetX(), -0.5);
        EXPECT_TRUE(serie->GetDataSet()->GetOrdinalValuesHasBeenSet());
    }
    // A lone point with ordinal 2: the ordinal is not the point's position in the data set.
    ExpectPoints(Reader.GetSerieNo(1), {{Day + 2 / 24.0, 1000000, 2, arNormal}});
    ExpectPoints(Reader.GetSerieNo(2), {{Day + 1 / 24.0, 0.75, 1, arNormal}});
    ExpectPoints(Reader.GetSerieNo(9), {{Day + 1 / 24.0, 1000000, 1, arNormal}});

    const TEventSerie *events = Reader.GetEvents();
    ASSERT_EQ(events->GetDataSet()->Count(), 2);
    EXPECT_EQ(events->GetCaption(), "Events Svensson 123456-7890");
    const auto *first = dynamic_cast<const TEventPoint *>(events->GetDataSet()->Get(0));
    const auto *second = dynamic_cast<const TEventPoint *>(events->GetDataSet()->Get(1));
    ASSERT_TRUE(first && second);
    EXPECT_DOUBLE_EQ(first->XValue, Day + 1 / 24.0);
    EXPECT_EQ(first->YValue, 1.0);
    EXPECT_EQ(first->GetText(), "Insulin given");
    EXPECT_DOUBLE_EQ(second->XValue, Day + 2 / 24.0);
    EXPECT_EQ(second->GetText(), "Ändrad dos");
    EXPECT_TRUE(Messages->Texts().isEmpty());
}

TEST_F(ReadBinaryPatient, UndetectableSamplesFollowTheChosenMode)
{
    const QString file = PatientFile();
    ASSERT_TRUE(Reader.SmartExecuteFile(file, 0));
    // In the mode the fixture starts with, an undetectable sample keeps its number, here 0.75, and
    // only AnalyseResult marks it.
    ExpectPoints(Reader.GetSerieNo(0), {{Day + 1 / 24.0, 1.0, 1, arNormal},
                                        {Day + 2 / 24.0, 0.75, 2, arUnderDetectionLimit},
                                        {Day + 3 / 24.0, -2.5, 3, arOverLinearityInterval}});
    Reader.UndetectableValues = uvSetToZero;
    // The file has not changed, so without this the cache would answer with the points of the
    // former mode.
    Reader.LastExecutedResult = false;
    ASSERT_TRUE(Reader.SmartExecuteFile(file, 0));
    // Only the undetectable 0.75 becomes 0; the value over the linearity interval stays -2.5 in
    // all three modes.
    ExpectPoints(Reader.GetSerieNo(0), {{Day + 1 / 24.0, 1.0, 1, arNormal},
                                        {Day + 2 / 24.0, 0.0, 2, arUnderDetectionLimit},
                                        {Day + 3 / 24.0, -2.5, 3, arOverLinearityInterval}});
    Reader.UndetectableValues = uvSkip;
    Reader.LastExecutedResult = false;
    ASSERT_TRUE(Reader.SmartExecuteFile(file, 0));
    // The skipped sample still counts for the ordinals of the later ones.
    ExpectPoints(Reader.GetSerieNo(0),
                 {{Day + 1 / 24.0, 1.0, 1, arNormal}, {Day + 3 / 24.0, -2.5, 3, arOverLinearityInterval}});
    EXPECT_EQ(Reader.ColumnNames.value(0), "Glucose");
}

TEST_F(ReadBinaryPatient, ReagentFilesRenameTheirEntries)
{
    // The reagent files must exist before SetINIFilePath, which loads them at once. Names in upper
    // or lower case and both kinds of line end are accepted.
    Put("REAG003.INI", "[Reagent]\r\nCode=003\r\nName=Glycerol-X\r\n");
    Put("reag002.ini", "[REAGENT]\nCode=005\nName=Laktat\n");
    TReadQyv600QyxFiles reader;
    // A trailing Data folder is cut off, so the reagent files are looked for in its parent.
    reader.SetINIFilePath(Dir.path() + "/Data/");
    EXPECT_EQ(reader.GetINIFilePath(), Dir.path() + "/");
    // The digits in the file name decide: reag002.ini claims Code=005, which is reported, yet its
    // name goes to entry 2 and Glutamate stays at 5.
    EXPECT_EQ(Messages->Texts(), QStringList({"INI-file error in " + Dir.path() + "/reag002.ini, Code=002"}));
    EXPECT_EQ(reader.GetSubstanceList(), QStringList({"Substances", "Glucose", "Laktat", "Glycerol-X", "Urea",
                                                      "Glutamate", "Pyruvate", "", "", ""}));
    ASSERT_TRUE(reader.SmartExecuteFile(PatientFile(), 0));
    // Ketone has no entry in the substance list, so renaming leaves it alone.
    EXPECT_EQ(reader.ColumnNames.mid(0, 5), QStringList({"Glucose", "Glycerol-X", "Ketone", "", "Laktat"}));
    EXPECT_EQ(reader.GetSerieNo(4)->GetCaption(), "Laktat B:Fett Svensson 123456-7890");
    // The same path again loads nothing again.
    reader.SetINIFilePath(Dir.path() + "/");
    // A second load would report reag002.ini again and make this 2.
    EXPECT_EQ(Messages->Texts().size(), 1);
}

TEST_F(ReadBinaryPatient, WrongCountsMakeTheFileCorrupt)
{
    struct Case
    {
        const char *What;
        int Offset;
        uint16_t Value;
        bool ScanSucceeds;
    };
    // A wrong catheter count fails only the full read; the other three also stop the scan.
    const Case cases[] = {
        {"two catheters", CatheterCountOffset, 2, true},
        {"three series in catheter A", CatheterCountOffset + 6, 3, false},
        {"samples past the end", FirstSampleCountOffset, 0xFFFF, false},
        {"events past the end", EventCountOffset, 0xFFFF, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        Messages->Entries.clear();
        const QString file = Put("12345678.$90/PATIENT", WithWord(HandMadePatient(), c.Offset, c.Value));
        Reader.LastExecutedResult = false;
        EXPECT_FALSE(Reader.SmartExecuteFile(file, 0));
        EXPECT_EQ(Messages->Texts(), QStringList({CorruptMessage}));
        EXPECT_FALSE(Reader.LastExecutedResult);
        // A failed read leaves nothing half built: no series and no column names.
        EXPECT_EQ(Reader.GetSerieNo(0), nullptr);
        EXPECT_TRUE(Reader.ColumnNames.isEmpty());
        QString extension;
        EXPECT_EQ(Reader.ExecuteScanForData(file, extension), c.ScanSucceeds);
        // Still one: the scan reports nothing, whether it succeeds or not.
        EXPECT_EQ(Messages->Texts().size(), 1);
    }
}

TEST_F(ReadBinaryPatient, BadAnalyteCodesFailTheRead)
{
    QByteArray bytes = HandMadePatient();
    // The explicit length 3 keeps the closing zero in the search; without it only "03" would be
    // looked for. The three bytes found are the code changed below.
    const qsizetype code = bytes.indexOf(QByteArray("03\0", 3));
    ASSERT_GT(code, 0);
    bytes[code + 1] = 'x'; // "0x" is no index
    const QString file = Put("12345678.$90/PATIENT", bytes);
    EXPECT_FALSE(Reader.SmartExecuteFile(file, 0));
    EXPECT_FALSE(Reader.LastExecutedResult);
    // Both digits are needed: the second one replaces the closing zero, turning "03" into "099".
    bytes[code + 1] = '9';
    bytes[code + 2] = '9'; // "099" lies past the substance list
    Put("12345678.$90/PATIENT", bytes);
    // No reset is needed here, as the failed read before left LastExecutedResult false.
    EXPECT_FALSE(Reader.SmartExecuteFile(file, 0));
    QString extension;
    EXPECT_FALSE(Reader.ExecuteScanForData(file, extension));
    // Unlike a wrong count, a bad code fails without the corrupt message.
    EXPECT_TRUE(Messages->Texts().isEmpty());
}

TEST_F(ReadBinaryPatient, MissingFilesAndAnUnsetIniPath)
{
    EXPECT_FALSE(Reader.SmartExecuteFile(Dir.filePath("none/PATIENT"), 0));
    QString extension;
    EXPECT_FALSE(Reader.ExecuteScanForData(Dir.filePath("none/PATIENT"), extension));
    TReadQyv600QyxFiles fresh;
    // A missing file gives false, but a reader without SetINIFilePath throws, even though the
    // patient file is there.
    EXPECT_EQ(MessageOf([&] { fresh.SmartExecuteFile(PatientFile(), 0); }), "Exception:Ini file path has not been set");
    EXPECT_EQ(MessageOf([&] { fresh.ExecuteScanForData(PatientFile(), extension); }),
              "Exception:Ini file path has not been set");
    EXPECT_TRUE(Messages->Texts().isEmpty());
}

TEST_F(ReadBinaryPatient, TheNameFoundOnDiskIsTheOneRead)
{
    Put("12345678.$90/patient", HandMadePatient());
    // Asked for the export by name, the reader falls back on the binary file, here found in lower
    // case.
    ASSERT_TRUE(Reader.SmartExecuteFile(Dir.filePath("12345678.$90/PATIENT.QYX"), 0));
    EXPECT_EQ(Reader.GetLastName(), "Svensson");
    QString extension = "qyx";
    ASSERT_TRUE(Reader.ExecuteScanForData(Dir.filePath("12345678.$90/Patient"), extension));
    EXPECT_EQ(extension, "");
    EXPECT_EQ(Reader.GetPatientID(), "123456-7890");
}

TEST_F(ReadBinaryPatient, AScanGivesNamesUnitsAndPlacesWithoutSeries)
{
    QString extension;
    ASSERT_TRUE(Reader.ExecuteScanForData(PatientFile(), extension));
    EXPECT_EQ(Reader.ColumnNames,
              QStringList({"Glucose", "Glycerol", "Ketone", "", "Lactate", "", "", "", "Glucose", "Glucose", "", ""}));
    EXPECT_EQ(Reader.UnitNames.value(1), "uM");
    EXPECT_EQ(Reader.PlaceNames, QStringList({"Muskel", "Fett", "Blod"}));
    EXPECT_EQ(Reader.GetLastName(), "Svensson");
    EXPECT_EQ(Reader.GetSerieNo(0), nullptr);
    EXPECT_EQ(Reader.GetEvents()->GetDataSet()->Count(), 2);
}

TEST_F(ReadBinaryPatient, TheReadCacheSkipsAnUnchangedFile)
{
    const QString file = PatientFile();
    ASSERT_TRUE(Reader.SmartExecuteFile(file, 0));
    const QDateTime stamp = QFileInfo(file).lastModified();
    // Another last name behind the same modification time: not read again.
    QByteArray renamed = HandMadePatient();
    // Byte 2 is the first letter of the last name, so Svensson becomes Zvensson.
    renamed[2] = 'Z';
    const auto rewrite = [&](const QDateTime &time) {
        Put("12345678.$90/PATIENT", renamed);
        QFile f(file);
        // setFileTime needs an open file, and ReadWrite does not empty it as WriteOnly would.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    };
    rewrite(stamp);
    // Returns true without reading: the old name below proves that the modification time, not the
    // content, decides.
    ASSERT_TRUE(Reader.SmartExecuteFile(file, 0));
    EXPECT_EQ(Reader.GetLastName(), "Svensson");
    // Touched: read again.
    rewrite(stamp.addSecs(60));
    ASSERT_TRUE(Reader.SmartExecuteFile(file, 0));
    EXPECT_EQ(Reader.GetLastName(), "Zvensson");
    // A scan of the same file in between makes the next read read again.
    QString extension;
    ASSERT_TRUE(Reader.ExecuteScanForData(file, extension));
    EXPECT_EQ(Reader.GetSerieNo(0), nullptr);
    ASSERT_TRUE(Reader.SmartExecuteFile(file, 0));
    // The scan had dropped the series, so the earlier read no longer counts although the file's
    // time is the same.
    EXPECT_NE(Reader.GetSerieNo(0), nullptr);
}

TEST_F(ReadBinaryPatient, DamagedFilesGiveAResultOrTheCorruptMessage)
{
    const QString file = Dir.filePath("12345678.$90/PATIENT");
    ForEachSeededDamage(HandMadePatient(), 42, 600, [&](const QByteArray &damaged, int round) {
        Put("12345678.$90/PATIENT", damaged);
        // As the rounds reuse one path within moments, equal modification times could make the
        // cache skip a damaged copy.
        Reader.LastExecutedResult = false;
        Reader.SmartExecuteFile(file, 0);
        QString extension;
        Reader.ExecuteScanForData(file, extension);
        // Only the ends are compared, because damage may hit the name or ID inside the message.
        for (const QString &text : Messages->Texts())
            ASSERT_TRUE(text.startsWith("The binary data for ") && text.endsWith(" is corrupt, data is read from "
                                                                                 "the QYX-file if found !!!"))
                << "round " << round << ": " << text.toStdString();
        Messages->Entries.clear();
    });
}

TEST_F(ReadBinaryPatient, DamagedReagentFilesGiveANameOrTheirMessage)
{
    const QByteArray ini = "[Reagent]\r\nCode=004\r\nName=Urea-X\r\n";
    ForEachSeededDamage(ini, 7, 300, [&](const QByteArray &damaged, int round) {
        Put("REAG004.INI", damaged);
        // Called directly, since SetINIFilePath with an unchanged path would load nothing.
        Reader.LoadReagentNames(Dir.path());
        // The list keeps its ten entries, so a damaged Code or Name can neither grow nor shrink
        // it.
        ASSERT_EQ(Reader.GetSubstanceList().size(), 10);
        for (const QString &text : Messages->Texts())
            ASSERT_TRUE(text.startsWith("INI-file error in ")) << "round " << round;
        Messages->Entries.clear();
    });
}
