#pragma once

#include "core/format/format_settings.h"

#include <QWidget>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QTreeWidget;
class TParameterAxisScale;
class TUnitConverter;

using TParameterAxisScaleList = std::vector<std::unique_ptr<TParameterAxisScale>>;

// The options' "Parameters" page: the list of parameter presets and the group that edits the
// selected ones together. It works on the dialog's copies of the presets.
class TOptionsParametersPage : public QWidget
{
public:
    TOptionsParametersPage(TParameterAxisScaleList &Presets, const TUnitConverter *Units, QWidget *Parent = nullptr);

    // Numbers are read and written in the user's form; tests pin it.
    void SetFormatSettings(const FormatSettings &Value) { FSettings = Value; }

    // One row per preset, in the list's order.
    void FillList();
    // The group shows the selection.
    void lviewParametersSelectItem();
    // Frees the presets of the selected rows.
    void actionDeleteExecute();
    // The group's fields write into every selected preset.
    void cboxDisplayedUnitChange();
    void cboxDisplayedNameChange();
    void cboxAxisMaxChange();
    void cboxAxisMinChange();

    QTreeWidget *lviewParameters = nullptr;
    QAction *actionDelete = nullptr;
    QGroupBox *gboxParameter = nullptr;
    QLabel *lblDisplayedUnit = nullptr;
    QLabel *lblDisplayedName = nullptr;
    QLabel *lblAxisMax = nullptr;
    QLabel *lblAxisMin = nullptr;
    QComboBox *cboxDisplayedUnit = nullptr;
    QComboBox *cboxDisplayedName = nullptr;
    QComboBox *cboxAxisMax = nullptr;
    QComboBox *cboxAxisMin = nullptr;

private:
    std::vector<TParameterAxisScale *> SelectedPresets() const;
    void WriteRow(int Row);
    void RewriteSelectedRows();
    // The texts of "Axis Max" or "Axis Min" for the selection.
    void ShowAxisLimit(QComboBox &Box, bool Max, const std::vector<TParameterAxisScale *> &Selection);
    void AxisLimitChange(const QComboBox &Box, bool Max);

    TParameterAxisScaleList &FPresets;
    const TUnitConverter *FUnits;
    FormatSettings FSettings;
    // Set while the group is filled from the selection or writes into the presets: the list
    // then does not read the group again.
    bool FUpdatingGroup = false;
};
