/*
 * Checks the layout helpers against sizes worked out from child geometry, screen size and measured
 * text. Expected values repeat the integer arithmetic of the helpers, so they hold for whatever
 * font and screen the tests run with. The forms are never shown, so a child counts as visible here
 * unless it was hidden explicitly.
 */
#include "core/controls/form_layout.h"

#include "platform/canvas/qt_font.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <vector>

namespace {

// The parent owns the new widget, so callers keep the pointer without deleting it.
QWidget *Child(QWidget *parent, const QRect &geometry)
{
    auto *w = new QWidget(parent);
    w->setGeometry(geometry);
    return w;
}

TEST(FormLayout, StackControlsVertically)
{
    QWidget form;
    QWidget *a = Child(&form, {5, 0, 50, 20});
    QWidget *hidden = Child(&form, {5, 0, 50, 40});
    QWidget *b = Child(&form, {7, 0, 50, 8});
    hidden->hide();
    const std::vector<QWidget *> controls = {a, hidden, b};
    // Each visible control takes 5/4 of its height: 20 gives 25 and 8 gives 10. Starting at 10,
    // the second one lands at 35 and the returned end is 45. The hidden control neither moves nor
    // takes room, and x positions stay as they were.
    EXPECT_EQ(StackControlsVertically(10, controls), 10 + 25 + 10);
    EXPECT_EQ(a->geometry(), QRect(5, 10, 50, 20));
    EXPECT_EQ(b->geometry(), QRect(7, 35, 50, 8));
    EXPECT_EQ(hidden->y(), 0);
}

TEST(FormLayout, EqualizeControlSizesUsesTheVisibleOnes)
{
    QWidget form;
    QWidget *a = Child(&form, {0, 0, 30, 20});
    QWidget *b = Child(&form, {0, 0, 60, 10});
    QWidget *hidden = Child(&form, {0, 0, 100, 100});
    hidden->hide();
    const std::vector<QWidget *> controls = {a, b, hidden};
    EqualizeControlSizes(controls);
    // The largest width and the largest height may come from different controls: 60 from b and 20
    // from a.
    EXPECT_EQ(a->size(), QSize(60, 20));
    EXPECT_EQ(b->size(), QSize(60, 20));
    EXPECT_EQ(hidden->size(), QSize(100, 100));
}

TEST(FormLayout, AutoSizeFormFitsTheVisibleChildren)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->geometry();
    QWidget form;
    form.move(3, 4);
    Child(&form, {10, 10, 100, 30});          // right 110, bottom 40
    Child(&form, {50, 60, 20, 15});           // bottom 75
    Child(&form, {300, 300, 10, 10})->hide(); // hidden: not counted
    AutoSizeForm(&form, false);
    // The rightmost and the lowest edge are taken separately, then 1/80 of the screen is added as
    // margin. On a 1920 by 1080 screen that is 110 + 24 by 75 + 13, as the division drops the
    // fraction.
    EXPECT_EQ(form.size(), QSize(110 + area.width() / 80, 75 + area.height() / 80));
    EXPECT_EQ(form.pos(), QPoint(3, 4));

    QWidget empty;
    AutoSizeForm(&empty, true);
    // A form without children is treated as if its content ended at 10 by 10. The flag true also
    // centres it on the screen, while false above left the position alone.
    EXPECT_EQ(empty.size(), QSize(10 + area.width() / 80, 10 + area.height() / 80));
    EXPECT_EQ(empty.pos(),
              QPoint(area.x() + (area.width() - empty.width()) / 2, area.y() + (area.height() - empty.height()) / 2));
}

// The window system shows "Location — JUXvorel": a form sized to one small box cut it to "Loca…".
TEST(FormLayout, AutoSizeFormLeavesRoomForTheWholeTitle)
{
    // The display name applies to the whole application, so it is kept here and put back at the
    // end of the test.
    const QString program = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("JUXvorel"));
    QWidget form;
    form.setWindowTitle(QStringLiteral("Location"));
    Child(&form, {10, 10, 40, 20});
    AutoSizeForm(&form, false);
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int title = MeasureText(bold, QStringLiteral("Location \u2014 JUXvorel")).cx;
    // The title is measured in bold and with the program name appended. At least 6 * 24 = 144 more
    // pixels have to be left beside it.
    EXPECT_GE(WholeTitleWidth(&form), title + 6 * 24);
    // The one child reaches just to 50, so the title decides the width.
    EXPECT_EQ(form.width(), WholeTitleWidth(&form));
    // Without a title the children alone decide.
    form.setWindowTitle(QString());
    AutoSizeForm(&form, false);
    EXPECT_EQ(form.width(), 50 + QGuiApplication::primaryScreen()->geometry().width() / 80);
    QGuiApplication::setApplicationDisplayName(program);
}

