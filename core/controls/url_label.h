#pragma once

#include "platform/base/tcolor.h"

#include <QLabel>
#include <functional>

class QMenu;

// A label that opens its address when clicked: blue, underlined, with the hand cursor, shown in
// ActiveColor while the button is down, and with a "Copy" menu for its caption.
class TUrlLabel : public QLabel
{
    Q_OBJECT

public:
    using TOpener = std::function<void(const QString &Target)>;

    explicit TUrlLabel(QWidget *parent = nullptr);

    const QString &GetURL() const { return FURL; }
    void SetURL(const QString &value) { FURL = value; }
    TColor GetActiveColor() const { return FActiveColor; }
    void SetActiveColor(TColor value) { FActiveColor = value; }
    QMenu *GetPopupMenu() const { return FPopupMenu; }
    // Tests replace the desktop's opener.
    void SetOpener(TOpener value) { FOpener = std::move(value); }

    // Fired first when the label is clicked.
    std::function<void(QObject *Sender)> OnClick;
    // OnClick, then opens URL, or the caption when URL is blank.
    void Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void SetFontColor(const QColor &color);
    void CopyCaption();

    QString FURL;
    TColor FActiveColor = clPurple;
    QColor FSavedColor;
    QMenu *FPopupMenu;
    QAction *FCopyAction;
    TOpener FOpener;
};
