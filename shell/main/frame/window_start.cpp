// The main window's set-up at creation, once its parts have made their components.

#include "shell/main/frame/frame_part.h"

#include "care/dialogs/template_folder.h"
#include "core/browse/tree_view_controller.h"
#include "core/environment/edition_switches.h"
#include "core/environment/settings_paths.h"
#include "core/units/unit_converter.h"
#include "shell/app/hint_pause.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/screen_cursors.h"
#include "shell/main/main_form.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/settings/vorel_state_control.h"
#include "shell/templates/template_controller.h"
#include "sources/patients/patient_manager.h"
#include "sources/readers/monitoring/ulvar_reader.h"
#include "sources/readers/reader_set.h"

#include <QApplication>
#include <QMdiArea>
#include <QPointer>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <memory>
#include <vector>

namespace {

constexpr int32_t MainHelpContext = 1018;

// The frame's colour: the MDI area, both tab bars and the splitter.
const QColor WindowColour(13, 96, 179);

} // namespace

void TFramePart::FormCreate()
{
    // 1. Title and hint time.
    QGuiApplication::setApplicationDisplayName(EditionName);
    FWindow.setWindowTitle(EditionName);
    InstallHintPause(HintHidePauseMs);
    // 2. The template controller's series reduction, the edition's.
    FWindow.TemplatePages().TemplateController1().ReduceSeries = SeriesReduction;
    FWindow.TemplatePages().TemplateController1().ReduceTimeLimit = ReduceTimeLimitDays;
    // The care dialogs keep their templates in the same folder as the plot templates.
    SetTemplateFolderSource([window = QPointer<TfrmMain>(&FWindow)] {
        const QString path = window ? window->TemplatePages().TemplatePath() : QString();
        return path.isEmpty() ? UserDataFolder + QStringLiteral("Template/") : path;
    });
    // 3. The caption timer.
    FTimer1->start();
    // 4. Help.
    FHelpFile = QCoreApplication::applicationDirPath() + QStringLiteral("/JUXvorel.html");
    FHelpContext = MainHelpContext;
    // 5. The settings store.
    FVorelStateControl = new TVorelStateControl(FWindow);
    // 6. Colours.
    ApplyWindowColour();
    // 7. The list of added branch browsers is DiscBrowsers.
    // 8. Cursors.
    LoadProgramCursors();
    FCursorInside = 0;
    // 9. Undo.
    FWindow.DataRoad().CreateUndoList();
    // 10. Settings.
    FStatusBar1->clearMessage();
    FVorelStateControl->LoadAllSettings();
    // 11. The data browser.
    FWindow.DataBrowser().RebuildTree();
    // 12. and 14. Files dropped from the desktop, the clipboard's changes; the caption timer and
    // the end of the session.
    ConnectOutsideWorld();
    // 13. Active patients and the default unit conversions.
    FWindow.Bedside().PatientManager1().LoadActivePatients(false);
    FWindow.DataRoad().UnitConverter1().LoadDefaultConversions();
    // 15. The math plug-ins.
    FillMathPluginMenus();
    // 16. With template and patient tabs the status bar is hidden.
    FStatusBar1->setVisible(!TemplateAndPatientTabs);
    // 17. The monitoring system's research data.
    FWindow.DataBrowser().Readers().UlvarReader1()->SetResearchDataEnabled(MonitoringResearchData);
}

void TFramePart::ApplyWindowColour()
{
    FMDIArea->setBackground(WindowColour);
    std::vector<QWidget *> coloured{&FWindow.TemplatePages().TabControlPatients(),
                                    &FWindow.TemplatePages().TabSetTemplate()};
    // Only the splitter's handles take the colour: given to the splitter, it would pass to every
    // window of the work area, and a style sheet would restyle each of them.
    for (int i = 0; i < FSplitterTreeView->count(); ++i) {
        QSplitterHandle *handle = FSplitterTreeView->handle(i);
        handle->setAutoFillBackground(true);
        coloured.push_back(handle);
    }
    for (QWidget *widget : coloured) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, WindowColour);
        palette.setColor(QPalette::Button, WindowColour);
        widget->setPalette(palette);
    }
}
