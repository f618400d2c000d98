#pragma once

#include "care/input/display_handler.h"

class TCompositeOption;

// A heading: an ivory box with its name written upwards in the left column and its sub-options
// indented inside.
class TDisplayHandler_TCompositeOption : public TAbstractDisplayHandler
{
public:
    TDisplayHandler_TCompositeOption(TDataInputTree *aDataInputTree, TCompositeOption *aComposite);
    QString ClassName() const override { return QStringLiteral("TDisplayHandler_TCompositeOption"); }

    TCompositeOption *theComposite;

    TSize CalculateSize(TCanvas &Canvas) override;
    void PaintContent(TCanvas &Canvas) override;
    void LayoutContent(int32_t Left, int32_t Top, QWidget *Parent, TCanvas &Canvas) override;
    // The father's right edge - 3; MaxWidth without a father.
    int32_t RightEdge() const override;
    void ReleaseControls() override {}
    std::unique_ptr<THitTestResult> HitTest(int32_t X, int32_t Y) override;

protected:
    TAbstractOptionItem *DoGetOptionItem() const override;
};
