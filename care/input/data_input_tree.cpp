/*
 * Shows a tree of care options as a widget, with display handlers for the layout and pooled
 * controls for input. SetCareInputEngine builds one handler tree from the engine's roots, then
 * measures and places it. A changed control reaches OnChoiceChanged, which updates the picks in
 * the engine's selection, and a mouse release goes through a hit test to clear, collapse or lay
 * out again. Painting goes to a back buffer that is copied to the screen, and is held back while
 * UpdateCount is above 0. Row height and caption font live in a layout shared by all trees.
 */
#include "care/input/data_input_tree.h"

#include "care/engine/care_input_engine.h"
#include "care/events/care_event_set.h"
#include "care/events/categorization.h"
#include "care/input/care_display_layout.h"
#include "care/input/choice_picks.h"
#include "care/input/display_handler.h"
#include "care/input/display_handler_option_item.h"
#include "care/input/pool_choice_components.h"
#include "care/input/pool_other_components.h"
#include "care/occurrences/care_event_picks.h"
#include "care/occurrences/care_event_selections.h"
#include "care/options/option_item.h"
#include "care/options/option_tree_root.h"
#include "platform/canvas/qt_canvas.h"
#include "platform/canvas/qt_font.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <typeinfo>

namespace {

// The system's border height.
constexpr int32_t kBorderHeight = 1;

} // namespace

TDataInputTree::TDataInputTree(QWidget *AOwner)
    : QWidget(AOwner), FMeasureImage(1, 1, QImage::Format_RGB32), FCanvas(std::make_unique<TQtCanvas>(FMeasureImage))
{
    // Qt does not erase the background of an opaque widget, so the back buffer has to cover the
    // whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    SetTreeFont(FTreeFont);
}

TDataInputTree::~TDataInputTree()
{
    // Disconnecting first keeps EngineGone from running during teardown. The handlers then go
    // while the pool still exists, and each component is released before the pool frees it.
    QObject::disconnect(FEngineGone);
    TopDisplayHandler.reset();
    for (const std::unique_ptr<TAbstractPoolComponent> &component : InputComponentPool)
        component->Release();
    InputComponentPool.clear();
}

TCareInputEngine *TDataInputTree::GetCareInputEngine() const { return CareInputEngine.data(); }

void TDataInputTree::SetCareInputEngine(TCareInputEngine *Value)
{
    // The old engine's signal is dropped first, or its destruction would wipe the tree built for
    // the new engine. A null Value leaves the tree without handlers.
    QObject::disconnect(FEngineGone);
    CareInputEngine = Value;
    if (Value)
        FEngineGone = QObject::connect(Value, &QObject::destroyed, this, [this] { EngineGone(); });
    UpdateDisplayHandlerStructure();
    UpdateDisplayHandlers();
}

void TDataInputTree::EngineGone()
{
    CareInputEngine = nullptr;
    // The handlers were built from the engine's options and selections, so they must not outlive
    // it.
    TopDisplayHandler.reset();
    FBackBufferValid = false;
    update();
}

int32_t TDataInputTree::GetMaxWidth() { return CareDisplayLayout().MaxWidth; }

void TDataInputTree::SetMaxWidth(int32_t Value) { CareDisplayLayout().MaxWidth = Value; }

void TDataInputTree::SetTreeFont(const TFont &Value)
{
    FTreeFont = Value;
    setFont(ToQFont(Value));
    TFont classFont = Value;
    classFont.Style.Include(fsBold);
    // The layout is shared, so the caption font and row height of the last tree to be set apply to
    // all trees.
    CareDisplayLayout().ClassFont = classFont;
    CalculateRowHeight();
    FBackBufferValid = false;
    update();
}

void TDataInputTree::SetBorder3D(bool Value)
{
    FBorder3D = Value;
    CalculateRowHeight();
}

void TDataInputTree::SetCanvas(std::unique_ptr<TCanvas> Value)
{
    FCanvas = std::move(Value);
    CalculateRowHeight();
}

void TDataInputTree::EndUpdate()
{
    --UpdateCount;
    // A nested call, say from 2 to 1, paints nothing. The reset to 0 below keeps an unmatched call
    // from leaving a negative count.
    if (UpdateCount > 0)
        return;
    UpdateCount = 0;
    FBackBufferValid = false;
    repaint();
}

void TDataInputTree::ClearAllSelections()
{
    if (CareInputEngine)
        CareInputEngine->ClearAllSelections();
    if (TopDisplayHandler)
        TopDisplayHandler->ClearSelections();
}

