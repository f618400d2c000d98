#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

class QToolButton;

// Which arrow of an up-down control was pressed: up or right is next, down or left previous.
enum TUDBtnType : uint8_t { btNext, btPrev };

// A small pair of arrow buttons that steps a position between a minimum and a maximum and
// reports each press; the plot window floats two of them over a selected axis.
class TUpDown : public QWidget
{
public:
    explicit TUpDown(QWidget *Parent = nullptr);

    // Vertical: up above down; horizontal: left beside right.
    void SetHorizontal(bool Value);
    bool GetHorizontal() const { return FHorizontal; }
    int32_t GetMin() const { return FMin; }
    int32_t GetMax() const { return FMax; }
    int32_t GetPosition() const { return FPosition; }
    // Kept within the minimum and the maximum.
    void SetPosition(int32_t Value);
    // Steps the position by one as the arrow does, then reports the press.
    void Click(TUDBtnType Button);

    std::function<void(TUDBtnType Button)> OnClick;

private:
    void LayOutButtons();
    void resizeEvent(QResizeEvent *Event) override;

    QToolButton *FNext;
    QToolButton *FPrev;
    bool FHorizontal = false;
    int32_t FMin = -32767;
    int32_t FMax = 32767;
    int32_t FPosition = 50;
};
