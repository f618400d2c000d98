#pragma once

// The program's start as the start-up makes it (the splash and its wait left out), for the
// benchmarks of the start.

#include "bench/bench_support.h"
#include "care/dialogs/care_event_occurrence_editor.h"
#include "core/environment/language_manager.h"
#include "core/environment/settings_paths.h"
#include "platform/base/ui_services.h"
#include "shell/app/program_main.h"
#include "shell/app/program_units.h"
#include "shell/app/start_checks.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <memory>

inline void RunUntilIdle()
{
    QEventLoop loop;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     &QEventLoop::quit, Qt::DirectConnection);
    loop.exec();
}

// The program-wide windows as the start-up makes them, in its order, and their ends in reverse.
struct TStartedProgram
{
    std::unique_ptr<TfrmMain> Main;
    std::unique_ptr<TfrmCareEventOccurrenceEditor> OccurrenceEditor;
    std::unique_ptr<TfrmSerieCanvas> History;

    void Start()
    {
        RegisterProgramUnits(std::make_unique<RecordingUIServices>());
        QGuiApplication::setApplicationDisplayName(EditionName);
        const uint32_t language = TLanguageManager::GetLanguage(RegPathGeneral);
        TLanguageManager::SwitchLanguage(language);
        benchmark::DoNotOptimize(IsPrinterInstalled());
        Main = std::make_unique<TfrmMain>();
        OccurrenceEditor = std::make_unique<TfrmCareEventOccurrenceEditor>();
        Main->Frame().NoteLanguage(language);
        History = std::make_unique<TfrmSerieCanvas>(*Main);
        PlaceMainWindow(*Main);
        // What the splash wait would have handled.
        RunUntilIdle();
    }
    void End()
    {
        History.reset();
        OccurrenceEditor.reset();
        Main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
