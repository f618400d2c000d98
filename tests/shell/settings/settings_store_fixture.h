#pragma once

#include "core/axis/axis_defaults.h"
#include "core/browse/browse_item.h"
#include "core/environment/compatibility.h"
#include "core/environment/settings_paths.h"
#include "core/series/series_line_width.h"
#include "platform/base/ui_services.h"
#include "platform/registry/registry.h"
#include "plot/control/serie_colors.h"
#include "shell/app/program_units.h"
#include "shell/main/main_form.h"
#include "shell/settings/vorel_state_control.h"
#include "support/shell/program_fixture.h"

#include <QApplication>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// A settings sandbox whose store can be filled before the main window that loads it is made.
class SettingsStoreTest : public ProgramTest
{
protected:
    void TearDown() override
    {
        Main.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramTest::TearDown();
        // The program-wide settings a load changed.
        InitDefaultSerieColors();
        ResetAxisDefaults();
        SeriesLineWidthInDeciMM = 3;
        UpdateSeriesLineWidthInPixels();
        SetCompatibility(compPLEXA);
        SetDeidentify(false);
    }

    // Fills the key (made when missing) of the current user's store.
    static void Write(const QString &Key, const std::function<void(TRegistry &)> &Fill)
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(Key, true));
        Fill(registry);
        registry.CloseKey();
    }

    void MakeMain()
    {
        Main = std::make_unique<TfrmMain>();
        Main->resize(1000, 700);
    }
    TVorelStateControl &Store() const { return *Main->GetVorelStateControl(); }

    // The saved text of the current user's store.
    QString SavedText() const
    {
        QFile file(Sandbox.UserRegistryFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    std::unique_ptr<TfrmMain> Main;
};
