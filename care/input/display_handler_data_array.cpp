/*
 * Extends the option-item box for categorizations with a data array, whose entries are added and
 * removed by buttons. Measuring attaches a list with one prepared entry when there is none, layout
 * places the buttons around the panels the base class has just built, and painting draws them on
 * top. HitTest changes the occurrences itself and then gives back the controls, so that the next
 * layout builds them for the new number of entries. The lists are handed to the option tree's
 * root; the handler keeps a plain pointer.
 */
#include "care/input/display_handler_data_array.h"

#include "care/events/care_event_set.h"
#include "care/events/categorization.h"
#include "care/input/care_display_layout.h"
#include "care/occurrences/care_event_occurrences.h"
#include "care/options/option_item.h"
#include "care/options/option_tree_root.h"

#include <QCoreApplication>

namespace {

QString Tr(const char *text) { return QCoreApplication::translate("TDataInputTree", text); }

// A silver button with a bold caption.
void PaintButton(TCanvas &Canvas, const TRect &Rect, const QString &Caption)
{
    const TFont regular = Canvas.Font();
    Canvas.Font().Style = TFontStyles{fsBold};
    Canvas.Brush().Style = bsSolid;
    Canvas.Brush().Color = clSilver;
    Canvas.FillRect(Rect);
    Canvas.TextOut(Rect.Left, Rect.Top, Caption);
    Canvas.Brush().Style = bsClear;
    Canvas.Font() = regular;
}

TRect Moved(const TRect &Rect, int32_t dy) { return {Rect.Left, Rect.Top + dy, Rect.Right, Rect.Bottom + dy}; }

} // namespace

// Answers nullptr without an option item, or when its topmost father is not a TOptionTreeRoot;
// NewSelection then makes nothing.
TOptionTreeRoot *TDisplayHandler_TOptionItem_DataArray::Root() const
{
    return theOptionItem ? dynamic_cast<TOptionTreeRoot *>(theOptionItem->UltimateFather()) : nullptr;
}

TCareEventOccurrences *TDisplayHandler_TOptionItem_DataArray::NewSelection()
{
    TOptionTreeRoot *root = Root();
    if (!root)
        return nullptr;
    auto selection = std::make_unique<TCareEventOccurrences>(true);
    TCareEventOccurrences *raw = selection.get();
    root->AddSelection(std::move(selection));
    SetSelections(raw);
    return raw;
}

TSize TDisplayHandler_TOptionItem_DataArray::CalculateSize(TCanvas &Canvas)
{
    // Done before the base class measures, so that the new entry's button row is counted in the
    // height. It happens for a collapsed box too.
    if (!GetSelections() && Category())
        if (TCareEventOccurrences *selection = NewSelection())
            selection->Add(Category()->PrepareCareEventOccurrence().release());
    return TDisplayHandler_TOptionItem::CalculateSize(Canvas);
}

