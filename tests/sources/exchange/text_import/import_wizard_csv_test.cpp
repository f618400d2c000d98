/*
 * Imports delimited texts through the wizard by clicks and typed text, then compares captions, X
 * and Y values, failed lines and areas with what the text holds. A test starts a wizard on its
 * bytes, sets delimiter and qualifier in step 1, goes on to step 3, gives the columns their roles
 * and clicks Finish; failed lines bring up step 4, where a second Finish closes the wizard. The
 * series are then read from ResultList, in two tests also through a plot that takes them over.
 * Wizards started in one test share its settings, so one import's column roles reach the next.
 */
#include "day_number.h"
#include "import_wizard_fixture.h"
#include "plot/control/qyv_object_plot.h"
#include "support/fixture_files.h"
#include "support/mouse_clicks.h"

#include <QLabel>

namespace {

// One hour as a fraction of a day, the unit of X for times.
constexpr double kCsvHour = 1 / 24.0;

// The roles of a table's columns as step 3 sets them, by column from 1.
struct TCsvColumn
{
    TCellDataFormat Format;
    const char *Separator = ""; // the decimal separator typed for it; empty: none
    const char *Mask = "";      // a time column's format
};

// A comma-separated text as R, pandas or a spreadsheet writes it, and what the import makes of it.
struct TCsvCase
{
    const char *Name;
    QByteArray Text;
    std::vector<TCsvColumn> Columns;
    // In the order of the value columns. The last caption must belong to the last column, where
    // the test looks for it in the preview.
    QStringList Captions;
    // Left empty when the series do not share their times; the check of X is then skipped.
    std::vector<double> Xs;              // of every series
    std::vector<std::vector<double>> Ys; // per series
    QStringList Failed;                  // as step 4 lists them
};

// Has to stand above CsvCases, which uses it: within one source file such constants are
// initialised in the order of their definitions.
const double Mar17 = DayNumber(2023, 3, 17);

const TCsvCase CsvCases[] = {
    {"R's write.csv: quoted names and times, NA for a missing value",
     "\"\",\"time\",\"glucose\",\"lactate\"\n"
     "\"1\",\"2023-03-17 08:00:00\",5.1,1.2\n"
     "\"2\",\"2023-03-17 09:00:00\",NA,1.4\n"
     "\"3\",\"2023-03-17 10:30:00\",6.2,NA\n",
     {{cdfSkip}, {cdfTime, "", "yyyy-MM-dd HH:mm:ss"}, {cdfYValue, "."}, {cdfYValue, "."}},
     {"glucose", "lactate"},
     {},
     {{5.1, 6.2}, {1.2, 1.4}},
     {" 0003: \"2\",\"2023-03-17 09:00:00\",NA,1.4   (column 3: \"NA\" is no number with the decimal separator '.')",
      " 0004: \"3\",\"2023-03-17 10:30:00\",6.2,NA   (column 4: \"NA\" is no number with the decimal separator '.')"}},
    {"pandas: ISO times unquoted, a header with a comma and doubled quotes",
     "time,\"Glucose, \"\"fasting\"\"\"\n"
     "2023-03-17T08:00:00,5.1\n"
     "2023-03-17T09:00:00,5.4\n",
     {{cdfTime, "", "yyyy-MM-dd HH:mm:ss"}, {cdfYValue, "."}},
     {"Glucose, \"fasting\""},
     {Mar17 + 8 * kCsvHour, Mar17 + 9 * kCsvHour},
     {{5.1, 5.4}},
     {}},
    {"a spreadsheet: every field quoted, a decimal comma inside the quotes",
     "\"Time\",\"Glucose\"\n"
     "\"2023-03-17 08:00:00\",\"5,1\"\n"
     "\"2023-03-17 12:00:00\",\"7,25\"\n",
     {{cdfTime, "", "yyyy-MM-dd HH:mm:ss"}, {cdfYValue, ","}},
     {"Glucose"},
     {Mar17 + 8 * kCsvHour, Mar17 + 12 * kCsvHour},
     {{5.1, 7.25}},
     {}},
};

} // namespace

