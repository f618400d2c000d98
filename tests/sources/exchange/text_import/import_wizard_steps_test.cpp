/*
 * Drives the wizard from opening a file to the finished series, including the ways an import can
 * fail or be abandoned. Step 1 sets the delimiters, step 2 the rows and the layout, step 3 the
 * column formats; Finish then runs the import and either closes the wizard or, if lines failed,
 * opens step 4 to list them. The series end up in ResultList, which Previous and Cancel empty
 * again. Control changes reach the parser at once but the preview later, so tests call Refresh
 * before reading cells.
 */
#include "import_wizard_fixture.h"

#include "core/format/qyv_str_to_date_time.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

// One time column and two value columns, which is why the import below yields two series with the
// same X values.
const QByteArray Table = "Time;Glucose;Lactate\r\n"
                         "2024-01-02 10:00;5.5;1.25\r\n"
                         "2024-01-02 11:00;6;1.5\r\n";

// Turns a text into the date-time number expected as X. The text has to fit the mask given here,
// which is also the one the test enters for column 1.
double Stamp(const char *text)
{
    return StrToDateTimeByFormat(QString::fromLatin1(text), "yyyy-MM-dd HH:mm", FormatSettings());
}

} // namespace

// Walks the whole way once and checks, in each step, both the controls and the parser behind them.
TEST_F(ImportWizardTest, DrivenThroughTheStepsImportsTheTable)
{
    Start(Table);
    EXPECT_EQ(wizard->windowTitle(), "Import Wizard");
    EXPECT_EQ(wizard->GetCurrentStep(), sStep1);
    // No delimiter yet: each line is one field.
    EXPECT_EQ(wizard->TableController().GetMaxCol(), 1);
    EXPECT_FALSE(wizard->GetbtnPrevious()->isEnabled());
    EXPECT_FALSE(wizard->GetbtnFinish()->isEnabled());

    // Step 1: the semicolon reaches the parser and splits the preview; no headers are shown.
    wizard->GetcbSemicolon()->click();
    EXPECT_TRUE(wizard->Parser().Delimiters().test(';'));
    EXPECT_TRUE(wizard->GetcbSemicolon()->isChecked());
    // The click only requests a new preview; the Refresh call below lets it happen, so cells and
    // column counts are read after it.
    EXPECT_TRUE(wizard->GetDoDelayedRefresh());
    Refresh();
    EXPECT_EQ(wizard->TableController().GetMaxCol(), 3);
    EXPECT_EQ(Cell(2, 3), "1.25");
    EXPECT_TRUE(wizard->GetgrdPreview()->horizontalHeader()->isHidden());
    EXPECT_TRUE(wizard->GetgrdPreview()->verticalHeader()->isHidden());

    // Step 2: the row header shows the lines of the file; starting at row 2 drops the caption.
    wizard->btnNextClick();
    EXPECT_EQ(wizard->GetCurrentStep(), sStep2);
    EXPECT_TRUE(wizard->GetbtnPrevious()->isEnabled());
    wizard->GetedtStartRow()->setValue(2);
    EXPECT_EQ(wizard->Parser().GetFirstImportedRow(), 2);
    Refresh();
    EXPECT_FALSE(wizard->GetgrdPreview()->verticalHeader()->isHidden());
    EXPECT_TRUE(wizard->GetgrdPreview()->horizontalHeader()->isHidden());
    EXPECT_EQ(Cell(1, 0), "2");
    EXPECT_EQ(Cell(1, 1), "2024-01-02 10:00");
    // Back to row 1, so that the caption line is part of the import and step 3 can mark it
    // "Caption".
    wizard->GetedtStartRow()->setValue(1);
    wizard->GetrbTable()->click();
    EXPECT_EQ(wizard->Parser().GetFileLayout(), flTable);

    // Step 3: both headers, with the format texts.
    wizard->btnNextClick();
    EXPECT_FALSE(wizard->GetbtnNext()->isEnabled());
    Refresh();
    // Formats assigned without any choice by the user: the first column is the time, the next one
    // a Y value, and the first row the caption.
    EXPECT_EQ(Cell(0, 1), "Time");
    EXPECT_EQ(Cell(0, 2), "Series (Y-Value)");
    EXPECT_EQ(Cell(1, 0), "Caption");
    EXPECT_EQ(Cell(2, 0), "");

    ClickColumnHeader(1);
    ASSERT_FALSE(wizard->GetSelection().Invalid);
    EXPECT_TRUE(wizard->GetFormatButton(cdfTime)->isChecked());
    EXPECT_TRUE(wizard->GetcboxTimeFormat()->isVisibleTo(wizard.get()));
    wizard->GetcboxTimeFormat()->setEditText("yyyy-MM-dd HH:mm");
    EXPECT_EQ(wizard->Parser().GetParseColumn(1)->GetFormatString(), "yyyy-MM-dd HH:mm");

    DragColumnHeaders(2, 3);
    EXPECT_EQ(wizard->GetSelection().C1, 2);
    EXPECT_EQ(wizard->GetSelection().C2, 3);
    EXPECT_TRUE(wizard->GetFormatButton(cdfYValue)->isChecked());
    EXPECT_TRUE(wizard->GetcboxDecimalSeparator()->isVisibleTo(wizard.get()));
    wizard->GetcboxDecimalSeparator()->setEditText(".");
    EXPECT_EQ(wizard->Parser().GetParseColumn(3)->GetUsedDecimalSeparator(), '.');
    ASSERT_TRUE(wizard->GetbtnFinish()->isEnabled());

    // Clicked as a button, which does nothing while it is disabled; the assertion before it makes
    // that visible.
    wizard->GetbtnFinish()->click();
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    ASSERT_EQ(wizard->ResultList.size(), 2u);
    EXPECT_EQ(Xs(*wizard->ResultList[0]), (std::vector<double>{Stamp("2024-01-02 10:00"), Stamp("2024-01-02 11:00")}));
    EXPECT_EQ(Ys(*wizard->ResultList[0]), (std::vector<double>{5.5, 6}));
    EXPECT_EQ(Ys(*wizard->ResultList[1]), (std::vector<double>{1.25, 1.5}));
    // The series have left the parser's list, so the caller finds them in ResultList alone.
    EXPECT_TRUE(wizard->Parser().ResultingSeries().empty());
    // A clean import shows no message; if one appears, its text is printed with the failure.
    EXPECT_TRUE(ui->Entries.isEmpty()) << ui->Texts().join("\n").toStdString();
}

