#pragma once

#include "care/input/display_handler_option_item.h"

class TOptionTreeRoot;

// A categorization entered several times: one section per entry, each with its "Clear"
// button, and an "Add" button for one more.
class TDisplayHandler_TOptionItem_DataArray : public TDisplayHandler_TOptionItem
{
public:
    using TDisplayHandler_TOptionItem::TDisplayHandler_TOptionItem;
    QString ClassName() const override { return QStringLiteral("TDisplayHandler_TOptionItem_DataArray"); }

    TRect AddButtonRect;
    TRect TopRemoveButtonRect;
    int32_t EntrySectionHeight = 0;

    // Makes sure one entry shows before anything is entered.
    TSize CalculateSize(TCanvas &Canvas) override;
    void PaintContent(TCanvas &Canvas) override;
    void LayoutContent(int32_t Left, int32_t Top, QWidget *Parent, TCanvas &Canvas) override;
    // "Add" appends a prepared entry; "Clear" removes its entry, and the list with the last one.
    std::unique_ptr<THitTestResult> HitTest(int32_t X, int32_t Y) override;

private:
    TOptionTreeRoot *Root() const;
    // A new list with no entries, attached and handed to the root; nullptr without a root.
    TCareEventOccurrences *NewSelection();
    TRect RemoveButtonRect(int32_t k) const;
};
