// The care-event start of the history window: folders, pool and input templates.

#include "shell/history/serie_canvas.h"

#include "care/browse/care_event_reader.h"
#include "care/browse/care_events_switch.h"
#include "care/engine/care_input_engine.h"
#include "core/environment/settings_paths.h"
#include "platform/base/exception.h"
#include "platform/base/owner_only_folder.h"
#include "platform/base/ui_services.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/main_form.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// The definition files directly in Folder, of the extension ".XML" in any case.
QStringList DefinitionFiles(const QString &Folder)
{
    QStringList files;
    for (const QFileInfo &file : QDir(Folder).entryInfoList(QDir::Files))
        if (file.suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
            files << file.absoluteFilePath();
    return files;
}

// Loads every file into the engine as a template; a failure leaves a blank one and is recorded.
void LoadTemplates(TCareInputEngine &Engine, const QStringList &Files, const QString &Folder, QStringList &Failures)
{
    Engine.CreateBlankTemplate();
    try {
        for (const QString &file : Files)
            Engine.LoadTemplate(file);
    } catch (const std::exception &) {
        Engine.CreateBlankTemplate();
        Failures << QCoreApplication::translate("TfrmSerieCanvas", "Could not load files in %1").arg(Folder);
    }
}

// One message for every failure, when there was one. A folder that could not be made leaves no
// definitions, which switches care events off: the user is told why.
void ReportFailures(const QStringList &Failures)
{
    if (Failures.isEmpty())
        return;
    UIServices().ShowMessage(QCoreApplication::translate("TfrmSerieCanvas", "Care Events failed to initialize.  \"%1\"")
                                 .arg(Failures.join(QStringLiteral("\r\n"))),
                             mtError);
}

} // namespace

void TfrmSerieCanvas::InitCareEvents()
{
    // 1. The engines and the reader share the pool.
    CareInputEngine->SetCategoryPool(CategoryPool);
    CareInputEngine->SetOnceOnlyData(false);
    CareInputEngineOnceOnly->SetCategoryPool(CategoryPool);
    CareInputEngineOnceOnly->SetOnceOnlyData(true);
    FMain.DataBrowser().SetCareEventCategoryPool(CategoryPool);

    // 2. The folders and the definitions in them.
    const QString care = UserDataFolder + QStringLiteral("Care/");
    const QString onceOnly = care + QStringLiteral("OnceOnly/");
    const QString episodic = care + QStringLiteral("Episodic/");
    const QString pool = care + QStringLiteral("Pool/");
    QStringList failures;
    QStringList onceOnlyFiles;
    QStringList episodicFiles;
    bool created = true;
    for (const QString &folder : {care, onceOnly, episodic, pool})
        created = MakeOwnerOnlyFolder(folder) && created;
    if (created) {
        onceOnlyFiles = DefinitionFiles(onceOnly);
        episodicFiles = DefinitionFiles(episodic);
    } else {
        failures << tr("Could not create files in %1").arg(care);
    }
    // 3. The pool's file.
    CategoryPool->SetFileName(pool + QStringLiteral("CategoryPool.xml"));
    // 4. Without definitions there are no care events this run.
    if (onceOnlyFiles.isEmpty() && episodicFiles.isEmpty()) {
        SetCareEventsOn(false);
        ReportFailures(failures);
        return;
    }
    // 5. The pool, then the templates.
    try {
        CategoryPool->Load();
    } catch (const std::exception &) {
        CategoryPool->Clear();
        failures << tr("Could not load file %1").arg(CategoryPool->GetFileName());
    }
    LoadTemplates(*CareInputEngine, episodicFiles, episodic, failures);
    LoadTemplates(*CareInputEngineOnceOnly, onceOnlyFiles, onceOnly, failures);
    // 6. One message for every failure.
    ReportFailures(failures);
}