void TDataInputTree::UpdateDisplayHandlerStructure()
{
    BeginUpdate();
    TopDisplayHandler.reset();
    if (CareInputEngine && CareInputEngine->TopRootCount() > 0) {
        for (int32_t i = 0; i < CareInputEngine->TopRootCount(); ++i) {
            TOptionTreeRoot *root = CareInputEngine->GetTopRoots(i);
            TCompositeOption *options = root->GetTopLevelOption();
            // The first root's composite option becomes the top handler, and later roots add their
            // options as its sons, so two roots make one tree. Each root's selections are attached
            // only once its handlers exist.
            if (i == 0)
                TopDisplayHandler = TAbstractDisplayHandler::DisplayHandlerFactory(options, this);
            else
                for (int32_t o = 0; o < options->Count(); ++o)
                    TopDisplayHandler->AddSon(
                        TAbstractDisplayHandler::DisplayHandlerFactory(options->GetOption(o), this));
            for (int32_t s = 0; s < root->SelectionCount(); ++s)
                TopDisplayHandler->AttachSelection(root->GetSelection(s));
        }
        TopDisplayHandler->SetCollapsed(false);
        FCanvas->Font() = FTreeFont;
        const TCareDisplayLayout &layout = CareDisplayLayout();
        TopDisplayHandler->UpdateLayout(layout.LeftMargin, layout.TopMargin, this, *FCanvas);
    }
    EndUpdate();
}

void TDataInputTree::UpdateDisplayHandlers()
{
    if (!TopDisplayHandler)
        return;
    // The resize below may cause a paint event, which the raised UpdateCount suppresses until the
    // sons have their new places.
    BeginUpdate();
    FCanvas->Font() = FTreeFont;
    const TSize size = TopDisplayHandler->CalculateSize(*FCanvas);
    TopDisplayHandler->SetDisplaySize(size);
    resize(size.cx, size.cy);
    TopDisplayHandler->SetCollapsed(false);
    const TCareDisplayLayout &layout = CareDisplayLayout();
    int32_t y = layout.TopMargin;
    // UpdateLayout returns the size used, and its height moves the next son down. Starting at 5, a
    // son 40 high puts the next at 45.
    for (int32_t i = 0; i < TopDisplayHandler->SonCount(); ++i)
        y += TopDisplayHandler->GetSons(i)->UpdateLayout(layout.LeftMargin, y, this, *FCanvas).cy;
    EndUpdate();
}

void TDataInputTree::CalculateRowHeight()
{
    FCanvas->Font() = FTreeFont;
    const int32_t height = FCanvas->TextHeight(QStringLiteral("Wg"));
    const int32_t widest = std::max(FCanvas->TextWidth(QStringLiteral("W")), FCanvas->TextWidth(QStringLiteral("M")));
    TCareDisplayLayout &layout = CareDisplayLayout();
    // A text height of 15 gives 21 without the 3D border, raised to 22, and 23 with it.
    layout.RowHeight = std::max(22, height + (FBorder3D ? 8 : 6) * kBorderHeight);
    layout.HalfCharWidth = widest / 2;
}

TAbstractPoolComponent *TDataInputTree::AcquirePoolComponent(int32_t Kind)
{
    const auto isKind = [Kind](const TAbstractPoolComponent &component) {
        switch (Kind) {
        case 0:
            // The exact class is needed here; a cast would also accept a class derived from the
            // simple choice.
            return typeid(component) == typeid(TPoolComponent_SimpleChoice);
        case 1:
            return dynamic_cast<const TPoolComponent_CustomChoice *>(&component) != nullptr;
        case 2:
            return dynamic_cast<const TPoolComponent_DropDown *>(&component) != nullptr;
        case 3:
            return dynamic_cast<const TPoolComponent_DateTime *>(&component) != nullptr;
        case 4:
            return dynamic_cast<const TPoolComponent_TButton *>(&component) != nullptr;
        default:
            return false;
        }
    };
    for (const std::unique_ptr<TAbstractPoolComponent> &component : InputComponentPool)
        if (!component->GetUsed() && isKind(*component)) {
            // Marking the component before returning it keeps the next call from handing it out
            // again.
            component->SetUsed(true);
            return component.get();
        }
    std::unique_ptr<TAbstractPoolComponent> created;
    switch (Kind) {
    case 0:
        created = std::make_unique<TPoolComponent_SimpleChoice>(ctSingle);
        break;
    case 1:
        created = std::make_unique<TPoolComponent_CustomChoice>(ctSingle);
        break;
    case 2:
        created = std::make_unique<TPoolComponent_DropDown>();
        break;
    case 3:
        created = std::make_unique<TPoolComponent_DateTime>();
        break;
    case 4:
        created = std::make_unique<TPoolComponent_TButton>();
        break;
    default:
        return nullptr;
    }
    created->SetUsed(true);
    created->AssignFont(FTreeFont);
    // The pool holds pointers, so components already handed out stay at their address when the
    // vector grows.
    InputComponentPool.push_back(std::move(created));
    return InputComponentPool.back().get();
}

TAbstractPoolComponent *TDataInputTree::FindPoolComponent(const QObject *Control) const
{
    for (const std::unique_ptr<TAbstractPoolComponent> &component : InputComponentPool)
        if (component->HoldsControl(Control))
            return component.get();
    return nullptr;
}

