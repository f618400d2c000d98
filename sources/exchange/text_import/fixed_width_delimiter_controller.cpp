/*
 * Shows text lines in a fixed-pitch font under a ruler and lets a mouse click set or remove the
 * breaks between columns. Columns are kept as widths, so the place of a break is the running sum
 * of the widths up to it, and an edit must keep that sum right for the columns behind. New lines
 * pass through UpdateLines, which measures the longest one and then fits the scroll bars and the
 * first visible character and line to it. Those two start positions count from 1, as the bars do.
 */
#include "sources/exchange/text_import/fixed_width_delimiter_controller.h"

#include "platform/canvas/clip_scope.h"
#include "platform/canvas/qt_canvas.h"
#include "platform/canvas/qt_font.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

namespace {

constexpr int32_t FieldLeft = 10;
constexpr int32_t FieldTop = 25;
constexpr int32_t FieldMargin = 31;

// The face of the lines, from the string table.
const QString LineFontName = QStringLiteral("Courier");

int32_t Count(const QStringList &Lines) { return static_cast<int32_t>(Lines.size()); }

// A scroll bar over positions 1 … Maximum of which Page show at once.
void ShowRange(QScrollBar *Bar, bool Needed, int32_t Maximum, int32_t Page, int32_t Position)
{
    // Setting the range can move the bar's value, which would write a start position back through
    // valueChanged in the middle of the update. The caller reads the bar's maximum afterwards and
    // limits the position itself.
    const QSignalBlocker blocker(Bar);
    Bar->setVisible(Needed);
    // The last position still fills the page: with 100 characters of which 40 fit, the maximum is
    // 61, showing 61 to 100.
    Bar->setRange(1, std::max(1, Maximum - Page + 1));
    Bar->setPageStep(std::max(1, Page));
    Bar->setValue(Position);
}

} // namespace

TFixedWidthDelimiterController::TFixedWidthDelimiterController(QWidget *AOwner)
    : QWidget(AOwner), FHorzScrollBar(new QScrollBar(Qt::Horizontal, this)),
      FVertScrollBar(new QScrollBar(Qt::Vertical, this))
{
    // It lies over the preview grid, which must not show through.
    setAutoFillBackground(true);
    FHorzScrollBar->hide();
    FVertScrollBar->hide();
    connect(FHorzScrollBar, &QScrollBar::valueChanged, this, [this](int Value) { SetStartPosX(Value); });
    connect(FVertScrollBar, &QScrollBar::valueChanged, this, [this](int Value) { SetStartPosY(Value); });
    LayoutParts();
}

// With FUpdateImmediatelyAfterLineChanged off, the longest length and the scroll bars stay as they
// were until UpdateLines is called, so many lines can be added at the cost of one update.
void TFixedWidthDelimiterController::SetLines(const QStringList &Value)
{
    FLines = Value;
    if (FUpdateImmediatelyAfterLineChanged)
        UpdateLines();
}

void TFixedWidthDelimiterController::AddLine(const QString &Line)
{
    FLines.append(Line);
    if (FUpdateImmediatelyAfterLineChanged)
        UpdateLines();
}

void TFixedWidthDelimiterController::ClearLines()
{
    FLines.clear();
    if (FUpdateImmediatelyAfterLineChanged)
        UpdateLines();
}

// Does not raise OnColumnsChanged, unlike an edit through ToggleBreak, so a handler may set
// columns here without being called again.
void TFixedWidthDelimiterController::SetFixedColumns(const std::vector<TFixedColumn> &Value)
{
    FFixedColumns = Value;
    update();
}

TRect TFixedWidthDelimiterController::GetTextField() const
{
    // The limits keep the field from turning inside out when the widget is smaller than its
    // margins; its size is then zero.
    return {FieldLeft, FieldTop, std::max(FieldLeft, width() - FieldMargin),
            std::max(FieldTop, height() - FieldMargin)};
}

TFont TFixedWidthDelimiterController::GetLineFont() const
{
    TFont font;
    font.Name = LineFontName;
    return font;
}

// The width of one "W" stands for every character, so positions are right only with a fixed-pitch
// font. At least 1 is returned because callers divide by it.
TSize TFixedWidthDelimiterController::GetCharExtent() const
{
    const TSize extent = MeasureText(ToQFont(GetLineFont()), QStringLiteral("W"));
    return {std::max(extent.cx, 1), std::max(extent.cy, 1)};
}

int32_t TFixedWidthDelimiterController::GetNoOfPossibleCharsX() const
{
    return GetTextField().Width() / GetCharExtent().cx;
}

