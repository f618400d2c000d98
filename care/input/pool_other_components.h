/*
 * Adapts a combo box, a date and time picker pair and a push button to the common pooled control
 * interface, so that calling code can place, parent and reuse them alike. The widgets are held in
 * QPointers, which turn null when a parent deletes them; the typed getters then answer null as
 * well, so callers must check. Each object stores a single callback, and setting a new one
 * replaces the old.
 */
#pragma once

#include "care/input/pool_component.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <memory>

class TEditorActivityFilter;

// A combo box: editable with AllowCustom, else a list to pick from.
class TPoolComponent_DropDown : public TAbstractPoolComponent
{
public:
    // Makes the combo box at once, without a parent; entries are left to the caller, who reaches
    // it through GetDropDown.
    explicit TPoolComponent_DropDown(bool AllowCustom = false);
    ~TPoolComponent_DropDown() override;
    QString ClassName() const override { return QStringLiteral("TPoolComponent_DropDown"); }

    bool GetAllowCustom() const { return FAllowCustom; }
    // Can be switched at any time; the flag is kept even when the combo box has gone.
    void SetAllowCustom(bool Value);
    QComboBox *GetDropDown() const { return qobject_cast<QComboBox *>(FDropDown.data()); }

protected:
    // The combo box keeps the size it has, as there is no caption to fit.
    void DoAdjustSize(TCanvas &) override {}
    int32_t DoGetWidth() const override;
    // An empty function switches reporting off, since the signal handlers test it before the call.
    void DoSetEventHandler(const TControlNotifyEvent &Event) override { FOnChange = Event; }
    std::vector<QWidget *> HeldControls() const override;

private:
    bool FAllowCustom;
    // Typed as QWidget because FreeControl takes a reference to exactly this pointer type;
    // GetDropDown casts back.
    QPointer<QWidget> FDropDown;
    TControlNotifyEvent FOnChange;
};

// A date picker and a time picker, both preset to now.
class TPoolComponent_DateTime : public TAbstractPoolComponent
{
public:
    TPoolComponent_DateTime();
    // Defined in the .cpp, where TEditorActivityFilter is a complete type, as the unique_ptr needs
    // for deleting it.
    ~TPoolComponent_DateTime() override;
    QString ClassName() const override { return QStringLiteral("TPoolComponent_DateTime"); }

    QDateEdit *GetdtpickerDate() const { return qobject_cast<QDateEdit *>(FdtpickerDate.data()); }
    QTimeEdit *GetdtpickerTime() const { return qobject_cast<QTimeEdit *>(FdtpickerTime.data()); }

protected:
    // Both pickers the row height high.
    void DoAdjustSize(TCanvas &Canvas) override;
    int32_t DoGetWidth() const override;
    void DoSetEventHandler(const TControlNotifyEvent &Event) override { FOnClick = Event; }
    std::vector<QWidget *> HeldControls() const override;

private:
    // Made before the pickers, which the constructor hands to its Watch.
    std::unique_ptr<TEditorActivityFilter> FClicks;
    QPointer<QWidget> FdtpickerDate;
    QPointer<QWidget> FdtpickerTime;
    TControlNotifyEvent FOnClick;
};

// A push button, captionless until told.
class TPoolComponent_TButton : public TAbstractPoolComponent
{
public:
    TPoolComponent_TButton();
    ~TPoolComponent_TButton() override;
    QString ClassName() const override { return QStringLiteral("TPoolComponent_TButton"); }

    QPushButton *GetComponent() const { return qobject_cast<QPushButton *>(FComponent.data()); }

protected:
    QString DoGetCaption() const override;
    void DoSetCaption(const QString &Value) override;
    // The row height - 1 high; the caption's width + 4 half character widths wide.
    void DoAdjustSize(TCanvas &Canvas) override;
    int32_t DoGetWidth() const override;
    void DoSetEventHandler(const TControlNotifyEvent &Event) override { FOnClick = Event; }
    std::vector<QWidget *> HeldControls() const override;

private:
    QPointer<QWidget> FComponent;
    TControlNotifyEvent FOnClick;
};
