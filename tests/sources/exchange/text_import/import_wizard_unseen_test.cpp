#include "core/controls/top_ten_list.h"
#include "core/points/event_point.h"
#include "day_number.h"
#include "import_wizard_fixture.h"
#include "sources/exchange/text_import/import_wizard_texts.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

// What an import would do without a word: text a time format leaves unread, settings carried
// from the last import, a failed line without its reason, a time format shown but not applied,
// a line break inside a quoted field.

namespace {

constexpr double kDateTimeHour = 1 / 24.0;

// Ten rows and no caption row: row 1 is the first time.
QByteArray TenDateTimes()
{
    QByteArray text;
    for (int i = 0; i < 10; ++i)
        text += QStringLiteral("2024-03-01 %1:00:00,%2.5\n").arg(8 + i, 2, 10, QLatin1Char('0')).arg(i).toLatin1();
    return text;
}

} // namespace

class ImportWizardUnseenTest : public ImportWizardTest
{
protected:
    void ToStep3()
    {
        ClickWizardButton(*wizard->GetbtnNext());
        ClickWizardButton(*wizard->GetbtnNext());
        Refresh();
        ASSERT_EQ(wizard->GetCurrentStep(), sStep3);
    }
    // A click on the column's header and on the format's button.
    void SetColumn(int Column, TCellDataFormat Format)
    {
        ClickColumnHeader(Column);
        ClickWizardButton(*wizard->GetFormatButton(Format));
    }
    void Finish()
    {
        wizard->UpdateActions();
        ASSERT_TRUE(wizard->GetbtnFinish()->isEnabled()) << wizard->GetlblFinishProblem()->text().toStdString();
        ClickWizardButton(*wizard->GetbtnFinish());
    }
};

