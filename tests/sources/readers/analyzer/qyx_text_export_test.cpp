/*
 * Reads a patient's text export with the analyzer reader and checks the series, names, events and
 * messages that come out. A test writes bytes with Put, hands the path to Reader and then looks at
 * the state left in Reader and Messages. SmartExecuteFile builds series with points, while
 * ExecuteScanForData gathers names and units without series. Both objects live through a whole
 * test, so messages add up until cleared, and reading an unchanged path again takes a reset of
 * LastExecutedResult.
 */
#include "analyzer_test_folder.h"

#include "core/points/event_point.h"
#include "core/points/infinite_points.h"
#include "core/series/event_serie.h"
#include "core/series/qyv600_serie.h"
#include "support/qstring_print.h"
#include "support/seeded_damage.h"

namespace {

// Days are counted from 30 December 1899 and times are fractions of a day, so 01:00 on this day is
// 43429 + 1/24.
constexpr double kExportDay = 43429; // 25 November 2018
constexpr int kExportCatheterCountOffset = 301;

// Expected once per read, even when several event lines could not be read.
const QString EventMessage = "Fel vid inläsning av Händelse";

QByteArray WithFormats() { return ReadFileBytes(FixturePath("analyzer/qyx_with_formats/PATIENT.QYX")); }
QByteArray Plain() { return ReadFileBytes(FixturePath("analyzer/qyx_plain/PATIENT.QYX")); }

struct Value
{
    double X;
    double Y;
    bool UnderLimit;
};

// Compares a whole column: its length, then the points in order. A failed ASSERT leaves only this
// helper, so the calling test goes on with its next check.
void ExpectValues(const TSerieObject *serie, std::initializer_list<Value> values)
{
    // A cast of null gives null, so a missing serie stops here before GetDataSet is called on it.
    ASSERT_NE(dynamic_cast<const TQyv600Serie *>(serie), nullptr);
    ASSERT_EQ(serie->GetDataSet()->Count(), int(values.size())) << serie->GetCaption().toStdString();
    int i = 0;
    for (const Value &v : values) {
        // The index moves on here, so below i is already the ordinal counted from 1: the point at
        // index 0 must carry OrdinalNo 1.
        const TXYPoint *p = serie->GetDataSet()->Get(i++);
        // X is a sum with a rounded fraction such as 1/24, so a tiny difference is allowed; Y must
        // match exactly.
        EXPECT_DOUBLE_EQ(p->XValue, v.X);
        EXPECT_EQ(p->YValue, v.Y);
        EXPECT_EQ(p->OrdinalNo, i);
        EXPECT_EQ(dynamic_cast<const TUnderDetectionLimitPoint *>(p) != nullptr, v.UnderLimit);
    }
}

} // namespace

class QyxTextExport : public AnalyzerFolderTest
{
protected:
    void SetUp() override
    {
        AnalyzerFolderTest::SetUp();
        // The test's own formats: English, "," between fields, "." decimals, month first.
        Reader.UserFormatSettings = FormatSettings();
    }
};

