/*
 * Carries what the boxes of the data-input tree share: father and son links, collapsing, the
 * painting frame, the default hit test and the factory that mirrors an option tree in handlers.
 * The steps depend on their order: CalculateSize measures, its result is stored as the display
 * size, UpdateLayout places the box with that size, and Paint and HitTest work from the stored
 * position and size. Concrete handlers supply measuring, layout and content, and call the base
 * versions for the chevron and the collapse row.
 */
#include "care/input/display_handler.h"

#include "care/care_log.h"
#include "care/input/care_display_layout.h"
#include "care/input/data_input_tree.h"
#include "care/input/display_handler_composite.h"
#include "care/input/display_handler_data_array.h"
#include "care/occurrences/care_event_occurrences.h"
#include "care/options/abstract_option_item.h"
#include "care/options/composite_option.h"
#include "care/options/option_item.h"
#include "platform/base/exception.h"

#include <array>

namespace {

constexpr TColor kValidGreen = RGBToColor(0, 128, 0);

// A chevron two pixels thick, Size high and 2 × Size wide, its top-left corner at (X, Y).
void DrawChevron(TCanvas &Canvas, int32_t X, int32_t Y, int32_t Size, bool Up)
{
    // Up puts the tip at Y and the ends Size below it; down swaps the two. With Y = 10 and Size =
    // 3, up gives tip 10 and ends 13.
    const int32_t tip = Up ? Y : Y + Size;
    const int32_t ends = Up ? Y + Size : Y;
    for (int32_t thickness = 0; thickness < 2; ++thickness) {
        const std::array<TPoint, 3> points{TPoint{X, ends + thickness}, TPoint{X + Size, tip + thickness},
                                           TPoint{X + 2 * Size + 1, ends + thickness}};
        Canvas.Polyline(points);
    }
}

} // namespace

TAbstractDisplayHandler::TAbstractDisplayHandler(TDataInputTree *aDataInputTree) : FDataInputTree(aDataInputTree) {}

TAbstractDisplayHandler::~TAbstractDisplayHandler() = default;

// Expanding leaves the sons collapsed, so a box opens one level at a time. Only this box's size
// changes here; the father's size and the places of the boxes below follow with the next measuring
// and layout from above.
void TAbstractDisplayHandler::SetCollapsed(bool Value)
{
    if (Value == FCollapsed)
        return;
    if (Value) {
        for (const std::unique_ptr<TAbstractDisplayHandler> &son : FSons)
            son->SetCollapsed(true);
        ReleaseControls();
    }
    // The flag must change before the size is computed, since CalculateSize branches on it.
    // Without a tree there is no canvas, and the old size stays.
    FCollapsed = Value;
    if (FDataInputTree)
        FDisplaySize = CalculateSize(FDataInputTree->GetCanvas());
}

TRect TAbstractDisplayHandler::GetBoundsRect() const
{
    return {FTopLeft.X, FTopLeft.Y, FTopLeft.X + FDisplaySize.cx, FTopLeft.Y + FDisplaySize.cy};
}

void TAbstractDisplayHandler::AddSon(std::unique_ptr<TAbstractDisplayHandler> Son)
{
    Son->FFather = this;
    FSons.push_back(std::move(Son));
}

TAbstractDisplayHandler *TAbstractDisplayHandler::GetSons(int32_t Index) const
{
    if (Index < 0 || Index >= SonCount())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FSons[static_cast<size_t>(Index)].get();
}

void TAbstractDisplayHandler::SetSons(int32_t Index, std::unique_ptr<TAbstractDisplayHandler> Son)
{
    if (Index < 0 || Index >= SonCount())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
    Son->FFather = this;
    FSons[static_cast<size_t>(Index)] = std::move(Son);
}

// The first son that takes the list ends the search, so of two handlers for one categorization
// only the first gets it.
bool TAbstractDisplayHandler::AttachSelection(TCareEventOccurrences *aSelection)
{
    for (const std::unique_ptr<TAbstractDisplayHandler> &son : FSons)
        if (son->AttachSelection(aSelection))
            return true;
    return false;
}

// Goes through the sons' ClearSelections, so that overrides further down run too, such as the one
// that unticks an option item's controls.
void TAbstractDisplayHandler::DoClearSelections()
{
    FSelections = nullptr;
    for (const std::unique_ptr<TAbstractDisplayHandler> &son : FSons)
        son->ClearSelections();
}

