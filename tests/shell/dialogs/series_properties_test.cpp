/*
 * Tests the series properties dialog by opening it on one or more series, working its controls and
 * reading the series, their data sets and the history back. The fixture supplies Add, Open,
 * Dialog, Main, History and Child; a test adds and prepares its series first, opens the dialog on
 * them, and then closes it through btnOKClick or calls Apply. A recurring rule is that a setting
 * on which the series differ, or which the user left alone, stays as it was in each series.
 * Changes that call for new calculations are followed through the motor's work list and a counter
 * of updates posted to the main window.
 */
#include "core/browse/disc_browse_item.h"
#include "core/controls/color_box.h"
#include "core/controls/qyv_spin_edit.h"
#include "core/controls/relative_time_edit.h"
#include "core/series/event_serie.h"
#include "core/units/unit_converter.h"
#include "platform/messages/messages.h"
#include "shell/history/history_list_view.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/static_patient.h"
#include "support/shell/recording_dialog_services.h"
#include "support/shell/series_properties_fixture.h"
#include "support/shell/series_update_counter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimeEdit>
#include <algorithm>

namespace {

// The work list holds series, not data sets, so this is true as soon as one listed series uses the
// given data set. The pointers are compared, not the contents.
bool OnWorkList(const TSeriesMotor &Motor, const TQyvDataSet *DataSet)
{
    const std::vector<TSerieObject *> &work = Motor.GetWorkList();
    return std::any_of(work.begin(), work.end(), [&](const TSerieObject *S) { return S->GetDataSet() == DataSet; });
}

// QLineEdit emits textEdited only for changes made by the user, not for setText, so the signal is
// sent by hand to let the dialog take the text as typed.
void Type(QLineEdit &Edit, const QString &Text)
{
    Edit.setText(Text);
    emit Edit.textEdited(Text);
}

} // namespace

