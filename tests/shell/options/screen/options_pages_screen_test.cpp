// The options' pages built so far on a real (virtual) X screen. Runs under
// tests/support/run_on_screen; the pictures go to the build's screenshots/.

#include "core/model/connection.h"
#include "core/units/unit_converter.h"
#include "plot/control/serie_colors.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/options/appearance_page.h"
#include "shell/options/external_devices_page.h"
#include "shell/options/options_dialog.h"
#include "shell/options/parameter_axis_scale.h"
#include "shell/options/parameters_page.h"
#include "shell/options/zivazazaravaz_page.h"
#include "shell/settings/vorel_state_control.h"
#include "sources/patients/patient_manager.h"
#include "support/screen_capture.h"
#include "support/settings_sandbox.h"
#include "support/shell/main_window_fixture.h"
#include "support/x_screen.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Every shown control lies inside the page and every caption fits.
void ExpectInside(const QWidget &Page, std::initializer_list<const QWidget *> Controls)
{
    // Page.rect() starts at (0, 0), so the rectangle has to be in Page's own coordinates, however
    // deeply the control is nested.
    for (const QWidget *control : Controls) {
        const QRect r = InWindow(Page, *control);
        EXPECT_TRUE(Page.rect().contains(r)) << control->objectName().toStdString();
        // The list mixes kinds of widget. The casts pick out the ones with a caption to measure,
        // and lists, edits and group boxes get the rectangle check alone.
        if (const auto *button = dynamic_cast<const QPushButton *>(control)) {
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width())
                << control->objectName().toStdString();
        }
        // horizontalAdvance measures the text as one line, so pass in only labels that show their
        // caption without wrapping.
        if (const auto *label = dynamic_cast<const QLabel *>(control)) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << control->objectName().toStdString();
        }
    }
}

class OptionsPagesOnScreen : public testing::Test
{
protected:
    // A skip in SetUp keeps the test body from running, so the tests need no check of their own.
    void SetUp() override { SKIP_WITHOUT_AN_X_SCREEN(); }
};

TEST_F(OptionsPagesOnScreen, TheParametersPageWithTwoPresetsSelected)
{
    // The presets and the converter are declared before the page and so outlive it, as the page is
    // given both.
    TParameterAxisScaleList presets;
    for (const char *name : {"Glucose", "Lactate", "Pyruvate"}) {
        auto preset = std::make_unique<TParameterAxisScale>();
        preset->ParameterName = QString::fromLatin1(name);
        preset->UsedParameterUnit = QStringLiteral("mmol/l");
        preset->AutomaticMaxScale = false;
        preset->PresetAxisMax = 20;
        presets.push_back(std::move(preset));
    }
    TUnitConverter units;
    TOptionsParametersPage page(presets, &units);
    page.resize(640, 300);
    page.show();
    // Rows 0 and 2 are selected and row 1 is not, so the selection is two separate rows and not
    // one block. It is made before the screen settles, so that picture and geometry show it.
    page.lviewParameters->topLevelItem(0)->setSelected(true);
    page.lviewParameters->topLevelItem(2)->setSelected(true);
    LetTheScreenSettle();
    Screenshot(page, "options_parameters_page.png");
    // With more than one preset selected the box's title is the group's text, not one parameter's
    // name.
    EXPECT_EQ(page.gboxParameter->title(), "(Group)");
    ExpectInside(page, {page.lviewParameters, page.gboxParameter, page.lblDisplayedUnit, page.lblDisplayedName,
                        page.lblAxisMax, page.lblAxisMin, page.cboxAxisMax, page.cboxAxisMin});
}

