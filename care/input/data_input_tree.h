#pragma once

#include "care/engine/care_input_engine.h"
#include "care/input/pool_component.h"
#include "platform/canvas/canvas.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class TAbstractDisplayHandler;

// The control on which care events are entered: the option trees of one care input engine as
// nested, collapsible boxes, each option item with a coloured panel of choices per care-event
// set. Picking a choice makes picks on the engine's occurrences. The boxes paint through an
// off-screen pixmap; the choices are pooled controls placed on the control.
//
// Ownership: the control owns the display handlers and the pool of input controls; the engine
// is not owned and is forgotten when it goes.
class TDataInputTree : public QWidget
{
public:
    explicit TDataInputTree(QWidget *AOwner = nullptr);
    ~TDataInputTree() override;

    TCareInputEngine *GetCareInputEngine() const;
    // Rebuilds the handlers at once.
    void SetCareInputEngine(TCareInputEngine *Value);
    const std::vector<std::unique_ptr<TAbstractPoolComponent>> &GetInputComponentPool() const
    {
        return InputComponentPool;
    }
    TAbstractDisplayHandler *GetTopDisplayHandler() const { return TopDisplayHandler.get(); }
    int32_t GetUpdateCount() const { return UpdateCount; }
    // Process-wide: the right edge available to option boxes.
    static int32_t GetMaxWidth();
    static void SetMaxWidth(int32_t Value);

    // The font of the tree (and of its choices); the row height follows it.
    const TFont &GetTreeFont() const { return FTreeFont; }
    void SetTreeFont(const TFont &Value);
    bool GetBorder3D() const { return FBorder3D; }
    void SetBorder3D(bool Value);
    // The canvas on which sizes are measured; replaceable (tests measure with fixed metrics).
    TCanvas &GetCanvas() { return *FCanvas; }
    void SetCanvas(std::unique_ptr<TCanvas> Value);

    void BeginUpdate() { ++UpdateCount; }
    // Back at 0 (never below) the control paints at once.
    void EndUpdate();
    void ClearAllSelections();
    void UpdateDisplayHandlerStructure();
    void UpdateDisplayHandlers();
    // Text height + 6 (+ 8 with a 3-D border) × the system's border height, at least 22; and
    // the half character width.
    void CalculateRowHeight();
    // An unused pooled control of the kind (0 simple choice, 1 custom choice, 2 drop-down,
    // 3 date and time, 4 button), marked used; a new one when none is free.
    TAbstractPoolComponent *AcquirePoolComponent(int32_t Kind);
    TAbstractPoolComponent *FindPoolComponent(const QObject *Control) const;
    // The handler of every pooled control: makes the picks of the changed choice.
    void OnChoiceChanged(QObject *Sender);
    // Paints one handler into the back buffer and shows it.
    void RepaintHandler(TAbstractDisplayHandler &Handler);

    // The left button's release at (X, Y): collapse and expand, "Clear selection", "Add" and
    // "Clear".
    void MouseUp(int32_t X, int32_t Y);

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

private:
    void RenderBackBuffer();
    // The engine went: its options are gone, and so are the handlers showing them.
    void EngineGone();

    QPointer<TCareInputEngine> CareInputEngine;
    QMetaObject::Connection FEngineGone;
    std::vector<std::unique_ptr<TAbstractPoolComponent>> InputComponentPool;
    std::unique_ptr<TAbstractDisplayHandler> TopDisplayHandler;
    int32_t UpdateCount = 0;
    TFont FTreeFont;
    bool FBorder3D = false;
    QImage FMeasureImage;
    std::unique_ptr<TCanvas> FCanvas;
    QImage FBackBuffer;
    bool FBackBufferValid = false;
};
