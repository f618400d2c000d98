/*
 * Shows one option item as a box with a header row, an optional hint and, for each care-event set,
 * a coloured panel of pooled choice controls. CalculateSize estimates the room from text widths;
 * LayoutContent then creates the panels, borrows controls from the tree's pool and wraps them into
 * rows, and PaintContent repeats the same vertical steps to put the set names above the panels.
 * Controls are created only when none are held, so a change in the number of entries shows after
 * ReleaseControls and a new layout. The attached occurrences decide which choices start ticked.
 */
#include "care/input/display_handler_option_item.h"

#include "care/events/care_event_set.h"
#include "care/events/categorization.h"
#include "care/events/custom_text_care_event.h"
#include "care/events/custom_timestamp_care_event.h"
#include "care/events/value_care_events.h"
#include "care/input/care_display_layout.h"
#include "care/input/choice_picks.h"
#include "care/input/data_input_tree.h"
#include "care/input/pool_choice_components.h"
#include "care/occurrences/care_event_occurrences.h"
#include "care/occurrences/care_event_picks.h"
#include "care/options/option_item.h"
#include "platform/base/rounding.h"
#include "platform/base/tcolor.h"

#include <QCoreApplication>
#include <QPalette>
#include <algorithm>
#include <array>

namespace {

QString ClearSelectionText() { return QCoreApplication::translate("TDataInputTree", "Clear selection"); }
} // namespace

// The colours repeat after four sets. The second remainder keeps negative numbers in range: 5
// gives index 1 and -1 gives index 3.
TColor CareEventSetColour(int32_t SetNo)
{
    static constexpr std::array<TColor, 4> colours{RGBToColor(255, 228, 181), RGBToColor(255, 160, 122),
                                                   RGBToColor(173, 216, 230), RGBToColor(240, 230, 140)};
    return colours[static_cast<size_t>(((SetNo % 4) + 4) % 4)];
}

TDisplayHandler_TOptionItem::TDisplayHandler_TOptionItem(TDataInputTree *aDataInputTree, TOptionItem *anOptionItem)
    : TAbstractDisplayHandler(aDataInputTree), theOptionItem(anOptionItem), ClassFont(CareDisplayLayout().ClassFont)
{
}

// The controls belong to the tree's pool, so they are given back and not deleted; the pool must
// still exist at this point.
TDisplayHandler_TOptionItem::~TDisplayHandler_TOptionItem() { ReleaseControls(); }

TAbstractOptionItem *TDisplayHandler_TOptionItem::DoGetOptionItem() const { return theOptionItem; }

TCategorization *TDisplayHandler_TOptionItem::Category() const
{
    return theOptionItem ? theOptionItem->GetCategory() : nullptr;
}

int32_t TDisplayHandler_TOptionItem::AttachedCount() const { return GetSelections() ? GetSelections()->Count() : 0; }

// PaintContent and HitTest share this test, so the button answers only when it is drawn. The
// rectangle is empty while the box is collapsed, and also for a data array that has entries.
bool TDisplayHandler_TOptionItem::ClearButtonShown() const
{
    return SelectionsValid() && !ClearButtonRect.IsEmpty() && AttachedCount() == 1;
}

// At least one, so that a category without occurrences still shows a blank set of controls.
int32_t TDisplayHandler_TOptionItem::EntryCount() const { return std::max(1, AttachedCount()); }

// An empty list is refused before its categorization is asked for. Categorizations are compared by
// address, so an equal but separate one does not match.
bool TDisplayHandler_TOptionItem::AttachSelection(TCareEventOccurrences *aSelection)
{
    if (!aSelection || aSelection->Count() == 0 || !Category() || aSelection->GetCategorization() != Category())
        return false;
    SetSelections(aSelection);
    return true;
}

void TDisplayHandler_TOptionItem::DoClearSelections()
{
    TAbstractDisplayHandler::DoClearSelections();
    // The controls stay held and in their panels; they only lose their ticks.
    for (TAbstractPoolComponent *control : PoolComponents)
        control->SetChecked(false);
}

