/*
 * Lets the user choose the plots' colours, line widths, axis labels and font, and hands them over
 * as one TAppearanceChoices. Show copies the given choices into FColors and sets the widgets;
 * Choices starts from FColors and lays the widgets' values over it. Colours picked in a dialog go
 * straight into FColors, while widths, labels and font live in their widgets until Choices is
 * called. The curve list's delegate reads FColors through a reference, so a repaint is enough to
 * show a new colour. Font changes run through UpdateSample, which redraws the sample text.
 */
#include "shell/options/appearance_page.h"

#include "platform/canvas/canvas_units.h"
#include "shell/services/dialog_services.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Pixels from an item's left edge: the sample covers 4 to 14 and the text starts at 18, which
// leaves a gap of 4. Both delegates share these, so their lists line up.
constexpr int AppearanceTextLeft = 18;
constexpr int AppearanceSampleLeft = 4;
constexpr int AppearanceSampleLength = 10;
constexpr int AppearanceSampleInset = 4;

// A width item: a sample line of the width on white, the text beside it.
class TWidthItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Paints the whole item without the base class, so the selection has to be drawn here too.
    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        const QRect r = Option.rect;
        Painter->save();
        Painter->fillRect(r, Qt::white);
        // The width in tenths of a millimetre, which NewWidthList stores as the item's user data.
        const int32_t pen = WidthSamplePixels(Index.data(Qt::UserRole).toInt(), ScreenPixelsPerInch());
        Painter->setClipRect(r.adjusted(0, AppearanceSampleInset, 0, -AppearanceSampleInset));
        Painter->fillRect(QRect(r.left() + AppearanceSampleLeft, r.center().y() - pen / 2, AppearanceSampleLength, pen),
                          Qt::black);
        Painter->setClipping(false);
        Painter->setPen(Qt::black);
        Painter->drawText(r.adjusted(AppearanceTextLeft, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          Index.data().toString());
        // One pixel smaller each way, because drawRect with a one pixel pen covers a pixel more
        // than the rectangle's width and height.
        if (Option.state & QStyle::State_Selected)
            Painter->drawRect(r.adjusted(0, 0, -1, -1));
        Painter->restore();
    }
};

// A curve item: on the plot-area colour a swatch and the text, both in the curve's colour.
class TCurveItemDelegate : public QStyledItemDelegate
{
public:
    // Colors is kept by reference, not copied: it must outlive the delegate, and later changes to
    // it show at the next paint.
    TCurveItemDelegate(const TAppearanceChoices &Colors, QObject *Parent) : QStyledItemDelegate(Parent), FColors(Colors)
    {
    }
    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        const QRect r = Option.rect;
        // The row is the index of the curve's colour. The page adds one row per entry of
        // SerieColors, in order, which keeps it in range; sorting or extending the list would
        // break this.
        const QColor colour = ToQColor(FColors.SerieColors[static_cast<size_t>(Index.row())]);
        Painter->save();
        Painter->fillRect(r, ToQColor(FColors.PlotAreaColor));
        // Inset at top and bottom alike: a row 17 pixels high gets a swatch of 9.
        Painter->fillRect(QRect(r.left() + AppearanceSampleLeft, r.top() + AppearanceSampleInset,
                                AppearanceSampleLength, r.height() - 2 * AppearanceSampleInset),
                          colour);
        Painter->setPen(colour);
        Painter->drawText(r.adjusted(AppearanceTextLeft, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          Index.data().toString());
        if (Option.state & QStyle::State_Selected) {
            // The pen still has the curve's colour here, so the selection frame sets its own.
            Painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            Painter->drawRect(r.adjusted(0, 0, -1, -1));
        }
        Painter->restore();
    }
    // The height comes from the letter A plus 2 pixels, which makes the rows compact; the width
    // stays the base class's.
    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        return {QStyledItemDelegate::sizeHint(Option, Index).width(),
                Option.fontMetrics.boundingRect(QStringLiteral("A")).height() + 2};
    }

private:
    const TAppearanceChoices &FColors;
};

