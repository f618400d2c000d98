#pragma once

#include "care/input/pool_component.h"
#include "care/occurrences/care_event_occurrence_point.h"

#include <QDialog>
#include <QPointer>
#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class TCategorySeries;

// The small dialog in which one occurrence of a category series is made or changed: one group
// box per care-event set of the series' categorization, with a radio button or check box per
// care event (and a value editor for custom events). The choices change a copy, EditedPoint,
// which the caller takes after OK when its selections are valid.
//
// SetupDialog may run again on the same dialog (one dialog for the program's run, or one per
// edit); it first removes the boxes, the controls and the copy of the last setup.
//
// Ownership: Point and Series are not owned; EditedPoint, the pooled controls and the group
// boxes are the dialog's.
class TfrmCareEventOccurrenceEditor : public QDialog
{
public:
    explicit TfrmCareEventOccurrenceEditor(QWidget *AOwner = nullptr);
    ~TfrmCareEventOccurrenceEditor() override;

    // The occurrence to edit, or nullptr for a new one.
    TCareEventOccurrencePoint *GetPoint() const { return FPoint; }
    void SetPoint(TCareEventOccurrencePoint *Value) { FPoint = Value; }
    TCategorySeries *GetSeries() const { return FSeries; }
    void SetSeries(TCategorySeries *Value) { FSeries = Value; }
    TCareEventOccurrencePoint *GetEditedPoint() const { return FEditedPoint.get(); }
    const std::vector<std::unique_ptr<TAbstractPoolComponent>> &GetPoolComponents() const { return PoolComponents; }
    const std::vector<QPointer<QGroupBox>> &GetGroupBoxes() const { return FGroupBoxes; }
    QLabel *GetlblCategoryDescription() const { return lblCategoryDescription; }
    QPushButton *GetbtnOK() const { return btnOK; }
    QPushButton *GetbtnCancel() const { return btnCancel; }

    // Builds the dialog from the series' categorization, preset from Point.
    void SetupDialog();
    // The handler of every control: the changed choice becomes picks of EditedPoint.
    void ChoiceChanged(QObject *Sender);

private:
    void ClearSetup();
    void AddSetBox(int32_t SetNo);
    void ArrangeGroupBoxes();
    TAbstractPoolComponent *FindPoolComponent(const QObject *Control) const;

    TCareEventOccurrencePoint *FPoint = nullptr;
    TCategorySeries *FSeries = nullptr;
    std::unique_ptr<TCareEventOccurrencePoint> FEditedPoint;
    std::vector<std::unique_ptr<TAbstractPoolComponent>> PoolComponents;
    std::vector<QPointer<QGroupBox>> FGroupBoxes;
    QLabel *lblCategoryDescription;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};
