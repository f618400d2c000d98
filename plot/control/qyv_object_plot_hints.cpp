#include "plot/control/qyv_object_plot.h"

#include "core/points/event_point.h"
#include "core/points/xy_point.h"
#include "core/series/help_line.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {

// A tool tip of the plot disappears after 5 s.
constexpr int HintHidePause = 5000;

} // namespace

QString TQyvObjectPlot::GetHintText(TPoint P, TRect &HintLimits)
{
    HintLimits = TRect{P.X - 1, P.Y - 1, P.X + 1, P.Y + 1};
    QString text;
    for (TSerieObject *serie : FSeries.Items()) {
        THitPosition position = hpNoHit;
        TObject *hit = serie->HitTest(P, position);
        if (!hit)
            continue;
        if (const auto *point = dynamic_cast<const TXYPoint *>(hit)) {
            // Event points show their texts in the plot's own hint window instead.
            if (dynamic_cast<const TEventPoint *>(point))
                return text;
            return point->GetHintText(serie, serie->GetFormatSettings());
        }
        if (const auto *line = dynamic_cast<const THelpLine *>(hit))
            return serie->GetCaption() + QStringLiteral(": ") + line->CoefficientsText();
        if (hit == serie)
            text = serie->GetCaption();
    }
    return text;
}

bool TQyvObjectPlot::ShowToolTip(QHelpEvent &Event)
{
    TRect limits;
    const QString text = ShowHint ? GetHintText(TPoint{Event.pos().x(), Event.pos().y()}, limits) : QString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        Event.ignore();
        return true;
    }
    // The small rectangle makes every move of the mouse ask for the text again.
    QToolTip::showText(Event.globalPos(), text, this, limits.ToQRect(), HintHidePause);
    return true;
}
