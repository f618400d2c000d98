// The rich-text window on a real (virtual) X screen with a formatted file: the ruler's markers,
// the red run in the editor and the tool bar. Runs under tests/support/run_on_screen; the picture
// goes to the build folder's screenshots/.

#include "shell/main/children/child_windows_part.h"
#include "shell/rich_text/rich_text_ruler.h"
#include "shell/rich_text/ruler_geometry.h"
#include "support/fixture_files.h"
#include "support/shell/rich_text_fixture.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>

namespace {

void LetTheScreenSettle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QEventLoop loop;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     &QEventLoop::quit, Qt::DirectConnection);
    loop.exec();
}

// What the X server shows of Widget.
QImage Shown(const QWidget &Widget)
{
    const QWidget &window = *Widget.window();
    const QPoint at = Widget.mapTo(&window, QPoint(0, 0));
    return Widget.screen()
        ->grabWindow(window.winId(), at.x(), at.y(), Widget.width(), Widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Pixels in Area that Wanted accepts.
int Count(const QImage &Image, const QRect &Area, const std::function<bool(QColor)> &Wanted)
{
    int count = 0;
    const QRect inside = Area.intersected(Image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += Wanted(QColor(Image.pixel(x, y)));
    return count;
}

bool IsDark(QColor C) { return C.lightness() < 110; }
bool IsRed(QColor C) { return C.red() > 180 && C.green() < 90 && C.blue() < 90; }

class RichTextScreenTest : public RichTextTest
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server: CTest runs this program under xvfb-run (tests/support/run_on_screen)";
        RichTextTest::SetUp();
    }
};

} // namespace

TEST_F(RichTextScreenTest, AFormattedFileShowsItsMarkersItsRedRunAndTheToolBar)
{
    Main->resize(1000, 640);
    TRichEditMDIChild *child = Main->OpenRichTextFile(FixturePath(QStringLiteral("rich_text/formatted.rtf")));
    child->setGeometry(10, 10, 760, 420);
    LetTheScreenSettle();

    // The cursor in the indented paragraph: the markers where its indents put them.
    const QTextBlock indented = child->Editor->document()->findBlockByNumber(1);
    Select(*child, indented.position() + 5);
    LetTheScreenSettle();
    const TRulerMarkerLefts lefts = MarkerLeftsOf({18, 18, 0}, child->Ruler->width());
    ASSERT_EQ(child->Ruler->FirstInd->x(), lefts.FirstInd);
    ASSERT_EQ(child->Ruler->LeftInd->x(), lefts.LeftInd);
    const QImage ruler = Shown(*child->Ruler);
    const auto markerArea = [](const QWidget &Marker) { return QRect(Marker.pos(), Marker.size()); };
    EXPECT_GT(Count(ruler, markerArea(*child->Ruler->FirstInd), IsDark), 10);
    EXPECT_GT(Count(ruler, markerArea(*child->Ruler->LeftInd), IsDark), 10);
    EXPECT_GT(Count(ruler, markerArea(*child->Ruler->RightInd), IsDark), 10);
    // Left of the first-line marker, in its rows, the ruler is bare.
    EXPECT_EQ(Count(ruler, QRect(0, child->Ruler->FirstInd->y(), lefts.FirstInd - 1, 8), IsDark), 0);

    // The cursor in the red bold run: the bold button down on the shown tool bar.
    Select(*child, QStringLiteral("A comment with re").size());
    LetTheScreenSettle();
    EXPECT_TRUE(Main->toolbarRichText->isVisible());
    EXPECT_TRUE(Main->ChildWindows().btnRTFBold()->isChecked());
    EXPECT_FALSE(Main->ChildWindows().btnRTFCenterAlign()->isChecked());
    const QImage editor = Shown(*child->Editor->viewport());
    const QRect firstLine(0, 0, editor.width(), 24);
    EXPECT_GT(Count(editor, firstLine, IsRed), 20);
    EXPECT_EQ(Count(editor, QRect(0, 30, editor.width(), editor.height() - 30), IsRed), 0);

    const QImage whole = Shown(*Main);
    QDir().mkpath(QStringLiteral(VOREL_SCREENSHOT_FOLDER));
    EXPECT_TRUE(whole.save(QStringLiteral(VOREL_SCREENSHOT_FOLDER "/rich_text_window.png")));
}
