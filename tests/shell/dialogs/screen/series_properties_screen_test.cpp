// The series properties dialog on a real (virtual) X screen, for one series and for three series
// that differ, page by page. Runs under tests/support/run_on_screen; the pictures go to the build
// folder's screenshots/.

#include "core/controls/color_box.h"
#include "platform/base/tcolor.h"
#include "support/pixel_count.h"
#include "support/screen_capture.h"
#include "support/shell/series_properties_fixture.h"
#include "support/x_screen.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The controls the dialog places on a page: its named children that show.
std::vector<QWidget *> ControlsOn(QWidget &Page)
{
    std::vector<QWidget *> controls;
    for (QWidget *child : Page.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->objectName().isEmpty() && child->isVisible())
            controls.push_back(child);
    return controls;
}

class SeriesPropertiesScreenTest : public SeriesPropertiesTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_AN_X_SCREEN();
        SeriesPropertiesTest::SetUp();
    }

    // Every page that shows, pictured and checked for controls that leave the page, overlap or
    // cut their captions.
    void CheckEveryPage(const QString &Scenario)
    {
        Dialog->show();
        Dialog->raise();
        LetTheScreenSettleAndIdle();
        QTabWidget &pages = *Dialog->PageControl;
        for (int i = 0; i < pages.count(); ++i) {
            if (!pages.isTabVisible(i))
                continue;
            pages.setCurrentIndex(i);
            LetTheScreenSettleAndIdle();
            QWidget &page = *pages.widget(i);
            SCOPED_TRACE((Scenario + QLatin1Char(' ') + pages.tabText(i)).toStdString());
            KeepScreenshot(GrabOnScreen(*Dialog),
                           QStringLiteral("series_properties_%1_%2.png").arg(Scenario, pages.tabText(i).toLower()));
            const std::vector<QWidget *> controls = ControlsOn(page);
            EXPECT_FALSE(controls.empty());
            for (size_t a = 0; a < controls.size(); ++a) {
                const QWidget &control = *controls[a];
                const std::string name = control.objectName().toStdString();
                EXPECT_TRUE(page.rect().contains(control.geometry())) << name;
                if (auto *box = qobject_cast<const QCheckBox *>(&control)) {
                    EXPECT_GE(box->width(), box->sizeHint().width()) << name;
                }
                if (auto *label = qobject_cast<const QLabel *>(&control)) {
                    EXPECT_GE(label->width(), label->sizeHint().width()) << name;
                }
                for (size_t b = a + 1; b < controls.size(); ++b)
                    EXPECT_FALSE(control.geometry().intersects(controls[b]->geometry()))
                        << name << " and " << controls[b]->objectName().toStdString();
            }
        }
        // The top row and the buttons fit too.
        for (QWidget *w : std::initializer_list<QWidget *>{Dialog->editName, Dialog->btnOK, Dialog->btnCancel,
                                                           Dialog->bbtnApply, Dialog->PageControl})
            EXPECT_TRUE(Dialog->rect().contains(w->geometry())) << w->objectName().toStdString();
        pages.setCurrentWidget(Dialog->tabDisplay);
        LetTheScreenSettleAndIdle();
    }
};

} // namespace

TEST_F(SeriesPropertiesScreenTest, OneSeriesOnEveryPage)
{
    TSerie *serie = Add(QStringLiteral("Heart rate"));
    serie->PlotTypesSet = {ptypLine, ptypMA};
    serie->SetUseCustomColor(true);
    serie->SetColor(0x3070B0);
    Open({serie});
    CheckEveryPage(QStringLiteral("one"));

    // The swatch shows the chosen colour in the closed box.
    EXPECT_GT(PixelsOfColour(GrabOnScreen(*Dialog->colorBoxSeriesColor), ToQColor(0x3070B0)), 40);
    Dialog->colorBoxSeriesColor->SetSelected(clLime);
    LetTheScreenSettleAndIdle();
    EXPECT_GT(PixelsOfColour(GrabOnScreen(*Dialog->colorBoxSeriesColor), ToQColor(clLime)), 40);
}

TEST_F(SeriesPropertiesScreenTest, ThreeMixedSeriesOnEveryPage)
{
    TSerie *a = Add(QStringLiteral("A"));
    TSerie *b = Add(QStringLiteral("B"));
    TSerie *c = Add(QStringLiteral("C"));
    a->PlotTypesSet = {ptypLine, ptypBar};
    b->PlotTypesSet = {ptypLine, ptypBar};
    c->PlotTypesSet = {ptypLine};
    a->GetDataSet()->SetOffSetX(1);
    Open({a, b, c});
    CheckEveryPage(QStringLiteral("three"));

    // A grayed box is drawn neither checked nor unchecked.
    ASSERT_EQ(Dialog->cboxBar->checkState(), Qt::PartiallyChecked);
    const QImage grayed = GrabOnScreen(*Dialog->cboxBar);
    Dialog->cboxBar->setCheckState(Qt::Checked);
    LetTheScreenSettleAndIdle();
    const QImage checked = GrabOnScreen(*Dialog->cboxBar);
    Dialog->cboxBar->setCheckState(Qt::Unchecked);
    LetTheScreenSettleAndIdle();
    const QImage unchecked = GrabOnScreen(*Dialog->cboxBar);
    EXPECT_NE(grayed, checked);
    EXPECT_NE(grayed, unchecked);
    EXPECT_NE(checked, unchecked);
}
