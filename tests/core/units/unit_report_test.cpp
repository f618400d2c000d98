/*
 * Checks the text report that TUnitConverter::SaveInfoToFile writes, byte for byte, against
 * literal texts. The fixture pins the clock, because the report's first line carries the creation
 * time, and keeps the files in a temporary folder. A test fills a converter by hand or from the
 * built-in table, has it written out and compares the bytes read back from disk. Other cases cover
 * a conversion that fails midway, an old file at the same path and a path where no file can be
 * made.
 */
#include "core/units/unit_converter.h"

#include "platform/base/tdatetime.h"
#include "support/core/pinned_settings.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// The head of every report, created on 5 March 2024 at 14:07:09 in the English defaults.
const QByteArray Head = "File created: 3/5/2024 2:07:09 PM\r\n"
                        "TUnitConverter\r\n"
                        "Unit converter component, version 2.0\r\n"
                        "---------------------------------------\r\n"
                        "\r\n";

class UnitReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must be in place before a report is written, or the first line would carry the real
        // time. The afternoon hour also shows the twelve-hour form: 14:07:09 becomes 2:07:09 PM in
        // Head.
        SetClock(std::make_unique<TFixedClock>(EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0)));
        ASSERT_TRUE(FDir.isValid());
    }
    // The clock lives outside the fixture object, so a fixed one would otherwise outlast the test.
    // GoogleTest calls this even when the assertion in SetUp fails.
    void TearDown() override { SetClock(nullptr); }

    QByteArray Report(const TUnitConverter &converter, const FormatSettings &settings = FormatSettings()) const
    {
        // The name is the same for each call within a test, so a second report has to replace the
        // first completely to compare equal.
        const QString path = FDir.filePath("Verification of unit conversions.txt");
        converter.SaveInfoToFile(path, settings);
        return ReadFileBytes(path);
    }

    // Two molar and two mass units linked for glucose, and a temperature pair with an intercept.
    static void FillSmall(TUnitConverter &converter)
    {
        // Each unit is added before the units that name it as their reference. The factor tells
        // how many of the new unit make one of the reference: 1000 µM are 1 mM, so the report
        // gives the inverse slope, 1 / 1000 = 0.001.
        converter.AddUnit("mM", "", true, 1, 0, "Koncentration");
        converter.AddUnit(QString::fromUtf8("µM"), "mM", false, 1000, 0, "");
        converter.AddParameterDependentUnit("mg/l", "mM", "Glucose", 180.2, 0, "");
        converter.AddUnit("mg/dl", "mg/l", false, 0.1, 0, "");
        converter.AddUnit(QString::fromUtf8("°C"), "", true, 1, 0, "Temperatur");
        converter.AddUnit(QString::fromUtf8("°F"), QString::fromUtf8("°C"), false, 1.8, 32, "");
    }

    QTemporaryDir FDir;
};

TEST_F(UnitReport, ListsEveryGroupsLinesInWindows1252WithCrLf)
{
    TUnitConverter converter;
    FillSmall(converter);
    // The literals are split after \xB0 because C and F are hexadecimal digits and would be read
    // as part of the escape; the M after \xB5 is not. The temperature line inverts F = 1.8 * C +
    // 32: slope 1 / 1.8 = 0.5556 and intercept -32 / 1.8 = -17.7778, so 1 °F is -17.2222 °C.
    const QByteArray expected =
        Head + "Koncentration\r\n"
               "\tY(mM) = 0.001*X(\xB5M)   Exempelvis: 1 \xB5M = 0.001 mM och 1 mM = 1000 \xB5M\r\n"
               "\r\n"
               "\t Glucose:\tY(mM) = 0.00554938956714761*X(mg/l)   Exempelvis: 1 mg/l = 0.00554938956714761 mM"
               " och 1 mM = 180.2 mg/l\r\n"
               "\r\n"
               "\tY(mg/l) = 10*X(mg/dl)   Exempelvis: 1 mg/dl = 10 mg/l och 1 mg/l = 0.1 mg/dl\r\n"
               "\r\n"
               "\r\n"
               "\r\n"
               "Temperatur\r\n"
               "\tY(\xB0"
               "C) = 0.555555555555556*X(\xB0"
               "F) + -17.7777777777778   Exempelvis: 1 \xB0"
               "F = -17.2222222222222 \xB0"
               "C och 1 \xB0"
               "C = 33.8 \xB0"
               "F\r\n"
               "\r\n"
               "\r\n"
               "\r\n";
    EXPECT_EQ(Report(converter), expected);
}

TEST_F(UnitReport, NumbersAndDateFollowTheGivenSettings)
{
    TUnitConverter converter;
    converter.AddUnit("l", "", true, 1, 0, "Volym");
    converter.AddUnit("dl", "l", false, 10, 0, "");
    // The version keeps its point under a decimal comma, while the factor 1 / 10 is written as
    // 0,1.
    const QByteArray expected = "File created: 05.03.2024 14:07:09\r\n"
                                "TUnitConverter\r\n"
                                "Unit converter component, version 2.0\r\n"
                                "---------------------------------------\r\n"
                                "\r\n"
                                "Volym\r\n"
                                "\tY(l) = 0,1*X(dl)   Exempelvis: 1 dl = 0,1 l och 1 l = 10 dl\r\n"
                                "\r\n"
                                "\r\n"
                                "\r\n";
    EXPECT_EQ(Report(converter, CommaSettings()), expected);
}

