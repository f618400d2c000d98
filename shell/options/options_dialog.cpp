#include "shell/options/options_dialog.h"

#include "core/axis/axis.h"
#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_item.h"
#include "core/datasets/qyv_data_set.h"
#include "core/environment/edition_switches.h"
#include "core/environment/settings_paths.h"
#include "core/model/connection.h"
#include "core/series/serie_object.h"
#include "platform/base/ui_services.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/main_form.h"
#include "shell/options/external_devices_page.h"
#include "shell/options/parameter_axis_scale.h"
#include "shell/options/zivazazaravaz_page.h"
#include "shell/settings/general_hand_outs.h"
#include "shell/settings/vorel_state_control.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"

#include <QAction>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Half a second in days: a lag that differs by less is the one the fields show.
constexpr double HalfSecondInDays = 0.5 / (24 * 60 * 60);

QPushButton *NewOptionsButton(QWidget &Parent, QAction &Action, const char *Name)
{
    auto *button = new QPushButton(Action.text(), &Parent);
    button->setObjectName(QString::fromLatin1(Name));
    QObject::connect(button, &QPushButton::clicked, &Action, &QAction::trigger);
    return button;
}

QAction *NewOptionsAction(QWidget &Parent, const char *Name, const QString &Caption)
{
    auto *action = new QAction(Caption, &Parent);
    action->setObjectName(QString::fromLatin1(Name));
    return action;
}

} // namespace

TfrmOptions::TfrmOptions(TfrmMain &Main) : QDialog(&Main), FMain(Main)
{
    setWindowTitle(tr("Options"));
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont captionFont = lblCaption->font();
    captionFont.setBold(true);
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.25);
    lblCaption->setFont(captionFont);
    pgctrlOptions = new QTabWidget(this);
    pgctrlOptions->setObjectName(QStringLiteral("pgctrlOptions"));
    // Every page's tab in sight: the dialog is as wide as they need.
    pgctrlOptions->setUsesScrollButtons(false);

    // The presets and the connections are copied; the other pages read their fields straight
    // from the main window's components.
    TVorelStateControl &store = *FMain.GetVorelStateControl();
    for (const std::unique_ptr<TParameterAxisScale> &preset : store.GetListOfParameterAxisScale()) {
        auto copy = std::make_unique<TParameterAxisScale>();
        copy->Assign(*preset);
        InternalListOfParameterAxisScale.push_back(std::move(copy));
    }

    ZivazazaravazPage = new TOptionsZivazazaravazPage;
    ZivazazaravazPage->Show({FMain.ReadQyv600QyxFiles1->UndetectableValues, FMain.ReadQyv600QyxFiles1->AnalysisDelay,
                             FMain.GetCompatibility(), GetDeidentify()});
    ZivazazaravazPage->gboxTimeLag->setVisible(!USEdition);

    TPatientManager &patients = *FMain.PatientManager1;
    for (int32_t i = 0; i < patients.GetPatientLocationsCount(); ++i)
        LocalPatientLocations << patients.GetPatientLocations(i);
    for (const std::unique_ptr<TConnection> &connection : patients.GetMonitorConnections()) {
        auto copy = std::make_unique<TConnection>();
        copy->Assign(*connection);
        LocalMonitorConnections.push_back(std::move(copy));
    }
    ExternalDevicesPage = new TOptionsExternalDevicesPage(LocalPatientLocations, LocalMonitorConnections,
                                                          !patients.GetDataCollectChannels().empty());

    // The parameter list is filled as the page is made.
    ParametersPage = new TOptionsParametersPage(InternalListOfParameterAxisScale, FMain.UnitConverter1);

    AddPage(ParametersPage, tr("Parameters"));
    AddPage(ZivazazaravazPage, tr("Zivazazaravaz"));
    AddPage(ExternalDevicesPage, tr("External Devices"));
    AddPage(new QWidget, tr("Paths"));
    AddPage(new QWidget, EditionName);
    AddPage(new QWidget, tr("Appearance"));
    AddPage(new QWidget, tr("Network"));
    pgctrlOptions->setTabVisible(opExternalDevices, PatientSupportEdition && !USEdition);
    pgctrlOptions->setTabVisible(opNetwork, NetworkPageAndTcpExport);

    BuildButtons();
    auto *form = new QVBoxLayout(this);
    form->addWidget(lblCaption);
    form->addWidget(pgctrlOptions, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnApply);
    form->addLayout(buttons);

    connect(pgctrlOptions, &QTabWidget::currentChanged, this,
            [this](int Index) { lblCaption->setText(pgctrlOptions->tabText(Index)); });
    adjustSize();
    lblCaption->setText(pgctrlOptions->tabText(pgctrlOptions->currentIndex()));
}

TfrmOptions::~TfrmOptions()
{
    if (FRefreshWhenDestroyed)
        Refresh();
    // The pages work on the copies below: they go first.
    delete pgctrlOptions;
}

