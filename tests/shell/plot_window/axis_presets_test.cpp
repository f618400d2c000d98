/*
 * Checks where the axes of a plot window get their scale once series are attached: a value axis
 * from a preset in the main window's settings, the time axis from a default interval or from the
 * range of its series. The fixture stores one preset, for Glc with ID X1; the tests attach series
 * and read limits and automatic flags back from the axis. Two tests also call the window's scaling
 * methods directly, after changing the axis or the settings.
 */
#include "plot_window_fixture.h"

#include "core/browse/browse_item.h"
#include "core/datasets/qyv_data_set.h"
#include "core/model/unique_parameter_information.h"
#include "shell/options/parameter_axis_scale.h"
#include "shell/settings/vorel_state_control.h"

namespace {

using enum TAxisAutomaticScaleTypes;

class PlotWindowAxisPresetTest : public PlotWindowFixture
{
protected:
    void SetUp() override
    {
        PlotWindowFixture::SetUp();
        auto preset = std::make_unique<TParameterAxisScale>();
        preset->ParameterDisplayName = QStringLiteral("Glc");
        preset->ParameterID = QStringLiteral("X1");
        preset->PresetAxisMin = 2;
        preset->PresetAxisMax = 20;
        // Both flags are off so that the preset fixes the two limits; a match therefore gives [2,
        // 20] with an empty flag set.
        preset->AutomaticMinScale = false;
        preset->AutomaticMaxScale = false;
        Main->GetVorelStateControl()->GetListOfParameterAxisScale().push_back(std::move(preset));
    }
    static std::unique_ptr<TSerie> Parameter(const QString &Name, const QString &ID)
    {
        std::unique_ptr<TSerie> serie = Line(Name, 0, 10);
        auto item = std::make_unique<TBrowseItem>();
        item->GetUniqueParameterInformation().SetParameterName(Name);
        item->GetUniqueParameterInformation().SetParameterID(ID);
        serie->GetDataSet()->SetVariable(std::move(item));
        return serie;
    }
};

TEST_F(PlotWindowAxisPresetTest, AValueAxisTakesThePresetOfItsParameterByExactNameAndID)
{
    struct Case
    {
        const char *Name;
        const char *ID;
        bool Preset;
    };
    // Spaces around the name or the ID are ignored, but case counts: " Glc " still matches, "glc"
    // does not.
    for (const Case c :
         {Case{" Glc ", "X1", true}, Case{"Glc", " X1 ", true}, Case{"glc", "X1", false}, Case{"Glc", "X2", false}})
    {
        SCOPED_TRACE(testing::Message() << '"' << c.Name << "\" \"" << c.ID << '"');
        TPlotMDIChild *child = Window({});
        child->Plot->AttachNewSerieToNewYAxis(Parameter(QString::fromLatin1(c.Name), QString::fromLatin1(c.ID)));
        const TAxis &y = YAxisOf(*child, 0);
        if (c.Preset) {
            EXPECT_EQ(y.GetAxisMin(), 2);
            EXPECT_EQ(y.GetAxisMax(), 20);
            EXPECT_TRUE(y.GetAutomaticScale() == TAxisAutomaticScale{});
        } else {
            EXPECT_TRUE((y.GetAutomaticScale() == TAxisAutomaticScale{AutomaticMin, AutomaticMax}));
            EXPECT_EQ(y.GetAxisMin(), 0);
            // Unmatched, the axis follows the data: values from 0 to 10 with a tenth added on top
            // give 11.
            EXPECT_NEAR(y.GetAxisMax(), 11, 1e-9);
        }
        child->close();
    }
}

TEST_F(PlotWindowAxisPresetTest, AnAxisOfTwoSeriesAndASavedPlotKeepTheirOwnScale)
{
    TPlotMDIChild *child = Window({});
    child->Plot->AttachNewSerieToNewYAxis(Parameter(QStringLiteral("Glc"), QStringLiteral("X1")));
    TAxis &y = YAxisOf(*child, 0);
    // The second series shares axis 0, so the axis no longer belongs to one parameter and Glc's
    // preset gives way to automatic scaling.
    child->Plot->AttachNewSerie(Line(QStringLiteral("B"), 0, 5), 0, 0);
    child->SetThisAxisAccordingToSerieTemplate(&y);
    EXPECT_TRUE((y.GetAutomaticScale() == TAxisAutomaticScale{AutomaticMin, AutomaticMax}));

    y.SetAutomaticScale({});
    // Marked as loaded from a file, the window leaves the empty flags alone instead of turning
    // automatic scaling on again.
    child->PlotComesFromSavedFile = true;
    child->PlotUpdateAxisSettings(false, &y);
    EXPECT_TRUE(y.GetAutomaticScale() == TAxisAutomaticScale{});
}

TEST_F(PlotWindowAxisPresetTest, TheTimeAxisTakesTheDefaultIntervalOrTheSeriesRange)
{
    TPlotMDIChild *child = Window({});
    child->Plot->AttachNewSerieToNewYAxis(Line(QStringLiteral("A"), 10, 20));
    TAxis &x = XAxisOf(*child);
    TVorelStateControl &settings = *Main->GetVorelStateControl();
    for (const bool defaultInterval : {true, false}) {
        SCOPED_TRACE(defaultInterval);
        settings.SetDisplayDefaultTimeIntervalWhenAutoscaling(defaultInterval);
        settings.SetDefaultTimeInterval(4);
        x.SetAutomaticScale({});
        x.SetStartValue(0);
        x.SetInterval(1);
        child->SetThisAxisAccordingToSerieTemplate(&x);
        if (defaultInterval) {
            EXPECT_TRUE(x.GetAutomaticScale() == TAxisAutomaticScale{TimeAutomaticMinLast});
            EXPECT_NEAR(x.GetInterval(), 4, 1e-9);
            // The default interval is laid with 95% of it before the last point: 20 - 3.8 = 16.2,
            // so the axis ends at 20.2.
            EXPECT_NEAR(x.GetStartValue(), 20 - 0.95 * 4, 1e-9);
        } else {
            EXPECT_TRUE((x.GetAutomaticScale() ==
                         TAxisAutomaticScale{AutomaticMin, AutomaticMax, TimeAutomaticMinLast, AutomaticInterval}));
            EXPECT_NEAR(x.GetInterval(), 11, 1e-9);
            // The range 10 to 20 is widened by a tenth to 11, of which 5% lies in front: the axis
            // starts at 9.45 and ends at 20.45.
            EXPECT_NEAR(x.GetStartValue(), 10 - 0.05 * 11, 1e-9);
        }
    }
}

} // namespace
