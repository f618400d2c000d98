#pragma once

#include "care/input/display_handler.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class TAbstractPoolComponent;
class TCategorization;
class TOptionItem;

// The panel colour of a care-event set: by set number modulo 4.
TColor CareEventSetColour(int32_t SetNo);

// One categorization to enter: a white box with one coloured panel of choices per care-event
// set (and entry), a "Clear selection" button once a valid entry exists.
//
// Ownership: the panels are the handler's (freed with it, or when it gives its controls back);
// the pooled controls belong to the tree's pool and are only held.
class TDisplayHandler_TOptionItem : public TAbstractDisplayHandler
{
public:
    TDisplayHandler_TOptionItem(TDataInputTree *aDataInputTree, TOptionItem *anOptionItem);
    ~TDisplayHandler_TOptionItem() override;
    QString ClassName() const override { return QStringLiteral("TDisplayHandler_TOptionItem"); }

    TOptionItem *theOptionItem;
    TRect ClearButtonRect;
    const std::vector<QPointer<QWidget>> &GetPanels() const { return Panels; }
    const std::vector<TAbstractPoolComponent *> &GetPoolComponents() const { return PoolComponents; }
    TFont ClassFont;

    // Holds the list when it is of this option's categorization object.
    bool AttachSelection(TCareEventOccurrences *aSelection) override;
    TSize CalculateSize(TCanvas &Canvas) override;
    void PaintContent(TCanvas &Canvas) override;
    void LayoutContent(int32_t Left, int32_t Top, QWidget *Parent, TCanvas &Canvas) override;
    void ReleaseControls() override;
    std::unique_ptr<THitTestResult> HitTest(int32_t X, int32_t Y) override;

protected:
    // Then unchecks the held controls.
    void DoClearSelections() override;
    TAbstractOptionItem *DoGetOptionItem() const override;

    TCategorization *Category() const;
    // Entries shown: one per attached occurrence, at least one.
    int32_t EntryCount() const;
    int32_t AttachedCount() const;
    int32_t PanelHeight(size_t PanelIndex) const;
    // "Clear selection" shows for exactly one attached entry, valid.
    bool ClearButtonShown() const;

    std::vector<QPointer<QWidget>> Panels;
    std::vector<TAbstractPoolComponent *> PoolComponents;

private:
    // Makes (or takes the next held) control for care event k of set s in entry e.
    TAbstractPoolComponent *ControlFor(int32_t e, int32_t s, int32_t k, QWidget &Panel, int32_t X, bool CreateNow,
                                       size_t &NextHeld);
    // Row-flow placing inside the panel; nothing when the control is already on it.
    void PlaceInPanel(TAbstractPoolComponent &Control, QWidget &Panel, int32_t X) const;
    static void FitPanel(QWidget &Panel);
};