void TAbstractDisplayHandler::Paint(TCanvas &Canvas)
{
    Canvas.Pen().Color = clBlack;
    Canvas.Brush().Color = clWhite;
    Canvas.Brush().Style = bsSolid;
    Canvas.FillRect(GetBoundsRect());
    // Content starts with a clear brush, and the PaintContent overrides return to it after each
    // filled shape, so that a later frame does not cover what it surrounds.
    Canvas.Brush().Style = bsClear;
    try {
        PaintContent(Canvas);
    } catch (const std::exception &error) {
        qCWarning(lcCare).noquote() << "Painting the care option"
                                    << (GetOptionItem() ? GetOptionItem()->ShortName : QString())
                                    << "failed:" << error.what();
    }
}

TSize TAbstractDisplayHandler::UpdateLayout(int32_t Left, int32_t Top, QWidget *Parent, TCanvas &Canvas)
{
    // The position is stored before LayoutContent runs. The size returned is the one stored
    // earlier, so measuring must come first; a composite stacks its sons by this height.
    FTopLeft = {Left, Top};
    LayoutContent(Left, Top, Parent, Canvas);
    return FDisplaySize;
}

void TAbstractDisplayHandler::PaintContent(TCanvas &Canvas)
{
    // With a row height of 24 the chevron lies 6 below the top, 3 high and 6 wide, pointing up
    // while the box is expanded. Only a collapsed box gets its name here, because the expanded
    // handlers write their own header.
    const int32_t r = CareDisplayLayout().RowHeight;
    DrawChevron(Canvas, FTopLeft.X + 5, FTopLeft.Y + r / 4, r / 8, !FCollapsed);
    if (FCollapsed)
        WriteShortName(Canvas, FTopLeft.X + r + 1, FTopLeft.Y + 1);
}

int32_t TAbstractDisplayHandler::RightEdge() const { return CareDisplayLayout().MaxWidth; }

// A point outside gives a result with a nullptr handler, which a composite reads as a miss when it
// asks its sons. Inside, only the first row collapses or expands.
std::unique_ptr<THitTestResult> TAbstractDisplayHandler::HitTest(int32_t X, int32_t Y)
{
    if (!GetBoundsRect().Contains({X, Y}))
        return std::make_unique<THitTestResult>(nullptr, hrNowhereSpecial);
    const bool topRow = Y >= FTopLeft.Y && Y < FTopLeft.Y + CareDisplayLayout().RowHeight;
    return std::make_unique<THitTestResult>(this, topRow ? hrCollapseExpandRegion : hrNowhereSpecial);
}

// Recurses through composites, so the handlers have the order and nesting of the options. A null
// option passes neither cast and raises as well.
std::unique_ptr<TAbstractDisplayHandler> TAbstractDisplayHandler::DisplayHandlerFactory(TAbstractOptionItem *anOption,
                                                                                        TDataInputTree *aDataInputTree)
{
    if (auto *item = dynamic_cast<TOptionItem *>(anOption)) {
        if (item->GetCategory() && item->GetCategory()->GetDataArray())
            return std::make_unique<TDisplayHandler_TOptionItem_DataArray>(aDataInputTree, item);
        return std::make_unique<TDisplayHandler_TOptionItem>(aDataInputTree, item);
    }
    if (auto *composite = dynamic_cast<TCompositeOption *>(anOption)) {
        auto handler = std::make_unique<TDisplayHandler_TCompositeOption>(aDataInputTree, composite);
        for (int32_t i = 0; i < composite->Count(); ++i)
            handler->AddSon(DisplayHandlerFactory(composite->GetOption(i), aDataInputTree));
        return handler;
    }
    throw Exception(QStringLiteral("Error code: x5ynx35248"));
}

int32_t TAbstractDisplayHandler::FatherRightEdge() const
{
    return FFather ? FFather->RightEdge() : CareDisplayLayout().MaxWidth;
}

bool TAbstractDisplayHandler::HasHintLine() const
{
    const TAbstractOptionItem *option = GetOptionItem();
    return option && !option->GetLocalizedHintText().isEmpty() &&
           option->GetLocalizedHintText() != option->GetLocalizedShortName();
}

// Without an attached list the answer is false.
bool TAbstractDisplayHandler::SelectionsValid() const { return FSelections && FSelections->SelectionsAreValid(); }

void TAbstractDisplayHandler::WriteShortName(TCanvas &Canvas, int32_t X, int32_t Y) const
{
    if (SelectionsValid()) {
        Canvas.Font().Color = kValidGreen;
        Canvas.Font().Style.Include(fsBold);
    } else
        SetRegularFont(Canvas);
    const TAbstractOptionItem *option = GetOptionItem();
    Canvas.TextOut(X, Y, option ? option->GetLocalizedShortName() : QString());
    SetRegularFont(Canvas);
}

void TAbstractDisplayHandler::SetRegularFont(TCanvas &Canvas)
{
    Canvas.Font().Color = clBlack;
    Canvas.Font().Style = TFontStyles();
}
