#include "plot/control/serie_caption.h"

#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"
#include "core/series/yy_serie.h"
#include "platform/canvas/qt_canvas.h"
#include "platform/canvas/qt_font.h"
#include "plot/control/qyv_object_plot.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

namespace {

// Every short caption box is made this wide with value lines, so that any value text fits.
const QString ValueLineTemplate = QStringLiteral(" 1.2345%  (1.2345) ");
// A value line is cut 5 px inside its box, which lies 2 px inside its share of the strip.
constexpr int32_t ValueLineInset = 7;

// The value line a box is measured for beyond the template: pairs of Y against Y show their
// straight line while a band is marked, other series the area under their curve. A track text
// is a value and needs no more room.
QString LongValueLine(const TSerieObject &Serie, bool Marked)
{
    if (const auto *pairs = dynamic_cast<const TYYSerie *>(&Serie))
        return pairs->RegressionText();
    return Marked ? Serie.CaptionDisplayString : QString();
}

// Ends the in-place editing: Enter takes the text, Escape drops it, and leaving the editor or
// pressing a mouse button outside it takes it too. Enter and Escape are swallowed.
class TCaptionEditFilter : public QObject
{
public:
    TCaptionEditFilter(QLineEdit &Edit, QEventLoop &Loop, bool &Result)
        : FEditObject(&Edit), FEdit(&Edit), FLoop(Loop), FResult(Result)
    {
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (!FEdit)
            return false;
        switch (Event->type()) {
        case QEvent::ShortcutOverride:
            // The editor takes Enter and Escape before any shortcut of the window does.
            if (Watched == FEditObject && IsEndKey(*static_cast<QKeyEvent *>(Event))) {
                Event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress:
            if (Watched == FEditObject && IsEndKey(*static_cast<QKeyEvent *>(Event))) {
                End(static_cast<QKeyEvent *>(Event)->key() != Qt::Key_Escape);
                return true;
            }
            break;
        case QEvent::FocusOut:
            // The editor's own context menu does not end the editing.
            if (Watched == FEditObject && static_cast<QFocusEvent *>(Event)->reason() != Qt::PopupFocusReason)
                End(true);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress: {
            const QPoint global = static_cast<QMouseEvent *>(Event)->globalPosition().toPoint();
            if (!QRect(FEdit->mapToGlobal(QPoint(0, 0)), FEdit->size()).contains(global)) {
                End(true);
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    static bool IsEndKey(const QKeyEvent &Key)
    {
        return Key.key() == Qt::Key_Return || Key.key() == Qt::Key_Enter || Key.key() == Qt::Key_Escape;
    }

    void End(bool Result)
    {
        FResult = Result;
        FLoop.exit();
    }

    // Compared by address alone: events reach the editor while it is being destroyed too.
    const QObject *FEditObject;
    QPointer<QWidget> FEdit;
    QEventLoop &FLoop;
    bool &FResult;
};

// Keeps the drawing state of a canvas the strip borrows and gives it back afterwards.
class TCanvasStateKeeper
{
public:
    explicit TCanvasStateKeeper(TCanvas &Canvas)
        : FCanvas(Canvas), FPen(Canvas.Pen()), FBrush(Canvas.Brush()), FFont(Canvas.Font()),
          FHadClipRect(Canvas.HasClipRect()), FClipRect(Canvas.GetClipRect())
    {
    }
    ~TCanvasStateKeeper()
    {
        FCanvas.Pen() = FPen;
        FCanvas.Brush() = FBrush;
        FCanvas.Font() = FFont;
        if (FHadClipRect)
            FCanvas.SetClipRect(FClipRect);
        else
            FCanvas.ClearClipRect();
    }
    TCanvasStateKeeper(const TCanvasStateKeeper &) = delete;
    TCanvasStateKeeper &operator=(const TCanvasStateKeeper &) = delete;

private:
    TCanvas &FCanvas;
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    bool FHadClipRect;
    TRect FClipRect;
};

bool IsShiftedInTime(const TSerieObject &Serie)
{
    const TQyvDataSet *dataSet = Serie.GetDataSet();
    return dataSet && dataSet->GetOffSetX() + dataSet->GetAnalysisDelay() != 0;
}

} // namespace

TSerieCaption::TSerieCaption(TQyvObjectPlot *AFather) : FFatherPlot(AFather)
{
    FFont.Name = QStringLiteral("Arial");
    FFont.SetSize(8);
    FFont.Color = clBlack;
    SetTop(0);
    SetLeft(0);
    SetWidth(100);
}

// An editor still open (the plot going away during the editing) ends its loop by going.
TSerieCaption::~TSerieCaption() { delete FEdit; }

int32_t TSerieCaption::GetHeight() const
{
    if (!FVisible || !FFatherPlot || FFatherPlot->GetSeries().SerieCount() == 0)
        return 0;
    const TSerieList &series = FFatherPlot->GetSeries();
    return series.Get(series.SerieCount() - 1)->CaptionRect.Bottom - GetTop();
}

void TSerieCaption::Arrange()
{
    FHeight = 0;
    if (!FFatherPlot)
        return;
    TCanvas &canvas = FFatherPlot->GetCanvas();
    canvas.SetFont(FFont);
    const int32_t left = GetLeft();
    const int32_t right = left + GetWidth();
    int32_t x = left + 2;
    int32_t y = GetTop() + 1;
    const TSerieList &series = FFatherPlot->GetSeries();
    for (int32_t i = 0; i < series.SerieCount(); ++i) {
        TSerieObject &serie = *series.Get(i);
        QString t = serie.GetCaption() + QStringLiteral("AA");
        if (FShowValues && t.length() < 19)
            t = ValueLineTemplate;
        TSize extent = canvas.TextExtent(t);
        // A value line longer than a value (the straight line of pairs of Y against Y, a large
        // area under the curve) gets a box that holds it whole, with a space's room at each end.
        if (const QString line = LongValueLine(serie, FFatherPlot->GetPlotAreaHasBeenMarked());
            FShowValues && !line.isEmpty())
            extent.cx = std::max(extent.cx, canvas.TextWidth(QStringLiteral(" ") + line) + 2 * ValueLineInset);
        if (right < x + extent.cx && x != left + 2) {
            y += FShowValues ? 2 * extent.cy + 6 : extent.cy + 6;
            x = left + 2;
        }
        const int32_t bottom = FShowValues ? y + 2 * extent.cy + 2 : y + extent.cy;
        serie.CaptionRect = TRect{x + 2, y, std::min(x + extent.cx, right) - 2, bottom};
        FHeight = bottom + 2;
        x += extent.cx;
    }
}

void TSerieCaption::Paint()
{
    if (!FVisible || !FFatherPlot || FFatherPlot->GetSeries().SerieCount() == 0)
        return;
    Arrange();
    if (FIsUsingOtherShadow) {
        if (FOtherShadowCanvas) {
            const TCanvasStateKeeper keeper(*FOtherShadowCanvas);
            PaintStrip(*FOtherShadowCanvas);
        } else {
            TQtCanvas canvas(*FOtherShadow);
            PaintStrip(canvas);
        }
        return;
    }
    if (FFatherPlot->width() <= 0 || FHeight <= 0)
        return;
    QImage bitmap(FFatherPlot->width(), FHeight, QImage::Format_RGB32);
    // The rows below the boxes and any width beyond the strip show the control, not garbage.
    bitmap.fill(ToQColor(FFatherPlot->GetColor()));
    {
        TQtCanvas canvas(bitmap);
        PaintStrip(canvas);
    }
    FFatherPlot->GetCanvas().Draw(0, 0, bitmap);
}

void TSerieCaption::PaintStrip(TCanvas &Canvas)
{
    Canvas.Brush().Style = bsSolid;
    Canvas.Brush().Color = FFatherPlot->GetColor();
    Canvas.FillRect(TRect{GetLeft(), GetTop(), GetLeft() + GetWidth(), GetTop() + GetHeight()});
    Canvas.SetFont(FFont);
    const TSerieList &series = FFatherPlot->GetSeries();
    for (int32_t i = 0; i < series.SerieCount(); ++i) {
        const TSerieObject &serie = *series.Get(i);
        const TRect &box = serie.CaptionRect;
        TFontStyles style = FFont.Style - TFontStyles{fsStrikeOut, fsUnderline};
        if (IsShiftedInTime(serie))
            style.Include(fsStrikeOut);
        if (serie.GetSynchronizeState() != ssNormal)
            style.Include(fsUnderline);
        Canvas.Font().Style = style;
        Canvas.Brush().Color = FFatherPlot->IsActiveSeries(&serie) ? clSilver : FBackGroundColor;
        Canvas.Pen().Color = serie.GetColor();
        Canvas.Pen().Width = 1;
        Canvas.Pen().Style = psSolid;
        Canvas.Pen().Mode = pmCopy;
        Canvas.RoundRect(box.Left, box.Top - 1, box.Right, box.Bottom + 1, 10, 10);
        Canvas.Font().Color = serie.GetColor();
        Canvas.TextRect(TRect{box.Left + 5, box.Top, box.Right - 5, box.Bottom},
                        box.Left + Canvas.TextWidth(QStringLiteral("A")), box.Top,
                        (serie.GetCaption() + QStringLiteral(" ")).trimmed());
        if (FShowValues)
            PaintValueLine(Canvas, serie);
    }
}

void TSerieCaption::PaintValueLine(TCanvas &Canvas, const TSerieObject &Serie)
{
    const TRect &box = Serie.CaptionRect;
    const int32_t middle = (box.Top + box.Bottom) / 2;
    const int32_t x = (box.Left + box.Right - Canvas.TextWidth(Serie.CaptionDisplayString)) / 2;
    Canvas.TextRect(TRect{box.Left + 5, middle, box.Right - 5, box.Bottom}, x, middle, Serie.CaptionDisplayString);
}

void TSerieCaption::PaintValues()
{
    if (!FVisible || !FFatherPlot || FFatherPlot->GetSeries().SerieCount() == 0)
        return;
    TCanvas &canvas = FFatherPlot->GetCanvas();
    const TColor brushColor = canvas.Brush().Color;
    const TFont font = canvas.Font();
    // In the strip's font, as the boxes were measured and the whole strip is painted: in the
    // plot's font the value lines were cut at both ends.
    canvas.SetFont(FFont);
    canvas.Brush().Style = bsSolid;
    const TSerieList &series = FFatherPlot->GetSeries();
    for (int32_t i = 0; i < series.SerieCount(); ++i) {
        const TSerieObject &serie = *series.Get(i);
        canvas.Brush().Color = FFatherPlot->IsActiveSeries(&serie) ? clSilver : clWhite;
        canvas.Font().Color = serie.GetColor();
        if (FShowValues)
            PaintValueLine(canvas, serie);
    }
    canvas.Font() = font;
    canvas.Brush().Color = brushColor;
}

void TSerieCaption::Clear()
{
    if (!FFatherPlot || FFatherPlot->GetSeries().SerieCount() == 0)
        return;
    const TSerieList &series = FFatherPlot->GetSeries();
    TCanvas &canvas = FFatherPlot->GetCanvas();
    const TBrush brush = canvas.Brush();
    canvas.Brush() = TBrush{FBackGroundColor, bsSolid};
    canvas.FillRect(
        TRect{GetLeft(), GetTop(), GetLeft() + GetWidth(), series.Get(series.SerieCount() - 1)->CaptionRect.Bottom});
    canvas.Brush() = brush;
}

bool TSerieCaption::EditSeriesCaption(int32_t SeriesNo, QString &NewName)
{
    if (!FFatherPlot || FIsEditingSeriesCaption)
        return false;
    const TSerieObject *serie = FFatherPlot->GetSeries().Get(SeriesNo);
    if (!serie)
        return false;

    const TRect &box = serie->CaptionRect;
    const QPointer<QWidget> plot = FFatherPlot;
    FEdit = new QLineEdit(serie->GetCaption(), FFatherPlot);
    const QPointer<QLineEdit> edit = FEdit;
    edit->setFont(ToQFont(FFont));
    edit->setGeometry(box.Left - 2, box.Top - 2, box.Width() + 4, box.Height() + 4);
    edit->show();
    edit->grabMouse();
    edit->setFocus(Qt::OtherFocusReason);
    FIsEditingSeriesCaption = true;
    bool result = false;
    {
        QEventLoop loop;
        QObject::connect(edit.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        TCaptionEditFilter filter(*edit, loop, result);
        QCoreApplication::instance()->installEventFilter(&filter);
        loop.exec();
    }
    // The plot, and this strip with it, went away while the loop ran: nothing is left to touch.
    if (!plot)
        return false;
    FIsEditingSeriesCaption = false;
    if (!edit)
        return false;
    FEditResult = result;
    NewName = edit->text();
    edit->releaseMouse();
    delete edit.data();
    return FEditResult;
}

void TSerieCaption::SetShadow(QImage *Value, TCanvas *ValueCanvas)
{
    FOtherShadow = Value;
    FOtherShadowCanvas = Value ? ValueCanvas : nullptr;
    FIsUsingOtherShadow = Value != nullptr;
}