int32_t TFixedWidthDelimiterController::GetNoOfPossibleCharsY() const
{
    return GetTextField().Height() / GetCharExtent().cy;
}

// Limits the lower end only; UpdateScrollBars applies the upper one.
void TFixedWidthDelimiterController::SetStartPosX(int32_t Value)
{
    FStartPosX = std::max(Value, 1);
    update();
}

void TFixedWidthDelimiterController::SetStartPosY(int32_t Value)
{
    FStartPosY = std::max(Value, 1);
    update();
}

void TFixedWidthDelimiterController::UpdateLines()
{
    FMaxLengthOfRows = 0;
    for (const QString &line : FLines)
        FMaxLengthOfRows = std::max(FMaxLengthOfRows, static_cast<int32_t>(line.size()));
    UpdateScrollBars();
    update();
}

// Drops the columns whose end reaches the longest line, as the text after the last break forms a
// field without a width of its own. With a longest line of 20 and widths 5, 10, 5, 4 the ends are
// 5, 15, 20, 24, so 5 and 10 stay. It relies on the length that UpdateLines measured.
void TFixedWidthDelimiterController::RemoveExtraFixedColumns()
{
    int32_t end = 0;
    const auto before = FFixedColumns.size();
    std::erase_if(FFixedColumns, [&](const TFixedColumn &Column) {
        end += Column.WidthInChars;
        return end >= FMaxLengthOfRows;
    });
    if (FFixedColumns.size() != before)
        ColumnsChanged();
}

void TFixedWidthDelimiterController::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    setGeometry(ALeft, ATop, AWidth, AHeight);
    // Qt holds back the resize event of a hidden widget until it is shown, so the parts are laid
    // out here at once.
    LayoutParts();
}

void TFixedWidthDelimiterController::LayoutParts()
{
    const TRect field = GetTextField();
    FHorzScrollBar->setGeometry(field.Left, field.Bottom, field.Width(), ScrollBarThickness);
    FVertScrollBar->setGeometry(field.Right, field.Top, ScrollBarThickness, field.Height());
    // The numbers of characters and lines that fit depend on the new size.
    UpdateScrollBars();
}

void TFixedWidthDelimiterController::UpdateScrollBars()
{
    const int32_t charsX = GetNoOfPossibleCharsX();
    const int32_t charsY = GetNoOfPossibleCharsY();
    // Once everything fits, the view goes back to the first character and line.
    if (charsX >= FMaxLengthOfRows)
        FStartPosX = 1;
    if (charsY >= Count(FLines))
        FStartPosY = 1;
    ShowRange(FHorzScrollBar, charsX < FMaxLengthOfRows, FMaxLengthOfRows, charsX, FStartPosX);
    ShowRange(FVertScrollBar, charsY < Count(FLines), Count(FLines), charsY, FStartPosY);
    // A wider view lowers the maximum: at 100 characters, growing from 40 to 80 visible ones moves
    // a start of 61 back to 21.
    FStartPosX = std::max(1, std::min(FStartPosX, FHorzScrollBar->maximum()));
    FStartPosY = std::max(1, std::min(FStartPosY, FVertScrollBar->maximum()));
}

void TFixedWidthDelimiterController::ToggleBreak(int32_t X, int32_t Y)
{
    const TRect field = GetTextField();
    // Y may lie above the field, so that a click on the ruler counts too.
    if (!FEnableChangeDelimiters || X < field.Left || X >= field.Right || Y < 0 || Y >= field.Bottom)
        return;
    const int32_t charWidth = GetCharExtent().cx;
    // Rounds to the nearest boundary and gives the number of the character behind it. With
    // characters 10 wide and the view at 1, X = 57 gives (47 + 5) / 10 + 1 = 6, the break after
    // character 5.
    const int32_t p = (X - field.Left + charWidth / 2) / charWidth + FStartPosX;
    if (p >= FMaxLengthOfRows)
        return;
    int32_t start = 1;
    for (size_t i = 0; i < FFixedColumns.size(); ++i) {
        const int32_t width = FFixedColumns[i].WidthInChars;
        // Tested before the split below, because a position on a break is also the first character
        // of the next column.
        if (start + width == p) {
            // The break after this column goes; the next column takes its characters.
            FFixedColumns.erase(FFixedColumns.begin() + static_cast<std::ptrdiff_t>(i));
            // Widths 5, 10, 5 with p = 6 become 15, 5. After the last column there is none to
            // widen, and its characters join the remaining text.
            if (i < FFixedColumns.size())
                FFixedColumns[i].WidthInChars = static_cast<uint16_t>(FFixedColumns[i].WidthInChars + width);
            ColumnsChanged();
            return;
        }
        if (p >= start && p < start + width) {
            // The column is shortened before the insertion moves it to i + 1. Widths 5, 10 with p
            // = 9 become 5, 3, 7, so later breaks stay in place.
            FFixedColumns[i].WidthInChars = static_cast<uint16_t>(start + width - p);
            FFixedColumns.insert(FFixedColumns.begin() + static_cast<std::ptrdiff_t>(i),
                                 TFixedColumn{static_cast<uint16_t>(p - start)});
            ColumnsChanged();
            return;
        }
        start += width;
    }
    // The click lies behind the last break, so a new column runs from there: width 5 with p = 13
    // becomes 5, 7.
    FFixedColumns.push_back({static_cast<uint16_t>(p - start)});
    ColumnsChanged();
}

