/*
 * Drives the adverse event commands from the main window's action to the resulting plot window,
 * answering their dialogs with scripted key strokes and mouse clicks. A test opens a window of two
 * series, sets up a script and then triggers the action, which brings up the dialog the script
 * answers. Results are read from the newest plot window, the messages recorded in UI and the undo
 * list. The summary command works on the result of the first command, so the successful test runs
 * both in turn.
 */
#include "care/adverse_events/adverse_event_data_set.h"
#include "care/adverse_events/adverse_event_point.h"
#include "care/adverse_events/adverse_event_series.h"
#include "care/dialogs/adv_evnt_summary_dlg.h"
#include "care/dialogs/adverse_event_setup_dlg.h"
#include "care/dialogs/template_folder.h"
#include "core/axis/axis.h"
#include "core/controls/qyv_spin_edit.h"
#include "core/points/multivalue_point.h"
#include "core/series/multibar_series.h"
#include "plot/math/serie_math.h"
#include "plot_window_fixture.h"
#include "shell/actions/action_updater.h"
#include "shell/dialogs/scripted_dialogs.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

constexpr double kAdverseDay = 46000;

// The whole part is the day and the fraction the time of day in minutes out of 1440: 06:30 is 390
// / 1440, which gives about 46000.2708.
double AdverseTime(int Hour, int Minute) { return kAdverseDay + (Hour * 60 + Minute) / 1440.0; }

// The caption must match exactly. Without a match the failure is recorded here and null returned,
// which AdverseClick passes over.
QPushButton *AdverseButton(QDialog &Dialog, const QString &Caption)
{
    for (QPushButton *button : Dialog.findChildren<QPushButton *>())
        if (button->text() == Caption)
            return button;
    ADD_FAILURE() << "no button " << Caption.toStdString();
    return nullptr;
}

void AdverseClick(QWidget *Widget)
{
    if (Widget)
        QTest::mouseClick(Widget, Qt::LeftButton, {}, Widget->rect().center());
}

// Types each formula and adds it with the Add button.
void AdverseTypeFormulas(TfrmAdverseEventSetup &Setup, const QStringList &Formulas)
{
    for (const QString &formula : Formulas) {
        // The field is not cleared between formulas, so this relies on Add leaving it ready for
        // new text. Events are processed after typing and after the click so that the dialog has
        // handled one step before the next begins.
        QTest::keyClicks(Setup.GeteditFormula(), formula);
        QApplication::processEvents();
        AdverseClick(AdverseButton(Setup, QStringLiteral("Add")));
        QApplication::processEvents();
    }
}

class AdverseEventRoadTest : public PlotWindowHistoryFixture
{
protected:
    // Glucose and lactate at 06:30, 06:50, 07:10 and 07:30 of one day, the active window.
    TPlotMDIChild *TwoSeriesWindow()
    {
        std::vector<std::unique_ptr<TSerie>> series;
        series.push_back(MakeSerie(
            QStringLiteral("Glucose"),
            {{AdverseTime(6, 30), 10}, {AdverseTime(6, 50), 5}, {AdverseTime(7, 10), 9}, {AdverseTime(7, 30), 7}}));
        series.push_back(MakeSerie(
            QStringLiteral("Lactate"),
            {{AdverseTime(6, 30), 5}, {AdverseTime(6, 50), 5}, {AdverseTime(7, 10), 1}, {AdverseTime(7, 30), 3}}));
        TPlotMDIChild *child = Window(std::move(series));
        // The commands work on the active window, so a test that opens several, one for each case,
        // needs its newest made active.
        Main->Frame().ActivateChild(child);
        return child;
    }
    QAction *AdverseAction(const char *Name) const { return Main->Frame().Action(QString::fromLatin1(Name)); }
    bool AdverseEnabled(const char *Name) const
    {
        // The updates run first so that the enabled state read below fits the present active
        // window and not an earlier one.
        Main->Frame().RunActionUpdates();
        return AdverseAction(Name)->isEnabled();
    }
    qsizetype AdversePlotWindows() const { return Main->Frame().Children().size(); }
    // The closing slash is needed because StoreDefinition puts the file name straight after it.
    static QString StoredDefinitionFolder() { return TemplateFolder() + QStringLiteral("AE/"); }
    // A stored definition over [p0], [p1] and [p2] (no unit) with the formulas given.
    static void StoreDefinition(const QString &Name, const QStringList &Names, const QStringList &Formulas)
    {
        QString params;
        // Positions count from 0 in list order, so the first name gets Pos 0.
        for (qsizetype i = 0; i < Names.size(); ++i)
            params += QStringLiteral("<Param><Pos>%1</Pos><Name>%2</Name><ParamUnit/></Param>").arg(i).arg(Names[i]);
        QString expressions;
        // Escaping turns [p0]>8 into [p0]&gt;8, so that comparison signs in a formula cannot be
        // taken for XML markup.
        for (const QString &formula : Formulas)
            expressions += QStringLiteral("<Expression>%1</Expression>").arg(formula.toHtmlEscaped());
        ASSERT_TRUE(QDir().mkpath(StoredDefinitionFolder()));
        WriteFileBytes(StoredDefinitionFolder() + Name + QStringLiteral(".xml"),
                       QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><AdverseEventDef><TimeConstraint>0"
                                      "</TimeConstraint><ValidityLimit>60</ValidityLimit><DefaultName>%1"
                                      "</DefaultName><Params>%2</Params><Expressions>%3</Expressions>"
                                      "</AdverseEventDef>")
                           .arg(Name, params, expressions)
                           .toUtf8());
    }
    // Runs Adverse Event with the stored definition typed into the dialog, then OK.
    void CalculateWithStored(const QString &Name)
    {
        // The script must live until the trigger below returns, since the dialog comes up during
        // that call. An ASSERT inside the lambda leaves only the lambda.
        const ScriptedDialogs script([&](QDialog &Dialog) {
            auto *setup = dynamic_cast<TfrmAdverseEventSetup *>(&Dialog);
            ASSERT_NE(setup, nullptr);
            // The name is typed without the .xml that StoreDefinition added to the file.
            QTest::keyClicks(setup->GetcboxFileNames()->lineEdit(), Name);
            QApplication::processEvents();
            AdverseClick(AdverseButton(Dialog, QStringLiteral("OK")));
        });
        AdverseAction("actionAdverseEvent")->trigger();
    }
};

} // namespace