// The file has three lines and the start row is 10. The parser falls back to row 1 without a stop
// row, while the fields keep the 10 and 20 the user typed.
TEST_F(ImportWizardTest, AStartRowBeyondTheFilePreviewsFromRowOneAndKeepsTheTypedRows)
{
    Start(Table);
    wizard->GetcbSemicolon()->click();
    wizard->btnNextClick();
    wizard->GetcbStopRow()->click();
    EXPECT_FALSE(wizard->Parser().GetSkipLastImportedRowRestriction());
    // The stop row is set first: while the restriction is on, a start beyond it would be lowered
    // to it, and 10 might not stay.
    wizard->GetedtStopRow()->setValue(20);
    wizard->GetedtStartRow()->setValue(10);
    Refresh();
    EXPECT_EQ(wizard->TableController().GetMaxRow(), 3);
    EXPECT_EQ(Cell(1, 0), "1");
    EXPECT_EQ(Cell(1, 1), "Time");
    EXPECT_EQ(wizard->Parser().GetFirstImportedRow(), 1);
    EXPECT_TRUE(wizard->Parser().GetSkipLastImportedRowRestriction());
    EXPECT_EQ(wizard->GetedtStartRow()->value(), 10);
    EXPECT_EQ(wizard->GetedtStopRow()->value(), 20);
}

