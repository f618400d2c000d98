/*
 * Computes sizes and positions for dialog controls from measured text, hidden state and screen
 * size, and applies them to the widgets directly. Each routine works on the sizes the widgets have
 * at that moment, so buttons are fitted to their captions before they are equalized or stacked,
 * and AutoSizeForm comes last because it reads the children's final edges. Divisions are integer
 * divisions that drop the fraction.
 */
#include "core/controls/form_layout.h"

#include "platform/canvas/qt_font.h"

#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace {

// The original button's defaults: the glyph centred with the caption, 4 pixels apart.
constexpr int kBitBtnMargin = -1;
constexpr int kBitBtnSpacing = 4;

TSize Extent(const QWidget *control, const QString &text) { return MeasureText(control->font(), text); }

QRect ScreenGeometry(const QWidget *form)
{
    // Without any screen a size of 800 × 600 is assumed.
    const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}

// The right and bottom edge of a widget in the form's coordinates.
void Extend(const QWidget *form, const QWidget *widget, int &right, int &bottom)
{
    // A child's pos() counts from its own parent, so a grandchild is mapped up to the form. The
    // widget must have the form above it.
    const QPoint topLeft =
        widget->parentWidget() == form ? widget->pos() : widget->parentWidget()->mapTo(form, widget->pos());
    right = std::max(right, topLeft.x() + widget->width());
    bottom = std::max(bottom, topLeft.y() + widget->height());
}

} // namespace

int WholeTitleWidth(const QWidget *form)
{
    QString title = form->windowTitle();
    if (title.isEmpty())
        return 0;
    // The window system shows the program's name after the title, as Qt hands it over.
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && title != program)
        title += QStringLiteral(" \u2014 ") + program;
    QFont font = QApplication::font();
    font.setBold(true);
    // The icon, the three buttons and the margins of the title bar, about a title bar's height
    // each; the window manager's title font may be larger than the program's.
    const int buttons = 6 * std::max(form->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, form), 24);
    return MeasureText(font, title).cx + buttons;
}

int TextWidthOnForm(const QWidget *control, const QString &text)
{
    if (!control)
        return MeasureText(QApplication::font(), text).cx;
    return MeasureText(control->window()->font(), text).cx;
}

int StackControlsVertically(int startTop, std::span<QWidget *const> controls)
{
    int top = startTop;
    for (QWidget *control : controls) {
        if (control->isHidden())
            continue;
        control->move(control->x(), top);
        // Multiplied before dividing: a height of 25 gives a step of 125 / 4 = 31, a gap of 6.
        top += control->height() * 5 / 4;
    }
    return top;
}

void EqualizeControlSizes(std::span<QWidget *const> controls)
{
    int width = 0;
    int height = 0;
    for (const QWidget *control : controls) {
        if (control->isHidden())
            continue;
        width = std::max(width, control->width());
        height = std::max(height, control->height());
    }
    for (QWidget *control : controls)
        if (!control->isHidden())
            control->resize(width, height);
}

void AutoSizeForm(QWidget *form, bool center)
{
    int right = 10;
    int bottom = 10;
    const QLayout *layout = form->layout();
    for (const QWidget *child : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // A child dialog is a window of its own, and its position is in screen coordinates.
        if (child->isHidden() || child->isWindow())
            continue;
        const bool aligned = layout && layout->indexOf(const_cast<QWidget *>(child)) >= 0;
        const QList<QWidget *> inner = child->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        // The layout stretches such a child with the form, so its own edge would only echo the
        // form's present size. Its children show the space really needed.
        if (aligned && !inner.isEmpty()) {
            for (const QWidget *grandChild : inner)
                if (!grandChild->isHidden() && !grandChild->isWindow())
                    Extend(form, grandChild, right, bottom);
        } else {
            Extend(form, child, right, bottom);
        }
    }
    const QRect screen = ScreenGeometry(form);
    // A form sized to its controls alone could cut its own title ("Loca…").
    const int width = std::max(right + screen.width() / 80, std::min(WholeTitleWidth(form), screen.width()));
    // On a 1600 × 900 screen, edges of 300 and 200 give 320 × 211, unless the title needs more
    // width.
    form->resize(width, bottom + screen.height() / 80);
    // Follows the resize, since the frame's new size decides the middle.
    if (center)
        form->move(screen.x() + (screen.width() - form->frameGeometry().width()) / 2,
                   screen.y() + (screen.height() - form->frameGeometry().height()) / 2);
}

void AutoSizeBitBtn(QPushButton *button)
{
    const bool hasGlyph = !button->icon().isNull();
    const QSize glyph = hasGlyph ? button->iconSize() : QSize(0, 0);
    const int height = hasGlyph ? (glyph.height() * 5 + 5) / 4 : Extent(button, QStringLiteral("T")).cy;
    const int captionWidth = Extent(button, button->text() + QLatin1Char(' ')).cx;
    // A 16-pixel square glyph and a caption width of 40 give 16 - 1 + 4 + 50 + 1 = 70, with a
    // height of 85 / 4 = 21.
    const int width = glyph.width() + kBitBtnMargin + kBitBtnSpacing + captionWidth * 5 / 4 + 1;
    button->resize(width, height);
}

void AutoSizeButton(QPushButton *button)
{
    const TSize extent = Extent(button, button->text() + QLatin1Char('A'));
    const int height = (extent.cy + 1) * 7 / 5;
    // An extent of 50 × 15 gives a height of 16 × 7 / 5 = 22 and a width of 66, as 3 × 22 exceeds
    // 50.
    button->resize(std::max(extent.cx, 3 * height), height);
}