TEST_F(AdverseEventRoadTest, TheSetupDialogDefinesTheSeriesAndItsSummary)
{
    TPlotMDIChild *source = TwoSeriesWindow();
    ASSERT_TRUE(AdverseEnabled("actionAdverseEvent"));
    // Two plain series are not enough for the summary command; it becomes available further down,
    // once the result window exists.
    EXPECT_FALSE(AdverseEnabled("actionAdverseEventTimeWindow"));
    QStringList shownRows;
    {
        const ScriptedDialogs script([&](QDialog &Dialog) {
            auto *setup = dynamic_cast<TfrmAdverseEventSetup *>(&Dialog);
            ASSERT_NE(setup, nullptr);
            // The captions can be read only while the dialog exists, so they are copied out here
            // and compared after it has closed.
            for (int row = 0; row < setup->ParameterRowCount(); ++row)
                shownRows << setup->ParameterRowCaption(row) + QLatin1Char(' ') + setup->RowSeriesCaption(row);
            AdverseTypeFormulas(*setup, {QStringLiteral("[p0]>8"), QStringLiteral("[p1]>=4")});
            // Without the endurance rule every grade stands as computed.
            AdverseClick(setup->GetcboxTimeConstraint());
            // Selecting the whole text first makes the typed name replace the proposed one instead
            // of adding to it.
            setup->GeteditSeriesName()->selectAll();
            QTest::keyClicks(setup->GeteditSeriesName(), QStringLiteral("Sepsis"));
            AdverseClick(AdverseButton(Dialog, QStringLiteral("OK")));
        });
        AdverseAction("actionAdverseEvent")->trigger();
    }
    EXPECT_EQ(shownRows, (QStringList{"[p0] Glucose", "[p1] Lactate"}));
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join(QStringLiteral("; ")).toStdString();
    TPlotMDIChild *result = NewestPlotWindow();
    // Had no window been added, the newest one would still be the source.
    ASSERT_NE(result, source);
    ASSERT_EQ(result->Plot->GetSeries().SerieCount(), 1);
    auto *series = dynamic_cast<TAdverseEventSeries *>(result->Plot->GetSeries().Get(0));
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->GetCaption(), QStringLiteral("Sepsis( Glucose, Lactate)"));

    // By hand: glucose > 8 and lactate >= 4, counted at each time.
    struct TGradeRow
    {
        double X;
        int32_t Grade;
    };
    // At 06:30 both formulas hold (10 > 8 and 5 >= 4), giving 2. At 06:50 only lactate counts (5),
    // at 07:10 only glucose (9), and at 07:30 neither does (7 and 3).
    const TGradeRow grades[] = {
        {AdverseTime(6, 30), 2}, {AdverseTime(6, 50), 1}, {AdverseTime(7, 10), 1}, {AdverseTime(7, 30), 0}};
    const TPointList &points = series->GetDataSet()->GetPoints();
    ASSERT_EQ(points.size(), std::size(grades));
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        // The tolerance is in days: 1e-9 is less than a tenth of a millisecond, enough for
        // rounding in the division by 1440.
        EXPECT_NEAR(points[i]->XValue, grades[i].X, 1e-9);
        EXPECT_EQ(dynamic_cast<const TAdverseEventPoint &>(*points[i]).ModifiedValue, grades[i].Grade);
    }
    // Twenty minutes apart, a minute of validity: each value ends a minute after its time.
    EXPECT_EQ(series->GetDataSet()->GetControlPoints().size(), 3U);

    ASSERT_TRUE(AdverseEnabled("actionAdverseEventTimeWindow"));
    {
        const ScriptedDialogs script([&](QDialog &Dialog) {
            auto *summary = dynamic_cast<TfrmAdvEvntSummary *>(&Dialog);
            ASSERT_NE(summary, nullptr);
            // 24 periods a day make each one an hour long.
            summary->GetseditPeriodsPerDay()->selectAll();
            QTest::keyClicks(summary->GetseditPeriodsPerDay(), QStringLiteral("24"));
            AdverseClick(summary->GetbtnOK());
        });
        AdverseAction("actionAdverseEventTimeWindow")->trigger();
    }
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join(QStringLiteral("; ")).toStdString();
    TPlotMDIChild *summaryWindow = NewestPlotWindow();
    ASSERT_NE(summaryWindow, result);
    ASSERT_EQ(summaryWindow->Plot->GetSeries().SerieCount(), 1);
    auto *bars = dynamic_cast<TMultibarSeries *>(summaryWindow->Plot->GetSeries().Get(0));
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->GetCaption(), QStringLiteral("Summary (Sepsis( Glucose, Lactate))"));
    // Hourly from 06:00: 06:30 (2) and 06:50 (1) end at 07:00, 07:10 (1) and 07:30 (0) at 08:00.
    struct TBarRow
    {
        double X, Y, Grade1, Grade2, Grade3;
    };
    // Each bar stands at the end of its period and holds percentages of the points in it. Grades 2
    // and 1 give 50 for grade 1, 50 for grade 2 and a height of 100. Grades 1 and 0 give 50 for
    // grade 1 and a height of 50: the 0 counts in the total but adds no part of its own.
    const TBarRow table[] = {{AdverseTime(7, 0), 100, 50, 50, 0}, {AdverseTime(8, 0), 50, 50, 0, 0}};
    const TPointList &barPoints = bars->GetDataSet()->GetPoints();
    ASSERT_EQ(barPoints.size(), std::size(table));
    for (size_t i = 0; i < barPoints.size(); ++i) {
        SCOPED_TRACE(i);
        const auto &bar = dynamic_cast<const TMultivaluePoint &>(*barPoints[i]);
        EXPECT_NEAR(bar.XValue, table[i].X, 1e-9);
        EXPECT_DOUBLE_EQ(bar.YValue, table[i].Y);
        EXPECT_EQ(bar.Value, (std::vector<double>{table[i].Grade1, table[i].Grade2, table[i].Grade3}));
    }
    // The automatic time axis shows the whole first period, 06:00-07:00, not only its end.
    const TAxis &time = *summaryWindow->Plot->GetXAxis().Items().front();
    // The start may lie a little before 06:00 but must stay after 05:00, so that no whole empty
    // hour is shown in front.
    EXPECT_LE(time.GetStartValue(), AdverseTime(6, 0) + 1e-9);
    EXPECT_GT(time.GetStartValue(), AdverseTime(5, 0));
    EXPECT_FALSE(Main->DataRoad().UndoList().GetInTransaction());
}

