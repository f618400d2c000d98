/*
 * Keeps one set of axis start-up values in a single object that the free getters and setters
 * share. Changing the width in tenths of a millimetre leaves the pixel width as it was, so
 * UpdateAxisWidthInPixels has to follow with the resolution of the device.
 */
#include "core/axis/axis_defaults.h"

#include "platform/canvas/canvas_units.h"

namespace {

struct TAxisDefaults
{
    double Percent = 110;
    int32_t WidthInDeciMM = 3;
    int32_t WidthInPixels = DeciMMToPixels(3, 96);
    QString FontName = QStringLiteral("Arial");
    int32_t FontSize = 10;
};

TAxisDefaults &Defaults()
{
    // Built on the first call, so code running during static initialisation also finds the font
    // name constructed.
    static TAxisDefaults defaults;
    return defaults;
}

} // namespace

double GetDefaultAxisPercent() { return Defaults().Percent; }
void SetDefaultAxisPercent(double Value) { Defaults().Percent = Value; }
int32_t GetAxisWidthInDeciMM() { return Defaults().WidthInDeciMM; }
void SetAxisWidthInDeciMM(int32_t Value) { Defaults().WidthInDeciMM = Value; }
int32_t GetAxisWidthInPixels() { return Defaults().WidthInPixels; }
void UpdateAxisWidthInPixels(int32_t PixelsPerInch)
{
    Defaults().WidthInPixels = DeciMMToPixels(Defaults().WidthInDeciMM, PixelsPerInch);
}
void SetAxisWidthInPixels(int32_t Value) { Defaults().WidthInPixels = Value; }
QString GetDefaultAxisFontName() { return Defaults().FontName; }
void SetDefaultAxisFontName(const QString &Value) { Defaults().FontName = Value; }
int32_t GetDefaultAxisFontSize() { return Defaults().FontSize; }
void SetDefaultAxisFontSize(int32_t Value) { Defaults().FontSize = Value; }
void ResetAxisDefaults() { Defaults() = TAxisDefaults{}; }
