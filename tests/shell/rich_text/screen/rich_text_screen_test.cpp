// The rich-text window on a real (virtual) X screen with a formatted file: the ruler's markers,
// the red run in the editor and the tool bar. Runs under tests/support/run_on_screen; the picture
// goes to the build folder's screenshots/.

#include "shell/main/children/child_windows_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/rich_text/rich_text_ruler.h"
#include "shell/rich_text/ruler_geometry.h"
#include "support/fixture_files.h"
#include "support/pixel_count.h"
#include "support/screen_capture.h"
#include "support/shell/rich_text_bar_controls.h"
#include "support/shell/rich_text_fixture.h"
#include "support/x_screen.h"

#include <QImage>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>

namespace {

bool IsDark(QColor C) { return C.lightness() < 110; }
bool IsRed(QColor C) { return C.red() > 180 && C.green() < 90 && C.blue() < 90; }

class RichTextScreenTest : public RichTextTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_AN_X_SCREEN();
        RichTextTest::SetUp();
    }
};

} // namespace

TEST_F(RichTextScreenTest, AFormattedFileShowsItsMarkersItsRedRunAndTheToolBar)
{
    Main->resize(1000, 640);
    TRichEditMDIChild *child = Main->OpenRichTextFile(FixturePath(QStringLiteral("rich_text/formatted.rtf")));
    child->setGeometry(10, 10, 760, 420);
    LetTheScreenSettleAndIdle();

    // The cursor in the indented paragraph: the markers where its indents put them.
    const QTextBlock indented = child->Editor->document()->findBlockByNumber(1);
    Select(*child, indented.position() + 5);
    LetTheScreenSettleAndIdle();
    const TRulerMarkerLefts lefts = MarkerLeftsOf({18, 18, 0}, child->Ruler->width());
    ASSERT_EQ(child->Ruler->FirstInd->x(), lefts.FirstInd);
    ASSERT_EQ(child->Ruler->LeftInd->x(), lefts.LeftInd);
    const QImage ruler = GrabOnScreen(*child->Ruler);
    const auto markerArea = [](const QWidget &Marker) { return QRect(Marker.pos(), Marker.size()); };
    EXPECT_GT(PixelsWhere(ruler, markerArea(*child->Ruler->FirstInd), IsDark), 10);
    EXPECT_GT(PixelsWhere(ruler, markerArea(*child->Ruler->LeftInd), IsDark), 10);
    EXPECT_GT(PixelsWhere(ruler, markerArea(*child->Ruler->RightInd), IsDark), 10);
    // Left of the first-line marker, in its rows, the ruler is bare.
    EXPECT_EQ(PixelsWhere(ruler, QRect(0, child->Ruler->FirstInd->y(), lefts.FirstInd - 1, 8), IsDark), 0);

    // The cursor in the red bold run: the bold button down on the shown tool bar.
    Select(*child, QStringLiteral("A comment with re").size());
    LetTheScreenSettleAndIdle();
    EXPECT_TRUE(Main->Frame().toolbarRichText()->isVisible());
    EXPECT_TRUE(TRichTextBarControls(*Main).btnRTFBold->isChecked());
    EXPECT_FALSE(TRichTextBarControls(*Main).btnRTFCenterAlign->isChecked());
    const QImage editor = GrabOnScreen(*child->Editor->viewport());
    const QRect firstLine(0, 0, editor.width(), 24);
    EXPECT_GT(PixelsWhere(editor, firstLine, IsRed), 20);
    EXPECT_EQ(PixelsWhere(editor, QRect(0, 30, editor.width(), editor.height() - 30), IsRed), 0);

    EXPECT_TRUE(KeepScreenshot(GrabOnScreen(*Main), QStringLiteral("rich_text_window.png")));
}
