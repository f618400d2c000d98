#pragma once

#include "care/input/hit_test_result.h"
#include "platform/base/trect.h"
#include "platform/canvas/canvas.h"

#include <QWidget>
#include <memory>
#include <vector>

class TAbstractOptionItem;
class TCareEventOccurrences;
class TDataInputTree;

// Shows one option of a care-event template in the data-input tree: computes its size, places
// the pooled input controls, paints its box and answers hit tests. Handlers form a tree like
// their options; each owns its sons and refers to (does not own) the occurrence list of its
// categorization, which belongs to the engine's root. Sizes derive from the row height r and
// the other shared layout values.
class TAbstractDisplayHandler : public TObject
{
public:
    explicit TAbstractDisplayHandler(TDataInputTree *aDataInputTree);
    ~TAbstractDisplayHandler() override;
    TAbstractDisplayHandler(const TAbstractDisplayHandler &) = delete;
    TAbstractDisplayHandler &operator=(const TAbstractDisplayHandler &) = delete;
    QString ClassName() const override { return QStringLiteral("TAbstractDisplayHandler"); }

    bool GetCollapsed() const { return FCollapsed; }
    // Collapsing collapses the sons and gives back the controls first; the size is computed
    // again on the tree's canvas.
    void SetCollapsed(bool Value);
    TDataInputTree *GetDataInputTree() const { return FDataInputTree; }
    TSize GetDisplaySize() const { return FDisplaySize; }
    void SetDisplaySize(TSize Value) { FDisplaySize = Value; }
    TAbstractDisplayHandler *GetFather() const { return FFather; }
    TCareEventOccurrences *GetSelections() const { return FSelections; }
    void SetSelections(TCareEventOccurrences *Value) { FSelections = Value; }
    TPoint GetTopLeft() const { return FTopLeft; }
    TRect GetBoundsRect() const;
    TAbstractOptionItem *GetOptionItem() const { return DoGetOptionItem(); }

    void AddSon(std::unique_ptr<TAbstractDisplayHandler> Son);
    TAbstractDisplayHandler *GetSons(int32_t Index) const;
    // The old son is freed.
    void SetSons(int32_t Index, std::unique_ptr<TAbstractDisplayHandler> Son);
    int32_t SonCount() const { return static_cast<int32_t>(FSons.size()); }

    // Holds the list when it is of this handler's categorization (by object), else offers it
    // to the sons in order; answers whether someone took it.
    virtual bool AttachSelection(TCareEventOccurrences *aSelection);
    void ClearSelections() { DoClearSelections(); }
    // Fills the bounds white and paints; a failure inside is logged and swallowed, so that the
    // rest of the tree still paints.
    void Paint(TCanvas &Canvas);
    TSize UpdateLayout(int32_t Left, int32_t Top, QWidget *Parent, TCanvas &Canvas);

    virtual TSize CalculateSize(TCanvas &Canvas) = 0;
    virtual void PaintContent(TCanvas &Canvas);
    virtual void LayoutContent(int32_t Left, int32_t Top, QWidget *Parent, TCanvas &Canvas) = 0;
    virtual int32_t RightEdge() const;
    virtual void ReleaseControls() = 0;
    virtual std::unique_ptr<THitTestResult> HitTest(int32_t X, int32_t Y);

    // A handler for the option and, for a composite, for each of its sub-options; any other
    // option raises "Error code: x5ynx35248".
    static std::unique_ptr<TAbstractDisplayHandler> DisplayHandlerFactory(TAbstractOptionItem *anOption,
                                                                          TDataInputTree *aDataInputTree);

protected:
    // Lets go of the list, and the sons of theirs.
    virtual void DoClearSelections();
    virtual TAbstractOptionItem *DoGetOptionItem() const = 0;

    // The father's right edge, or MaxWidth without a father.
    int32_t FatherRightEdge() const;
    // A hint line shows when the localized hint is not empty and not the short name.
    bool HasHintLine() const;
    // The attached occurrences are all valid.
    bool SelectionsValid() const;
    // The short name in green bold when valid, else black regular; then black regular again.
    void WriteShortName(TCanvas &Canvas, int32_t X, int32_t Y) const;
    static void SetRegularFont(TCanvas &Canvas);

private:
    bool FCollapsed = true;
    TDataInputTree *FDataInputTree;
    TSize FDisplaySize{0, 0};
    TAbstractDisplayHandler *FFather = nullptr;
    TCareEventOccurrences *FSelections = nullptr;
    std::vector<std::unique_ptr<TAbstractDisplayHandler>> FSons;
    TPoint FTopLeft{0, 0};
};
