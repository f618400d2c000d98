/*
 * Checks what reading a series again replaces and what it leaves alone. The fixture creates a
 * browser and a tree view controller under one owner and loads a clone of Shown into the motor;
 * the clone uses the same data set, so the outcome can be checked through Shown. Each test queues
 * the motor's series and calls DoUpdate, upon which the browser delivers as many series as the
 * test has set.
 */
#include "core/browse/browse_variables.h"
#include "core/browse/tree_branch_browser.h"
#include "core/browse/tree_view_controller.h"
#include "core/datasets/qyv_data_set.h"
#include "core/model/unique_parameter_information.h"
#include "core/model/unique_patient_information.h"
#include "core/series/serie.h"
#include "plot/motor/series_motor.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Links the items to the browser: the shown item and the delivered ones carry the type that
// TDeliveringBrowser reports.
const QString BrowserType = QStringLiteral("Motor");

// Delivers as many series as told, each with two points of value Y and a source item with
// parameter NEW of patient P2.
class TDeliveringBrowser : public TTreeBranchBrowser
{
public:
    using TTreeBranchBrowser::TTreeBranchBrowser;
    QString GetBrowserID() const override { return QStringLiteral("ID-Motor"); }
    QString GetBrowserType() const override { return BrowserType; }

    // Both values are read at each delivery, so a test can change them between two updates.
    int Deliveries = 1;
    double Y = 7;

protected:
    void DoBrowse(TBrowseItem *, TBrowseItemList &) override {}
    // Returns true for 0 deliveries as well, so an empty list reaches the motor as a successful
    // read and not as a failed one.
    bool DoGetData(TBrowseItem *, TGetDataResultList &ResultList, TGetDataResultType &) override
    {
        for (int i = 0; i < Deliveries; ++i) {
            auto serie = std::make_unique<TSerie>(nullptr);
            TQyvDataSet &dataSet = *serie->GetDataSet();
            // Differs from the shown caption "Mine", so a caption taken over by mistake would be
            // noticed.
            dataSet.SetSilentCaption(QStringLiteral("Delivered"));
            auto item = std::make_unique<TSingleFileVariable>();
            item->SetBrowserType(BrowserType);
            item->GetUniqueParameterInformation().SetParameterID(QStringLiteral("NEW"));
            item->GetUniquePatientInformation().SetPatientID(QStringLiteral("P2"));
            dataSet.SetVariable(std::move(item));
            dataSet.AddPoint(std::make_unique<TXYPoint>(1, Y));
            dataSet.AddPoint(std::make_unique<TXYPoint>(2, Y));
            ResultList.push_back(std::move(serie));
        }
        return true;
    }
};

class SeriesMotorReReadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Browser = new TDeliveringBrowser(&Owner);
        Controller = new TTreeViewController(&Owner);
        Motor.SetTreeViewController(Controller);
        Shown = std::make_unique<TSerie>(nullptr);
        TQyvDataSet &dataSet = *Shown->GetDataSet();
        auto item = std::make_unique<TSingleFileVariable>();
        item->SetBrowserType(BrowserType);
        item->SetCaption(QStringLiteral("own"));
        item->GetUniqueParameterInformation().SetParameterID(QStringLiteral("OLD"));
        dataSet.SetVariable(std::move(item));
        dataSet.SetSilentCaption(QStringLiteral("Mine"));
        dataSet.SetCustomCaption(true);
        dataSet.SetReduceTimeLimit(0.5);
        dataSet.AddPoint(std::make_unique<TXYPoint>(1, 1));
        Motor.AddSerie(Shown->Clone(&dataSet, false), 0, false);
    }
    // Shown is destroyed before Motor, so the removal of unused series is switched off beforehand.
    void TearDown() override { Motor.SetRemoveUnusedSeries(false); }

    // Declared first and so destroyed last: Motor, which was given the Controller, goes before it.
    QObject Owner;
    TDeliveringBrowser *Browser = nullptr;
    TTreeViewController *Controller = nullptr;
    TSeriesMotor Motor;
    std::unique_ptr<TSerie> Shown;
};

} // namespace

TEST_F(SeriesMotorReReadTest, OneDeliveredSeriesIsTakenOverKeepingWhatIsTheSeriesOwn)
{
    TQyvDataSet &dataSet = *Shown->GetDataSet();
    // Kept only to compare addresses; the old item may be gone after the update, so it must not be
    // dereferenced.
    const TBrowseItem *before = dataSet.GetVariable();
    Motor.AddSerieToWorkList(Motor.GetSerieList()[0]);
    Motor.DoUpdate(true);
    // The single old point is replaced; appending would have given 3.
    ASSERT_EQ(dataSet.Count(), 2);
    EXPECT_DOUBLE_EQ(dataSet.Get(0)->YValue, 7);
    EXPECT_EQ(dataSet.GetCaption(), "Mine");
    EXPECT_TRUE(dataSet.GetCustomCaption());
    EXPECT_DOUBLE_EQ(dataSet.GetReduceTimeLimit(), 0.5);
    ASSERT_NE(dataSet.GetVariable(), nullptr);
    EXPECT_NE(dataSet.GetVariable(), before);
    // The item is a new object with the delivered parameter and patient, but it carries on the
    // caption of the old one.
    EXPECT_EQ(dataSet.GetVariable()->GetCaption(), "own");
    EXPECT_EQ(dataSet.GetVariable()->GetUniqueParameterInformation().GetParameterID(), "NEW");
    EXPECT_EQ(dataSet.GetVariable()->GetUniquePatientInformation().GetPatientID(), "P2");

    // Without re-reading a read series is left as it is.
    Browser->Y = 9;
    Motor.AddSerieToWorkList(Motor.GetSerieList()[0]);
    Motor.DoUpdate(false);
    // The browser would deliver 9 by now, so a 7 shows that it was not asked or not heeded.
    EXPECT_DOUBLE_EQ(dataSet.Get(0)->YValue, 7);
}

TEST_F(SeriesMotorReReadTest, NoOrSeveralSeriesClearARegisteredPatientsSeries)
{
    struct Case
    {
        int Deliveries;
        bool Registered;
        int32_t Points;
    };
    // Neither 0 nor 2 deliveries say which series to take over, so only the flag decides: the one
    // point stays, or the series is emptied.
    for (const Case &c : {Case{0, false, 1}, Case{2, false, 1}, Case{0, true, 0}, Case{2, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.Deliveries << " " << c.Registered);
        TQyvDataSet &dataSet = *Shown->GetDataSet();
        // Each round restores the starting state, because a registered case leaves neither points
        // nor caption behind.
        dataSet.ClearAndDestroyPoints();
        dataSet.AddPoint(std::make_unique<TXYPoint>(1, 1));
        // SetUp marked the caption as custom; here it is an ordinary one, which the registered
        // cases are expected to clear.
        dataSet.SetCustomCaption(false);
        dataSet.SetSilentCaption(QStringLiteral("Mine"));
        dataSet.GetVariable()->GetUniquePatientInformation().SetFromRegisteredPatient(c.Registered);
        Browser->Deliveries = c.Deliveries;
        Motor.AddSerieToWorkList(Motor.GetSerieList()[0]);
        Motor.DoUpdate(true);
        EXPECT_EQ(dataSet.Count(), c.Points);
        EXPECT_EQ(dataSet.GetCaption(), c.Registered ? QString() : QStringLiteral("Mine"));
    }
}