// Start and stop may not cross. Start 80 with stop 50 becomes 50, and stop 30 with start 50 also
// becomes 50; the fields must show the corrected number.
TEST_F(ImportWizardTest, TheRowFieldsShowTheParsersCorrections)
{
    Start(Table);
    wizard->btnNextClick();
    wizard->GetcbStopRow()->click();
    wizard->GetedtStopRow()->setValue(50);
    wizard->GetedtStartRow()->setValue(80);
    // With the restriction on, a start beyond the stop row becomes the stop row.
    EXPECT_EQ(wizard->Parser().GetFirstImportedRow(), 50);
    EXPECT_EQ(wizard->GetedtStartRow()->value(), 50);
    wizard->GetedtStopRow()->setValue(30);
    EXPECT_EQ(wizard->Parser().GetLastImportedRow(), 50);
    EXPECT_EQ(wizard->GetedtStopRow()->value(), 50);
    // Text that is not a number changes nothing.
    wizard->GetedtStartRow()->findChild<QLineEdit *>()->setText("");
    EXPECT_EQ(wizard->Parser().GetFirstImportedRow(), 50);
}

// Two of the four data lines fail, each in a different column. Finish therefore has two effects
// here: the first one imports and opens step 4, the second one accepts what was read.
TEST_F(ImportWizardTest, FailedLinesAreListedInStepFourAndPreviousDiscardsTheImport)
{
    StartAtStep3("Time;Value\r\n1;10\r\nx;bad\r\n3;30\r\n4;also bad\r\n");
    ClickColumnHeader(1);
    ChooseFormat(cdfXValue);
    ClickColumnHeader(2);
    wizard->GetcboxDecimalSeparator()->setEditText(".");

    wizard->btnFinishClick();
    EXPECT_EQ(wizard->GetCurrentStep(), sStep4);
    EXPECT_TRUE(wizard->GetPageControl()->isTabVisible(3));
    EXPECT_FALSE(wizard->GetgrpPreview()->isVisibleTo(wizard.get()));
    // Each with the cell that failed and what it was expected to be.
    const QStringList failed = {
        " 0003: x;bad   (column 1: \"x\" is no number with the decimal separator '.')",
        " 0005: 4;also bad   (column 2: \"also bad\" is no number with the decimal separator '.')"};
    EXPECT_EQ(wizard->ErrorLines, failed);
    ASSERT_EQ(wizard->GetlbErrorLines()->count(), 2);
    EXPECT_EQ(wizard->GetlbErrorLines()->item(1)->text(), failed[1]);
    ASSERT_EQ(wizard->ResultList.size(), 1u);
    // The lines "1;10" and "3;30" were readable and are kept despite the failures.
    EXPECT_EQ(Ys(*wizard->ResultList[0]), (std::vector<double>{10, 30}));
    EXPECT_TRUE(wizard->GetbtnFinish()->isEnabled());
    EXPECT_FALSE(wizard->GetbtnNext()->isEnabled());

    wizard->btnPreviousClick();
    EXPECT_EQ(wizard->GetCurrentStep(), sStep3);
    EXPECT_TRUE(wizard->ResultList.empty());
    EXPECT_FALSE(wizard->GetPageControl()->isTabVisible(3));
    EXPECT_TRUE(wizard->GetgrpPreview()->isVisibleTo(wizard.get()));

    wizard->btnFinishClick();
    EXPECT_EQ(wizard->GetCurrentStep(), sStep4);
    // The second import lists the same two lines and one series, which shows that going back left
    // nothing over to be counted twice.
    EXPECT_EQ(wizard->ErrorLines.size(), 2);
    ASSERT_EQ(wizard->ResultList.size(), 1u);
    wizard->btnFinishClick();
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_EQ(wizard->ResultList.size(), 1u);
}

