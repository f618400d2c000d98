// The main window's set-up at creation.

#include "shell/main/main_form.h"

#include "care/dialogs/template_folder.h"
#include "core/browse/tree_view_controller.h"
#include "core/environment/edition_switches.h"
#include "core/environment/settings_paths.h"
#include "core/units/unit_converter.h"
#include "shell/app/hint_pause.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/screen_cursors.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/settings/vorel_state_control.h"
#include "shell/templates/template_controller.h"
#include "sources/patients/patient_manager.h"
#include "sources/readers/monitoring/ulvar_reader.h"
#include "sources/readers/reader_set.h"

#include <QApplication>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <memory>

namespace {

constexpr int32_t MainHelpContext = 1018;

} // namespace

void TfrmMain::FormCreate()
{
    // 1. Title and hint time.
    QGuiApplication::setApplicationDisplayName(EditionName);
    setWindowTitle(EditionName);
    InstallHintPause(HintHidePauseMs);
    // 2. The template controller's series reduction, the edition's.
    TemplatePages().TemplateController1().ReduceSeries = SeriesReduction;
    TemplatePages().TemplateController1().ReduceTimeLimit = ReduceTimeLimitDays;
    // The care dialogs keep their templates in the same folder as the plot templates.
    SetTemplateFolderSource([window = QPointer<TfrmMain>(this)] {
        const QString path = window ? window->GetTemplatePath() : QString();
        return path.isEmpty() ? UserDataFolder + QStringLiteral("Template/") : path;
    });
    // 3. The caption timer.
    Frame().Timer1()->start();
    // 4. Help.
    Frame().SetHelpFile(QCoreApplication::applicationDirPath() + QStringLiteral("/JUXvorel.html"));
    Frame().SetHelpContext(MainHelpContext);
    // 5. The settings store.
    Frame().SetVorelStateControl(new TVorelStateControl(*this));
    // 6. Colours.
    ApplyWindowColour();
    // 7. The list of added branch browsers is DiscBrowsers.
    // 8. Cursors.
    LoadProgramCursors();
    Frame().SetCursorInside(0);
    // 9. Undo.
    DataRoad().CreateUndoList();
    // 10. Settings.
    Frame().StatusBar1()->clearMessage();
    Frame().VorelStateControl()->LoadAllSettings();
    // 11. The data browser.
    DataBrowser().TreeViewController1()->StartFresh();
    // 12. and 14. Files dropped from the desktop, the clipboard's changes; the caption timer and
    // the end of the session.
    ConnectOutsideWorld();
    // 13. Active patients and the default unit conversions.
    Bedside().PatientManager1().LoadActivePatients(false);
    DataRoad().UnitConverter1().LoadDefaultConversions();
    // 15. The math plug-ins.
    FillMathPluginMenus();
    // 16. With template and patient tabs the status bar is hidden.
    Frame().StatusBar1()->setVisible(!TemplateAndPatientTabs);
    // 17. The monitoring system's research data.
    DataBrowser().Readers().UlvarReader1()->SetResearchDataEnabled(MonitoringResearchData);
}