TSize TDisplayHandler_TOptionItem::CalculateSize(TCanvas &Canvas)
{
    const TCareDisplayLayout &layout = CareDisplayLayout();
    const int32_t r = layout.RowHeight;
    const QString name = theOptionItem->GetLocalizedShortName();
    if (GetCollapsed())
        return {2 * Canvas.TextWidth(name) + 2 * r, r};

    const TFont regular = Canvas.Font();
    Canvas.Font() = ClassFont;
    // The name and "Clear selection" share the header row, so they are measured as one text.
    TSize size{Canvas.TextWidth(name + ClearSelectionText()) + r + 5, r};
    Canvas.Font() = regular;
    Canvas.Font().Style = TFontStyles();
    // The room from this box's left edge to the father's right edge. The left edge is the one from
    // the last layout.
    const int32_t room = FatherRightEdge() - GetTopLeft().X;
    if (HasHintLine()) {
        const int32_t w = Canvas.TextWidth(theOptionItem->GetLocalizedHintText()) + r + 5;
        if (size.cx < w)
            size.cx = std::min(w, room);
        size.cy += r;
    }
    const TCategorization *category = Category();
    int32_t allSets = 0;
    for (int32_t s = 0; category && s < category->CareEventSetCount(); ++s) {
        const TCareEventSet &set = *category->GetCareEventSet(s);
        // One row for the controls, and one more for the set's name if it has one.
        int32_t sets = r;
        if (!set.GetLocalizedName().isEmpty())
            sets += r;
        // Simulates the wrapping of the choices. With r = 22, room 300 and three choices of text
        // width 66, d is 110 and c grows to 125, 240 and 355; the last exceeds 295, so a new row
        // starts with c = 120. The named set then takes 22 + 22 + 22 = 66, and its width becomes
        // 295.
        int32_t c = 10;
        int32_t wraps = 0;
        for (int32_t k = 0; k < set.Count(); ++k) {
            const TAbstractCareEvent &careEvent = *set.GetItem(k);
            int32_t d = Canvas.TextWidth(careEvent.GetLocalizedShortName()) + 2 * r;
            // Custom choices need extra width for their input: a text or value field, or the date
            // pickers of a timestamp.
            if (dynamic_cast<const TCustomTextCareEvent *>(&careEvent) ||
                dynamic_cast<const TCustomValueCareEvent *>(&careEvent))
                d += 4 * r + 5;
            else if (dynamic_cast<const TCustomTimestampCareEvent *>(&careEvent))
                d += 2 * layout.DatePickerWidth + 10;
            c += d + 5;
            if (room - 5 < c) {
                c = d + 10;
                ++wraps;
            }
        }
        if (wraps > 0) {
            sets += wraps * r;
            c = room - 5;
        }
        size.cx = std::max(size.cx, c);
        size.cy += sets;
        allSets += sets;
    }
    const int32_t n = AttachedCount();
    // One round of sets is already counted, so n - 1 more are added, plus a button row and 10 of
    // spacing per entry. With two entries, allSets = 66 and r = 22 this adds 20 + 66 + 44 = 130,
    // which makes each entry 98 high.
    if (category && category->GetDataArray() && n >= 1)
        size.cy += 10 * n + (n - 1) * allSets + n * r;
    size.cy += 5;
    Canvas.Font() = regular;
    return size;
}

void TDisplayHandler_TOptionItem::LayoutContent(int32_t Left, int32_t Top, QWidget *Parent, TCanvas &Canvas)
{
    const int32_t r = CareDisplayLayout().RowHeight;
    const TFont regular = Canvas.Font();
    Canvas.Font() = ClassFont;
    const TSize clear = Canvas.TextExtent(ClearSelectionText());
    Canvas.Font() = regular;
    const int32_t inset = (r - clear.cy) / 2;
    const int32_t clearLeft = GetDisplaySize().cx + Left - clear.cx - 5;
    // The right edge comes from the stored display size, so the box must have been measured in its
    // present state before it is laid out.
    ClearButtonRect = {clearLeft, Top + inset, clearLeft + clear.cx, Top + r - inset};
    int32_t y = Top + r;
    if (GetCollapsed()) {
        ClearButtonRect = TRect();
        return;
    }
    TCategorization *category = Category();
    if (!category || !Parent)
        return;
    // Decided once before the loops, because ControlFor fills PoolComponents and the test would
    // fail after the first control.
    const bool createNow = PoolComponents.empty();
    if (HasHintLine())
        y += r;
    const int32_t x = Left + 5;
    size_t nextPanel = 0;
    size_t nextHeld = 0;
    for (int32_t e = 0; e < EntryCount(); ++e) {
        if (category->GetDataArray())
            y += r + 5;
        for (int32_t s = 0; s < category->CareEventSetCount(); ++s) {
            const TCareEventSet &set = *category->GetCareEventSet(s);
            QWidget *panel = nullptr;
            bool newPanel = false;
            // The QPointer turns null when Qt has deleted the panel, for example together with its
            // parent; a new panel then takes the same slot.
            if (nextPanel < Panels.size() && Panels[nextPanel])
                panel = Panels[nextPanel].data();
            else {
                panel = new QWidget(Parent);
                // Without this Qt would not fill the panel with the Window colour set below.
                panel->setAutoFillBackground(true);
                panel->hide();
                Panels.resize(std::max(Panels.size(), nextPanel + 1));
                Panels[nextPanel] = panel;
                newPanel = true;
            }
            ++nextPanel;
            QPalette palette = panel->palette();
            palette.setColor(QPalette::Window, ToQColor(CareEventSetColour(s)));
            panel->setPalette(palette);
            for (int32_t k = 0; k < set.Count(); ++k)
                ControlFor(e, s, k, *panel, x, createNow, nextHeld);
            if (!set.GetName().isEmpty() || !set.GetLocalizedName().isEmpty())
                y += r;
            panel->move(x + 5, y);
            // Fitted only after its controls are in, since the panel's height decides where the
            // next set begins.
            FitPanel(*panel);
            y += panel->height();
            if (newPanel)
                panel->show();
        }
        // Each entry of a data array ends 5 below its last panel, so that entries lie one entry
        // section apart, where their "Clear" buttons are.
        if (category->GetDataArray())
            y += 5;
    }
}

