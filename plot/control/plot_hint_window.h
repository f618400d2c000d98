#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

// The floating hint window that every plot control of the program shares (event texts, the
// offset of a moved series): a frameless tool-tip window in the system's tool-tip colours. It
// exists from its first use until it is hidden; plots reach it only through the functions
// below, so none ever uses a window that another plot freed.
class TPlotHintWindow : public QWidget
{
public:
    TPlotHintWindow();

    const QString &GetText() const { return FText; }
    void SetText(const QString &Value);

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    QString FText;
};

// The shared window; nullptr while there is none.
TPlotHintWindow *PlotHintWindow();
// The window's rectangle at the origin for Text, wrapped at MaxWidth pixels.
QRect PlotHintRect(const QString &Text, int MaxWidth);
// Shows Text at the screen point P, at most the screen's width div 6 wide; a window already
// showing keeps its place and takes the new size and text.
void ShowPlotHintWindow(QPoint P, const QString &Text);
// Hides the window and frees it; nothing without one.
void HidePlotHintWindow();
