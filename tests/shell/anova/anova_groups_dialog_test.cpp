/*
 * Tests the dialog that picks two plot windows as groups and runs the variance analysis on their
 * series. It offers the windows whose series can be shown by ordinal X, switches the chosen
 * windows' axes to that format and gives an axis its old look back when its window is no longer
 * chosen or the dialog is destroyed. OK reads the significance level, then either stores the table
 * in AnovaResult and accepts, or reports one error and stays open. Tests check the restored axes
 * after the dialog's scope has ended, since its destruction is part of the behaviour.
 */
#include "shell/anova/anova_groups_dialog.h"

#include "shell/plot_window/plot_window_fixture.h"
#include "support/qstring_print.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// Plot windows of two or three series each, and one whose series only has day-number X values.
class AnovaGroupsDialogTest : public PlotWindowFixture
{
protected:
    // Points lie an hour apart, as 1/24 of a day, from day 45000 on. The analysis pairs samples by
    // position, so these X values do not enter its result.
    static std::unique_ptr<TSerie> AnovaSerie(const QString &Caption, std::vector<double> Values)
    {
        std::vector<std::pair<double, double>> points;
        for (size_t i = 0; i < Values.size(); ++i)
            points.emplace_back(45000.0 + static_cast<double>(i) / 24.0, Values[i]);
        return MakeSerie(Caption, points);
    }
    TPlotMDIChild *AnovaWindow(const QString &Name, const std::vector<std::vector<double>> &Series)
    {
        std::vector<std::unique_ptr<TSerie>> series;
        for (size_t k = 0; k < Series.size(); ++k)
            series.push_back(AnovaSerie(Name + QString::number(k + 1), Series[k]));
        TPlotMDIChild *child = Window(std::move(series));
        // The combo boxes list windows by title, so the title has to be set before a dialog is
        // built on the window.
        child->setWindowTitle(Name);
        return child;
    }
    static QStringList AnovaItems(const QComboBox &Box)
    {
        QStringList items;
        for (int i = 0; i < Box.count(); ++i)
            items << Box.itemText(i);
        return items;
    }
    // Bundles the two axis properties that the switch to ordinal X can change, so one comparison
    // covers both.
    struct AnovaAxisLook
    {
        TSerieAxisCapabilities Format;
        bool Logarithmic;
        bool operator==(const AnovaAxisLook &) const = default;
    };
    static AnovaAxisLook AnovaLook(const TPlotMDIChild &Child)
    {
        return {XAxisOf(Child).GetAxisFormat(), XAxisOf(Child).GetLogarithmic()};
    }
};

// The same figures as the calculator's worked example, so the treatment row with F = 24 is known
// in advance.
const std::vector<std::vector<double>> AnovaGroupA{{1, 2, 3}, {2, 3, 4}};
const std::vector<std::vector<double>> AnovaGroupB{{2, 4, 6}, {3, 5, 7}};

} // namespace