// Hands out the control for item k of set s in entry e. When controls are already held, it returns
// them in the order of their creation and changes nothing. Otherwise it takes one from the pool,
// sets it up and places it. The caller has checked that there is a category.
TAbstractPoolComponent *TDisplayHandler_TOptionItem::ControlFor(int32_t e, int32_t s, int32_t k, QWidget &Panel,
                                                                int32_t X, bool CreateNow, size_t &NextHeld)
{
    if (!CreateNow)
        return NextHeld < PoolComponents.size() ? PoolComponents[NextHeld++] : nullptr;
    TCategorization &category = *Category();
    const TCareEventSet &set = *category.GetCareEventSet(s);
    const TAbstractCareEvent &careEvent = *set.GetItem(k);
    // Stays nullptr for the blank entry that EntryCount adds when nothing is attached.
    const TCareEventOccurrencePoint *occurrence =
        GetSelections() && e < GetSelections()->Count() ? GetSelections()->GetItem(e) : nullptr;
    const TAbstractPick *pick = PickOf(occurrence, s, k);
    const bool custom = IsCustomCareEvent(careEvent);
    TAbstractPoolComponent *control = GetDataInputTree()->AcquirePoolComponent(custom ? 1 : 0);
    PoolComponents.push_back(control);
    if (auto *choice = dynamic_cast<TPoolComponent_SimpleChoice *>(control))
        choice->SetChoiceType(set.GetComposite() ? ctComposite : ctSingle);
    control->AssignFont(GetDataInputTree()->GetTreeFont());
    control->SetCaption(category.GetLocalizedCategoryItemName(s, k));
    control->SetChecked(pick != nullptr);
    if (auto *choice = dynamic_cast<TPoolComponent_CustomChoice *>(control))
        ShowCustomValue(*choice, careEvent, pick);
    // Font, caption and custom value come before this, because PlaceInPanel chooses the row by the
    // resulting width.
    control->AdjustSize(GetDataInputTree()->GetCanvas());
    PlaceInPanel(*control, Panel, X);
    control->SetDisplayHandler(this);
    // Entry, set and item number lead from the control back to its pick, in the same numbering
    // PickOf uses above.
    control->SetEntryNo(e);
    control->SetCareEventSetNo(s);
    control->SetCareEventItemNo(k);
    TDataInputTree *tree = GetDataInputTree();
    // Captures the tree and not this handler, so the callback itself holds no pointer to a handler
    // that a rebuild may free.
    control->SetEventHandler([tree](QObject *Sender) { tree->OnChoiceChanged(Sender); });
    return control;
}

// Puts the control into the first row with space, 5 to the right of the last one there. With a
// limit of 285 and widths of 110, the first two go to 5 and 120 and end at 230; the third would
// need 345 and starts row 1. A control already in this panel stays where it is.
void TDisplayHandler_TOptionItem::PlaceInPanel(TAbstractPoolComponent &Control, QWidget &Panel, int32_t X) const
{
    if (Control.GetParent() == &Panel)
        return;
    const int32_t r = CareDisplayLayout().RowHeight;
    const int32_t limit = FatherRightEdge() - X - 10;
    const int32_t width = Control.GetWidth();
    for (int32_t b = 0;; ++b) {
        int32_t c = 0;
        // A new panel is still hidden here, so isVisible() would be false for its children;
        // isVisibleTo ignores the hidden panel. Rows are recognised by the exact top, a multiple
        // of the row height.
        for (const QWidget *child : Panel.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isVisibleTo(&Panel) && child->y() == b * r)
                c = std::max(c, child->x() + child->width());
        // An empty row accepts a control of any width; otherwise one wider than the limit would
        // keep the loop running for ever.
        if (c + width + 5 < limit || c == 0) {
            Control.SetParent(&Panel);
            Control.SetTop(b * r);
            Control.SetLeft(c + 5);
            return;
        }
    }
}