// The steps the tests share, to be called in the order SetDelimiter, ToStep3, SetColumns, on the
// wizard that the last Start made.
class ImportWizardCsvTest : public ImportWizardTest
{
protected:
    // Step 1 as a person sets it: the delimiter's box checked (it may be stored checked), the
    // qualifier typed.
    void SetDelimiter(QCheckBox &Box, const QString &Qualifier)
    {
        if (!Box.isChecked())
            ClickWizardButton(Box);
        // "(none)" is chosen from the list, where it is entry 0; another qualifier is typed. The
        // check that follows stops a box left on some other text from passing unnoticed into the
        // later steps.
        QComboBox &qualifier = *wizard->GetcboxTextQualifier();
        if (Qualifier == QStringLiteral("(none)"))
            ChooseEntry(qualifier, 0);
        else
            TypeTimeFormat(qualifier, Qualifier);
        ASSERT_EQ(qualifier.currentText(), Qualifier);
        Refresh();
    }
    void ToStep3()
    {
        ClickWizardButton(*wizard->GetbtnNext());
        ClickWizardButton(*wizard->GetbtnNext());
        Refresh();
        ASSERT_EQ(wizard->GetCurrentStep(), sStep3);
    }
    // Each column by a click on its header and on its format's button, then its text typed.
    void SetColumns(const std::vector<TCsvColumn> &Columns)
    {
        // The header click comes first because the format buttons and the text boxes act on the
        // selected column. Headers count from 1, the vector from 0.
        for (size_t i = 0; i < Columns.size(); ++i) {
            ClickColumnHeader(static_cast<int>(i) + 1);
            ClickWizardButton(*wizard->GetFormatButton(Columns[i].Format));
            if (Columns[i].Format == cdfTime)
                TypeTimeFormat(*wizard->GetcboxTimeFormat(), QString::fromLatin1(Columns[i].Mask));
            // Looks at the first character, so an empty string leaves the box as it is. This is no
            // alternative to the mask: a time column in decimal hours gets both.
            if (*Columns[i].Separator)
                TypeTimeFormat(*wizard->GetcboxDecimalSeparator(), QString::fromLatin1(Columns[i].Separator));
        }
        wizard->UpdateActions();
    }
};

TEST_F(ImportWizardCsvTest, QualifiersEncloseFieldsAndAreNotPartOfCaptionsTimesOrValues)
{
    for (const TCsvCase &c : CsvCases) {
        SCOPED_TRACE(c.Name);
        Start(c.Text);
        SetDelimiter(*wizard->GetcbComma(), QStringLiteral("\""));
        // The preview shows the fields without their qualifiers.
        EXPECT_EQ(Cell(1, static_cast<int>(c.Columns.size())), c.Captions.back());
        ToStep3();
        SetColumns(c.Columns);
        ASSERT_TRUE(wizard->GetbtnFinish()->isEnabled()) << wizard->GetlblFinishProblem()->text().toStdString();
        ClickWizardButton(*wizard->GetbtnFinish());
        // Without failed lines the first Finish has already closed the wizard, so the second click
        // is made only where step 4 is expected.
        if (!c.Failed.isEmpty()) {
            ASSERT_EQ(wizard->GetCurrentStep(), sStep4);
            EXPECT_EQ(wizard->ErrorLines, c.Failed);
            ClickWizardButton(*wizard->GetbtnFinish());
        }
        ASSERT_EQ(wizard->result(), QDialog::Accepted);
        ASSERT_EQ(wizard->ResultList.size(), static_cast<size_t>(c.Captions.size()));
        for (size_t s = 0; s < wizard->ResultList.size(); ++s) {
            const TSerieObject &series = *wizard->ResultList[s];
            EXPECT_EQ(series.GetCaption(), c.Captions[static_cast<qsizetype>(s)]);
            // Values are compared exactly, as the text and the literal stand for the same double;
            // times get a tolerance, being sums of day fractions.
            EXPECT_EQ(Ys(series), c.Ys[s]);
            if (!c.Xs.empty()) {
                ASSERT_EQ(Xs(series).size(), c.Xs.size());
                for (size_t p = 0; p < c.Xs.size(); ++p)
                    EXPECT_NEAR(Xs(series)[p], c.Xs[p], 1e-9);
            }
        }
    }
}

TEST_F(ImportWizardCsvTest, NoneKeepsTheQualifiersInTheText)
{
    Start("\"Time\",\"Glucose\"\n1,5\n");
    SetDelimiter(*wizard->GetcbComma(), QStringLiteral("(none)"));
    EXPECT_FALSE(wizard->Parser().GetUseTextQualifier());
    EXPECT_EQ(Cell(1, 2), "\"Glucose\"");
}

// R's airquality, its first 14 days: Ozone (ppb, NA where missing) against Temp (°F), as
// write.csv gives them. Over Temp as the X value, 66 and 74 each come twice: in file order
// (28 then 11 at 66, 12 then 7 at 74) the trapezoids over the sorted temperatures sum to 321.5;
// 7 before 12 at 74 would give 316.5.
const QByteArray AirQualityDays1To14 = "\"\",\"Ozone\",\"Temp\"\n"
                                       "\"1\",41,67\n\"2\",36,72\n\"3\",12,74\n\"4\",18,62\n\"5\",NA,56\n"
                                       "\"6\",28,66\n\"7\",23,65\n\"8\",19,59\n\"9\",8,61\n\"10\",NA,69\n"
                                       "\"11\",7,74\n\"12\",16,69\n\"13\",11,66\n\"14\",14,68\n";