// Rows follow the order of AppearanceWidthTenths, and Choices uses the row as an index into that
// table, so no row may be added, left out or moved here alone.
QComboBox *NewWidthList(QWidget &Parent, const char *Name)
{
    auto *list = new QComboBox(&Parent);
    list->setObjectName(QString::fromLatin1(Name));
    for (int32_t tenths : AppearanceWidthTenths)
        list->addItem(tenths == 0 ? QCoreApplication::translate("TOptionsAppearancePage", "Thin")
                                  : QStringLiteral("%1 mm").arg(tenths / 10.0, 0, 'f', 1),
                      tenths);
    // A view doesn't take ownership of its delegate; the list as parent does.
    list->setItemDelegate(new TWidthItemDelegate(list));
    return list;
}

} // namespace

// Finds the row for a stored width that may lie between the offered ones. Up to 5 tenths each
// value has its own row, and above that a range shares one: 6 to 9 give row 6, 10 to 14 row 7, 15
// to 19 row 8, and anything larger row 9. So 12 is shown as row 7, while zero and negative widths
// give row 0.
int WidthItemOf(int32_t Tenths)
{
    if (Tenths <= 0)
        return 0;
    if (Tenths <= 5)
        return Tenths;
    if (Tenths <= 9)
        return 6;
    if (Tenths <= 14)
        return 7;
    return Tenths <= 19 ? 8 : 9;
}

// An inch has 254 tenths of a millimetre. At 96 pixels per inch, 10 tenths give 960 / 254, cut to
// 3 pixels; a width of 0 would vanish and is raised to 1.
int32_t WidthSamplePixels(int32_t Tenths, int32_t PixelsPerInch)
{
    return std::max<int32_t>(1, Tenths * PixelsPerInch / 254);
}