TEST_F(OptionsPagesOnScreen, TheExternalDevicesPageWithTwoConnections)
{
    SettingsSandbox sandbox;
    // The beds are listed in the opposite order to the connections below. The first row must read
    // COM 3, the first connection made, while a list sorted by these locations would begin with
    // Bed 2 and so COM 4.
    QStringList locations{"Bed 2", "Bed 1"};
    TConnectionList connections;
    for (const auto &[port, location] : {std::pair{3, "Bed 1"}, std::pair{4, "Bed 2"}}) {
        auto connection = std::make_unique<TConnection>();
        connection->SetCOMport(port);
        connection->SetMonitorLocation(QString::fromLatin1(location));
        connection->SetMonitorID(QStringLiteral("Demo monitor"));
        connections.push_back(std::move(connection));
    }
    TOptionsExternalDevicesPage page(locations, connections, false);
    page.resize(520, 420);
    page.show();
    LetTheScreenSettle();
    Screenshot(page, "options_external_devices_page.png");
    ExpectInside(page, {page.lboxLocations, page.btnAddLocation, page.btnRemoveLocation, page.lviewConnections,
                        page.btnAddConnection, page.btnEditConnection, page.btnRemoveConnection});
    EXPECT_EQ(page.lviewConnections->topLevelItem(0)->text(0), "COM 3");
}

// The whole dialog over a main window with presets and connections, on each of its first three
// pages.
class OptionsDialogOnScreen : public MainWindowTest
{
protected:
    // This override replaces the base class's SetUp and so has to call it itself. The screen check
    // stays ahead of that call.
    void SetUp() override
    {
        SKIP_WITHOUT_AN_X_SCREEN();
        MainWindowTest::SetUp();
    }
};

TEST_F(OptionsDialogOnScreen, TheFirstThreePagesWithPresetsAndConnections)
{
    // Taken by reference, so that the presets land in the main window's own list. They, the beds
    // and the connection are added before the dialog is built from *Main.
    auto &presets = Main->GetVorelStateControl()->GetListOfParameterAxisScale();
    for (const char *name : {"Glucose", "Lactate", "Heart rate"}) {
        auto preset = std::make_unique<TParameterAxisScale>();
        preset->ParameterName = QString::fromLatin1(name);
        preset->UsedParameterUnit = QStringLiteral("mmol/l");
        presets.push_back(std::move(preset));
    }
    TPatientManager &patients = Main->Bedside().PatientManager1();
    for (const char *bed : {"Bed 1", "Bed 2"})
        patients.SetPatientLocations(-1, QString::fromLatin1(bed));
    auto connection = std::make_unique<TConnection>();
    connection->SetCOMport(3);
    connection->SetMonitorLocation(QStringLiteral("Bed 1"));
    connection->SetMonitorID(QStringLiteral("Demo monitor"));
    patients.GetMonitorConnections().push_back(std::move(connection));

    TfrmOptions dialog(*Main);
    dialog.show();
    // Indexed by page number, so the names must stay in the order of the tabs.
    const char *pictures[] = {"options_dialog_parameters.png", "options_dialog_zivazazaravaz.png",
                              "options_dialog_external_devices.png"};
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        dialog.SetActivePage(page);
        // The list of presets is on page 0, so the row is selected on that pass only, after the
        // page is made active and before its picture is taken.
        if (page == 0)
            dialog.ParametersPage->lviewParameters->topLevelItem(1)->setSelected(true);
        LetTheScreenSettle();
        Screenshot(dialog, QString::fromLatin1(pictures[page]));
        // The caption above the pages has to follow the active tab.
        EXPECT_EQ(dialog.lblCaption->text(), dialog.pgctrlOptions->tabText(page));
        ExpectInside(dialog,
                     {dialog.lblCaption, dialog.pgctrlOptions, dialog.btnOK, dialog.btnCancel, dialog.btnApply});
    }
    // The loop has left page 2 active, so page 1 is measured with the geometry it got while it was
    // shown.
    const TOptionsZivazazaravazPage &analyzer = *dialog.ZivazazaravazPage;
    ExpectInside(*dialog.pgctrlOptions->widget(1),
                 {analyzer.rgrpUndetectableValues, analyzer.gboxTimeLag, analyzer.rgrpCompatibility, analyzer.rbtnPLEXA,
                  analyzer.rbtnQYV600});
}

