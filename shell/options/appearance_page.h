#pragma once

#include "plot/control/serie_colors.h"

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// What the "Appearance" page shows and answers: how plots are drawn.
struct TAppearanceChoices
{
    // Tenths of a millimetre.
    int32_t LineWidth = 3;
    int32_t AxisWidth = 3;
    TColor ChartColor = 0xFFFFFF;
    TColor PlotAreaColor = 0xFFFFFF;
    TSerieColors SerieColors{};
    bool AxisLabels = false;
    QString FontName;
    // As typed; OK and Apply take only a whole number.
    QString FontSizeText;
};

// The widths the two width lists offer, in tenths of a millimetre, and their texts.
inline constexpr std::array<int32_t, 10> AppearanceWidthTenths{0, 1, 2, 3, 4, 5, 7, 10, 15, 20};
// The item a stored width selects: 0 or less "Thin", 1 to 5 the same, 6 to 9 "0.7 mm", 10 to 14
// "1.0 mm", 15 to 19 "1.5 mm", 20 and more "2.0 mm".
int WidthItemOf(int32_t Tenths);
// The pen of a width's sample line on a screen of PixelsPerInch: at least one pixel.
int32_t WidthSamplePixels(int32_t Tenths, int32_t PixelsPerInch);

// The options' "Appearance" page: line and axis widths, the plot's colours, the axis labels and
// the axis font.
class TOptionsAppearancePage : public QWidget
{
public:
    static constexpr int32_t SmallestFontSize = 5;
    static constexpr int32_t LargestFontSize = 20;

    explicit TOptionsAppearancePage(QWidget *Parent = nullptr);

    void Show(const TAppearanceChoices &Choices);
    TAppearanceChoices Choices() const;

    // Colour dialogs: the selected curve's colour, the chart's, the plot area's.
    void actionChangeSerieColorExecute();
    void btnChartColorClick();
    void btnPlotAreaClick();

    QComboBox *cboxLineWidth = nullptr;
    QComboBox *cboxAxisWidth = nullptr;
    QGroupBox *gboxChartColors = nullptr;
    QListWidget *lboxCurveColors = nullptr;
    QAction *actionChangeSerieColor = nullptr;
    QPushButton *btnChartColor = nullptr;
    QPushButton *btnPlotArea = nullptr;
    QCheckBox *cboxAxisLabels = nullptr;
    QComboBox *cboxFont = nullptr;
    QLineEdit *editFontSize = nullptr;
    QToolButton *btnFontSizeUp = nullptr;
    QToolButton *btnFontSizeDown = nullptr;
    QLabel *lblSample = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // The curve list and the group follow the colours.
    void ShowColors();
    void StepFontSize(int32_t Step);
    void UpdateSample();

    TAppearanceChoices FColors;
    // The up-down's own position, from 5 to 20.
    int32_t FUpDownPosition = SmallestFontSize;
    // The size the sample shows while the edit holds no whole number.
    int32_t FStoredFontSize = 10;
};
