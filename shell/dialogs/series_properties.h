#pragma once

#include "core/series/serie_object.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class TfrmMain;
class TQyvColorBox;
class TQyvNumberEdit;
class TQyvObjectPlot;
class TQyvRelativeTimeEdit;
class TQyvSpinEdit;

// "Series Properties": the display and data settings of one or several series of a plot at
// once. A setting the listed series differ in shows grayed (or empty) and is left to each series
// unless the user changes it. The plot window fills ModifyingSerieList and Plot, then Execute.
class TfrmSeriesProperties : public QDialog
{
public:
    static constexpr int HelpContext = 1028;

    explicit TfrmSeriesProperties(TfrmMain &Main, QWidget *Parent = nullptr);
    ~TfrmSeriesProperties() override;

    // Fills the pages from the listed series, then shows the dialog modally.
    int Execute();
    // The pages from ModifyingSerieList and Plot.
    void FormShow();
    // Writes the settings into the listed series; false when a field stopped it (the dialog then
    // stays open with that field focused).
    bool Apply();
    void btnOKClick();
    void bbtnApplyClick();
    void btnCancelClick();

    bool AllHasBeenInitialized = false;
    bool ATSerie = true;
    bool OffSetHasChanged = false;
    bool SerieCaptionHasChanged = false;
    bool SyncPointHasChanged = false;
    bool WellDefinedSyncPointFormat = false;
    // Not owned.
    std::vector<TSerieObject *> ModifyingSerieList;
    TQyvObjectPlot *Plot = nullptr;

    QLineEdit *editName;
    QTabWidget *PageControl;
    QWidget *tabDisplay;
    QWidget *tabData;
    QWidget *tabParameter;
    QWidget *tabInfo;
    QCheckBox *cboxPoints;
    QCheckBox *cboxLine;
    QCheckBox *cboxStep;
    QCheckBox *cboxFilled;
    QCheckBox *cboxBar;
    QCheckBox *cboxShowMean;
    QCheckBox *cboxMA;
    QCheckBox *cboxAutomatic;
    QCheckBox *cboxCustomColor;
    TQyvSpinEdit *seditMA;
    QLabel *lblNoOfMAPoints;
    TQyvColorBox *colorBoxSeriesColor;
    QLineEdit *editIndex100;
    QLabel *lblIndex100;
    TQyvRelativeTimeEdit *relTimeEditOffset;
    TQyvSpinEdit *seditOrdinalOffset;
    TQyvNumberEdit *numeditValueOffset;
    QLabel *lblOffSet;
    QDateEdit *dtpickerSyncDate;
    QTimeEdit *dtpickerSyncTime;
    TQyvRelativeTimeEdit *relTimeEditSync;
    TQyvSpinEdit *seditOrdinalSync;
    TQyvNumberEdit *numeditValueSync;
    QLabel *lblSyncPoint;
    QComboBox *cboxParameterName;
    QComboBox *cboxParameterUnit;
    QComboBox *cboxParameterMeasurementPlace;
    QPlainTextEdit *richeditInformation;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QPushButton *bbtnApply;

private:
    struct TPlotTypeBox
    {
        QCheckBox *Box;
        TPlotTypes Flag;
    };
    // What the listed series share, gathered by FormShow for Apply.
    struct TShownValues
    {
        bool MovingAveragesAgree = true;
        bool MovingAverageChanged = false;
        QString ParameterName;
        QString ParameterUnit;
        QString ParameterPlace;
    };

    void BuildWidgets();
    QWidget *BuildDisplayPage();
    QWidget *BuildDataPage();
    QWidget *BuildParameterPage();
    void ConnectHandlers();

    // What the listed series hold: the first one's values and whether the others agree.
    struct TGathered
    {
        TPlotTypesSet PlotTypes;
        TPlotTypesSet MixedPlotTypes;
        bool CustomColor = false;
        bool CustomColorMixed = false;
        double Offset = 0;
        bool OffsetsAgree = true;
        QString Caption;
        bool CaptionsAgree = true;
        double SyncPoint = 0;
        bool SyncPointsAgree = true;
        TTheSerieAxisCapabilities SharedXFormats;
        double Index100 = 100;
        bool Index100Agree = true;
        // The last plain series' value.
        int32_t MovingAverage = 10;
    };

    // Show steps.
    TGathered Gather();
    void ShowOffsetEditors(TSerieAxisCapabilities Format, double Offset, bool OffsetsAgree);
    void ShowSyncEditors(TSerieAxisCapabilities Format, TTheSerieAxisCapabilities Shared, double SyncPoint,
                         bool SyncPointsAgree);
    void ShowParameterPage();
    void ShowInformation();

    // Change handlers.
    // Base colour of a field: window colour, or button face for a value the series differ in.
    static void ShowWindowColor(QWidget *Field, bool WindowColor);
    void EnableMovingAverageSpin();
    void OffsetChanged();
    void SyncPointChanged();
    void CustomColorClicked();
    void PointsClicked();
    void AutomaticPointsClicked();

    // Apply steps.
    double VisibleOffset() const;
    double VisibleSyncPoint() const;
    void ApplyColor(TSerieObject &Serie) const;
    void ApplyPlotTypes(TSerieObject &Serie) const;
    void ApplyName(TSerieObject &Serie) const;
    void ApplyParameter(TSerieObject &Serie) const;
    // The colour a series without its own takes, by its plot position.
    TColor DefaultColorOf(const TSerieObject &Serie) const;

    TfrmMain &FMain;
    std::vector<TPlotTypeBox> FPlotTypeBoxes;
    TShownValues FShown;
};