TEST_F(UnitReport, AnEmptyConverterWritesTheHeadOnly)
{
    TUnitConverter converter;
    EXPECT_EQ(Report(converter), Head);
}

TEST_F(UnitReport, AFailingConversionEndsTheReportKeepingTheLinesBefore)
{
    TUnitConverter converter;
    converter.AddUnit("mM", "", true, 1, 0, "Koncentration");
    converter.AddParameterDependentUnit("mg/l", "mM", "Glucose", 180.2, 0, "");
    // The urea group's factor has no partner in the group before it (the mass group).
    converter.AddParameterDependentUnit("U", "mM", "Urea", 2, 0, "");
    // Added after the failing group, so its absence from the expected text shows that the report
    // stops there instead of skipping one group and going on.
    converter.AddUnit("kPa", "", true, 1, 0, "Tryck");
    const QByteArray expected =
        Head + "Koncentration\r\n"
               "\r\n"
               "\t Glucose:\tY(mM) = 0.00554938956714761*X(mg/l)   Exempelvis: 1 mg/l = 0.00554938956714761 mM"
               " och 1 mM = 180.2 mg/l\r\n"
               "\r\n"
               "\r\n";
    EXPECT_EQ(Report(converter), expected);

    // A group whose units were all removed has no line to give either.
    TUnitConverter emptied;
    emptied.AddUnit("mM", "", true, 1, 0, "Koncentration");
    emptied.AddParameterDependentUnit("mg/l", "mM", "Glucose", 180.2, 0, "");
    // Takes away the only unit of the Glucose group. The heading and the blank line after it are
    // still written, but no Glucose line follows.
    emptied.RemoveUnit("mg/l");
    EXPECT_EQ(Report(emptied), Head + "Koncentration\r\n\r\n");
}

TEST_F(UnitReport, TheBuiltInPressureLinesUseTheDefinedCentimetreOfWater)
{
    TUnitConverter converter;
    converter.LoadDefaultConversions();
    // Starts at the blank line before the heading and runs to the next heading, so an extra or
    // missing pressure line breaks the match. One cmH2O is 98.0665 Pa, which gives 98.0665 /
    // 133.322368 = 0.735559 mmHg. Units that differ only in case or spacing, such as kPa and kpa,
    // are separate entries.
    const QByteArray pressure = "\r\nTryck\r\n"
                                "\tY(kPa) = 0.001*X(Pa)   Exempelvis: 1 Pa = 0.001 kPa och 1 kPa = 1000 Pa\r\n"
                                "\tY(Pa) = 133.322368421053*X(mmHg)   Exempelvis: 1 mmHg = 133.322368421053 Pa"
                                " och 1 Pa = 0.0075006168270417 mmHg\r\n"
                                "\tY(mmHg) = 0.735559240069085*X(cmH2O)   Exempelvis: 1 cmH2O = 0.735559240069085 mmHg"
                                " och 1 mmHg = 1.35950980631564 cmH2O\r\n"
                                "\tY(cmH2O) = 1*X(cm H2O)   Exempelvis: 1 cm H2O = 1 cmH2O och 1 cmH2O = 1 cm H2O\r\n"
                                "\tY(cm H2O) = 10.1971621297793*X(kpa)   Exempelvis: 1 kpa = 10.1971621297793 cm H2O"
                                " och 1 cm H2O = 0.0980665 kpa\r\n"
                                "\r\n\r\n\r\nTemperatur\r\n";
    const QByteArray report = Report(converter);
    EXPECT_TRUE(report.startsWith(Head + "Dimensionsl\xF6s\r\n")) << report.left(200).toStdString();
    EXPECT_TRUE(report.contains(pressure)) << report.toStdString();
    // Every group is there, down to the last line of the last one.
    EXPECT_TRUE(report.endsWith("Exempelvis: 1 g/kg/24h = 1000000 \xB5g/kg/24h och 1 \xB5g/kg/24h = 1E-006 g/kg/24h"
                                "\r\n\r\n\r\n\r\n"))
        << report.right(300).toStdString();
}

TEST_F(UnitReport, ReplacesAnOldReportAndFailsSilentlyWhereNoFileCanBeMade)
{
    const QString path = FDir.filePath("report.txt");
    {
        // The inner scope closes the file, and so flushes it, before the converter writes to the
        // same path. The 5000 bytes are far more than Head holds, so a write without truncation
        // would leave a tail of x.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x'));
    }
    TUnitConverter converter;
    converter.SaveInfoToFile(path, FormatSettings());
    EXPECT_EQ(ReadFileBytes(path), Head);

    // The parent folder is never created, so opening the file for writing cannot succeed.
    const QString unreachable = FDir.filePath("missing folder/report.txt");
    EXPECT_NO_THROW(converter.SaveInfoToFile(unreachable, FormatSettings()));
    EXPECT_FALSE(QFile::exists(unreachable));
}

} // namespace
