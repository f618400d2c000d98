#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

class QFrame;

// One of the ruler's indent markers: a small triangle pointing down (the first line's indent) or
// up (the other lines' and the right indent). Its mouse events go to the window that owns the
// ruler, with X in the marker's own coordinates.
class TRulerMarker : public QWidget
{
public:
    enum TPointing : uint8_t { pDown, pUp };
    static constexpr int32_t MarkerWidth = 8;
    static constexpr int32_t MarkerHeight = 8;

    TRulerMarker(TPointing Pointing, QWidget *Parent);

    std::function<void(TRulerMarker &Sender, int32_t X)> OnMouseDown;
    std::function<void(TRulerMarker &Sender, int32_t X)> OnMouseMove;
    std::function<void(TRulerMarker &Sender, int32_t X)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

private:
    TPointing FPointing;
};

// The ruler above the rich-text editor: tab ticks across it, a line with equal margins, and the
// three markers of the current paragraph's indents.
class TRichTextRuler : public QWidget
{
public:
    static constexpr int32_t RulerHeight = 26;

    explicit TRichTextRuler(QWidget *Parent);

    // The distance of the ticks, as the editor's tab stops.
    void SetTabDistance(double Pixels);

    TRulerMarker *FirstInd = nullptr;
    TRulerMarker *LeftInd = nullptr;
    TRulerMarker *RightInd = nullptr;
    QFrame *RulerLine = nullptr;

    // After the ruler changed its width.
    std::function<void()> OnResize;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    double FTabDistance = 80;
};