TEST_F(AnovaGroupsDialogTest, OffersOrdinalWindowsAndSwitchesTheChosenOnes)
{
    TPlotMDIChild *a = AnovaWindow(QStringLiteral("Ward A"), AnovaGroupA);
    TPlotMDIChild *dates = AnovaWindow(QStringLiteral("Dates only"), AnovaGroupA);
    // A single series without the ordinal format is enough to keep its window out of the lists.
    dates->Plot->GetSeries().Get(0)->GetDataSet()->SetSupportedAxisFormats_X({sac1900DateTime});
    TPlotMDIChild *b = AnovaWindow(QStringLiteral("Ward B"), AnovaGroupB);
    TPlotMDIChild *c = AnovaWindow(QStringLiteral("Ward C"), AnovaGroupB);
    {
        // The inner block ends the dialog's life before the last loop looks at the axes.
        TfrmAnovaGroupsDialog dialog({a, dates, b, c}, FormatSettings{}, Main.get());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Anova Group Selection"));
        EXPECT_EQ(AnovaItems(*dialog.cboxSignificanceLevel),
                  (QStringList{QStringLiteral("0.05"), QStringLiteral("0.01"), QStringLiteral("0.005")}));
        dialog.show();
        EXPECT_EQ(AnovaItems(*dialog.cboxGroup1), (QStringList{"Ward A", "Ward B", "Ward C"}));
        EXPECT_EQ(AnovaItems(*dialog.cboxGroup2), AnovaItems(*dialog.cboxGroup1));
        EXPECT_EQ(dialog.cboxGroup1->currentText(), QStringLiteral("Ward A"));
        EXPECT_EQ(dialog.cboxGroup2->currentText(), QStringLiteral("Ward B"));
        // Settings are remembered for all four windows passed in, including the one that is not
        // offered.
        EXPECT_EQ(dialog.GetListWithPreviousPlotSettings().size(), 4U);
        // On showing, the first two offered windows become the groups and are switched at once,
        // while the third keeps its date axis.
        EXPECT_EQ(XAxisOf(*a).GetAxisFormat(), sacOrdinal);
        EXPECT_EQ(XAxisOf(*b).GetAxisFormat(), sacOrdinal);
        EXPECT_EQ(XAxisOf(*c).GetAxisFormat(), sac1900DateTime);
        EXPECT_TRUE(dialog.btnOK->isEnabled());

        // Group 2 moves on to C: B gets its axis back, C is switched.
        dialog.cboxGroup2->setCurrentIndex(2);
        EXPECT_EQ(XAxisOf(*b).GetAxisFormat(), sac1900DateTime);
        EXPECT_EQ(XAxisOf(*c).GetAxisFormat(), sacOrdinal);
        // Both on C: OK is off; group 1 leaving A for C restores A but keeps C switched.
        dialog.cboxGroup1->setCurrentIndex(2);
        EXPECT_FALSE(dialog.actionOK->isEnabled());
        EXPECT_FALSE(dialog.btnOK->isEnabled());
        EXPECT_EQ(XAxisOf(*a).GetAxisFormat(), sac1900DateTime);
        // Group 1 back to B: C stays switched, as group 2 still holds it.
        dialog.cboxGroup1->setCurrentIndex(1);
        EXPECT_EQ(XAxisOf(*c).GetAxisFormat(), sacOrdinal);
        EXPECT_TRUE(dialog.actionOK->isEnabled());
    }
    for (TPlotMDIChild *child : {a, dates, b, c})
        EXPECT_EQ(XAxisOf(*child).GetAxisFormat(), sac1900DateTime) << child->windowTitle().toStdString();
}

TEST_F(AnovaGroupsDialogTest, EveryAxisLooksAsBeforeAfterOkAndAfterCancel)
{
    for (const bool ok : {true, false}) {
        TPlotMDIChild *a = AnovaWindow(QStringLiteral("Ward A"), AnovaGroupA);
        TPlotMDIChild *b = AnovaWindow(QStringLiteral("Ward B"), AnovaGroupB);
        // B shows plain logarithmic values, which switching to ordinal X clears.
        for (TSerieObject *series : b->Plot->GetSeries().Items())
            series->GetDataSet()->SetSupportedAxisFormats_X({sacValue, sacOrdinal});
        // The format comes before the logarithmic flag, because a change of format can clear the
        // flag, as the switch to ordinal does.
        XAxisOf(*b).SetAxisFormat(sacValue);
        XAxisOf(*b).SetLogarithmic(true);
        // Taken before the dialog exists, as showing it already changes the axes.
        const AnovaAxisLook lookA = AnovaLook(*a);
        const AnovaAxisLook lookB = AnovaLook(*b);
        {
            TfrmAnovaGroupsDialog dialog({a, b}, FormatSettings{}, Main.get());
            dialog.show();
            EXPECT_EQ(AnovaLook(*b), (AnovaAxisLook{sacOrdinal, false}));
            if (ok)
                dialog.actionOKExecute();
            else
                dialog.actionCancelExecute();
            EXPECT_EQ(dialog.result(), ok ? QDialog::Accepted : QDialog::Rejected);
            EXPECT_EQ(dialog.AnovaResult.isEmpty(), !ok);
            if (ok) {
                EXPECT_TRUE(dialog.AnovaResult.contains(
                    QStringLiteral("Treatment   \t\t12.00 \t1 \t12.00 \t24.00 \t0.00271 \t5.9874\r\n")));
            }
        }
        // Checked after the dialog is gone, so both ways of closing have to lead to the same
        // restored look.
        EXPECT_EQ(AnovaLook(*a), lookA) << ok;
        EXPECT_EQ(AnovaLook(*b), lookB) << ok;
        EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join(u'|').toStdString();
        // Removes the windows before the next round creates new ones under the same titles.
        delete a;
        delete b;
    }
}

