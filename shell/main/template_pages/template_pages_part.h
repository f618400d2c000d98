#pragma once

#include "platform/base/scope_exit.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>

class QMenu;
class QTabBar;
class QWidget;
class TIdleDetector;
class TTemplateController;

// The template pages and patient tabs: the template's tabs, its pages' plot windows and the idle return.
// Its components are children of the main window and of its frame, made where the window's
// construction asks for them, so that they keep their place among the window's other components.
class TTemplatePagesPart
{
public:
    TTemplatePagesPart() = default;
    TTemplatePagesPart(const TTemplatePagesPart &) = delete;
    TTemplatePagesPart &operator=(const TTemplatePagesPart &) = delete;

    // The patient tabs, left of the data browser, and the template tabs, under the work area,
    // made in the frame's Parent, which lays them out.
    QTabBar &CreateTabControlPatients(QWidget &Parent);
    QTabBar &CreateTabSetTemplate(QWidget &Parent);
    void CreateIdleDetector(QObject &Owner);
    void CreateTemplateController(QObject &Owner);
    // The template tabs' pop-up, still empty.
    QMenu &CreatePopupJUX(QWidget &Owner);

    QTabBar *TabControlPatients() const { return FTabControlPatients; }
    QTabBar *TabSetTemplate() const { return FTabSetTemplate; }
    TIdleDetector *IdleDetector1() const { return FIdleDetector1; }
    TTemplateController *TemplateController1() const { return FTemplateController1; }
    QMenu *popupJUX() const { return FpopupJUX; }

    // Above 0 while the program itself changes a bar's tabs, whose changes are then not the
    // user's; raised for the life of what the holds answer.
    int32_t TabControlPatientsUpdateSemaphore() const { return FTabControlPatientsUpdateSemaphore; }
    int32_t TabSetTemplateUpdateSemaphore() const { return FTabSetTemplateUpdateSemaphore; }
    [[nodiscard]] auto HoldTabControlPatientsUpdates()
    {
        ++FTabControlPatientsUpdateSemaphore;
        return TScopeExit([this] { --FTabControlPatientsUpdateSemaphore; });
    }
    [[nodiscard]] auto HoldTabSetTemplateUpdates()
    {
        ++FTabSetTemplateUpdateSemaphore;
        return TScopeExit([this] { --FTabSetTemplateUpdateSemaphore; });
    }

    // The template settings dialog while it exists, and what it does when another page shows.
    const QPointer<QWidget> &frmJuxTemplateSettings() const { return FfrmJuxTemplateSettings; }
    void SetfrmJuxTemplateSettings(QWidget *Value);
    const std::function<void()> &OnTemplateSettingsPageShown() const { return FOnTemplateSettingsPageShown; }
    void SetOnTemplateSettingsPageShown(std::function<void()> Value)
    {
        FOnTemplateSettingsPageShown = std::move(Value);
    }
    // How long the idle return's question waits for somebody before the windows are kept.
    int IdleReturnQuestionMs() const { return FIdleReturnQuestionMs; }
    void SetIdleReturnQuestionMs(int Value) { FIdleReturnQuestionMs = Value; }
    // The idle return came while a dialog of the person's was open, and waits for it to close.
    bool IdleReturnWaiting = false;
    // The folder of the templates; a missing trailing "/" is appended.
    const QString &TemplatePath() const { return FTemplatePath; }
    void SetTemplatePath(const QString &Value);

private:
    QTabBar *FTabControlPatients = nullptr;
    QTabBar *FTabSetTemplate = nullptr;
    TIdleDetector *FIdleDetector1 = nullptr;
    TTemplateController *FTemplateController1 = nullptr;
    QMenu *FpopupJUX = nullptr;
    int32_t FTabControlPatientsUpdateSemaphore = 0;
    int32_t FTabSetTemplateUpdateSemaphore = 0;
    QPointer<QWidget> FfrmJuxTemplateSettings;
    std::function<void()> FOnTemplateSettingsPageShown;
    int FIdleReturnQuestionMs = 60000;
    QString FTemplatePath;
};
