/*
 * Makes a label act as a link. A left press saves the text colour and shows the active one; the
 * release restores it and, if still over the label, calls Click, which notifies the listener and
 * then hands the target to the opener. The opener is a replaceable function, by default the
 * desktop's.
 */
#include "core/controls/url_label.h"

#include "platform/clipboard/clipboard.h"

#include <QDesktopServices>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QUrl>

TUrlLabel::TUrlLabel(QWidget *parent)
    : QLabel(parent), FPopupMenu(new QMenu(this)), FCopyAction(FPopupMenu->addAction(QString())),
      FOpener([](const QString &Target) { QDesktopServices::openUrl(QUrl::fromUserInput(Target)); })
{
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    SetFontColor(ToQColor(clBlue));
    FCopyAction->setText(tr("Copy"));
    connect(FCopyAction, &QAction::triggered, this, [this] { CopyCaption(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { FPopupMenu->popup(mapToGlobal(at)); });
}

void TUrlLabel::SetFontColor(const QColor &color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
}

void TUrlLabel::CopyCaption()
{
    TClipboardContents contents;
    contents.SetText(text());
    contents.Place();
}

void TUrlLabel::Click()
{
    // The listener runs before the target is read, so a URL it sets is the one opened.
    if (OnClick)
        OnClick(this);
    QString target = FURL.trimmed();
    if (target.isEmpty())
        target = text().trimmed();
    if (!target.isEmpty() && FOpener)
        FOpener(target);
}

void TUrlLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Saved on each press rather than once, so a colour set since the last click is kept.
        FSavedColor = palette().color(QPalette::WindowText);
        SetFontColor(ToQColor(FActiveColor));
    }
    QLabel::mousePressEvent(event);
}

void TUrlLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Restored before the bounds check, so dragging off the label cancels the click but not the
    // colour change back.
    SetFontColor(FSavedColor);
    if (rect().contains(event->position().toPoint()))
        Click();
}

void TUrlLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        FCopyAction->setText(tr("Copy"));
    QLabel::changeEvent(event);
}