TEST_F(AdverseEventRoadTest, AFailingDefinitionSaysWhyAndLeavesNothingBehind)
{
    struct TFailingDefinitionCase
    {
        const char *Name;
        QStringList Names;
        QStringList Formulas;
        QStringList Messages;
    };
    // The first formula lacks its right-hand side. In the second case the definition names three
    // parameters but the window has only two series, so [p2] has nothing to stand for and two
    // messages follow, in this order.
    const TFailingDefinitionCase cases[] = {
        {"unparsable", {"[p0]", "[p1]"}, {"[p0]>"}, {"Could not calculate: Exception: Not a valid function"}},
        {"missingparameter",
         {"[p0]", "[p1]", "[p2]"},
         {"[p0]>8", "[p2]>1"},
         {"The formula contains too many parameters [p2]",
          "Could not calculate: Exception: Expression is invalid. Could not parse [p2]"}},
    };
    for (const TFailingDefinitionCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Messages of the case before would otherwise be counted with this one's.
        UI->Entries.clear();
        TwoSeriesWindow();
        StoreDefinition(QString::fromLatin1(c.Name), c.Names, c.Formulas);
        // Counted after TwoSeriesWindow has added its own window, so that only a window made by
        // the calculation would change the number.
        const qsizetype windows = AdversePlotWindows();
        CalculateWithStored(QString::fromLatin1(c.Name));
        EXPECT_EQ(UI->Texts(), c.Messages);
        EXPECT_EQ(AdversePlotWindows(), windows);
        EXPECT_FALSE(Main->DataRoad().UndoList().GetInTransaction());
        // A failed calculation must not leave result sets behind in the shared SerieMath1, nor an
        // open undo transaction.
        EXPECT_TRUE(Main->DataRoad().SerieMath1().GetResulTQyvDataSets().empty());
    }
}

TEST_F(AdverseEventRoadTest, CancelledSetupCalculatesNothingAndSaysNothing)
{
    TwoSeriesWindow();
    const qsizetype windows = AdversePlotWindows();
    // Cancel is the only input, and the script stays in place until the end of the test, so it
    // covers the trigger below.
    const ScriptedDialogs script(
        [](QDialog &Dialog) { AdverseClick(AdverseButton(Dialog, QStringLiteral("Cancel"))); });
    AdverseAction("actionAdverseEvent")->trigger();
    EXPECT_EQ(AdversePlotWindows(), windows);
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join(QStringLiteral("; ")).toStdString();
}
