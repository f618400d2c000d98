// The axis scale dialogs and the statistics window on a real (virtual) X screen: what the user
// sees of each. Runs under tests/support/run_on_screen; the pictures go to the build's screenshots/.

#include "core/controls/number_edit.h"
#include "core/controls/qyv_spin_edit.h"
#include "core/controls/relative_time_edit.h"
#include "shell/dialogs/change_axis_scale.h"
#include "shell/dialogs/change_x_axis_scale.h"
#include "support/pixel_count.h"
#include "support/screen_capture.h"
#include "support/shell/statistics_fixture.h"
#include "support/x_screen.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <cstdlib>

namespace {

// The width a caption needs beside a check box's or radio button's indicator.
int NeededWidth(const QAbstractButton &Button)
{
    // A push button has no indicator, so only its text is measured, without the frame around it.
    if (dynamic_cast<const QPushButton *>(&Button))
        return Button.fontMetrics().horizontalAdvance(Button.text());
    // The style decides both metrics and may look at the widget's state, hence the filled option.
    // With an indicator of 13, a spacing of 6 and a text of 60 pixels, the caption needs 79.
    QStyleOptionButton option;
    option.initFrom(&Button);
    const bool radio = dynamic_cast<const QRadioButton *>(&Button);
    const int indicator = Button.style()->pixelMetric(
        radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &option, &Button);
    const int spacing = Button.style()->pixelMetric(
        radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, &option, &Button);
    return indicator + spacing + Button.fontMetrics().horizontalAdvance(Button.text());
}

// The shown controls lie inside the dialog, none overlaps another, every caption fits.
void ExpectATidyLayout(const QWidget &Dialog, const std::vector<QWidget *> &Controls, const std::string &Name)
{
    // Hidden controls are left out: the editors of other axis formats are in the list as well, and
    // need not have a place of their own.
    std::vector<QWidget *> shown;
    for (QWidget *control : Controls)
        if (control->isVisible())
            shown.push_back(control);
    for (size_t i = 0; i < shown.size(); ++i) {
        // Rectangles are compared in the dialog's coordinates, so controls with different parents
        // can be checked against each other.
        const QRect r = InWindow(Dialog, *shown[i]);
        const std::string what = Name + " " + shown[i]->objectName().toStdString();
        EXPECT_TRUE(Dialog.rect().contains(r)) << what;
        // Starting at i + 1 compares each pair once: three controls give 0-1, 0-2 and 1-2.
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(r.intersects(InWindow(Dialog, *shown[j])))
                << what << " overlaps " << shown[j]->objectName().toStdString();
        if (const auto *button = dynamic_cast<const QAbstractButton *>(shown[i])) {
            EXPECT_LE(NeededWidth(*button), button->width()) << what << " cuts its caption";
        }
        if (const auto *label = dynamic_cast<const QLabel *>(shown[i])) {
            // The text is measured as a single line, so a label that wraps would fail here
            // although it fits.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << what;
        }
    }
}

// The tests take Plot and Form from StatisticsTest. This SetUp does not call the one of the base,
// so whatever they need from it has to be ready once the fixture is constructed.
class DialogsOnScreen : public StatisticsTest
{
protected:
    void SetUp() override { SKIP_WITHOUT_AN_X_SCREEN(); }
};

std::vector<QWidget *> ControlsOf(TfrmChangeAxisScale &d)
{
    // A control missing from this list is not checked at all. The order matters too, as Shown
    // keeps it and the tests compare its result with an ordered vector.
    return {d.rbtnMaxSet,         d.numeditMax,       d.seditOrdinalMax,     d.relTimeEditMax, d.rbtnMaxAutomatic,
            d.editAxisMaxPercent, d.lblMaxPercent,    d.rbtnMinSet,          d.numeditMin,     d.seditOrdinalMin,
            d.relTimeEditMin,     d.rbtnMinAutomatic, d.cboxLogaritmicScale, d.btnOK,          d.btnCancel};
}

std::vector<QWidget *> ControlsOf(TfrmChangeXAxisScale &d)
{
    return {d.rbtnAxisStartSet,
            d.editXAxisStart,
            d.relTimeEditStart,
            d.seditOrdinalStart,
            d.numeditXValueStart,
            d.rbtnAxisStartAutomatic,
            d.rbtnIntervalSet,
            d.relTimeEditInterval,
            d.seditOrdinalInterval,
            d.numeditXValueInterval,
            d.rbtnIntervalAutomatic,
            d.editAxisIntervalPercent,
            d.lblIntervalPercent,
            d.lblQuickList,
            d.cboxFastInterval,
            d.cboxShowDate,
            d.rbtnDays,
            d.rbtnHours,
            d.rbtnMinutes,
            d.btnOK,
            d.btnCancel};
}

std::vector<QWidget *> Shown(const std::vector<QWidget *> &Controls)
{
    std::vector<QWidget *> shown;
    // Check boxes, radio buttons and push buttons are all QAbstractButton, so what remains are the
    // editors and combo boxes, in the order of Controls.
    for (QWidget *control : Controls)
        if (control->isVisible() && !dynamic_cast<QAbstractButton *>(control) && !dynamic_cast<QLabel *>(control))
            shown.push_back(control);
    return shown;
}

} // namespace