TEST_F(QyxTextExport, AFullReadUsesTheFormatsOfItsHeader)
{
    // The delay is not mixed into the points: XValue stays 43429 + 1/24 and the data set carries
    // -0.25 as its offset.
    Reader.AnalysisDelay = 0.25;
    ASSERT_TRUE(Reader.SmartExecuteFile(Put("12345678.$90/PATIENT.QYX", WithFormats()), 0));
    EXPECT_TRUE(Reader.LastExecutedResult);
    EXPECT_EQ(Reader.GetMachineID(), "QYV 600 nr 17");
    EXPECT_EQ(Reader.GetLastName(), "Svensson");
    // The ID matches the folder name without its ".$": 12345678.$90 gives 1234567890.
    EXPECT_EQ(Reader.GetPatientID(), "1234567890");
    EXPECT_EQ(Reader.PlaceNames, QStringList({"Muskel", "Fett", "Blod"}));
    // Four columns for each of three catheters, so a serie's index is catheter * 4 + column:
    // Pyruvate of B is 1 * 4 + 2 = 6.
    EXPECT_EQ(Reader.ColumnNames, QStringList({"Glucose", "Lactate", "Glycerol", "Urea", "Glucose", "Lactate",
                                               "Pyruvate", "Urea", "Glucose", "Lactate", "Glycerol", "Urea"}));
    EXPECT_EQ(Reader.UnitNames, QStringList(12, QString()));
    ExpectValues(Reader.GetSerieNo(0), {{kExportDay + 1 / 24.0, 1.5, false}, {kExportDay + 2 / 24.0, 2.5, false}});
    ExpectValues(Reader.GetSerieNo(1), {{kExportDay + 1 / 24.0, 0.25, false}});
    ExpectValues(Reader.GetSerieNo(2), {{kExportDay + 1 / 24.0, 2.0, true}}); // ">30" is no number
    ExpectValues(Reader.GetSerieNo(3), {});
    ExpectValues(Reader.GetSerieNo(4), {{kExportDay + 1 / 24.0, 3.0, false}});
    ExpectValues(Reader.GetSerieNo(8), {{kExportDay + 1 / 24.0, 4.0, false}});
    ExpectValues(Reader.GetSerieNo(9), {{kExportDay + 1 / 24.0, 1.0, false}});
    EXPECT_EQ(Reader.GetSerieNo(0)->GetCaption(), "Glucose A:Muskel Svensson 1234567890");
    EXPECT_EQ(Reader.GetSerieNo(6)->GetCaption(), "Pyruvate B:Fett Svensson 1234567890");
    EXPECT_EQ(Reader.GetSerieNo(11)->GetCaption(), "Urea C:Blod Svensson 1234567890");
    EXPECT_EQ(Reader.GetSerieNo(0)->GetDataSet()->GetOffSetX(), -0.25);
    EXPECT_EQ(Reader.GetSerieNo(12), nullptr);

    const TEventSerie *events = Reader.GetEvents();
    EXPECT_EQ(events->GetCaption(), "Events Svensson 1234567890");
    ASSERT_EQ(events->GetDataSet()->Count(), 2);
    EXPECT_DOUBLE_EQ(events->GetDataSet()->Get(0)->XValue, kExportDay + 1 / 24.0);
    EXPECT_EQ(dynamic_cast<const TEventPoint *>(events->GetDataSet()->Get(0))->GetText(), "Insulin given");
    EXPECT_DOUBLE_EQ(events->GetDataSet()->Get(1)->XValue, kExportDay + 2 / 24.0);
    EXPECT_EQ(dynamic_cast<const TEventPoint *>(events->GetDataSet()->Get(1))->GetText(), "Ändrad dos");
    // The bad date and the line without separator: one message for the read.
    EXPECT_EQ(Messages->Texts(), QStringList({EventMessage}));
    EXPECT_EQ(Reader.GetListSeparator(), u',');
}

TEST_F(QyxTextExport, ShortAndLongDataLinesFillTheirColumnsAsFarAsTheyGo)
{
    // Fields end with the separator; a line may stop early or run on past the catheter's columns.
    const QByteArray text = "Machine: QYV 600\r\nBerg\r\nEvents,\r\n\r\n"
                            "A: Muskel\r\nTime,Vial,Glucose (mmol/l),Lactate (mmol/l),Glycerol,Urea,\r\n"
                            "11/25/2018 01:00,V1,1.6,0.6,8,4,9,10,\r\n"
                            "11/25/2018 02:00,V1,1.5,\r\n"
                            "11/25/2018 03:00,\r\n\r\n"
                            "B: Fett\r\nTime,Vial,Glucose,Lactate,Glycerol,Urea,\r\n\r\n"
                            "C: Blod\r\nTime,Vial,Glucose,Lactate,Glycerol,Urea,\r\n\r\n";
    // This header names no formats, so the month-first dates are read by UserFormatSettings. The
    // third data line has a time but no value and adds no point to any column checked below.
    ASSERT_TRUE(Reader.SmartExecuteFile(Put("12345678.$90/PATIENT.QYX", text), 0));
    EXPECT_EQ(Reader.ColumnNames.mid(0, 4), QStringList({"Glucose", "Lactate", "Glycerol", "Urea"}));
    ExpectValues(Reader.GetSerieNo(0), {{kExportDay + 1 / 24.0, 1.6, false}, {kExportDay + 2 / 24.0, 1.5, false}});
    ExpectValues(Reader.GetSerieNo(1), {{kExportDay + 1 / 24.0, 0.6, false}});
    // The first line has six values for four columns; Urea takes the fourth, 4, and the trailing 9
    // and 10 do not disturb it.
    ExpectValues(Reader.GetSerieNo(3), {{kExportDay + 1 / 24.0, 4.0, false}});
}

