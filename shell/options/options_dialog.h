#pragma once

#include "shell/options/connection_rules.h"
#include "shell/options/parameters_page.h"

#include <QDialog>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QTabWidget;
class TOptionsAppearancePage;
class TOptionsEditionPage;
class TPlotMDIChild;
class TOptionsExternalDevicesPage;
class TOptionsNetworkPage;
class TOptionsPathsPage;
struct TPathsChoices;
class TOptionsZivazazaravazPage;
class TfrmMain;

// The options dialog: the user's settings on seven pages. It works on copies of the main
// window's lists; OK and Apply validate, apply the pages in their order, store every setting
// and refresh the open windows (Apply at once, OK when the dialog goes). Cancel applies nothing
// (what an earlier Apply did stays).
class TfrmOptions : public QDialog
{
public:
    enum TOptionsPage : int32_t {
        opParameters,
        opZivazazaravaz,
        opExternalDevices,
        opPaths,
        opEdition,
        opAppearance,
        opNetwork,
        OptionsPageCount
    };
    static constexpr int32_t DialogHelpContext = 1054;
    // By page; the last page has none of its own and gives the dialog's.
    static constexpr std::array<int32_t, OptionsPageCount> PageHelpContexts{
        1055, 1056, 1057, 1020, 1059, 1060, DialogHelpContext};

    explicit TfrmOptions(TfrmMain &Main);
    ~TfrmOptions() override;
    TfrmOptions(const TfrmOptions &) = delete;
    TfrmOptions &operator=(const TfrmOptions &) = delete;

    // Opens at Page when it is shown; another number leaves the first page.
    void SetActivePage(int32_t Page);
    int32_t GetHelpContext() const;

    // Validate, apply and store; on success the dialog closes and refreshes the windows as it
    // goes. A failure says so and keeps the dialog open.
    void actionOKExecute();
    // The same, refreshing at once and staying open.
    void actionApplyExecute();
    void actionCancelExecute();

    QLabel *lblCaption = nullptr;
    QTabWidget *pgctrlOptions = nullptr;
    TOptionsParametersPage *ParametersPage = nullptr;
    TOptionsZivazazaravazPage *ZivazazaravazPage = nullptr;
    TOptionsExternalDevicesPage *ExternalDevicesPage = nullptr;
    TOptionsPathsPage *PathsPage = nullptr;
    TOptionsEditionPage *EditionPage = nullptr;
    TOptionsAppearancePage *AppearancePage = nullptr;
    TOptionsNetworkPage *NetworkPage = nullptr;
    QAction *actionOK = nullptr;
    QAction *actionCancel = nullptr;
    QAction *actionApply = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnApply = nullptr;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void BuildButtons();
    // The page of that index in the page control, with its caption.
    void AddPage(QWidget *Page, const QString &Caption);
    // Steps of OK and Apply; answers whether every one succeeded, else tells the user.
    bool ApplyAndStore();
    // Raises when a field cannot be applied: a folder that does not exist and was not made, a
    // font size that is not a whole number.
    void ValidateFields();
    // A missing folder is made when the user wants it; else its field is shown, the failure
    // said and raised.
    void EnsureFolderExists(QString Folder, QWidget *Field);
    TPathsChoices CurrentPaths() const;
    void ApplyParameterPresets();
    void ApplyZivazazaravazPage();
    void ApplyExternalDevices();
    void ApplyEditionPage();
    // The desktop's autostart entry of this program is written or deleted as Wanted says.
    void ApplyAutostart(bool Wanted);
    // Every branch made again from the listed start paths, the patient branches and folders.
    void ApplyPathsPage();
    void ApplyAppearancePage();
    void ApplyNetworkPage();
    // What the applied values change in the open windows.
    void Refresh();
    void RefreshAnalysisDelay();
    // A plot whose axis-label switch differs from the main window's takes it and arranges its
    // axes again; the X-interval panel shows while the time scroll bar is enabled.
    void AdjustAxisLabelsVisible();
    std::vector<TPlotMDIChild *> PlotWindows() const;

    TfrmMain &FMain;
    TParameterAxisScaleList InternalListOfParameterAxisScale;
    TConnectionList LocalMonitorConnections;
    QStringList LocalPatientLocations;
    bool FAnalysisDelayChanged = false;
    bool FLineWidthChanged = false;
    bool FAxisWidthChanged = false;
    // OK succeeded: the windows are refreshed when the dialog goes.
    bool FRefreshWhenDestroyed = false;
};