TEST(FormLayout, AutoSizeFormMeasuresInsideLaidOutPanels)
{
    QWidget form;
    auto *layout = new QHBoxLayout(&form);
    auto *panel = new QWidget;
    layout->addWidget(panel);
    panel->setGeometry(0, 0, 500, 500); // as big as the layout makes it
    // The panel's own 500 by 500 is ignored, since the layout sets it; its child is measured in
    // the panel's place.
    Child(panel, {20, 30, 40, 50});     // what really needs room: right 60, bottom 80
    AutoSizeForm(&form, false);
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form.width(), 60 + area.width() / 80);
    EXPECT_EQ(form.height(), 80 + area.height() / 80);
}

TEST(FormLayout, ButtonsSizedFromTheirCaptions)
{
    QPushButton button(QStringLiteral("OK"));
    // The measured text is the caption plus one extra letter, which serves as side margin.
    const TSize extent = MeasureText(button.font(), QStringLiteral("OKA"));
    AutoSizeButton(&button);
    // A text height of 15 gives 16 * 7 / 5 = 22, and the width is then at least 66, so a short
    // caption like this does not make a narrow button.
    const int height = (extent.cy + 1) * 7 / 5;
    EXPECT_EQ(button.size(), QSize(std::max(extent.cx, 3 * height), height));

    QPushButton longCaption(QStringLiteral("A much longer caption than three heights"));
    AutoSizeButton(&longCaption);
    // Here the text is wider than three heights, so it sets the width.
    EXPECT_EQ(longCaption.width(),
              MeasureText(longCaption.font(), QStringLiteral("A much longer caption than three heightsA")).cx);

    QPushButton plain(QStringLiteral("Close"));
    AutoSizeBitBtn(&plain);
    EXPECT_EQ(plain.height(), MeasureText(plain.font(), QStringLiteral("T")).cy);
    // The leading 0 is the width of the absent icon. A text 40 wide gives 0 - 1 + 4 + 50 + 1 = 54.
    EXPECT_EQ(plain.width(), 0 - 1 + 4 + MeasureText(plain.font(), QStringLiteral("Close ")).cx * 5 / 4 + 1);

    QPixmap glyph(16, 16);
    glyph.fill(Qt::red);
    QPushButton withGlyph(QIcon(glyph), QStringLiteral("Close"));
    withGlyph.setIconSize(QSize(16, 16));
    AutoSizeBitBtn(&withGlyph);
    // With an icon the height follows from the icon: 85 / 4 = 21 for 16 pixels. The width formula
    // is the one above with 16 in place of 0.
    EXPECT_EQ(withGlyph.height(), (16 * 5 + 5) / 4);
    EXPECT_EQ(withGlyph.width(), 16 - 1 + 4 + MeasureText(withGlyph.font(), QStringLiteral("Close ")).cx * 5 / 4 + 1);
}

TEST(FormLayout, TextWidthOnFormUsesTheWindowFont)
{
    QWidget form;
    QFont big = form.font();
    big.setPointSize(30);
    form.setFont(big);
    QWidget *inner = Child(&form, {0, 0, 10, 10});
    QFont small = inner->font();
    small.setPointSize(6);
    // The inner widget's own small font must not matter: the width is measured with the font of
    // the window that contains it.
    inner->setFont(small);
    EXPECT_EQ(TextWidthOnForm(inner, QStringLiteral("Text")), MeasureText(big, QStringLiteral("Text")).cx);
    // Without a widget there is no window to ask, so the application's font is used.
    EXPECT_EQ(TextWidthOnForm(nullptr, QStringLiteral("Text")),
              MeasureText(QGuiApplication::font(), QStringLiteral("Text")).cx);
}

} // namespace