TEST_F(AnovaGroupsDialogTest, RefusalsKeepTheDialogOpenAndSayWhy)
{
    struct AnovaDialogRefusal
    {
        const char *level;
        std::vector<std::vector<double>> second;
        const char *message;
    };
    const char *const range = "The significance level must be greater than 0 and less than 1.";
    // Text that is not a number gets the conversion message, while numbers outside the open range
    // from 0 to 1 get the range message; both ends are refused, and 5 is not taken as a
    // percentage. The last three rows use a valid level, so that the fault in the design is what
    // gets reported.
    const AnovaDialogRefusal cases[] = {
        {"abc", AnovaGroupB, "'abc' is not a valid floating point value"},
        {"", AnovaGroupB, "'' is not a valid floating point value"},
        {"0", AnovaGroupB, range},
        {"1", AnovaGroupB, range},
        {"-0.05", AnovaGroupB, range},
        {"5", AnovaGroupB, range},
        {"0.05",
         {{2, 4, 6}},
         "The groups hold different numbers of series: every group needs as many series as the first."},
        {"0.05",
         {{2, 4, 6}, {3, 5, 7}, {1, 1, 2}},
         "The groups hold different numbers of series: every group needs as many series as the first."},
        {"0.05", {{2, 4, 6}, {3}}, "Every series needs at least two points."},
    };
    for (const AnovaDialogRefusal &c : cases) {
        TPlotMDIChild *a = AnovaWindow(QStringLiteral("Ward A"), AnovaGroupA);
        TPlotMDIChild *b = AnovaWindow(QStringLiteral("Ward B"), c.second);
        // Entries collects messages across rounds; clearing it lets the count of exactly one below
        // stand for this case alone.
        UI->Entries.clear();
        {
            TfrmAnovaGroupsDialog dialog({a, b}, FormatSettings{}, Main.get());
            dialog.show();
            // The text goes into the editable box as typed, so values outside the offered list
            // reach the dialog too.
            dialog.cboxSignificanceLevel->setCurrentText(QString::fromUtf8(c.level));
            dialog.actionOKExecute();
            EXPECT_TRUE(dialog.isVisible()) << c.level;
            EXPECT_TRUE(dialog.AnovaResult.isEmpty()) << c.level;
            ASSERT_EQ(UI->Entries.size(), 1) << c.level;
            EXPECT_EQ(UI->Entries[0].Text, QString::fromUtf8(c.message)) << c.level;
            EXPECT_EQ(UI->Entries[0].Type, mtError);
        }
        delete a;
        delete b;
    }
}

TEST_F(AnovaGroupsDialogTest, OneSeriesPerWindowIsRefused)
{
    // Both windows have one series, so the numbers match and the minimum of two is the rule that
    // refuses.
    TPlotMDIChild *a = AnovaWindow(QStringLiteral("Ward A"), {{1, 2, 3}});
    TPlotMDIChild *b = AnovaWindow(QStringLiteral("Ward B"), {{2, 4, 6}});
    TfrmAnovaGroupsDialog dialog({a, b}, FormatSettings{}, Main.get());
    dialog.show();
    dialog.actionOKExecute();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("Every group needs at least two series.")});
}

TEST_F(AnovaGroupsDialogTest, AChosenWindowClosedMeanwhileClearsItsGroup)
{
    TPlotMDIChild *a = AnovaWindow(QStringLiteral("Ward A"), AnovaGroupA);
    TPlotMDIChild *b = AnovaWindow(QStringLiteral("Ward B"), AnovaGroupB);
    TPlotMDIChild *c = AnovaWindow(QStringLiteral("Ward C"), AnovaGroupB);
    {
        TfrmAnovaGroupsDialog dialog({a, b, c}, FormatSettings{}, Main.get());
        dialog.show();
        ASSERT_NE(dialog.ANOVAGroup2, nullptr);
        // Deletes the window chosen as group 2 while the dialog is open. The dialog has to drop
        // its pointer and the remembered settings, or restoring the axes later would use a
        // destroyed window.
        delete b;
        EXPECT_EQ(dialog.ANOVAGroup2, nullptr);
        EXPECT_NE(dialog.ANOVAGroup1, nullptr);
        EXPECT_EQ(dialog.GetListWithPreviousPlotSettings().size(), 2U);
        EXPECT_EQ(dialog.cboxGroup2->currentIndex(), -1);
        EXPECT_EQ(AnovaItems(*dialog.cboxGroup1), (QStringList{"Ward A", "Ward C"}));
        EXPECT_FALSE(dialog.actionOK->isEnabled());
        dialog.actionOKExecute(); // refused quietly while OK is off
        EXPECT_TRUE(dialog.isVisible());

        // With Ward B gone the list is Ward A, Ward C, so index 1 now means C.
        dialog.cboxGroup2->setCurrentIndex(1);
        EXPECT_TRUE(dialog.actionOK->isEnabled());
        EXPECT_EQ(XAxisOf(*c).GetAxisFormat(), sacOrdinal);
        dialog.actionOKExecute();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // The windows that survived get their date axes back even though one was closed in between.
    EXPECT_EQ(XAxisOf(*a).GetAxisFormat(), sac1900DateTime);
    EXPECT_EQ(XAxisOf(*c).GetAxisFormat(), sac1900DateTime);
}
