#pragma once

#include "platform/base/tcolor.h"

#include <QImage>
#include <QWidget>
#include <cstdint>

enum TFillDirection : uint8_t { fdTopToBottom, fdBottomToTop, fdLeftToRight, fdRightToLeft };

// System colours as the original stores them (high byte 0x80, low byte the system index); the
// band resolves them from its palette.
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBtnShadow = 0x80000010;

// A band of colours running from BeginColor to EndColor in a stack of flat stripes, painted into
// an off-screen picture.
class TGradientFill : public QWidget
{
    Q_OBJECT

public:
    explicit TGradientFill(QWidget *parent = nullptr);

    TColor GetBeginColor() const { return FBeginColor; }
    void SetBeginColor(TColor value);
    TColor GetEndColor() const { return FEndColor; }
    void SetEndColor(TColor value);
    TFillDirection GetFillDirection() const { return FDirection; }
    void SetFillDirection(TFillDirection value);
    // 1 to 256; with Realize, 256 uses 255 stripes.
    uint16_t GetNumberOfColors() const { return FNumberOfColors; }
    void SetNumberOfColors(uint16_t value);
    bool GetRealize() const { return FRealize; }
    void SetRealize(bool value);
    bool GetHoldRedraw() const { return FHoldRedraw; }
    void SetHoldRedraw(bool value);
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    const QImage &GetPicture() const { return FPicture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Changed();
    void PaintBand();
    QColor Resolved(TColor color) const;

    bool FAutoSize = false;
    TColor FBeginColor = clBlue;
    TColor FEndColor = clBlack;
    TFillDirection FDirection = fdTopToBottom;
    bool FHoldRedraw = false;
    uint16_t FNumberOfColors = 256;
    uint16_t FNumColors = 256;
    bool FRealize = true;
    QImage FPicture;
};