void TFixedWidthDelimiterController::ColumnsChanged()
{
    if (OnColumnsChanged)
        OnColumnsChanged(this);
    update();
}

void TFixedWidthDelimiterController::Paint(TCanvas &Canvas) const
{
    const TRect field = GetTextField();
    const TSize charExtent = GetCharExtent();
    Canvas.Pen() = TPen();
    Canvas.Brush() = TBrush{clWhite, bsSolid};
    Canvas.Rectangle(field);

    Canvas.SetFont(GetLineFont());
    Canvas.Brush().Style = bsClear;
    {
        // The clip ends with this block, since the ruler and the break lines reach above the
        // field.
        const TClipScope clip(Canvas, field);
        // One more than fits whole, so that a character cut by the right edge is still drawn in
        // part.
        const int32_t visible = GetNoOfPossibleCharsX() + 1;
        int32_t y = field.Top;
        for (int32_t line = FStartPosY - 1; line < Count(FLines) && y < field.Bottom; ++line) {
            Canvas.TextOut(field.Left, y, FLines[line].mid(FStartPosX - 1, visible));
            y += charExtent.cy;
        }
    }
    PaintRuler(Canvas, field, charExtent.cx);

    Canvas.Pen() = TPen();
    const int32_t shown = GetNoOfPossibleCharsX();
    int32_t position = 1;
    for (const TFixedColumn &column : FFixedColumns) {
        position += column.WidthInChars;
        // Breaks on the left or right edge of the view are left out. At view position 1, a first
        // width of 5 gives position 6 and a line five characters from the left.
        if (position > FStartPosX && position < FStartPosX + shown) {
            const int32_t x = field.Left + (position - FStartPosX) * charExtent.cx;
            Canvas.MoveTo(x, field.Top - 5);
            Canvas.LineTo(x, field.Bottom);
        }
    }
}

void TFixedWidthDelimiterController::PaintRuler(TCanvas &Canvas, const TRect &Field, int32_t CharWidth) const
{
    Canvas.Pen() = TPen{clWhite};
    Canvas.MoveTo(Field.Left, Field.Top - 4);
    Canvas.LineTo(Field.Right, Field.Top - 4);
    Canvas.Pen() = TPen();
    Canvas.MoveTo(Field.Left, Field.Top - 5);
    Canvas.LineTo(Field.Right, Field.Top - 5);
    for (int32_t k = 0; k <= GetNoOfPossibleCharsX(); ++k) {
        const int32_t x = Field.Left + k * CharWidth;
        // The boundary after character n; every tenth one is numbered.
        const int32_t n = FStartPosX - 1 + k;
        // Boundary 0, before the first character, gets no number. With the view at 8, the mark at
        // k = 3 is boundary 7 + 3 = 10 and is numbered.
        const bool tenth = n > 0 && n % 10 == 0;
        Canvas.MoveTo(x, Field.Top - 5);
        Canvas.LineTo(x, Field.Top - (tenth ? 11 : 9));
        if (tenth) {
            const QString number = QString::number(n);
            const TSize extent = Canvas.TextExtent(number);
            Canvas.TextOut(x - extent.cx / 2, Field.Top - 10 - extent.cy, number);
        }
    }
}

void TFixedWidthDelimiterController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    TQtCanvas canvas(painter);
    Paint(canvas);
}

void TFixedWidthDelimiterController::mouseReleaseEvent(QMouseEvent *Event)
{
    const QPoint pos = Event->position().toPoint();
    ToggleBreak(pos.x(), pos.y());
}

void TFixedWidthDelimiterController::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    LayoutParts();
}