TEST_F(DialogsOnScreen, YAxisOnAValueAxis)
{
    TAxis axis(nullptr, {0, 500}, {0, 0});
    axis.SetAxisFormat(sacValue);
    TfrmChangeAxisScale dialog;
    // The dialog keeps a pointer to the axis. The axis is declared first and therefore destroyed
    // after the dialog.
    dialog.ModifyingAxis = &axis;
    dialog.show();
    LetTheScreenSettle();
    ASSERT_TRUE(dialog.isVisible());
    Screenshot(dialog, QStringLiteral("y_axis_value.png"));
    ExpectATidyLayout(dialog, ControlsOf(dialog), "Y-Axis");
    // On a value axis the number editors show, while the ordinal and relative time editors, which
    // are in the same list, stay hidden.
    EXPECT_EQ(Shown(ControlsOf(dialog)),
              (std::vector<QWidget *>{dialog.numeditMax, dialog.editAxisMaxPercent, dialog.numeditMin}));
    EXPECT_TRUE(dialog.cboxLogaritmicScale->isVisible());
    EXPECT_EQ(dialog.btnOK->size(), dialog.btnCancel->size());
}

TEST_F(DialogsOnScreen, TimeAxisOnADateTimeAndAnElapsedTimeAxis)
{
    Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("a"), 1, 5));
    // Both cases reformat this one axis, but each gets a new dialog, so no editor state passes
    // from the first to the second.
    TAxis &axis = *Plot.GetXAxis().Get(0);
    struct Case
    {
        TSerieAxisCapabilities Format;
        const char *Picture;
    };
    const Case cases[] = {{sac1900DateTime, "time_axis_date_time.png"}, {sacElapsedTime, "time_axis_elapsed.png"}};
    for (const Case &c : cases) {
        axis.SetAxisFormat(c.Format);
        TfrmChangeXAxisScale dialog;
        dialog.ModifyingAxis = &axis;
        // This dialog is given the plot as well as the axis, both before show, so that they are in
        // place when it appears.
        dialog.OwnerPlot = &Plot;
        dialog.show();
        LetTheScreenSettle();
        ASSERT_TRUE(dialog.isVisible());
        Screenshot(dialog, QString::fromLatin1(c.Picture));
        ExpectATidyLayout(dialog, ControlsOf(dialog), c.Picture);
        // Just the start editor depends on the format: a date edit for date and time, a relative
        // time edit for elapsed time. The interval is a relative time in both. The order is that
        // of ControlsOf.
        const std::vector<QWidget *> editors =
            c.Format == sac1900DateTime
                ? std::vector<QWidget *>{dialog.editXAxisStart, dialog.relTimeEditInterval,
                                         dialog.editAxisIntervalPercent, dialog.cboxFastInterval}
                : std::vector<QWidget *>{dialog.relTimeEditStart, dialog.relTimeEditInterval,
                                         dialog.editAxisIntervalPercent, dialog.cboxFastInterval};
        EXPECT_EQ(Shown(ControlsOf(dialog)), editors) << c.Picture;
        EXPECT_EQ(dialog.cboxShowDate->isVisible(), c.Format == sac1900DateTime);
        // The two conditions are opposites here: the date box belongs to the date and time case,
        // the hours button to the elapsed time case.
        EXPECT_EQ(dialog.rbtnHours->isVisible(), c.Format == sacElapsedTime);
    }
}

TEST_F(DialogsOnScreen, TheStatisticsWindowWithItsReport)
{
    // All four points lie within the limits given to Mark below: X runs from 3 to 3.7 within 2.5
    // to 4, Y from 10 to 60 within 0 to 100.
    TSerieObject &a = Add(MakeSerie(QStringLiteral("Glucose"), {{3, 10}, {3.5, 20}}));
    Add(MakeSerie(QStringLiteral("Lactate"), {{3.2, 40}, {3.7, 60}}));
    Scale();
    const QColor colour(200, 0, 160);
    // The colour is set before the statistics are calculated, so that the report can write the
    // caption in it.
    a.SetColor(FromQColor(colour));
    Mark(2.5, 4, 0, 100);
    Form.CalculateStatisticsFromAreaAndSeries(Plot);
    Form.show();
    LetTheScreenSettle();
    const QImage picture = Screenshot(Form, QStringLiteral("statistics.png"));
    ExpectATidyLayout(Form, {Form.richeditResult, Form.btnPrint, Form.btnClose}, "Statistics");
    // Near the series' colour, as the glyphs' edges blend into the white.
    const auto inTheCaptionsColour = [&colour](QColor C) {
        // Accepts red 161 to 239, green below 50 and blue 121 to 199. White fails on all three
        // channels and black on red and blue, so neither paper nor ordinary text is counted.
        return std::abs(C.red() - colour.red()) < 40 && C.green() < 50 && std::abs(C.blue() - colour.blue()) < 40;
    };
    // Asking for more than 10 pixels keeps a few stray ones from passing as a caption.
    EXPECT_GT(PixelsWhere(picture, InWindow(Form, *Form.richeditResult), inTheCaptionsColour), 10)
        << "the series' caption shows in its colour";
}