TEST_F(ImportWizardUnseenTest, ATimeFormatThatLeavesTheTimeOfDayUnreadIsSaidOnceAtFinish)
{
    struct Case
    {
        const char *Mask;
        bool Warned;
        double FirstX;
        double LastX;
    };
    const double day = DayNumber(2024, 3, 1);
    const Case cases[] = {
        {"yyyy-MM-dd", true, day, day},
        {"yyyy-MM-dd HH:mm:ss", false, day + 8 * kDateTimeHour, day + 17 * kDateTimeHour},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Mask);
        Start(TenDateTimes());
        if (!wizard->GetcbComma()->isChecked())
            ClickWizardButton(*wizard->GetcbComma());
        Refresh();
        ToStep3();
        DragRowHeaders(1, 1);
        ClickWizardButton(*wizard->GetFormatButton(cdfImportRow));
        SetColumn(1, cdfTime);
        // The date-only format picked from the list, the other typed and confirmed with Enter.
        QComboBox &box = *wizard->GetcboxTimeFormat();
        const QString mask = QString::fromLatin1(c.Mask);
        if (box.findText(mask) >= 0) {
            ChooseEntry(box, box.findText(mask));
        } else {
            TypeTimeFormat(box, mask);
            QTest::keyClick(box.lineEdit(), Qt::Key_Return);
        }
        ASSERT_EQ(box.currentText(), mask);
        SetColumn(2, cdfYValue);
        TypeTimeFormat(*wizard->GetcboxDecimalSeparator(), QStringLiteral("."));
        Finish();
        if (c.Warned) {
            ASSERT_EQ(wizard->GetCurrentStep(), sStep4);
            const QString note = wizard->GetlblStep4Notes()->text();
            EXPECT_FALSE(wizard->GetlblStep4Notes()->isHidden());
            EXPECT_TRUE(note.contains(QStringLiteral("\"yyyy-MM-dd\" of column 1"))) << note.toStdString();
            EXPECT_TRUE(note.contains(QStringLiteral("10 cells"))) << note.toStdString();
            EXPECT_TRUE(note.contains(QStringLiteral("row 0001: \"2024-03-01 08:00:00\", whose \"08:00:00\"")))
                << note.toStdString();
            // No line failed: the list stays away and the help says so.
            EXPECT_TRUE(wizard->GetlbErrorLines()->isHidden());
            EXPECT_EQ(wizard->GetlblStep4Help()->text(), ImportWizardTexts::Step4NotesHelp());
            // Back, and the settings are as they were; on, and the dates are imported.
            ClickWizardButton(*wizard->GetbtnPrevious());
            ASSERT_EQ(wizard->GetCurrentStep(), sStep3);
            EXPECT_TRUE(wizard->ResultList.empty());
            Finish();
            ASSERT_EQ(wizard->GetCurrentStep(), sStep4);
            ClickWizardButton(*wizard->GetbtnFinish());
        }
        ASSERT_EQ(wizard->result(), QDialog::Accepted);
        ASSERT_EQ(wizard->ResultList.size(), 1U);
        const std::vector<double> xs = Xs(*wizard->ResultList[0]);
        ASSERT_EQ(xs.size(), 10U);
        EXPECT_NEAR(xs.front(), c.FirstX, 1e-9);
        EXPECT_NEAR(xs.back(), c.LastX, 1e-9);
    }
    // The mask typed last is kept as typed, its capitals too, for the next import.
    Start(TenDateTimes());
    EXPECT_EQ(wizard->RecentTimeFormats().GetCurrentList().value(0), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(wizard->GetcboxTimeFormat()->itemText(3), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(wizard->Parser().GetParseColumn(1)->GetFormatString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Shown in step 3 with its own item marked in the list, not another.
    ClickWizardButton(*wizard->GetbtnNext());
    ClickWizardButton(*wizard->GetbtnNext());
    Refresh();
    ClickColumnHeader(1);
    EXPECT_EQ(wizard->GetcboxTimeFormat()->currentText(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(wizard->GetcboxTimeFormat()->currentIndex(), 3);
}

TEST_F(ImportWizardUnseenTest, ACarriedDecimalCommaIsShownFirstAndEachFailedLineSaysWhy)
{
    Start("Time;Glucose\n2024-03-01 08:00:00;5,1\n");
    EXPECT_TRUE(wizard->GetlblCarriedSettings()->isHidden()) << "nothing is carried into a first import";
    ClickWizardButton(*wizard->GetcbSemicolon());
    Refresh();
    ToStep3();
    SetColumn(1, cdfTime);
    TypeTimeFormat(*wizard->GetcboxTimeFormat(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    SetColumn(2, cdfYValue);
    TypeTimeFormat(*wizard->GetcboxDecimalSeparator(), QStringLiteral(","));
    Finish();
    ASSERT_EQ(wizard->result(), QDialog::Accepted);
    ASSERT_EQ(Ys(*wizard->ResultList[0]), std::vector<double>{5.1});

    // The next file writes decimal points; step 1 says what the last import leaves behind.
    Start("Time;Glucose\n2024-03-02 08:00:00;5.4\n2024-03-02 09:00:00;;\n2024-03-02 10:00:00;6,5\n");
    const QString carried = wizard->GetlblCarriedSettings()->text();
    EXPECT_FALSE(wizard->GetlblCarriedSettings()->isHidden());
    EXPECT_TRUE(carried.contains(QStringLiteral("column 1: Time \"yyyy-MM-dd HH:mm:ss\""))) << carried.toStdString();
    EXPECT_TRUE(carried.contains(QStringLiteral("column 2: decimal separator ','"))) << carried.toStdString();
    ToStep3();
    Finish();
    ASSERT_EQ(wizard->GetCurrentStep(), sStep4);
    EXPECT_EQ(
        wizard->ErrorLines,
        QStringList{QStringLiteral(" 0002: 2024-03-02 08:00:00;5.4   (column 2: \"5.4\" is no number with the decimal "
                                   "separator ',')")});
    ASSERT_EQ(wizard->GetlbErrorLines()->count(), 1);
    EXPECT_EQ(wizard->GetlbErrorLines()->item(0)->text(), wizard->ErrorLines[0]);
    EXPECT_EQ(wizard->GetlblStep4Help()->text(), ImportWizardTexts::Step4Help());
}

TEST_F(ImportWizardUnseenTest, EachCauseOfAFailedLineIsNamed)
{
    // A time that does not fit its format, and a line lacking its X column.
    StartAtStep3("Time;Glucose\n2024-03-01;5\n01.03.2024;6\n");
    SetColumn(1, cdfTime);
    TypeTimeFormat(*wizard->GetcboxTimeFormat(), QStringLiteral("yyyy-MM-dd"));
    SetColumn(2, cdfYValue);
    TypeTimeFormat(*wizard->GetcboxDecimalSeparator(), QStringLiteral("."));
    Finish();
    ASSERT_EQ(wizard->GetCurrentStep(), sStep4);
    EXPECT_EQ(wizard->ErrorLines, QStringList{QStringLiteral(" 0003: 01.03.2024;6   (column 1: \"01.03.2024\" does not "
                                                             "fit the time format \"yyyy-MM-dd\")")});
}

TEST_F(ImportWizardUnseenTest, StepThreeShowsOnlyATimeFormatInEffectAndDaysPickedOnceApply)
{
    Start("Glucose;0.5;5.1\nLactate;0.5;1.2\nGlucose;1.5;5.5\n");
    ClickWizardButton(*wizard->GetcbSemicolon());
    Refresh();
    ClickWizardButton(*wizard->GetbtnNext());
    ClickWizardButton(*wizard->GetrbRecords());
    ClickWizardButton(*wizard->GetbtnNext());
    Refresh();
    ASSERT_EQ(wizard->GetCurrentStep(), sStep3);
    // Column 2 is Time by the layout, with no time format: the box shows none and asks for one.
    ClickColumnHeader(2);
    QComboBox &box = *wizard->GetcboxTimeFormat();
    EXPECT_TRUE(wizard->GetFormatButton(cdfTime)->isChecked());
    EXPECT_EQ(box.currentText(), QString());
    EXPECT_EQ(box.lineEdit()->placeholderText(), QStringLiteral("Choose a time format"));
    ChooseEntry(box, 0);
    ASSERT_EQ(box.currentText(), QStringLiteral("Days (decimal)"));
    EXPECT_TRUE(wizard->Parser().GetParseColumn(2)->GetIsSpecialDecimalTimeFormat());
    // Shown again on the column's next selection, as it is in effect.
    ClickColumnHeader(3);
    TypeTimeFormat(*wizard->GetcboxDecimalSeparator(), QStringLiteral("."));
    ClickColumnHeader(2);
    EXPECT_EQ(box.currentText(), QStringLiteral("Days (decimal)"));
    TypeTimeFormat(*wizard->GetcboxDecimalSeparator(), QStringLiteral("."));
    Finish();
    ASSERT_EQ(wizard->result(), QDialog::Accepted) << wizard->GetlblStep4Notes()->text().toStdString();
    ASSERT_EQ(wizard->ResultList.size(), 2U);
    EXPECT_EQ(wizard->ResultList[0]->GetCaption(), QStringLiteral("Glucose"));
    EXPECT_EQ(Xs(*wizard->ResultList[0]), (std::vector<double>{0.5, 1.5}));
    EXPECT_EQ(Ys(*wizard->ResultList[0]), (std::vector<double>{5.1, 5.5}));
}

TEST_F(ImportWizardUnseenTest, ALineBreakInsideAQuotedFieldBelongsToTheField)
{
    const QByteArray text = "\"X\",\"Note\"\r\n"
                            "1,\"two\r\nlines\"\r\n"
                            "2,plain\r\n"
                            "3,\"open\r\nto the end\r\n";
    struct Case
    {
        int StopRow; // 0: none
        QStringList Texts;
        const char *Note;
    };
    const Case cases[] = {
        {0,
         {QStringLiteral("two\r\nlines"), QStringLiteral("plain"), QStringLiteral("open\r\nto the end")},
         "Row 0004 opens a text qualifier (\") that is not closed before the end of the input"},
        // Rows are records: the stop row counts the two-line field once.
        {3, {QStringLiteral("two\r\nlines"), QStringLiteral("plain")}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.StopRow);
        Start(text);
        if (!wizard->GetcbComma()->isChecked())
            ClickWizardButton(*wizard->GetcbComma());
        TypeTimeFormat(*wizard->GetcboxTextQualifier(), QStringLiteral("\""));
        Refresh();
        EXPECT_EQ(Cell(2, 2), QStringLiteral("two\r\nlines"));
        EXPECT_EQ(Cell(3, 1), QStringLiteral("2"));
        ClickWizardButton(*wizard->GetbtnNext());
        if (c.StopRow > 0) {
            if (!wizard->GetcbStopRow()->isChecked())
                ClickWizardButton(*wizard->GetcbStopRow());
            wizard->GetedtStopRow()->selectAll();
            QTest::keyClicks(wizard->GetedtStopRow(), QString::number(c.StopRow));
        } else if (wizard->GetcbStopRow()->isChecked()) {
            ClickWizardButton(*wizard->GetcbStopRow());
        }
        ClickWizardButton(*wizard->GetbtnNext());
        Refresh();
        SetColumn(1, cdfXValue);
        TypeTimeFormat(*wizard->GetcboxDecimalSeparator(), QStringLiteral("."));
        SetColumn(2, cdfTextValue);
        Finish();
        if (*c.Note) {
            ASSERT_EQ(wizard->GetCurrentStep(), sStep4);
            EXPECT_TRUE(wizard->GetlblStep4Notes()->text().startsWith(QString::fromLatin1(c.Note)))
                << wizard->GetlblStep4Notes()->text().toStdString();
            ClickWizardButton(*wizard->GetbtnFinish());
        }
        ASSERT_EQ(wizard->result(), QDialog::Accepted);
        ASSERT_EQ(wizard->ResultList.size(), 1U);
        QStringList texts;
        for (const auto &point : wizard->ResultList[0]->GetDataSet()->GetPoints())
            texts << static_cast<const TEventPoint &>(*point).GetText();
        EXPECT_EQ(texts, c.Texts);
        EXPECT_EQ(Xs(*wizard->ResultList[0]).size(), static_cast<size_t>(c.Texts.size()));
    }
    // The stop row acts on the next file too: step 1 says so before it does.
    Start(text);
    EXPECT_TRUE(wizard->GetlblCarriedSettings()->text().contains(QStringLiteral("Stop import at row 3")))
        << wizard->GetlblCarriedSettings()->text().toStdString();
}