TEST_F(QyxTextExport, UnderLimitValuesFollowTheChosenMode)
{
    const QString file = Put("12345678.$90/PATIENT.QYX", WithFormats());
    Reader.UndetectableValues = uvSetToZero;
    ASSERT_TRUE(Reader.SmartExecuteFile(file, 0));
    ExpectValues(Reader.GetSerieNo(2), {{kExportDay + 1 / 24.0, 0.0, true}});
    Reader.UndetectableValues = uvSkip;
    // Without this the unchanged file would count as already read, and the points of the former
    // mode would stay.
    Reader.LastExecutedResult = false;
    ASSERT_TRUE(Reader.SmartExecuteFile(file, 0));
    ExpectValues(Reader.GetSerieNo(2), {});
}

TEST_F(QyxTextExport, ASecondFileWithoutHeaderUsesTheUsersFormats)
{
    ASSERT_TRUE(Reader.SmartExecuteFile(Put("12345678.$90/PATIENT.QYX", WithFormats()), 0));
    // Formats from the first header must not linger: these dates and numbers are read by
    // UserFormatSettings again.
    ASSERT_TRUE(Reader.SmartExecuteFile(Put("7654321/PATIENT.QYX", Plain()), 0));
    EXPECT_EQ(Reader.GetMachineID(), "QYV 600 nr 18");
    EXPECT_EQ(Reader.GetLastName(), "Berg");
    EXPECT_EQ(Reader.GetPatientID(), "7654321");
    ExpectValues(Reader.GetSerieNo(0), {{kExportDay + 1 / 24.0, 1.5, false}, {kExportDay + 2 / 24.0, 1.6, false}});
    ExpectValues(Reader.GetSerieNo(4), {{kExportDay + 1 / 24.0, 2.5, false}});
    ASSERT_EQ(Reader.GetEvents()->GetDataSet()->Count(), 1);
    EXPECT_EQ(dynamic_cast<const TEventPoint *>(Reader.GetEvents()->GetDataSet()->Get(0))->GetText(), "Händelse ett");
    // The one message stems from the first read; the second adds none.
    EXPECT_EQ(Messages->Texts(), QStringList({EventMessage}));
}

TEST_F(QyxTextExport, AScanTakesNamesAndUnitsOfFilledColumns)
{
    QString extension;
    ASSERT_TRUE(Reader.ExecuteScanForData(Put("12345678.$90/PATIENT.QYX", WithFormats()), extension));
    EXPECT_EQ(extension, "qyx");
    EXPECT_FALSE(Reader.LastExecutedResult);
    EXPECT_EQ(Reader.GetPatientID(), "1234567890");
    EXPECT_EQ(Reader.GetLastName(), "Svensson");
    EXPECT_EQ(Reader.PlaceNames, QStringList({"Muskel", "Fett", "Blod"}));
    // Columns without a value get an empty name but keep their place, so index 8 is still the
    // first column of catheter C.
    EXPECT_EQ(Reader.ColumnNames,
              QStringList({"Glucose", "Lactate", "Glycerol", "", "Glucose", "", "", "", "Glucose", "Lactate", "", ""}));
    EXPECT_EQ(Reader.UnitNames,
              QStringList({"mmol/l", "mmol/l", "µmol/l", "", "mmol/l", "", "", "", "mmol/l", "mmol/l", "", ""}));
    EXPECT_EQ(Reader.GetSerieNo(0), nullptr);
    EXPECT_TRUE(Messages->Texts().isEmpty());

    // All four columns filled on the first line: the rest of the block is passed over.
    ASSERT_TRUE(Reader.ExecuteScanForData(Put("7654321/PATIENT.QYX", Plain()), extension));
    EXPECT_EQ(Reader.ColumnNames,
              QStringList({"Glucose", "Lactate", "Glycerol", "Urea", "Glucose", "", "", "", "Glucose", "", "", ""}));
    EXPECT_EQ(Reader.PlaceNames, QStringList({"Muskel", "Fett", "Blod"}));
}

