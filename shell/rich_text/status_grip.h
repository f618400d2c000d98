#pragma once

#include <QPoint>
#include <QWidget>
#include <functional>

// Panel 0 of the rich-text window's status bar: a small white box, the grip by which the text is
// dragged onto the data browser.
class TStatusGrip : public QWidget
{
public:
    static constexpr int GripWidth = 22;

    explicit TStatusGrip(QWidget *Parent);

    // The mouse moved far enough with the button down.
    std::function<void()> OnStartDrag;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;

private:
    QPoint FPressedAt;
    bool FPressed = false;
};