TEST_F(SeriesPropertiesTest, AMixedDrawingFlagShowsGrayedAndIsLeftToEachSeries)
{
    TSerie *a = Add(QStringLiteral("A"));
    TSerie *b = Add(QStringLiteral("B"));
    TSerie *c = Add(QStringLiteral("C"));
    for (TSerie *s : {a, b, c})
        s->PlotTypesSet = {ptypLine};
    // Two of the three series have bars and all have a line: the bar flag is mixed, the line flag
    // agreed.
    a->PlotTypesSet = {ptypLine, ptypBar};
    b->PlotTypesSet = {ptypLine, ptypBar};
    Open({a, b, c});

    EXPECT_EQ(Dialog->cboxBar->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(Dialog->cboxBar->isTristate());
    // The user may cycle it back to grayed; a box the series agree on never turns grayed.
    for (Qt::CheckState next : {Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked}) {
        // A three-state box goes from grayed to checked, to unchecked and back to grayed, which is
        // the order of the loop.
        Dialog->cboxBar->click();
        EXPECT_EQ(Dialog->cboxBar->checkState(), next);
    }
    EXPECT_FALSE(Dialog->cboxLine->isTristate());
    EXPECT_EQ(Dialog->cboxLine->checkState(), Qt::Checked);
    // Two clicks bring a two-state box back to checked. A three-state one would go to unchecked
    // and then to grayed, so the check below tells them apart.
    Dialog->cboxLine->click();
    Dialog->cboxLine->click();
    EXPECT_EQ(Dialog->cboxLine->checkState(), Qt::Checked);

    // The loop left the bar box grayed, so OK must keep the bars of a and b and give none to c.
    Dialog->btnOKClick();
    EXPECT_EQ(Dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(a->PlotTypesSet.Contains(ptypBar));
    EXPECT_TRUE(b->PlotTypesSet.Contains(ptypBar));
    EXPECT_FALSE(c->PlotTypesSet.Contains(ptypBar));

    Open({a, b, c});
    // A definite state, unlike the grayed one, is written to all the series, so c gets its bars
    // now too.
    Dialog->cboxBar->setCheckState(Qt::Checked);
    Dialog->btnOKClick();
    for (TSerie *s : {a, b, c})
        EXPECT_EQ(s->PlotTypesSet, (TPlotTypesSet{ptypLine, ptypBar}));
}

TEST_F(SeriesPropertiesTest, AnIndex100TextThatIsNoNumberOrZeroStopsTheApplyOnTheDataPage)
{
    struct Case
    {
        const char *Text;
        bool Stops;
        // The value expected after Apply. Each series starts at 80, so 80 means untouched. An
        // empty text also leaves 80 but does not stop the apply, whereas 0 does.
        double Index100;
    };
    const Case cases[] = {{"abc", true, 80}, {"0", true, 80}, {"", false, 80}, {"50", false, 50}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        TSerie *serie = Add(QString::fromLatin1(c.Text));
        serie->GetDataSet()->SetIndex100(80);
        serie->PlotTypesSet = {ptypLine};
        Open({serie});
        EXPECT_EQ(Dialog->editIndex100->text(), QStringLiteral("80"));
        Dialog->editIndex100->setText(QString::fromLatin1(c.Text));
        // A change on another page shows that a stopped apply writes nothing at all: the bars may
        // arrive only when the index text is accepted.
        Dialog->cboxBar->setCheckState(Qt::Checked);

        EXPECT_EQ(Dialog->Apply(), !c.Stops);
        EXPECT_DOUBLE_EQ(serie->GetDataSet()->GetIndex100(), c.Index100);
        EXPECT_EQ(serie->PlotTypesSet.Contains(ptypBar), !c.Stops);
        if (c.Stops) {
            // A stopped apply brings the user to the field at fault: its page is turned up and the
            // field has the focus.
            EXPECT_EQ(Dialog->PageControl->currentWidget(), Dialog->tabData);
            EXPECT_EQ(Dialog->focusWidget(), Dialog->editIndex100);
            // OK keeps the dialog open.
            Dialog->setResult(QDialog::Rejected);
            // The result was preset to Rejected, so an OK that accepted the dialog would show as a
            // different result.
            Dialog->btnOKClick();
            EXPECT_EQ(Dialog->result(), QDialog::Rejected);
        } else {
            EXPECT_EQ(Dialog->PageControl->currentWidget(), Dialog->tabDisplay);
        }
    }
}

TEST_F(SeriesPropertiesTest, UncheckingCustomColorShowsTheDefaultColourOfThePlotPosition)
{
    // Seventeen series fill the plot positions 0 to 16. They all start with the same custom
    // colour, 0x000001, so a return to a default colour can be seen.
    for (int i = 0; i < 17; ++i) {
        TSerie *serie = Add(QString::number(i));
        serie->SetUseCustomColor(true);
        serie->SetColor(0x000001);
    }
    // The series by their plot positions.
    std::vector<TSerieObject *> series = Child->Plot->GetSeries().Items();
    // The indexes used below go up to 16, so the test must stop here if there are fewer series.
    ASSERT_EQ(series.size(), 17u);

    Open({series[3]});
    EXPECT_EQ(Dialog->colorBoxSeriesColor->GetSelected(), 0x000001u);
    // Unchecking changes the colour box at once, while the series takes its default colour only on
    // OK.
    Dialog->cboxCustomColor->click();
    EXPECT_EQ(Dialog->cboxCustomColor->checkState(), Qt::Unchecked);
    EXPECT_EQ(Dialog->colorBoxSeriesColor->GetSelected(), SerieColors[3]);
    Dialog->btnOKClick();
    EXPECT_FALSE(series[3]->GetUseCustomColor());
    EXPECT_EQ(series[3]->GetColor(), SerieColors[3]);

    Open({series[16]});
    Dialog->cboxCustomColor->click();
    // For position 16 no entry of SerieColors is named. The test asks only for a colour below
    // 0xFFFFFF, and further down for one that is not the old custom colour.
    EXPECT_LT(Dialog->colorBoxSeriesColor->GetSelected(), 0xFFFFFFu);
    Dialog->btnOKClick();
    EXPECT_FALSE(series[16]->GetUseCustomColor());
    EXPECT_LT(series[16]->GetColor(), 0xFFFFFFu);
    EXPECT_NE(series[16]->GetColor(), 0x000001u);

    // Choosing a colour gives the series a colour of its own.
    Open({series[5]});
    Dialog->cboxCustomColor->click();
    const int red = Dialog->colorBoxSeriesColor->findText(QStringLiteral("Red"));
    // setCurrentIndex does not emit activated, which QComboBox keeps for choices by the user, so
    // the signal follows by hand. Custom colour was unchecked just before, so it is the choice of
    // red that checks it again.
    Dialog->colorBoxSeriesColor->setCurrentIndex(red);
    emit Dialog->colorBoxSeriesColor->activated(red);
    EXPECT_EQ(Dialog->cboxCustomColor->checkState(), Qt::Checked);
    Dialog->btnOKClick();
    EXPECT_TRUE(series[5]->GetUseCustomColor());
    EXPECT_EQ(series[5]->GetColor(), clRed);
}

TEST_F(SeriesPropertiesTest, PointsAndAutomaticPointsExcludeEachOther)
{
    TSerie *serie = Add(QStringLiteral("A"));
    struct Case
    {
        TPlotTypes Before;
        // Pointers to members let the table name a check box before a dialog is open; they are
        // applied to whatever dialog Open has put in Dialog.
        QCheckBox *TfrmSeriesProperties::*Clicked;
        QCheckBox *TfrmSeriesProperties::*Cleared;
    };
    const Case cases[] = {
        {ptypPoints, &TfrmSeriesProperties::cboxAutomatic, &TfrmSeriesProperties::cboxPoints},
        {ptypAutomaticPoints, &TfrmSeriesProperties::cboxPoints, &TfrmSeriesProperties::cboxAutomatic},
    };
    for (const Case &c : cases) {
        // In the first case the series starts with points: the Points box opens checked, a click
        // on Automatic clears it, and OK takes ptypPoints from the series. The second case is the
        // mirror image.
        serie->PlotTypesSet = {ptypLine, c.Before};
        Open({serie});
        EXPECT_EQ(((*Dialog).*c.Cleared)->checkState(), Qt::Checked);
        ((*Dialog).*c.Clicked)->click();
        EXPECT_EQ(((*Dialog).*c.Clicked)->checkState(), Qt::Checked);
        EXPECT_EQ(((*Dialog).*c.Cleared)->checkState(), Qt::Unchecked);
        Dialog->btnOKClick();
        EXPECT_FALSE(serie->PlotTypesSet.Contains(c.Before));
    }
}

TEST_F(SeriesPropertiesTest, OffsetsAndMovingAveragesChangeOnlyWhenTheUserChangesThem)
{
    TSerie *a = Add(QStringLiteral("A"));
    TSerie *b = Add(QStringLiteral("B"));
    // The series differ in both settings, offsets 0 and 1 and averages 5 and 9, so a value written
    // to both by mistake would show in at least one of them.
    a->GetDataSet()->SetOffSetX(0);
    b->GetDataSet()->SetOffSetX(1);
    a->SetMovingAverage(5);
    b->SetMovingAverage(9);
    a->PlotTypesSet = {ptypLine, ptypMA};
    b->PlotTypesSet = {ptypLine, ptypMA};
    // Events still pending from adding the series are delivered before the counter is installed,
    // so they are not counted.
    QCoreApplication::sendPostedEvents(Main.get());
    TSeriesUpdateCounter updates;
    Main->installEventFilter(&updates);
    TVeltrascanDataMotor &motor = *History->VeltrascanDataMotor1;

    // Only the colour changed.
    Open({a, b});
    EXPECT_TRUE(Dialog->seditMA->isEnabled());
    // The field can show only one number, here the 9 of b, although a has 5. Showing it must not
    // count as a change, or OK would overwrite a.
    EXPECT_EQ(Dialog->seditMA->GetValue(), 9);
    EXPECT_FALSE(Dialog->relTimeEditOffset->isHidden());
    // The series disagree on the offset, which the field shows by a background other than the
    // usual one for editing.
    EXPECT_NE(Dialog->relTimeEditOffset->palette().color(QPalette::Base),
              QApplication::palette().color(QPalette::Base));
    const int blue = Dialog->colorBoxSeriesColor->findText(QStringLiteral("Blue"));
    emit Dialog->colorBoxSeriesColor->activated(blue);
    Dialog->btnOKClick();
    // Updates of the main window are posted, so they must be delivered before a count of zero
    // proves anything.
    QCoreApplication::sendPostedEvents(Main.get());
    EXPECT_DOUBLE_EQ(a->GetDataSet()->GetOffSetX(), 0);
    EXPECT_DOUBLE_EQ(b->GetDataSet()->GetOffSetX(), 1);
    EXPECT_EQ(a->GetMovingAverage(), 5);
    EXPECT_EQ(b->GetMovingAverage(), 9);
    EXPECT_EQ(b->GetColor(), clBlue);
    // A new colour needs no new calculation: no update was posted and the data set was not put on
    // the work list.
    EXPECT_EQ(updates.Count, 0);
    EXPECT_FALSE(OnWorkList(motor, a->GetDataSet()));

    // An offset of 2 hours typed: both take it, both data sets are worked again, one update.
    Open({a, b});
    // Offsets are in days, so 2 hours is 2 / 24.0, about 0.083. The 24.0 keeps the division from
    // being an integer one, which would give 0.
    Dialog->relTimeEditOffset->SetDateTimeValue(2 / 24.0);
    EXPECT_TRUE(Dialog->OffSetHasChanged);
    // With a typed value there is one offset for all the series, so the field has its normal
    // background again.
    EXPECT_EQ(Dialog->relTimeEditOffset->palette().color(QPalette::Base),
              QApplication::palette().color(QPalette::Base));
    Dialog->bbtnApplyClick();
    // Cancel keeps what Apply did.
    Dialog->btnCancelClick();
    QCoreApplication::sendPostedEvents(Main.get());
    EXPECT_DOUBLE_EQ(a->GetDataSet()->GetOffSetX(), 2 / 24.0);
    EXPECT_DOUBLE_EQ(b->GetDataSet()->GetOffSetX(), 2 / 24.0);
    EXPECT_TRUE(OnWorkList(motor, a->GetDataSet()));
    EXPECT_TRUE(OnWorkList(motor, b->GetDataSet()));
    // Two data sets changed, yet just one update arrives. The counter was still at 0 after the
    // first part, so the whole count belongs to this apply.
    EXPECT_EQ(updates.Count, 1);
    EXPECT_EQ(a->GetMovingAverage(), 5);

    // A moving average the user set goes to both.
    Open({a, b});
    // The averages were still 5 and 9. Setting the field makes 12 the choice for both, unlike the
    // 9 that was merely displayed before.
    Dialog->seditMA->SetValue(12);
    Dialog->btnOKClick();
    EXPECT_EQ(a->GetMovingAverage(), 12);
    EXPECT_EQ(b->GetMovingAverage(), 12);
    Main->removeEventFilter(&updates);
}

TEST_F(SeriesPropertiesTest, SeriesOfAnotherKindDisableThePlainSeriesSettings)
{
    TSerie *plain = Add(QStringLiteral("A"));
    TEventSerie *events = Add<TEventSerie>(QStringLiteral("E"));
    plain->SetMovingAverage(7);
    plain->GetDataSet()->SetIndex100(40);
    plain->PlotTypesSet = {ptypLine, ptypMA};
    events->PlotTypesSet = {ptypPoints};
    // One event series in the selection is enough to turn ATSerie off, and with it the settings
    // that are for plain series. The custom colour stays available, as it applies to both kinds.
    Open({plain, events});
    EXPECT_FALSE(Dialog->ATSerie);
    for (QWidget *w : std::initializer_list<QWidget *>{
             Dialog->seditMA, Dialog->cboxShowMean, Dialog->cboxAutomatic, Dialog->cboxLine, Dialog->cboxStep,
             Dialog->cboxFilled, Dialog->cboxBar, Dialog->cboxPoints, Dialog->cboxMA, Dialog->editIndex100})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(Dialog->cboxCustomColor->isEnabled());
    // The field stays empty although the plain series has 40. An empty text means no change, so OK
    // leaves the 40 alone.
    EXPECT_TRUE(Dialog->editIndex100->text().isEmpty());
    Dialog->btnOKClick();
    EXPECT_EQ(plain->GetMovingAverage(), 7);
    EXPECT_DOUBLE_EQ(plain->GetDataSet()->GetIndex100(), 40);
    // The disabled boxes must not be written back, or the plain series would lose its line and
    // average and the event series its points.
    EXPECT_EQ(plain->PlotTypesSet, (TPlotTypesSet{ptypLine, ptypMA}));
    EXPECT_EQ(events->PlotTypesSet, TPlotTypesSet{ptypPoints});
}

TEST_F(SeriesPropertiesTest, ARenamedSeriesRenamesItsHistoryItem)
{
    TSerie *serie = Add(QStringLiteral("Heart rate"));
    Open({serie});
    EXPECT_EQ(Dialog->editName->text(), QStringLiteral("Heart rate"));
    Type(*Dialog->editName, QStringLiteral("Pulse"));
    EXPECT_TRUE(Dialog->SerieCaptionHasChanged);
    Dialog->btnOKClick();
    // The test must stop here if the list is empty, as item(0) would then be null and is used
    // below.
    ASSERT_EQ(History->ListView1->count(), 1);
    QListWidgetItem *item = History->ListView1->item(0);
    EXPECT_EQ(item->text(), QStringLiteral("Pulse"));
    // The new name has to arrive in the item's text, in the series behind the item and in the
    // series that was edited; the data set also records that its caption is a custom one.
    EXPECT_EQ(THistoryListWidget::SeriesOf(item)->GetCaption(), QStringLiteral("Pulse"));
    EXPECT_EQ(serie->GetCaption(), QStringLiteral("Pulse"));
    EXPECT_TRUE(serie->GetDataSet()->GetCustomCaption());

    // An emptied name changes nothing and shows in button face.
    Open({serie});
    // An empty name is not taken as a rename: the field changes its background, and OK keeps the
    // caption Pulse.
    Type(*Dialog->editName, QString());
    EXPECT_NE(Dialog->editName->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    Dialog->btnOKClick();
    EXPECT_EQ(serie->GetCaption(), QStringLiteral("Pulse"));
}

TEST_F(SeriesPropertiesTest, TheParameterPageShowsTheIdentityOfAFileSeries)
{
    struct Case
    {
        const char *Name;
        QString SourceUnit;
        QString UnitShown;
        bool UnitEnabled;
    };
    // With a source unit the page shows the unit in use and locks it. Without one the field is
    // empty and open for editing, even though the data set has 1/min in use.
    const Case cases[] = {{"with a source unit", QStringLiteral("bpm"), QStringLiteral("1/min"), false},
                          {"without a source unit", QString(), QString(), true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TSerie *serie = Add(QStringLiteral("HR"));
        auto item = std::make_unique<TDiscBrowseItem>();
        item->GetUniqueParameterInformation().SetParameterName(QStringLiteral("HR"));
        item->GetUniqueParameterInformation().SetParamExtraName(QStringLiteral("ECG"));
        item->GetUniqueParameterInformation().SetMeasurementPlace(QStringLiteral("Bed 3"));
        item->SetPath(QStringLiteral("/data/patient/"));
        TQyvDataSet &dataSet = *serie->GetDataSet();
        // The data set takes over the item here, so item is null from now on and the parameter is
        // read back through GetVariable.
        dataSet.SetVariable(std::move(item));
        dataSet.SetUnitInUseY(QStringLiteral("1/min"));
        dataSet.SetUnitInDataSourceY(c.SourceUnit);
        Open({serie});

        EXPECT_TRUE(Dialog->PageControl->isTabVisible(Dialog->PageControl->indexOf(Dialog->tabParameter)));
        // The page joins the name and the extra name into one text. Written back as shown, it
        // would turn the name HR into HR ECG, which the check after OK rules out.
        EXPECT_EQ(Dialog->cboxParameterName->currentText(), QStringLiteral("HR ECG"));
        EXPECT_EQ(Dialog->cboxParameterMeasurementPlace->currentText(), QStringLiteral("Bed 3"));
        EXPECT_EQ(Dialog->cboxParameterUnit->currentText(), c.UnitShown);
        EXPECT_EQ(Dialog->cboxParameterUnit->isEnabled(), c.UnitEnabled);
        const QStringList units = Main->DataRoad().AllUnits();
        // An empty unit list would let the count below match an empty combo box and prove nothing.
        ASSERT_FALSE(units.isEmpty());
        EXPECT_EQ(Dialog->cboxParameterUnit->count(), units.size());

        // Left as shown, nothing is written back (the extra name stays out of the name).
        Dialog->btnOKClick();
        // This reference is used again after the second OK, so the data set has to keep the same
        // variable while the dialog edits it.
        const TUniqueParameterInformation &parameter = dataSet.GetVariable()->GetUniqueParameterInformation();
        EXPECT_EQ(parameter.GetParameterName(), QStringLiteral("HR"));
        // Without a source unit the field was empty when OK was pressed, and the 1/min in use has
        // to survive that.
        EXPECT_EQ(dataSet.GetUnitInUseY(), QStringLiteral("1/min"));

        // What the user types is taken; an unknown unit only as a text.
        Open({serie});
        Dialog->cboxParameterMeasurementPlace->setEditText(QStringLiteral("Bed 4"));
        Dialog->cboxParameterUnit->setEditText(QStringLiteral("beats"));
        Dialog->btnOKClick();
        EXPECT_EQ(parameter.GetMeasurementPlace(), QStringLiteral("Bed 4"));
        // The text beats is set in both cases, but it is taken only where the field was enabled; a
        // locked unit stays 1/min.
        EXPECT_EQ(dataSet.GetUnitInUseY(), c.UnitEnabled ? QStringLiteral("beats") : QStringLiteral("1/min"));
    }
}

TEST_F(SeriesPropertiesTest, TheInfoPageShowsTheSeriesAndItsRegisteredPatient)
{
    // Takes the place of the patient register: whatever location is asked for, it fills in the
    // same patient and reports it as valid, so the info page has a name to show.
    Main->Bedside().InternalPatientKeyDB1().OnFillStaticPatientWithInfo =
        [](TInternalPatientKeyDB *, const QString &Location, TStaticPatient *Patient, bool &Valid) {
            Patient->SetDataLocation(Location);
            Patient->SetPatientID(QStringLiteral("19121212-1212"));
            Patient->SetLastName(QStringLiteral("Svensson"));
            Valid = true;
        };
    TSerie *serie = Add(QStringLiteral("HR"));
    auto item = std::make_unique<TDiscBrowseItem>();
    // The info page finds the patient through the data's location, so the series needs a variable
    // with a path.
    item->SetPath(QStringLiteral("/data/svensson/"));
    serie->GetDataSet()->SetVariable(std::move(item));
    Open({serie});
    const QString text = Dialog->richeditInformation->toPlainText();
    EXPECT_TRUE(Dialog->PageControl->isTabVisible(Dialog->PageControl->indexOf(Dialog->tabInfo)));
    EXPECT_TRUE(Dialog->richeditInformation->isReadOnly());
    // SeriesInformation ends its lines with a carriage return and a line feed, while the text
    // field returns line feeds alone, so one side is converted. Only the start is compared, as the
    // patient's details may follow.
    EXPECT_TRUE(
        text.startsWith(QString(serie->SeriesInformation(true)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Svensson"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));

    TSerie *other = Add(QStringLiteral("SpO2"));
    // Both pages describe a single series. With two open they are hidden, and the text of the
    // first series must give way to the notice.
    Open({serie, other});
    EXPECT_FALSE(Dialog->PageControl->isTabVisible(Dialog->PageControl->indexOf(Dialog->tabInfo)));
    EXPECT_FALSE(Dialog->PageControl->isTabVisible(Dialog->PageControl->indexOf(Dialog->tabParameter)));
    EXPECT_EQ(Dialog->richeditInformation->toPlainText(), QStringLiteral("No Information Available"));
    EXPECT_EQ(Dialog->PageControl->currentWidget(), Dialog->tabDisplay);
}

TEST_F(SeriesPropertiesTest, TheSynchronisationPointIsShownAndSetThroughThePickers)
{
    TSerie *serie = Add(QStringLiteral("A"));
    ASSERT_FALSE(serie->GetDataSet()->GetIsSyncPointDefined());
    Open({serie});
    // A data set without one starts at its first point.
    EXPECT_DOUBLE_EQ(serie->GetSyncPoint(), 46000);
    // The first point is a date, so the date and time pickers are shown and the relative time
    // field is hidden.
    EXPECT_TRUE(Dialog->WellDefinedSyncPointFormat);
    EXPECT_FALSE(Dialog->dtpickerSyncDate->isHidden());
    EXPECT_FALSE(Dialog->dtpickerSyncTime->isHidden());
    EXPECT_TRUE(Dialog->relTimeEditSync->isHidden());
    EXPECT_EQ(Dialog->dtpickerSyncDate->date(), DateTimeToQDateTime(46000).date());

    // Six hours are 6 / 24 = 0.25 of a day. The point lies at midnight, 46000, so changing the
    // time alone moves it to 46000.25.
    Dialog->dtpickerSyncTime->setTime(QTime(6, 0));
    EXPECT_TRUE(Dialog->SyncPointHasChanged);
    Dialog->btnOKClick();
    EXPECT_DOUBLE_EQ(serie->GetSyncPoint(), 46000.25);
    // Moving the synchronisation point calls for a new calculation, so the data set must be on the
    // work list after OK.
    EXPECT_TRUE(OnWorkList(*History->VeltrascanDataMotor1, serie->GetDataSet()));
}

// The colour box's "Custom…" asks the program's colour dialog once the program has started.
TEST_F(SeriesPropertiesTest, TheColourBoxAsksTheColourDialogAfterStartUp)
{
    auto owned = std::make_unique<TRecordingDialogServices>();
    // The reference is taken before ownership moves to SetDialogServices, after which owned is
    // null. It lets the test read what the recorder was asked.
    TRecordingDialogServices &dialogs = *owned;
    dialogs.ColorAnswer = 0x204060;
    SetDialogServices(std::move(owned));
    TQyvColorBox box;
    box.SetSelected(clTeal);
    emit box.activated(box.CustomIndex());
    // The dialog was asked once and was offered the colour selected before, clTeal; its answer
    // then becomes the selection.
    EXPECT_EQ(dialogs.Colors, std::vector<TColor>{clTeal});
    EXPECT_EQ(box.GetSelected(), 0x204060u);
    // The services are global, so they are reset for the tests that follow. The reference dialogs
    // must not be used after this.
    SetDialogServices(nullptr);
}