TOptionsAppearancePage::TOptionsAppearancePage(QWidget *Parent) : QWidget(Parent)
{
    cboxLineWidth = NewWidthList(*this, "cboxLineWidth");
    cboxAxisWidth = NewWidthList(*this, "cboxAxisWidth");

    gboxChartColors = new QGroupBox(tr("Chart Colors"), this);
    gboxChartColors->setObjectName(QStringLiteral("gboxChartColors"));
    gboxChartColors->setAutoFillBackground(true);
    gboxChartColors->setToolTip(tr("Change chart color"));
    // A group box has no click signal, so eventFilter catches the mouse release.
    gboxChartColors->installEventFilter(this);
    lboxCurveColors = new QListWidget(gboxChartColors);
    lboxCurveColors->setObjectName(QStringLiteral("lboxCurveColors"));
    for (size_t i = 0; i < FColors.SerieColors.size(); ++i)
        lboxCurveColors->addItem(tr("Curve no %1").arg(i + 1));
    // Bound to the member FColors, so the assignment in Show reaches the delegate without making a
    // new one.
    lboxCurveColors->setItemDelegate(new TCurveItemDelegate(FColors, lboxCurveColors));
    actionChangeSerieColor = new QAction(tr("Change Serie Color"), this);
    actionChangeSerieColor->setObjectName(QStringLiteral("actionChangeSerieColor"));
    // With this policy the list's own actions form its context menu, so disabling the action also
    // greys its entry.
    lboxCurveColors->setContextMenuPolicy(Qt::ActionsContextMenu);
    lboxCurveColors->addAction(actionChangeSerieColor);
    btnChartColor = new QPushButton(tr("Chart Color"), gboxChartColors);
    btnChartColor->setObjectName(QStringLiteral("btnChartColor"));
    btnChartColor->setToolTip(tr("Change chart color"));
    btnPlotArea = new QPushButton(tr("Plot Area"), gboxChartColors);
    btnPlotArea->setObjectName(QStringLiteral("btnPlotArea"));
    btnPlotArea->setToolTip(tr("Change the plot area color."));
    auto *colors = new QGridLayout(gboxChartColors);
    colors->addWidget(lboxCurveColors, 0, 0, 3, 1);
    colors->addWidget(btnChartColor, 0, 1);
    colors->addWidget(btnPlotArea, 1, 1);
    connect(actionChangeSerieColor, &QAction::triggered, this, [this] { actionChangeSerieColorExecute(); });
    connect(lboxCurveColors, &QListWidget::itemDoubleClicked, this, [this] { actionChangeSerieColorExecute(); });
    connect(lboxCurveColors, &QListWidget::itemSelectionChanged, this,
            [this] { actionChangeSerieColor->setEnabled(!lboxCurveColors->selectedItems().isEmpty()); });
    // Nothing is selected yet, and the connection above only reports changes.
    actionChangeSerieColor->setEnabled(false);
    connect(btnChartColor, &QPushButton::clicked, this, [this] { btnChartColorClick(); });
    connect(btnPlotArea, &QPushButton::clicked, this, [this] { btnPlotAreaClick(); });

    cboxAxisLabels = new QCheckBox(tr("Axis Labels"), this);
    cboxAxisLabels->setObjectName(QStringLiteral("cboxAxisLabels"));
    cboxFont = new QComboBox(this);
    cboxFont->setObjectName(QStringLiteral("cboxFont"));
    QStringList families = QFontDatabase::families();
    families.sort();
    cboxFont->addItems(families);
    editFontSize = new QLineEdit(this);
    editFontSize->setObjectName(QStringLiteral("editFontSize"));
    // Room for four digits and 12 pixels for the frame and margins.
    editFontSize->setMaximumWidth(editFontSize->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    btnFontSizeUp = new QToolButton(this);
    btnFontSizeUp->setArrowType(Qt::UpArrow);
    btnFontSizeDown = new QToolButton(this);
    btnFontSizeDown->setArrowType(Qt::DownArrow);
    // The up-down stands beside the edit, no taller than it.
    for (QToolButton *button : {btnFontSizeUp, btnFontSizeDown})
        button->setFixedSize(editFontSize->sizeHint().height(), editFontSize->sizeHint().height() / 2);
    lblSample = new QLabel(tr("Sample...123"), this);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->setMinimumHeight(lblSample->fontMetrics().height() * 2);
    connect(btnFontSizeUp, &QToolButton::clicked, this, [this] { StepFontSize(1); });
    connect(btnFontSizeDown, &QToolButton::clicked, this, [this] { StepFontSize(-1); });
    // Typing and the arrow buttons both change the text, so this one connection covers both.
    connect(editFontSize, &QLineEdit::textChanged, this, [this] { UpdateSample(); });
    connect(cboxFont, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });

    auto *widths = new QFormLayout;
    widths->addRow(tr("Series Line Width"), cboxLineWidth);
    widths->addRow(tr("Axis Width"), cboxAxisWidth);
    auto *font = new QHBoxLayout;
    font->addWidget(new QLabel(tr("Font:"), this));
    font->addWidget(cboxFont, 1);
    font->addWidget(editFontSize);
    auto *updown = new QVBoxLayout;
    updown->setSpacing(0);
    font->setSpacing(2);
    updown->addWidget(btnFontSizeUp);
    updown->addWidget(btnFontSizeDown);
    font->addLayout(updown);
    auto *page = new QVBoxLayout(this);
    page->addLayout(widths);
    page->addWidget(gboxChartColors, 1);
    page->addWidget(cboxAxisLabels);
    page->addLayout(font);
    page->addWidget(lblSample);
}