// With a value column as X the area has to be in Y times X units, without a conversion to hours.
// It is checked along two paths: in the text of SeriesInformation, and from CalcAUCInHours with
// the hours divided out. Of the 14 days two are NA, which leaves the 12 points listed, sorted by
// temperature with equal ones in file order.
TEST_F(ImportWizardCsvTest, TheAreaOverAValueAxisIsInXUnitsWithEqualXInFileOrder)
{
    const struct
    {
        const char *Name;
        QByteArray Csv;
        std::vector<TCsvColumn> Columns;
        int NaLines;
        double Area;
        std::vector<double> Xs, Ys; // empty: not checked
    } cases[] = {
        {"days 1 to 14",
         AirQualityDays1To14,
         {{cdfSkip}, {cdfYValue, "."}, {cdfXValue, "."}},
         2,
         321.5,
         {59, 61, 62, 65, 66, 66, 67, 68, 69, 72, 74, 74},
         {19, 8, 18, 23, 28, 11, 41, 14, 16, 36, 12, 7}},
        // R: d <- airquality[!is.na(airquality$Ozone), ]; o <- order(d$Temp) (a stable order);
        // the trapezoids of d$Ozone[o] over d$Temp[o] sum to 1728.5.
        {"the whole data set, as write.csv(airquality, row.names = FALSE) gives it",
         ReadFileBytes(FixturePath(QStringLiteral("text_import/airquality.csv"))),
         {{cdfYValue, "."}, {cdfSkip}, {cdfSkip}, {cdfXValue, "."}, {cdfSkip}, {cdfSkip}},
         37,
         1728.5,
         {},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Stops here if the fixture file gave no bytes, before the wizard runs on an empty input.
        ASSERT_FALSE(c.Csv.isEmpty());
        Start(c.Csv);
        SetDelimiter(*wizard->GetcbComma(), QStringLiteral("\""));
        ToStep3();
        SetColumns(c.Columns);
        ClickWizardButton(*wizard->GetbtnFinish());
        ASSERT_EQ(wizard->GetCurrentStep(), sStep4) << "the NA days are listed";
        EXPECT_EQ(wizard->ErrorLines.size(), c.NaLines);
        ClickWizardButton(*wizard->GetbtnFinish());
        ASSERT_EQ(wizard->ResultList.size(), 1u);

        // Shown as the main window shows an import: on a plot of its own.
        TQyvObjectPlot plot;
        wizard->ResultList[0]->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
        // The plot takes over the series, so ozone may be used only while plot lives. The list is
        // cleared afterwards because it still holds the emptied pointer.
        TSerieObject *ozone = plot.AttachNewSerieToNewYAxis(std::move(wizard->ResultList[0]));
        wizard->ResultList.clear();
        ASSERT_EQ(plot.GetXAxis().Get(0)->GetAxisFormat(), sacValue);
        if (!c.Xs.empty()) {
            EXPECT_EQ(Xs(*ozone), c.Xs);
            EXPECT_EQ(Ys(*ozone), c.Ys);
        }
        EXPECT_TRUE(
            ozone->SeriesInformation(false).contains(QStringLiteral("Area Under Curve (AUC): %1 []\r\n").arg(c.Area)))
            << ozone->SeriesInformation(false).toStdString();
        const std::vector<double> xs = Xs(*ozone);
        double area = 0;
        // The method takes X as days and gives hours, a factor of 24: for an area of 321.5 it
        // returns 7716, which the division brings back.
        ASSERT_TRUE(ozone->CalcAUCInHours(xs.front(), xs.back(), area));
        EXPECT_DOUBLE_EQ(area / 24, c.Area) << "the marked-area text divides the hours out again";
        // Ends this wizard before the next round; Start alone would build the new one while the
        // old one still existed.
        wizard.reset();
    }
}

// In the records layout the caption column decides which series a row belongs to: rows 1 and 3 go
// to Glucose, row 2 to Lactate. 0.5 h is stored as 0.5 / 24 day, and the series must offer elapsed
// time, not clock time, for the axis.
TEST_F(ImportWizardCsvTest, ElapsedHoursInRecordsShowAsHoursAsInATable)
{
    Start("Name;Hours;Value\nGlucose;0.5;5.1\nLactate;0.5;1.2\nGlucose;1.5;5.5\n");
    SetDelimiter(*wizard->GetcbSemicolon(), QStringLiteral("(none)"));
    ClickWizardButton(*wizard->GetbtnNext());
    ClickWizardButton(*wizard->GetrbRecords());
    ASSERT_EQ(wizard->Parser().GetFileLayout(), flRecords);
    ClickWizardButton(*wizard->GetbtnNext());
    Refresh();
    // The first line names columns: a records table has no caption row, so it is skipped.
    DragRowHeaders(1, 1);
    ClickWizardButton(*wizard->GetFormatButton(cdfSkip));
    // By now the first line is set to Skip, so the column roles apply to the three data rows only.
    SetColumns({{cdfCaption}, {cdfTime, ".", "Hours (decimal)"}, {cdfYValue, "."}});
    ClickWizardButton(*wizard->GetbtnFinish());
    ASSERT_EQ(wizard->result(), QDialog::Accepted) << wizard->ErrorLines.join('\n').toStdString();
    ASSERT_EQ(wizard->ResultList.size(), 2u);
    EXPECT_EQ(wizard->ResultList[0]->GetCaption(), "Glucose");
    EXPECT_EQ(Xs(*wizard->ResultList[0]), (std::vector<double>{0.5 / 24, 1.5 / 24}));
    for (const auto &series : wizard->ResultList)
        EXPECT_EQ(series->GetDataSet()->GetSupportedAxisFormats_X(),
                  TTheSerieAxisCapabilities({sacOrdinal, sacElapsedTime}));

    TQyvObjectPlot plot;
    // Taken by reference, since each pointer is moved out of the list into the plot.
    for (auto &series : wizard->ResultList)
        plot.AttachNewSerieToNewYAxis(std::move(series));
    wizard->ResultList.clear();
    EXPECT_EQ(plot.GetXAxis().Get(0)->GetAxisFormat(), sacElapsedTime) << "hours, not clock times on 30 Dec 1899";
}

// The second wizard loads five stored roles for a file of two columns. If the fifth, X-Value,
// still counted, it would clash with column 1 as a second X, and the stored Y-Value roles of
// columns 3 and 4 would add empty series.
TEST_F(ImportWizardCsvTest, ColumnsTheFileLacksDoNotCountAndFinishOffSaysWhy)
{
    // An import of a wide table leaves its column roles stored: column 5 the X value.
    Start("A;B;C;D;X\n1;2;3;4;5\n");
    SetDelimiter(*wizard->GetcbSemicolon(), QStringLiteral("(none)"));
    ToStep3();
    SetColumns({{cdfYValue}, {cdfYValue}, {cdfYValue}, {cdfYValue}, {cdfXValue}});
    ClickWizardButton(*wizard->GetbtnFinish());
    ASSERT_EQ(wizard->result(), QDialog::Accepted);
    ASSERT_EQ(wizard->Parser().Columns().Count(), 5);

    // The next file has two columns; the fifth's role must neither block nor spoil its import.
    Start("a;b\n1;2\n3;4\n");
    ASSERT_EQ(wizard->Parser().Columns().Count(), 5) << "the stored roles were loaded";
    ToStep3();
    ClickColumnHeader(1);
    ClickWizardButton(*wizard->GetFormatButton(cdfXValue));
    wizard->UpdateActions();
    EXPECT_TRUE(wizard->GetbtnFinish()->isEnabled());
    EXPECT_FALSE(wizard->GetlblFinishProblem()->isVisible());

    // Now the file's own two columns clash, which has to block Finish, unlike the clash with a
    // column that is not there.
    ClickColumnHeader(2);
    ClickWizardButton(*wizard->GetFormatButton(cdfXValue));
    wizard->UpdateActions();
    EXPECT_FALSE(wizard->GetbtnFinish()->isEnabled());
    EXPECT_TRUE(wizard->GetlblFinishProblem()->isVisible());
    EXPECT_EQ(wizard->GetlblFinishProblem()->text(),
              "Finish is not available: Columns 1 and 2 are both set to X-Value; only one column can give the X "
              "value.");
    // Column 2 is still selected, so the button changes its role. Column 1 is then the only X, and
    // the reason moves on to the missing value column.
    ClickWizardButton(*wizard->GetFormatButton(cdfSkip));
    wizard->UpdateActions();
    EXPECT_EQ(wizard->GetlblFinishProblem()->text(),
              "Finish is not available: No column is set to Y-Value or Text (Value), so there is nothing to import.");

    // One X and one value column satisfy both conditions, and Finish comes back without a new
    // start.
    ClickWizardButton(*wizard->GetFormatButton(cdfYValue));
    wizard->UpdateActions();
    ASSERT_TRUE(wizard->GetbtnFinish()->isEnabled());
    ClickWizardButton(*wizard->GetbtnFinish());
    ASSERT_EQ(wizard->result(), QDialog::Accepted) << wizard->ErrorLines.join('\n').toStdString();
    ASSERT_EQ(wizard->ResultList.size(), 1u) << "no empty series of the columns the file lacks";
    EXPECT_EQ(Xs(*wizard->ResultList[0]), (std::vector<double>{1, 3}));
    EXPECT_EQ(Ys(*wizard->ResultList[0]), (std::vector<double>{2, 4}));
}
