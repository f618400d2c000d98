#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QMimeData;
class QWidget;

// Takes drops of plain text on the widgets it watches, as a copy: a drag that carries a
// non-empty text and no addresses (files are the file drop's) and is none of the program's
// internal drags. The drop hands over the text.
class TTextDropTarget : public QObject
{
public:
    using TTextDropped = std::function<void(const QString &Text)>;

    TTextDropTarget(QObject &Owner, TTextDropped OnTextDropped);

    void Watch(QWidget &Widget);

    // The text a drag offers for this target; empty when it offers none.
    static QString DroppableTextOf(const QMimeData *Mime);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    TTextDropped FOnTextDropped;
};