TEST_F(QyxTextExport, TheExportStandsInForAMissingOrCorruptBinaryFile)
{
    // A binary file with two catheters beside its export: the message, then the export.
    QByteArray corrupt = ReadFileBytes(FixturePath("analyzer/12345678.$90/PATIENT"));
    // Only the low byte of the 16-bit count is written, which makes it 2 as long as the high byte
    // is zero.
    corrupt[kExportCatheterCountOffset] = 2;
    const QString binary = Put("12345678.$90/PATIENT", corrupt);
    // The export is in lower case beside an upper-case binary file, so it must be found without
    // regard to case.
    Put("12345678.$90/patient.qyx", WithFormats());
    ASSERT_TRUE(Reader.SmartExecuteFile(binary, 0));
    EXPECT_EQ(Reader.GetMachineID(), "QYV 600 nr 17");
    EXPECT_EQ(Reader.ColumnNames.size(), 12);
    // The ID in this text is written otherwise than the one from the export, 1234567890: it comes
    // from the binary file, read before the count was found wrong.
    EXPECT_EQ(Messages->Texts(),
              QStringList({"The binary data for Svensson (123456-7890) is corrupt, data is read from the QYX-file if "
                           "found !!!",
                           EventMessage}));

    // The export alone, by its own name and by the binary file's name.
    Messages->Entries.clear();
    const QString alone = Put("7654321/PATIENT.QYX", Plain());
    ASSERT_TRUE(Reader.SmartExecuteFile(alone, 0));
    EXPECT_EQ(Reader.GetLastName(), "Berg");
    ASSERT_TRUE(Reader.SmartExecuteFile(Dir.filePath("7654321/PATIENT"), 0));
    EXPECT_EQ(Reader.GetLastName(), "Berg");
    QString extension;
    ASSERT_TRUE(Reader.ExecuteScanForData(alone, extension));
    EXPECT_EQ(extension, "qyx");
    // A scan looks at the export only when it was named.
    EXPECT_FALSE(Reader.ExecuteScanForData(Dir.filePath("7654321/PATIENT"), extension));
    EXPECT_FALSE(Reader.SmartExecuteFile(Dir.filePath("none/PATIENT"), 0));
    EXPECT_FALSE(Reader.SmartExecuteFile(Dir.filePath("none/PATIENT.QYX"), 0));
    // A name without a folder part.
    EXPECT_FALSE(Reader.SmartExecuteFile("PATIENT.QYX", 0));
    EXPECT_FALSE(Reader.ExecuteScanForData("PATIENT.QYX", extension));
    EXPECT_TRUE(Messages->Texts().isEmpty());
}

TEST_F(QyxTextExport, DamagedExportsGiveAResultOrTheEventMessage)
{
    const QString file = Dir.filePath("12345678.$90/PATIENT.QYX");
    for (const QByteArray &original : {WithFormats(), Plain()})
        ForEachSeededDamage(original, 99, 600, [&](const QByteArray &damaged, int round) {
            Put("12345678.$90/PATIENT.QYX", damaged);
            // The rounds rewrite one path in quick succession, so modification times may be equal;
            // the reset makes sure each damaged copy is really read.
            Reader.LastExecutedResult = false;
            // The result is left open, as damage may or may not spoil the read; what counts is
            // that no other message appears.
            Reader.SmartExecuteFile(file, 0);
            QString extension;
            Reader.ExecuteScanForData(file, extension);
            for (const QString &text : Messages->Texts())
                ASSERT_EQ(text, EventMessage) << "round " << round;
            Messages->Entries.clear();
        });
}