void TfrmOptions::BuildButtons()
{
    actionOK = NewOptionsAction(*this, "actionOK", tr("OK"));
    actionCancel = NewOptionsAction(*this, "actionCancel", tr("Cancel"));
    actionApply = NewOptionsAction(*this, "actionApply", tr("Apply"));
    connect(actionOK, &QAction::triggered, this, [this] { actionOKExecute(); });
    connect(actionCancel, &QAction::triggered, this, [this] { actionCancelExecute(); });
    connect(actionApply, &QAction::triggered, this, [this] { actionApplyExecute(); });
    btnOK = NewOptionsButton(*this, *actionOK, "btnOK");
    btnCancel = NewOptionsButton(*this, *actionCancel, "btnCancel");
    btnApply = NewOptionsButton(*this, *actionApply, "btnApply");
    // Enter is OK; Escape is the dialog's Cancel.
    btnOK->setDefault(true);
}

void TfrmOptions::AddPage(QWidget *Page, const QString &Caption)
{
    Page->setObjectName(QStringLiteral("tsPage%1").arg(pgctrlOptions->count()));
    pgctrlOptions->addTab(Page, Caption);
}

void TfrmOptions::SetActivePage(int32_t Page)
{
    if (Page >= 0 && Page < pgctrlOptions->count() && pgctrlOptions->isTabVisible(Page))
        pgctrlOptions->setCurrentIndex(Page);
}

int32_t TfrmOptions::GetHelpContext() const
{
    const int index = pgctrlOptions->currentIndex();
    return index >= 0 && index < OptionsPageCount ? PageHelpContexts[static_cast<size_t>(index)] : DialogHelpContext;
}

void TfrmOptions::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmOptions::actionOKExecute()
{
    if (!ApplyAndStore())
        return;
    FRefreshWhenDestroyed = true;
    accept();
}

void TfrmOptions::actionApplyExecute()
{
    if (ApplyAndStore())
        Refresh();
}

void TfrmOptions::actionCancelExecute() { reject(); }

bool TfrmOptions::ApplyAndStore()
{
    try {
        ValidateFields();
        ApplyParameterPresets();
        ApplyZivazazaravazPage();
        ApplyExternalDevices();
        FMain.GetVorelStateControl()->StoreAllSettings(true);
        return true;
    } catch (const std::exception &) {
        // What was applied before the failure stays applied.
        UIServices().ShowMessage(tr("Please check that all fields are valid."), mtError);
        return false;
    }
}

void TfrmOptions::ValidateFields() {}

void TfrmOptions::ApplyParameterPresets()
{
    std::vector<std::unique_ptr<TParameterAxisScale>> &stored =
        FMain.GetVorelStateControl()->GetListOfParameterAxisScale();
    stored.clear();
    for (const std::unique_ptr<TParameterAxisScale> &preset : InternalListOfParameterAxisScale) {
        auto copy = std::make_unique<TParameterAxisScale>();
        copy->Assign(*preset);
        stored.push_back(std::move(copy));
    }
}

void TfrmOptions::ApplyZivazazaravazPage()
{
    const TZivazazaravazChoices choices = ZivazazaravazPage->Choices();
    TReadQyv600QyxFiles &analyzer = *FMain.ReadQyv600QyxFiles1;
    if (std::abs(choices.AnalysisDelay - analyzer.AnalysisDelay) >= HalfSecondInDays) {
        analyzer.AnalysisDelay = choices.AnalysisDelay;
        FAnalysisDelayChanged = true;
    }
    if (choices.UndetectableValues != analyzer.UndetectableValues)
        HandOutUndetectableValues(FMain, choices.UndetectableValues);
    if (choices.Compatibility != FMain.GetCompatibility())
        HandOutCompatibility(FMain, choices.Compatibility);
    if (choices.Deidentify != GetDeidentify())
        SetDeidentify(choices.Deidentify);
}

void TfrmOptions::ApplyExternalDevices()
{
    TPatientManager &patients = *FMain.PatientManager1;
    patients.PatientLocationsClear();
    for (const QString &location : LocalPatientLocations)
        patients.SetPatientLocations(-1, location);
    std::vector<std::unique_ptr<TConnection>> &connections = patients.GetMonitorConnections();
    connections.clear();
    for (const std::unique_ptr<TConnection> &connection : LocalMonitorConnections) {
        auto copy = std::make_unique<TConnection>();
        copy->Assign(*connection);
        connections.push_back(std::move(copy));
    }
}

void TfrmOptions::Refresh()
{
    FMain.BroadCastAllSimple(WM_AXIS_OPTIONS_CHANGED, 0, 0);
    if (FAnalysisDelayChanged)
        RefreshAnalysisDelay();
}

void TfrmOptions::RefreshAnalysisDelay()
{
    FAnalysisDelayChanged = false;
    if (TfrmSerieCanvas *history = GetSerieCanvas()) {
        TVeltrascanDataMotor &motor = *history->VeltrascanDataMotor1;
        const double delay = FMain.ReadQyv600QyxFiles1->AnalysisDelay;
        for (TSerieObject *serie : motor.GetSerieList()) {
            TQyvDataSet *dataSet = serie->GetDataSet();
            if (dataSet && dynamic_cast<const TZivazazaravazData *>(dataSet->GetVariable())) {
                dataSet->SetAnalysisDelay(delay);
                motor.AddSerieToWorkList(serie);
            }
        }
    }
    FMain.DoDelayedUpdateSeries(false, true);
}
