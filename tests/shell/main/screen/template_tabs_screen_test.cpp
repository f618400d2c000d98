// The template tabs on a real (virtual) X screen: three pages of two plot windows each and two
// active patients. Runs under tests/support/run_on_screen; the picture goes to the build folder's
// screenshots/.

#include "shell/main/template_pages/template_pages_part.h"
#include "support/pixel_count.h"
#include "support/screen_capture.h"
#include "support/shell/template_window_fixture.h"
#include "support/x_screen.h"

#include <QTabBar>

namespace {

class TemplateTabsScreenTest : public TemplateWindowTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_AN_X_SCREEN();
        TemplateWindowTest::SetUp();
    }
};

} // namespace

TEST_F(TemplateTabsScreenTest, ThePagesTabsRunAlongTheBottomAndThePatientsAlongTheLeft)
{
    for (const char *patient : {"1001", "1002"})
        Activate(QLatin1String(patient), 0);
    TemplateDrain();
    AddTemplatePages({QStringLiteral("Overview"), QStringLiteral("Circulation"), QStringLiteral("Lab")});
    for (const char *series : {"HR", "ABP", "SpO2"})
        AddMotorSeries(QLatin1String(series));
    for (int32_t page = 0; page < 3; ++page) {
        Controller().Get(page)->Add(TemplateGraphPart(1, {page}, {0}, QRect(10, 10, 360, 260)));
        Controller().Get(page)->Add(TemplateGraphPart(1, {(page + 1) % 3}, {0}, QRect(380, 10, 360, 260)));
    }
    Main->resize(1100, 700);
    Main->show();
    Main->UpdateTemplatePage(0);
    LetTheScreenSettle();
    const QImage shown = Screenshot(*Main, QStringLiteral("template_tabs.png"));

    const QTabBar &pages = Main->TemplatePages().TabSetTemplate();
    const QTabBar &patients = Main->TemplatePages().TabControlPatients();
    EXPECT_EQ(pages.count(), 3);
    EXPECT_EQ(pages.tabText(1), "Circulation");
    EXPECT_EQ(patients.count(), 2);
    const QRect pagesArea = InWindow(*Main, pages);
    const QRect patientsArea = InWindow(*Main, patients);
    // Along the bottom edge, and along the left edge below the tool bars.
    EXPECT_GT(pagesArea.top(), Main->height() * 3 / 4);
    EXPECT_EQ(patientsArea.left(), 0);
    EXPECT_EQ(patientsArea.width(), 29);
    // The tabs are drawn in the templates' own colour.
    const QColor tabColour(78, 121, 175);
    EXPECT_GT(PixelsOfColour(shown, pagesArea, tabColour), 500);
    EXPECT_GT(PixelsOfColour(shown, patientsArea, tabColour), 500);
    ASSERT_EQ(Children().size(), 2);
    EXPECT_EQ(Children()[0]->geometry(), QRect(10, 10, 360, 260));
    EXPECT_EQ(Children()[1]->geometry(), QRect(380, 10, 360, 260));
}
