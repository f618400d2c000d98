/*
 * Shows one tool-tip window on behalf of all callers, held through a single guarded pointer.
 * Showing a text measures it, then either updates the visible window or creates, fills, places and
 * shows one; hiding deletes it. Measuring and painting share their font source, alignment and wrap
 * flag, so the size found fits the text drawn.
 */
#include "plot/control/plot_hint_window.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QToolTip>

namespace {

// The platform's hint rectangle: the wrapped text with a margin, and 2 px more each way.
constexpr int HintMarginWidth = 6;
constexpr int HintMarginHeight = 2;
constexpr int HintGrowth = 2;
constexpr int HintTextInset = 2;

// A QPointer becomes null by itself when the window is destroyed, whoever deletes it.
QPointer<TPlotHintWindow> &SharedWindow()
{
    static QPointer<TPlotHintWindow> window;
    return window;
}

int ScreenWidthAt(QPoint P)
{
    // A point that lies on no screen is measured by the primary one; without any screen the width
    // is 0.
    QScreen *screen = QGuiApplication::screenAt(P);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

constexpr Qt::Alignment HintAlignment = Qt::AlignLeft | Qt::AlignTop;
constexpr int HintTextFlags = Qt::TextWordWrap;

} // namespace

TPlotHintWindow::TPlotHintWindow() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
    // The hint must neither activate itself nor catch the mouse events meant for the widget
    // beneath it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
}

void TPlotHintWindow::SetText(const QString &Value)
{
    FText = Value;
    update();
}

void TPlotHintWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    // The outline of a one-pixel pen lies one pixel beyond the rectangle at the right and bottom,
    // so both sides are drawn in.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect().adjusted(HintTextInset, HintTextInset, -HintTextInset, -HintTextInset),
                     static_cast<int>(HintAlignment) | HintTextFlags, FText);
}

TPlotHintWindow *PlotHintWindow() { return SharedWindow().data(); }

QRect PlotHintRect(const QString &Text, int MaxWidth)
{
    const QFontMetrics metrics(QToolTip::font());
    const QRect text =
        metrics.boundingRect(QRect(0, 0, MaxWidth, 0), static_cast<int>(HintAlignment) | HintTextFlags, Text);
    // A text measured at 100 by 30 gives a window of 108 by 34; the inset on each side then leaves
    // 104 by 30 to draw in.
    return QRect(0, 0, text.width() + HintMarginWidth + HintGrowth, text.height() + HintMarginHeight + HintGrowth);
}

void ShowPlotHintWindow(QPoint P, const QString &Text)
{
    // On a screen 1920 px wide the text wraps at 320 px.
    const QRect r = PlotHintRect(Text, ScreenWidthAt(P) / 6);
    QPointer<TPlotHintWindow> &window = SharedWindow();
    if (window && window->isVisible()) {
        window->resize(r.size());
        window->SetText(Text);
        return;
    }
    if (!window)
        window = new TPlotHintWindow();
    window->SetText(Text);
    window->setGeometry(QRect(P, r.size()));
    window->show();
}

void HidePlotHintWindow()
{
    QPointer<TPlotHintWindow> &window = SharedWindow();
    if (!window)
        return;
    window->hide();
    // Deleting clears the shared pointer, so the next call to show makes a new window.
    delete window.data();
}
