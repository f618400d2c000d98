/*
 * Measures, places, paints and hit-tests a heading box with its sub-options inside. An expanded
 * box has a left column one row height wide, a header row, an optional hint row, and the sons
 * stacked below, indented by the column. CalculateSize, LayoutContent and PaintContent must agree
 * on these rows, or the sons would not fit the frame drawn around them. The box holds no pooled
 * controls itself; it passes each step on to its sons and leaves them out while collapsed.
 */
#include "care/input/display_handler_composite.h"

#include "care/input/care_display_layout.h"
#include "care/options/composite_option.h"

#include <algorithm>

namespace {

constexpr TColor kIvory = RGBToColor(255, 251, 240);

} // namespace

TDisplayHandler_TCompositeOption::TDisplayHandler_TCompositeOption(TDataInputTree *aDataInputTree,
                                                                   TCompositeOption *aComposite)
    : TAbstractDisplayHandler(aDataInputTree), theComposite(aComposite)
{
}

TAbstractOptionItem *TDisplayHandler_TCompositeOption::DoGetOptionItem() const { return theComposite; }

// A collapsed box is one row plus 5. Expanded, with r = 22, no hint and two sons 22 high, h is 22
// + 44 = 66, above the minimum of 27, and the closing 5 makes 71.
TSize TDisplayHandler_TCompositeOption::CalculateSize(TCanvas &Canvas)
{
    const TCareDisplayLayout &layout = CareDisplayLayout();
    const int32_t r = layout.RowHeight;
    TSize size{0, 0};
    if (GetCollapsed())
        size = {2 * Canvas.TextWidth(theComposite->GetLocalizedShortName()) + 2 * r, r};
    else {
        size = {r, r + 5};
        int32_t h = r;
        if (HasHintLine()) {
            // The hint's width is estimated from its number of characters, not measured, and
            // limited to the room up to the father's right edge. That room depends on the position
            // from the last layout.
            const int32_t w =
                static_cast<int32_t>(theComposite->GetLocalizedHintText().size()) * layout.HalfCharWidth + r + 5;
            if (size.cx < w)
                size.cx = std::min(w, FatherRightEdge() - GetTopLeft().X);
            h += r;
        }
        for (int32_t i = 0; i < SonCount(); ++i) {
            TAbstractDisplayHandler *son = GetSons(i);
            const TSize sonSize = son->CalculateSize(Canvas);
            // CalculateSize only returns a size, so it is stored here for LayoutContent, which
            // stacks the sons by it.
            son->SetDisplaySize(sonSize);
            size.cx = std::max(size.cx, r + sonSize.cx);
            h += sonSize.cy;
        }
        size.cy = std::max(size.cy, h);
    }
    size.cy += 5;
    return size;
}

void TDisplayHandler_TCompositeOption::LayoutContent(int32_t Left, int32_t Top, QWidget *Parent, TCanvas &Canvas)
{
    if (GetCollapsed())
        return;
    const int32_t r = CareDisplayLayout().RowHeight;
    int32_t y = Top + r;
    if (HasHintLine())
        y += r;
    for (int32_t i = 0; i < SonCount(); ++i)
        y += GetSons(i)->UpdateLayout(Left + r, y, Parent, Canvas).cy;
}

// Each nested heading takes 3 off: with MaxWidth 800 the top heading gives its sons 800, a heading
// inside it 797, and one inside that 794.
int32_t TDisplayHandler_TCompositeOption::RightEdge() const
{
    return GetFather() ? GetFather()->RightEdge() - 3 : CareDisplayLayout().MaxWidth;
}

void TDisplayHandler_TCompositeOption::PaintContent(TCanvas &Canvas)
{
    const int32_t r = CareDisplayLayout().RowHeight;
    const TRect bounds = GetBoundsRect();
    const int32_t right = FatherRightEdge();
    if (!GetCollapsed()) {
        Canvas.Brush().Style = bsSolid;
        Canvas.Brush().Color = kIvory;
        Canvas.RoundRect(bounds.Left, bounds.Top, right, bounds.Bottom, 10, 10);
        Canvas.Brush().Style = bsClear;
    }
    TAbstractDisplayHandler::PaintContent(Canvas);
    if (GetCollapsed())
        return;

    const QString name = theComposite->GetLocalizedShortName();
    const TFont regular = Canvas.Font();
    TFont upwards = regular;
    upwards.Height = -(Canvas.TextHeight(QStringLiteral("A")) * 4 / 5);
    // Orientation counts tenths of a degree, so 900 turns the text to run straight up.
    upwards.Orientation = 900;
    upwards.Style = TFontStyles();
    upwards.Color = clBlue;
    Canvas.Font() = upwards;
    const int32_t textWidth = Canvas.TextWidth(name);
    const int32_t height = GetDisplaySize().cy;
    // Offset of the text's lower end, from which it runs upwards. Height 200 and text width 100
    // give 150, so the name spans 150 to 50, centred. A name too long for the space below the
    // header row starts at the bottom edge instead.
    const int32_t c = height - r >= textWidth ? (textWidth + height) / 2 : height;
    Canvas.TextOut(bounds.Left + 1, bounds.Top + c, name);
    Canvas.Font() = regular;

    Canvas.Pen().Color = clBlack;
    for (const int32_t x : {bounds.Left + r - 1, bounds.Left + r - 3}) {
        Canvas.MoveTo(x, bounds.Top);
        Canvas.LineTo(x, bounds.Top + height);
    }
    const bool hint = HasHintLine();
    const int32_t lineY = bounds.Top + r - 1 + (hint ? r : 0);
    Canvas.Pen().Color = clSilver;
    Canvas.MoveTo(bounds.Left + r + 3, lineY);
    Canvas.LineTo(right - 3, lineY);
    Canvas.Pen().Color = clBlack;

    Canvas.Font().Color = clBlue;
    Canvas.Font().Style = TFontStyles{fsBold};
    Canvas.TextOut(bounds.Left + r + 5, bounds.Top + 1, name);
    SetRegularFont(Canvas);
    if (hint)
        Canvas.TextOut(bounds.Left + r + 5, bounds.Top + r, theComposite->GetLocalizedHintText());
    // Paint would first fill each son's bounds white, over the ivory box; PaintContent leaves the
    // box visible.
    for (int32_t i = 0; i < SonCount(); ++i)
        GetSons(i)->PaintContent(Canvas);
}

std::unique_ptr<THitTestResult> TDisplayHandler_TCompositeOption::HitTest(int32_t X, int32_t Y)
{
    std::unique_ptr<THitTestResult> result = TAbstractDisplayHandler::HitTest(X, Y);
    if (result->AbstractDisplayHandler != this || GetCollapsed())
        return result;
    // The left column collapses the box over its whole height, not just in the header row. The
    // sons start to the right of it, so they do not compete for these points.
    const int32_t left = GetTopLeft().X;
    if (X >= left && X < left + CareDisplayLayout().RowHeight)
        result->HitRegion = hrCollapseExpandRegion;
    for (int32_t i = 0; i < SonCount(); ++i) {
        // Asking a son can already carry out the click, since a data-array handler adds and
        // removes entries in its HitTest.
        std::unique_ptr<THitTestResult> son = GetSons(i)->HitTest(X, Y);
        if (son->AbstractDisplayHandler)
            return son;
    }
    return result;
}
