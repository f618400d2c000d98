#pragma once

#include "platform/base/tobject.h"
#include "platform/canvas/canvas.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class TAbstractDisplayHandler;

// Called with the window control that changed.
using TControlNotifyEvent = std::function<void(QObject *Sender)>;

enum TChoiceType : uint8_t { ctUndefined, ctSingle, ctComposite };
enum TCustomDataType : uint8_t { cdtUndefined, cdtString, cdtInteger, cdtDouble, cdtDateTime };

// A reusable input control of the care-event display: it stands for one care event (set, item
// and entry number) and forwards position, parent, font, caption, checked state and the change
// event to the window controls it holds. A data-input tree hands wrappers out and takes them
// back (Release) instead of making window controls again.
//
// Ownership: the wrapper makes its window controls without owner and frees them when it goes;
// a control whose parent widget freed it first is simply forgotten.
class TAbstractPoolComponent : public TObject
{
public:
    TAbstractPoolComponent() = default;
    ~TAbstractPoolComponent() override;
    TAbstractPoolComponent(const TAbstractPoolComponent &) = delete;
    TAbstractPoolComponent &operator=(const TAbstractPoolComponent &) = delete;
    QString ClassName() const override { return QStringLiteral("TAbstractPoolComponent"); }

    int32_t GetCareEventSetNo() const { return FCareEventSetNo; }
    void SetCareEventSetNo(int32_t Value) { FCareEventSetNo = Value; }
    int32_t GetCareEventItemNo() const { return FCareEventItemNo; }
    void SetCareEventItemNo(int32_t Value) { FCareEventItemNo = Value; }
    int32_t GetEntryNo() const { return FEntryNo; }
    void SetEntryNo(int32_t Value) { FEntryNo = Value; }
    // The handler that placed the wrapper; not owned; none in the occurrence editor.
    TAbstractDisplayHandler *GetDisplayHandler() const { return FDisplayHandler; }
    void SetDisplayHandler(TAbstractDisplayHandler *Value) { FDisplayHandler = Value; }
    bool GetUsed() const { return FUsed; }
    void SetUsed(bool Value) { FUsed = Value; }

    QString GetCaption() const { return DoGetCaption(); }
    void SetCaption(const QString &Value) { DoSetCaption(Value); }
    bool GetChecked() const { return DoGetChecked(); }
    void SetChecked(bool Value) { DoSetChecked(Value); }
    int32_t GetLeft() const { return DoGetLeft(); }
    void SetLeft(int32_t Value) { DoSetLeft(Value); }
    int32_t GetTop() const { return DoGetTop(); }
    void SetTop(int32_t Value) { DoSetTop(Value); }
    QWidget *GetParent() const { return DoGetParent(); }
    void SetParent(QWidget *Value) { DoSetParent(Value); }
    int32_t GetWidth() const { return DoGetWidth(); }

    // Sizes the controls for their caption, measured on the canvas.
    void AdjustSize(TCanvas &Canvas) { DoAdjustSize(Canvas); }
    void AssignFont(const TFont &Font);
    void SetEventHandler(const TControlNotifyEvent &Event) { DoSetEventHandler(Event); }
    // Back to the pool: no handler, no parent, the numbers -1, not used.
    void Release();

    // Whether Control is one of the window controls held.
    virtual bool HoldsControl(const QObject *Control) const;

protected:
    virtual QString DoGetCaption() const { return {}; }
    virtual void DoSetCaption(const QString &) {}
    virtual void DoAdjustSize(TCanvas &Canvas) = 0;
    // The font goes to every held control.
    virtual void DoAssignFont(const TFont &Font);
    virtual bool DoGetChecked() const { return false; }
    virtual int32_t DoGetLeft() const;
    virtual QWidget *DoGetParent() const;
    virtual int32_t DoGetTop() const;
    virtual int32_t DoGetWidth() const = 0;
    virtual void DoSetChecked(bool) {}
    virtual void DoSetEventHandler(const TControlNotifyEvent &Event) = 0;
    // The first control at Value, each further one at the previous one's right edge + the gap.
    virtual void DoSetLeft(int32_t Value);
    // Every held control; a control given a parent shows on it.
    virtual void DoSetParent(QWidget *Value);
    virtual void DoSetTop(int32_t Value);

    // The window controls held, in placing order (left to right).
    virtual std::vector<QWidget *> HeldControls() const = 0;
    // A new control of the wrapper takes its font, parent and place.
    void Adopt(QWidget &Control) const;
    // Frees a held control now (its parent may still hold it).
    static void FreeControl(QPointer<QWidget> &Control);

    const TFont &GetFont() const { return FFont; }

private:
    int32_t FCareEventSetNo = -1;
    int32_t FCareEventItemNo = -1;
    int32_t FEntryNo = -1;
    TAbstractDisplayHandler *FDisplayHandler = nullptr;
    bool FUsed = false;
    TFont FFont;
    int32_t FLeft = 0;
};