void TDisplayHandler_TOptionItem_DataArray::LayoutContent(int32_t Left, int32_t Top, QWidget *Parent, TCanvas &Canvas)
{
    // Must come first: it creates and fits the panels whose heights are summed below, and sets the
    // ClearButtonRect that may be emptied here.
    TDisplayHandler_TOptionItem::LayoutContent(Left, Top, Parent, Canvas);
    if (GetCollapsed()) {
        // Empty rectangles keep a collapsed box from answering where its buttons used to be.
        AddButtonRect = TRect();
        TopRemoveButtonRect = TRect();
        return;
    }
    const int32_t r = CareDisplayLayout().RowHeight;
    const TFont regular = Canvas.Font();
    Canvas.Font().Style = TFontStyles{fsBold};
    const TSize add = Canvas.TextExtent(Tr("Add"));
    const int32_t clearWidth = Canvas.TextWidth(Tr("Clear"));
    Canvas.Font() = regular;
    // Centres the buttons in their row: r = 22 and a text height of 16 give 3, so a button runs
    // from Top + 3 to Top + 19.
    const int32_t d = (r - add.cy) / 2;
    // The buttons sit at the box's right edge, wherever the box begins.
    const int32_t addLeft = Left + GetDisplaySize().cx - add.cx - 5;
    AddButtonRect = {addLeft, Top + d, addLeft + add.cx, Top + r - d};
    if (AttachedCount() > 0) {
        const int32_t y = Top + r + (HasHintLine() ? r : 0);
        const int32_t removeLeft = Left + GetDisplaySize().cx - clearWidth - 5;
        TopRemoveButtonRect = {removeLeft, y + d, removeLeft + clearWidth, y + r - d};
        // The empty rectangle switches off the base class's "Clear selection", which would
        // otherwise show for a single valid entry.
        ClearButtonRect = TRect();
    } else
        TopRemoveButtonRect = TRect();
    // The distance between entries, measured on the first entry's panels. One named set with a
    // panel 44 high and r = 22 gives 22 + 44, plus 32 for the button row and two gaps of 5: 98. A
    // single entry has only button 0, which is not moved, so the 32 can be left out.
    EntrySectionHeight = 0;
    const TCategorization *category = Category();
    for (int32_t s = 0; category && s < category->CareEventSetCount(); ++s) {
        if (!category->GetCareEventSet(s)->GetLocalizedName().isEmpty())
            EntrySectionHeight += r;
        EntrySectionHeight += PanelHeight(static_cast<size_t>(s));
    }
    if (AttachedCount() > 1)
        EntrySectionHeight += r + 10;
}

TRect TDisplayHandler_TOptionItem_DataArray::RemoveButtonRect(int32_t k) const
{
    return Moved(TopRemoveButtonRect, k * EntrySectionHeight);
}

void TDisplayHandler_TOptionItem_DataArray::PaintContent(TCanvas &Canvas)
{
    TDisplayHandler_TOptionItem::PaintContent(Canvas);
    if (GetCollapsed())
        return;
    if (!AddButtonRect.IsEmpty())
        PaintButton(Canvas, AddButtonRect, Tr("Add"));
    if (AttachedCount() > 0 && !TopRemoveButtonRect.IsEmpty())
        for (int32_t k = 0; k < AttachedCount(); ++k)
            PaintButton(Canvas, RemoveButtonRect(k), Tr("Clear"));
}

std::unique_ptr<THitTestResult> TDisplayHandler_TOptionItem_DataArray::HitTest(int32_t X, int32_t Y)
{
    std::unique_ptr<THitTestResult> result = TDisplayHandler_TOptionItem::HitTest(X, Y);
    TCategorization *category = Category();
    if (AddButtonRect.Contains({X, Y})) {
        // Replaces the collapse answer the base class gives for the header row, in which this
        // button lies.
        result->HitRegion = hrAdd;
        if (category && category->GetDataArray()) {
            TCareEventOccurrences *selection = GetSelections() ? GetSelections() : NewSelection();
            if (selection)
                selection->Add(category->PrepareCareEventOccurrence().release());
            // LayoutContent creates controls only when none are held, so the old ones must go
            // before the new entry can appear.
            ReleaseControls();
        }
        return result;
    }
    TCareEventOccurrences *selection = GetSelections();
    for (int32_t k = 0; selection && !TopRemoveButtonRect.IsEmpty() && k < selection->Count(); ++k) {
        if (!RemoveButtonRect(k).Contains({X, Y}))
            continue;
        result->HitRegion = hrRemoveEntry;
        selection->Remove(selection->GetItem(k));
        // The handler lets go of the list before the root removes it, so that it keeps no pointer
        // to a list that is gone. The next CalculateSize attaches a new list with one prepared
        // entry.
        if (selection->Count() == 0) {
            SetSelections(nullptr);
            if (TOptionTreeRoot *root = Root())
                root->RemoveSelection(selection);
        }
        ReleaseControls();
        // The indexes have shifted and the list may no longer exist, so the loop must not go on.
        break;
    }
    return result;
}