void TDataInputTree::OnChoiceChanged(QObject *Sender)
{
    TAbstractPoolComponent *control = FindPoolComponent(Sender);
    // Only option items have choices to store; a control with another kind of handler, or none, is
    // ignored.
    auto *handler = control ? dynamic_cast<TDisplayHandler_TOptionItem *>(control->GetDisplayHandler()) : nullptr;
    if (!handler || !CareInputEngine || !handler->theOptionItem)
        return;
    TCategorization *category = handler->theOptionItem->GetCategory();
    TCareEventOccurrences *selection = category ? CareInputEngine->GetSelection(category) : nullptr;
    if (!selection)
        return;
    if (TopDisplayHandler)
        TopDisplayHandler->AttachSelection(selection);
    const int32_t entry = control->GetEntryNo();
    const int32_t setNo = control->GetCareEventSetNo();
    if (entry < 0 || entry >= selection->Count() || setNo < 0 || setNo >= category->CareEventSetCount())
        return;
    TCareEventOccurrencePoint &occurrence = *selection->GetItem(entry);
    int32_t index = control->GetCareEventItemNo();
    // With nothing chosen the current index is -1, and count() stands in. For three entries that
    // is 3, past the end of a set of three events, so ApplyChoice leaves the picks alone.
    if (const auto *dropDown = dynamic_cast<const TPoolComponent_DropDown *>(control))
        index = dropDown->GetDropDown()->currentIndex() >= 0 ? dropDown->GetDropDown()->currentIndex()
                                                             : dropDown->GetDropDown()->count();
    ApplyChoice(*control, *category->GetCareEventSet(setNo), setNo, index, occurrence);
    RepaintHandler(*handler);
}

void TDataInputTree::RenderBackBuffer()
{
    // A widget of size zero still gets a 1 by 1 image, because Qt cannot paint on a null one.
    FBackBuffer = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    FBackBuffer.fill(ToQColor(clWhite));
    if (TopDisplayHandler) {
        TQtCanvas canvas(FBackBuffer);
        canvas.Font() = FTreeFont;
        for (int32_t i = 0; i < TopDisplayHandler->SonCount(); ++i)
            TopDisplayHandler->GetSons(i)->Paint(canvas);
    }
    FBackBufferValid = true;
}

void TDataInputTree::RepaintHandler(TAbstractDisplayHandler &Handler)
{
    if (UpdateCount > 0)
        return;
    // Painting one handler needs a buffer of the right size that already holds the rest; otherwise
    // everything is drawn again.
    if (!FBackBufferValid || FBackBuffer.size() != size()) {
        FBackBufferValid = false;
        repaint();
        return;
    }
    {
        // The inner scope ends the canvas before repaint reads the same image.
        TQtCanvas canvas(FBackBuffer);
        canvas.Font() = FTreeFont;
        Handler.Paint(canvas);
    }
    repaint(Handler.GetBoundsRect().ToQRect());
}

void TDataInputTree::paintEvent(QPaintEvent *)
{
    if (UpdateCount > 0)
        return;
    // A resize does not clear the flag, so the size is compared as well.
    if (!FBackBufferValid || FBackBuffer.size() != size())
        RenderBackBuffer();
    QPainter painter(this);
    painter.drawImage(0, 0, FBackBuffer);
}

void TDataInputTree::mouseReleaseEvent(QMouseEvent *Event)
{
    if (Event->button() == Qt::LeftButton)
        MouseUp(Event->position().toPoint().x(), Event->position().toPoint().y());
    QWidget::mouseReleaseEvent(Event);
}

void TDataInputTree::MouseUp(int32_t X, int32_t Y)
{
    if (!TopDisplayHandler)
        return;
    const std::unique_ptr<THitTestResult> result = TopDisplayHandler->HitTest(X, Y);
    TAbstractDisplayHandler *handler = result->AbstractDisplayHandler;
    const bool clear = dynamic_cast<const THitTestResult_ClearRequested *>(result.get()) != nullptr;
    if (clear && handler) {
        // The selection is fetched before the handler lets go of it, and the handler lets go
        // before the root removes it, so this handler is not left pointing at a removed selection.
        TCareEventOccurrences *selection = handler->GetSelections();
        handler->SetSelections(nullptr);
        if (CareInputEngine && selection)
            if (TOptionTreeRoot *root = CareInputEngine->GetTopRootForSelection(selection))
                root->RemoveSelection(selection);
    }
    if (!handler || handler == TopDisplayHandler.get())
        return;
    if (clear)
        RepaintHandler(*handler);
    else if (result->HitRegion == hrCollapseExpandRegion) {
        handler->SetCollapsed(!handler->GetCollapsed());
        // Collapsing changes a handler's height, so all the sons are placed again, not just this
        // one.
        UpdateDisplayHandlers();
    } else if (result->HitRegion == hrAdd || result->HitRegion == hrRemoveEntry)
        UpdateDisplayHandlers();
}