// Receives the group's events because the constructor installed the page as its filter. True ends
// the release here; everything else goes on to the base class.
bool TOptionsAppearancePage::eventFilter(QObject *Watched, QEvent *Event)
{
    // A click on the group itself is the chart colour's.
    if (Watched == gboxChartColors && Event->type() == QEvent::MouseButtonRelease) {
        btnChartColorClick();
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

void TOptionsAppearancePage::Show(const TAppearanceChoices &Choices)
{
    // Taken first, for ShowColors and the curve delegate read FColors rather than Choices.
    FColors = Choices;
    cboxLineWidth->setCurrentIndex(WidthItemOf(Choices.LineWidth));
    cboxAxisWidth->setCurrentIndex(WidthItemOf(Choices.AxisWidth));
    cboxAxisLabels->setChecked(Choices.AxisLabels);
    // A font that isn't installed gives -1, which leaves the box without a selection; Choices then
    // returns an empty name and the sample keeps its family.
    const int font = cboxFont->findText(Choices.FontName);
    cboxFont->setCurrentIndex(font);
    bool isNumber = false;
    const int32_t size = Choices.FontSizeText.toInt(&isNumber);
    // Kept as the sample's size for when the edit holds no number. A text that isn't a number
    // leaves the earlier value.
    FStoredFontSize = isNumber ? size : FStoredFontSize;
    // The arrows' position follows only a size strictly between the two limits; otherwise it stays
    // where it was.
    if (isNumber && size > SmallestFontSize && size < LargestFontSize)
        FUpDownPosition = size;
    editFontSize->setText(Choices.FontSizeText);
    ShowColors();
    // Called directly because the edit and the box signal only real changes: equal text with a new
    // stored size would otherwise leave the sample as it was.
    UpdateSample();
}

TAppearanceChoices TOptionsAppearancePage::Choices() const
{
    // Starting from the copy carries the colours along, and the fields with a widget are then
    // overwritten.
    TAppearanceChoices choices = FColors;
    // A box without a selection has index -1, which is raised to row 0 to stay inside the table.
    choices.LineWidth = AppearanceWidthTenths[static_cast<size_t>(std::max(0, cboxLineWidth->currentIndex()))];
    choices.AxisWidth = AppearanceWidthTenths[static_cast<size_t>(std::max(0, cboxAxisWidth->currentIndex()))];
    choices.AxisLabels = cboxAxisLabels->isChecked();
    choices.FontName = cboxFont->currentIndex() >= 0 ? cboxFont->currentText() : QString();
    // Handed over as typed, so the receiver must expect text that is no number.
    choices.FontSizeText = editFontSize->text();
    return choices;
}

void TOptionsAppearancePage::ShowColors()
{
    // The Window role is what the group fills its background with, since autoFillBackground is on.
    QPalette palette = gboxChartColors->palette();
    palette.setColor(QPalette::Window, ToQColor(FColors.ChartColor));
    gboxChartColors->setPalette(palette);
    // The items themselves haven't changed, so the list wouldn't repaint on its own.
    lboxCurveColors->viewport()->update();
}

void TOptionsAppearancePage::actionChangeSerieColorExecute()
{
    // The row is -1 when the list has no current item, and the test below then leaves before a
    // dialog opens.
    const int row = lboxCurveColors->currentRow();
    if (row < 0 || static_cast<size_t>(row) >= FColors.SerieColors.size())
        return;
    // A reference into FColors, so the chosen colour is stored by the assignment. A dialog that
    // returns no colour leaves the old one.
    TColor &colour = FColors.SerieColors[static_cast<size_t>(row)];
    if (const std::optional<TColor> chosen = DialogServices().Color(colour))
        colour = *chosen;
    ShowColors();
}

void TOptionsAppearancePage::btnChartColorClick()
{
    if (const std::optional<TColor> chosen = DialogServices().Color(FColors.ChartColor))
        FColors.ChartColor = *chosen;
    ShowColors();
}

void TOptionsAppearancePage::btnPlotAreaClick()
{
    if (const std::optional<TColor> chosen = DialogServices().Color(FColors.PlotAreaColor))
        FColors.PlotAreaColor = *chosen;
    ShowColors();
}

// Counts from FUpDownPosition, which Show and earlier steps set. At a limit the clamp holds the
// position, so a further step that way changes nothing.
void TOptionsAppearancePage::StepFontSize(int32_t Step)
{
    FUpDownPosition = std::clamp(FUpDownPosition + Step, SmallestFontSize, LargestFontSize);
    // A changed text signals textChanged, which brings the sample up to date.
    editFontSize->setText(QString::number(FUpDownPosition));
}

void TOptionsAppearancePage::UpdateSample()
{
    bool isNumber = false;
    const int32_t typed = editFontSize->text().trimmed().toInt(&isNumber);
    QFont font = lblSample->font();
    if (cboxFont->currentIndex() >= 0)
        font.setFamily(cboxFont->currentText());
    // Qt wants a point size above 0, so a typed 0 is shown as 1. While the edit is empty or holds
    // no number, the size last stored by Show stands in.
    font.setPointSize(std::max(1, isNumber ? typed : FStoredFontSize));
    lblSample->setFont(font);
}