void TDisplayHandler_TOptionItem::FitPanel(QWidget &Panel)
{
    const int32_t r = CareDisplayLayout().RowHeight;
    int32_t right = 0;
    int32_t bottom = 0;
    for (const QWidget *child : Panel.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisibleTo(&Panel))
            continue;
        right = std::max(right, child->x() + child->width());
        bottom = std::max(bottom, child->y() + child->height());
    }
    // The height is rounded to whole rows, so that the sets below stay on the row grid: a bottom
    // of 41 with r = 22 gives 44. A panel without visible controls gets height 0.
    const int32_t height = r > 0 ? SafeRound(static_cast<double>(bottom) / r) * r : bottom;
    Panel.resize(right + 5, height);
}

// Counts 0 for a panel that was not made or that Qt has deleted.
int32_t TDisplayHandler_TOptionItem::PanelHeight(size_t PanelIndex) const
{
    return PanelIndex < Panels.size() && Panels[PanelIndex] ? Panels[PanelIndex]->height() : 0;
}

void TDisplayHandler_TOptionItem::PaintContent(TCanvas &Canvas)
{
    const int32_t r = CareDisplayLayout().RowHeight;
    const TRect bounds = GetBoundsRect();
    const int32_t right = FatherRightEdge();
    if (!GetCollapsed()) {
        Canvas.Brush().Style = bsSolid;
        Canvas.Brush().Color = clWhite;
        Canvas.RoundRect(bounds.Left, bounds.Top, right, bounds.Bottom, 10, 10);
        Canvas.Brush().Style = bsClear;
    }
    // Comes after the white box, which would otherwise cover the chevron.
    TAbstractDisplayHandler::PaintContent(Canvas);
    if (GetCollapsed())
        return;
    WriteShortName(Canvas, bounds.Left + r, bounds.Top + 1);
    int32_t y = bounds.Top + r;
    const int32_t x = bounds.Left + 5;
    if (HasHintLine()) {
        Canvas.TextOut(x, y, theOptionItem->GetLocalizedHintText());
        y += r;
    }
    if (ClearButtonShown()) {
        const TFont regular = Canvas.Font();
        Canvas.Font() = ClassFont;
        Canvas.Brush().Style = bsSolid;
        Canvas.Brush().Color = clSilver;
        Canvas.FillRect(ClearButtonRect);
        Canvas.TextOut(ClearButtonRect.Left, ClearButtonRect.Top, ClearSelectionText());
        Canvas.Brush().Style = bsClear;
        Canvas.Font() = regular;
    }
    const TCategorization *category = Category();
    if (!category)
        return;
    // Runs on through all entries, in the order in which LayoutContent numbered the panels.
    size_t panel = 0;
    for (int32_t e = 0; e < EntryCount(); ++e) {
        // The set names go where the layout put the entry's panels: below the entry's button row.
        int32_t below = category->GetDataArray() ? y + r + 5 : y;
        for (int32_t s = 0; s < category->CareEventSetCount(); ++s) {
            const QString setName = category->GetCareEventSet(s)->GetLocalizedName();
            if (!setName.isEmpty()) {
                Canvas.TextOut(x, below, setName);
                below += r;
            }
            below += PanelHeight(panel++);
        }
        if (category->GetDataArray()) {
            below += 5;
            // Frames the entry from its button row to 5 below its last panel. With r = 22, one set
            // name and a panel 44 high, that is 27 + 22 + 44 + 5 = 98. The brush is clear, so the
            // names inside stay visible.
            if (AttachedCount() > 0)
                Canvas.RoundRect(x, y, right, below, 10, 10);
        }
        y = below;
    }
}

// The controls are released before the panels are deleted, because a QWidget deletes its children
// with it. Emptying PoolComponents is also what makes the next LayoutContent create controls
// again.
void TDisplayHandler_TOptionItem::ReleaseControls()
{
    for (TAbstractPoolComponent *control : PoolComponents)
        control->Release();
    PoolComponents.clear();
    for (QPointer<QWidget> &panel : Panels) {
        if (panel) {
            panel->setParent(nullptr);
            delete panel.data();
        }
    }
    Panels.clear();
}

// A click on "Clear selection" only unticks the controls here; the attached list stays as it is,
// and the special result tells the caller that clearing was asked for.
std::unique_ptr<THitTestResult> TDisplayHandler_TOptionItem::HitTest(int32_t X, int32_t Y)
{
    // Only the button that shows answers; elsewhere the row is the collapse row.
    if (ClearButtonShown() && ClearButtonRect.Contains({X, Y})) {
        for (TAbstractPoolComponent *control : PoolComponents)
            control->SetChecked(false);
        return std::make_unique<THitTestResult_ClearRequested>(this, 0);
    }
    return TAbstractDisplayHandler::HitTest(X, Y);
}
