#pragma once

#include "platform/base/trect.h"
#include "platform/canvas/canvas.h"
#include "sources/exchange/text_import/parse_sections.h"

#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QScrollBar;

// Where the fixed-width columns of a text table are set: the raw lines in a fixed-pitch font
// under a ruler of character positions, with a line at every column break. A click toggles a
// break at the character boundary nearest to it. Positions count from 1.
class TFixedWidthDelimiterController : public QWidget
{
public:
    using TNotifyEvent = std::function<void(TFixedWidthDelimiterController *Sender)>;

    static constexpr int ScrollBarThickness = 16;

    explicit TFixedWidthDelimiterController(QWidget *AOwner = nullptr);

    const QStringList &GetLines() const { return FLines; }
    // A change of the lines measures them at once only while UpdateImmediatelyAfterLineChanged.
    void SetLines(const QStringList &Value);
    void AddLine(const QString &Line);
    void ClearLines();
    // The widths of the columns but the last, which takes the rest of a line.
    const std::vector<TFixedColumn> &GetFixedColumns() const { return FFixedColumns; }
    void SetFixedColumns(const std::vector<TFixedColumn> &Value);

    int32_t GetMaxLengthOfRows() const { return FMaxLengthOfRows; }
    int32_t GetNoOfPossibleCharsX() const;
    int32_t GetNoOfPossibleCharsY() const;
    int32_t GetStartPosX() const { return FStartPosX; }
    void SetStartPosX(int32_t Value);
    int32_t GetStartPosY() const { return FStartPosY; }
    void SetStartPosY(int32_t Value);
    bool GetEnableChangeDelimiters() const { return FEnableChangeDelimiters; }
    void SetEnableChangeDelimiters(bool Value) { FEnableChangeDelimiters = Value; }
    bool GetUpdateImmediatelyAfterLineChanged() const { return FUpdateImmediatelyAfterLineChanged; }
    void SetUpdateImmediatelyAfterLineChanged(bool Value) { FUpdateImmediatelyAfterLineChanged = Value; }

    // The text field in the control's coordinates, and the extent of one character ("W").
    TRect GetTextField() const;
    TSize GetCharExtent() const;
    // The font the lines are drawn in.
    TFont GetLineFont() const;
    QScrollBar *GetHorzScrollBar() const { return FHorzScrollBar; }
    QScrollBar *GetVertScrollBar() const { return FVertScrollBar; }

    // Measures the longest line, then the scroll bars and the picture follow.
    void UpdateLines();
    // Drops every column that ends at or beyond the longest line.
    void RemoveExtraFixedColumns();
    // Moves and sizes the control and lays out its field and scroll bars.
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);

    // A mouse release at (X, Y): adds or removes the break nearest to it.
    void ToggleBreak(int32_t X, int32_t Y);
    // The whole picture: field, lines, ruler and breaks.
    void Paint(TCanvas &Canvas) const;

    TNotifyEvent OnColumnsChanged;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    void LayoutParts();
    void UpdateScrollBars();
    void PaintRuler(TCanvas &Canvas, const TRect &Field, int32_t CharWidth) const;
    void ColumnsChanged();

    QStringList FLines;
    std::vector<TFixedColumn> FFixedColumns;
    int32_t FMaxLengthOfRows = 0;
    int32_t FStartPosX = 1;
    int32_t FStartPosY = 1;
    bool FEnableChangeDelimiters = true;
    bool FUpdateImmediatelyAfterLineChanged = true;
    QScrollBar *FHorzScrollBar;
    QScrollBar *FVertScrollBar;
};