// One item of a drawn list, painted by the list's own delegate into a picture of Size.
QImage OptionsDrawnItem(const QAbstractItemView &View, const QModelIndex &Index, QSize Size)
{
    QImage image(Size, QImage::Format_RGB32);
    // The ground is neither white nor dark: a pixel the delegate leaves unpainted fails the check
    // for white and is not counted as part of a line, its grey level being about 160 against a
    // limit of 64.
    image.fill(Qt::gray);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    // initFrom also sets the rectangle, to that of the whole view, so the item's own rectangle has
    // to be set after it.
    option.initFrom(&View);
    option.rect = QRect(QPoint(0, 0), Size);
    // A highlighted item could be drawn in the selection's colours, and the callers compare exact
    // pixels.
    option.state &= ~QStyle::State_Selected;
    View.itemDelegate()->paint(&painter, option, Index);
    return image;
}

TEST_F(OptionsDialogOnScreen, TheLastFourPagesAndTheirDrawnLists)
{
    TfrmOptions dialog(*Main);
    dialog.show();
    const char *pictures[] = {"options_dialog_paths.png", "options_dialog_edition.png", "options_dialog_appearance.png",
                              "options_dialog_network.png"};
    // The page number less opPaths is the index into the pictures: opPaths takes the first name,
    // and opNetwork may lie at most three further on. A page added between them needs a name here
    // too.
    for (int page = TfrmOptions::opPaths; page <= TfrmOptions::opNetwork; ++page) {
        SCOPED_TRACE(page);
        dialog.SetActivePage(page);
        LetTheScreenSettle();
        Screenshot(dialog, QString::fromLatin1(pictures[page - TfrmOptions::opPaths]));
        ExpectInside(dialog,
                     {dialog.lblCaption, dialog.pgctrlOptions, dialog.btnOK, dialog.btnCancel, dialog.btnApply});
    }

    // Each width's sample line at least as thick as the one before it.
    const TOptionsAppearancePage &appearance = *dialog.AppearancePage;
    // view() returns the general item view type. The cast is unchecked and holds only while the
    // combo box pops up a QListView.
    const auto *widths = static_cast<QListView *>(appearance.cboxLineWidth->view());
    // Holds the thickness of the row before. It starts at 0, and the comparison raises that to 1,
    // so even the first row must show a line.
    int thinner = 0;
    for (int row = 0; row < appearance.cboxLineWidth->count(); ++row) {
        const QImage item = OptionsDrawnItem(*widths, appearance.cboxLineWidth->model()->index(row, 0), {120, 30});
        int thickness = 0;
        for (int y = 0; y < item.height(); ++y)
            thickness += qGray(item.pixel(8, y)) < 64 ? 1 : 0;
        // Equal neighbours pass, since two widths may come out the same on the screen: 1, 2, 2 is
        // accepted, 3 followed by 2 is not.
        EXPECT_GE(thickness, std::max(thinner, 1)) << appearance.cboxLineWidth->itemText(row).toStdString();
        EXPECT_EQ(item.pixel(item.width() - 2, 2), QColor(Qt::white).rgb()) << "drawn on white";
        thinner = thickness;
    }
    // Each curve's swatch in its colour on the plot area's colour.
    for (int row = 0; row < appearance.lboxCurveColors->count(); ++row) {
        // The item is 18 px high, so y = 9 is its middle. There x = 8 falls on the swatch and x =
        // 118, near the right edge, on the ground beside it.
        const QImage item = OptionsDrawnItem(*appearance.lboxCurveColors,
                                             appearance.lboxCurveColors->model()->index(row, 0), {120, 18});
        // Row n stands for SerieColors[n], so the list may not have more rows than that array has
        // colours.
        EXPECT_EQ(item.pixel(8, 9), ToQColor(SerieColors[static_cast<size_t>(row)]).rgb()) << row;
        EXPECT_EQ(item.pixel(item.width() - 2, 9), ToQColor(PlotColors[1]).rgb()) << row;
    }
}

} // namespace