// Cancels after the import has already run, when there are series to throw away.
TEST_F(ImportWizardTest, CancelInStepFourImportsNothing)
{
    StartAtStep3("Time;Value\r\n1;10\r\nx;bad\r\n");
    ClickColumnHeader(1);
    ChooseFormat(cdfXValue);
    wizard->btnFinishClick();
    ASSERT_EQ(wizard->GetCurrentStep(), sStep4);
    // Without this, the check for an empty list after Cancel would also pass if nothing had been
    // imported.
    ASSERT_FALSE(wizard->ResultList.empty());
    wizard->GetbtnCancel()->click();
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
    EXPECT_TRUE(wizard->ResultList.empty());
    // Nothing is stored on Cancel.
    EXPECT_FALSE(QFileInfo::exists(sandbox.UserRegistryFile()));
}

TEST_F(ImportWizardTest, AFileThatCannotBeReadIsReportedAndTheWizardStaysInItsStep)
{
    // Built by hand rather than with Start, because the result of StartWizard is what matters
    // here.
    wizard = std::make_unique<TfrmImportWizard>();
    wizard->FullFileName = dir.filePath("missing.txt");
    wizard->show();
    // The caller learns that there is nothing to show.
    EXPECT_FALSE(wizard->StartWizard());
    // An assertion, since the next line takes the first entry.
    ASSERT_EQ(ui->Entries.size(), 1);
    EXPECT_EQ(ui->Entries[0].Type, mtError);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->GetCurrentStep(), sStep1);
    EXPECT_EQ(wizard->TableController().rowCount(), 0);
}

// The file is removed after the preview was loaded. Finish reads it again, so the loss is noticed
// only then.
TEST_F(ImportWizardTest, AnImportWhoseFileWentAwayIsReportedAndImportsNothing)
{
    StartAtStep3(Table);
    ASSERT_TRUE(wizard->GetbtnFinish()->isEnabled());
    ASSERT_TRUE(QFile::remove(wizard->FullFileName));
    wizard->btnFinishClick();
    ASSERT_EQ(ui->Entries.size(), 1);
    EXPECT_EQ(ui->Entries[0].Type, mtError);
    EXPECT_EQ(wizard->GetCurrentStep(), sStep3);
    EXPECT_TRUE(wizard->ResultList.empty());
    EXPECT_TRUE(wizard->isVisible());
    // The wait cursor must be released on the failing path too, or it would stay after the
    // message.
    EXPECT_EQ(ui->HourglassDepth, 0);
}

TEST_F(ImportWizardTest, EachStepShowsItsOwnPartsOfTheForm)
{
    Start(Table);
    // The fourth page exists from the start but its tab stays hidden until lines or times could
    // not be read.
    EXPECT_EQ(wizard->GetPageControl()->count(), 4);
    EXPECT_EQ(wizard->GetPageControl()->tabText(0), "Step 1");
    EXPECT_FALSE(wizard->GetPageControl()->isTabVisible(3));
    for (QPushButton *button :
         {wizard->GetbtnCancel(), wizard->GetbtnPrevious(), wizard->GetbtnNext(), wizard->GetbtnFinish()})
        EXPECT_FALSE(button->text().isEmpty());
    EXPECT_EQ(wizard->GetbtnPrevious()->text(), "<< Previous");
    EXPECT_EQ(wizard->GetbtnNext()->text(), "Next >>");
    // The Part's texts, the step-1 one saying what the qualifiers do.
    EXPECT_EQ(wizard->GetlblStep1Help()->text(),
              "Select the characters that separate the fields in your data. A delimiter between Text Qualifiers "
              "does not separate fields; a field enclosed in them loses them.\r\nIf you choose Treat Consecutive "
              "Delimiters as one, only the first delimiter will be used if there are more than one consecutive "
              "delimiter.");

    // Moving through the pages by their tabs follows too.
    wizard->GetPageControl()->setCurrentIndex(2);
    EXPECT_EQ(wizard->GetCurrentStep(), sStep3);
    EXPECT_TRUE(wizard->GetSelection().Invalid);
    wizard->btnPreviousClick();
    EXPECT_EQ(wizard->GetCurrentStep(), sStep2);
}
