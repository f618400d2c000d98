// The options' pages built so far on a real (virtual) X screen. Runs under
// tests/support/run_on_screen; the pictures go to the build's screenshots/.

#include "core/model/connection.h"
#include "core/units/unit_converter.h"
#include "shell/options/external_devices_page.h"
#include "shell/options/parameter_axis_scale.h"
#include "shell/options/parameters_page.h"
#include "support/settings_sandbox.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

void LetTheScreenSettle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

QImage Screenshot(QWidget &Window, const QString &Name)
{
    const QImage image = Window.screen()->grabWindow(Window.winId()).toImage();
    QDir().mkpath(QStringLiteral(VOREL_SCREENSHOT_FOLDER));
    image.save(QStringLiteral(VOREL_SCREENSHOT_FOLDER "/") + Name);
    return image;
}

// Every shown control lies inside the page and every caption fits.
void ExpectInside(const QWidget &Page, std::initializer_list<const QWidget *> Controls)
{
    for (const QWidget *control : Controls) {
        const QRect r(control->mapTo(&Page, QPoint(0, 0)), control->size());
        EXPECT_TRUE(Page.rect().contains(r)) << control->objectName().toStdString();
        if (const auto *button = dynamic_cast<const QPushButton *>(control)) {
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width())
                << control->objectName().toStdString();
        }
        if (const auto *label = dynamic_cast<const QLabel *>(control)) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << control->objectName().toStdString();
        }
    }
}

class OptionsPagesOnScreen : public testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server: CTest runs this program under xvfb-run (tests/support/run_on_screen)";
    }
};

TEST_F(OptionsPagesOnScreen, TheParametersPageWithTwoPresetsSelected)
{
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
    page.lviewParameters->topLevelItem(0)->setSelected(true);
    page.lviewParameters->topLevelItem(2)->setSelected(true);
    LetTheScreenSettle();
    Screenshot(page, "options_parameters_page.png");
    EXPECT_EQ(page.gboxParameter->title(), "(Group)");
    ExpectInside(page, {page.lviewParameters, page.gboxParameter, page.lblDisplayedUnit, page.lblDisplayedName,
                        page.lblAxisMax, page.lblAxisMin, page.cboxAxisMax, page.cboxAxisMin});
}

TEST_F(OptionsPagesOnScreen, TheExternalDevicesPageWithTwoConnections)
{
    SettingsSandbox sandbox;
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

} // namespace
