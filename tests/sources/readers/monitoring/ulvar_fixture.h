#pragma once

#include "platform/base/tdatetime.h"
#include "platform/base/ui_services.h"
#include "sources/readers/monitoring/ulvar_reader.h"
#include "sources/readers/monitoring/ulvar_sensor.h"
#include "support/file_bytes.h"
#include "ulvar_file_bytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A reader, a temporary folder for the files and a recorder of the messages shown.
class UlvarFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto ui = std::make_unique<RecordingUIServices>();
        UI = ui.get();
        SetUIServices(std::move(ui));
    }
    void TearDown() override { SetUIServices(nullptr); }

    // The file written into the folder, as the browse item of a sensor file.
    std::unique_ptr<TUlvarSensor> Item(const QString &name, const QByteArray &bytes)
    {
        WriteFileBytes(Dir.path() + QLatin1Char('/') + name, bytes);
        auto item = std::make_unique<TUlvarSensor>();
        item->SetPath(Dir.path() + QLatin1Char('/'));
        item->SetFileName(name);
        return item;
    }
    QString FullName(const QString &name) const { return Dir.path() + QLatin1Char('/') + name; }

    QTemporaryDir Dir;
    RecordingUIServices *UI = nullptr;
    TUlvarReader Reader;
};

// Day number of a wall-clock time.
inline TDateTime At(int year, int month, int day, int hour, int minute = 0, int second = 0)
{
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, second, 0);
}

constexpr double kOneMs = 1.0 / 86400000.0;
