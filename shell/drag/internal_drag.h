#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

class QMimeData;

// Drags inside the program: the drag carries one private MIME type, and the record of the drag
// stays here. A drop records its target and point in the record; then the source's end-drag
// handler acts on them, as the source of a drag did on the original platform.
inline constexpr char InternalDragMimeType[] = "application/x-vorel-internal-drag";

using TEndDragHandler = std::function<void(QObject *Target, int32_t X, int32_t Y)>;

struct TDragRecord
{
    QPointer<QObject> Source;
    // What is dragged, for the targets that look at it.
    QVariant Payload;
    TEndDragHandler EndDrag;
    // Set by the drop.
    QPointer<QObject> Target;
    QPoint Point;
};

// Makes Record the current drag and answers the data that names it (owned by the caller, or by
// the QDrag it is given to).
std::unique_ptr<QMimeData> BeginInternalDrag(TDragRecord Record);
// The current drag when Mime names it, else nullptr.
const TDragRecord *InternalDragOf(const QMimeData *Mime);
// Forgets the current drag (a drag that ended without a drop).
void CancelInternalDrag();

// A drop of Mime on Target at Point (Target's coordinates): recorded, then the source's
// end-drag handler runs, its exceptions shown through the UI services. Answers whether Mime was
// an internal drag.
bool DeliverInternalDrop(const QMimeData *Mime, QObject *Target, QPoint Point);

// Takes the internal drops on one widget (the MDI area's viewport): drags are accepted, and a
// drop goes to the widget under the point, whose coordinates the point is given in.
class TDropDispatcher : public QObject
{
public:
    explicit TDropDispatcher(QWidget *Watched);

    // Asked for the widget under the point, when set: false refuses the drag there.
    std::function<bool(QObject *Target, const TDragRecord &Drag)> Accepts;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // The widget under At, else Watched itself.
    static QWidget *TargetAt(QWidget &Watched, QPoint At);
};
