/*
 * Links the plot's rectangle to its annotation: changed bounds go to the host in pixels, and a
 * free function turns a pixel box into percent.
 */
#include "plot/annotations/annotation_plot.h"

#include "platform/base/rounding.h"
#include "plot/annotations/annotation_plot_host.h"

#include <typeinfo>

void TAnnotationPlot::BoundsChanged()
{
    // Does nothing until a list has set the plot.
    if (GetPlot())
        GetPlot()->PlotAnnotationBoundsChanged(GetClientRect());
}

void TAnnotationPlot::DoStartEdit(QWidget *)
{
    FLeftPercent = 0;
    FTopPercent = 0;
    FRightPercent = 100;
    FBottomPercent = 100;
    BoundsChanged();
}

void TAnnotationPlot::SaveToStream(TVeltWriter &VeltWriter)
{
    // True only for this exact class; an object of a derived class passes false.
    SaveAnnotationItems(VeltWriter, typeid(*this) == typeid(TAnnotationPlot));
}

bool PlotPercentBoundsFromPixels(const TRect &PixelBox, int32_t ClientWidth, int32_t ClientHeight,
                                 int32_t CaptionBottom, TRect &PercentRect)
{
    const double w = ClientWidth;
    const double h = static_cast<double>(ClientHeight) - CaptionBottom;
    if (w <= 0 || h <= 0)
        return false;
    // With a client height of 320 and a caption bottom of 20, h is 300, so a top at pixel 50 gives
    // 30 * 100 / 300 = 10 percent.
    PercentRect = {SafeRound(PixelBox.Left * 100.0 / w), SafeRound((PixelBox.Top - CaptionBottom) * 100.0 / h),
                   SafeRound(PixelBox.Right * 100.0 / w), SafeRound((PixelBox.Bottom - CaptionBottom) * 100.0 / h)};
    return true;
}
