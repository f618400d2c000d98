#pragma once

#include "care/input/pool_component.h"
#include "platform/base/tdatetime.h"

#include <QAbstractButton>
#include <memory>

class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QTimeEdit;
class TQyvSpinEdit;
class TEditorActivityFilter;

// A radio button (single sets) or a check box (composite sets) for one care event; none for an
// undefined choice type.
class TPoolComponent_SimpleChoice : public TAbstractPoolComponent
{
public:
    explicit TPoolComponent_SimpleChoice(TChoiceType ChoiceType);
    ~TPoolComponent_SimpleChoice() override;
    QString ClassName() const override { return QStringLiteral("TPoolComponent_SimpleChoice"); }

    TChoiceType GetChoiceType() const { return FChoiceType; }
    // Another type makes the select control of that type anew, at the same place.
    void SetChoiceType(TChoiceType Value);
    QAbstractButton *GetSelectComponent() const { return qobject_cast<QAbstractButton *>(FSelectComponent.data()); }

protected:
    // Without a select control reading the caption raises "... - no component".
    QString DoGetCaption() const override;
    void DoSetCaption(const QString &Value) override;
    // Width: the caption's text width + the row height.
    void DoAdjustSize(TCanvas &Canvas) override;
    bool DoGetChecked() const override;
    void DoSetChecked(bool Value) override;
    int32_t DoGetWidth() const override;
    void DoSetEventHandler(const TControlNotifyEvent &Event) override { FOnChange = Event; }
    std::vector<QWidget *> HeldControls() const override;

    // The kept event with the select control as sender.
    void Notify() const;

private:
    void CreateSelect();

    TChoiceType FChoiceType;
    QPointer<QWidget> FSelectComponent;
    TControlNotifyEvent FOnChange;
};

// A choice with a value editor beside it: a text edit, a spin edit, a numeric edit, or a date
// and a time picker, made by setting CustomDataType. Editing the value checks the choice and
// notifies, as a click on it would.
class TPoolComponent_CustomChoice : public TPoolComponent_SimpleChoice
{
public:
    explicit TPoolComponent_CustomChoice(TChoiceType ChoiceType);
    ~TPoolComponent_CustomChoice() override;
    QString ClassName() const override { return QStringLiteral("TPoolComponent_CustomChoice"); }

    TCustomDataType GetCustomDataType() const { return FCustomDataType; }
    // Makes the editors of the type; the same type again keeps the editors it made.
    void SetCustomDataType(TCustomDataType Value);
    QWidget *GetCustomValueComponent() const { return FCustomValueComponent.data(); }
    QWidget *GetCustomValueComponent2() const { return FCustomValueComponent2.data(); }

    // Each raises "TPoolComponent_CustomChoice.<Get|Set>CustomValueAs<Kind> - no component"
    // when no editor can give or take the value. Texts convert in the user's locale; a text that
    // does not convert reads as 0.
    QString GetCustomValueAsString() const;
    void SetCustomValueAsString(const QString &Value);
    double GetCustomValueAsFloat() const;
    void SetCustomValueAsFloat(double Value);
    int32_t GetCustomValueAsInteger() const;
    void SetCustomValueAsInteger(int32_t Value);
    // The date picker's whole days + the time picker's fraction of a day; without a date picker
    // the smallest date-time, 1 January of the year 100.
    TDateTime GetCustomValueAsDateTime() const;
    void SetCustomValueAsDateTime(TDateTime Value);

protected:
    // Then the first editor is the row height high.
    void DoAdjustSize(TCanvas &Canvas) override;
    int32_t DoGetWidth() const override;
    std::vector<QWidget *> HeldControls() const override;

private:
    QLineEdit *TextEdit() const;
    TQyvSpinEdit *SpinEdit() const;
    QDoubleSpinBox *NumericEdit() const;
    QDateEdit *DatePicker() const;
    QTimeEdit *TimePicker() const;
    void CreateEditors();
    void FreeEditors();
    // Places a new editor after the select control and wires its activity.
    void AddEditor(QPointer<QWidget> &Slot, QWidget *Editor, bool ActivityChecks);
    void CheckAndNotify();

    TCustomDataType FCustomDataType = cdtUndefined;
    std::unique_ptr<TEditorActivityFilter> FCheckingActivity;
    std::unique_ptr<TEditorActivityFilter> FNotifyingActivity;
    QPointer<QWidget> FCustomValueComponent;
    QPointer<QWidget> FCustomValueComponent2;
};
