#pragma once

#include "core/datasets/qyv_data_set.h"
#include "core/points/xy_point.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "core/series/serie_registry.h"
#include "core/series/series_kinds_registry.h"
#include "platform/base/tdatetime.h"
#include "platform/base/ui_services.h"
#include "sources/saved_files/save_it.h"
#include "support/core/checksummed_streams.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

// The header fold 3 as Save writes it: kind, extra information, then the identity when given.
inline QByteArray HeaderFold(int32_t kind, int32_t extra, const QString &id = {}, const QString &lastName = {})
{
    QByteArray items = IntegerItem(2, kind) + IntegerItem(30, extra);
    if (!id.isEmpty())
        items += Utf16StringItem(203, id);
    if (!lastName.isEmpty())
        items += Utf16StringItem(204, lastName);
    return ChecksummedFold(3, items);
}

// Saved files in a temporary folder, with the series classes registered and messages recorded.
class SavedFilesTest : public testing::Test
{
protected:
    SavedFilesTest()
    {
        RegisterSeriesClasses();
        RegisterSeriesKinds();
        auto ui = std::make_unique<RecordingUIServices>();
        UI = ui.get();
        SetUIServices(std::move(ui));
    }
    ~SavedFilesTest() override { SetUIServices(nullptr); }

    QString PathOf(const QString &Name) const { return Folder.filePath(Name); }
    // Writes Bytes as the file Name and points the component at it.
    QString Place(const QString &Name, const QByteArray &Bytes)
    {
        const QString path = PathOf(Name);
        WriteFileBytes(path, Bytes);
        SaveIt.FileName = path;
        return path;
    }

    static std::unique_ptr<TSerie> MakeSerie(const QString &Caption, std::initializer_list<double> Xs)
    {
        auto serie = std::make_unique<TSerie>(nullptr);
        TQyvDataSet &dataSet = *serie->GetDataSet();
        dataSet.SetSilentCaption(Caption);
        double y = 0;
        for (double x : Xs)
            dataSet.AppendPoint(std::make_unique<TXYPoint>(x, ++y));
        dataSet.UpdateDataInformation(nullptr, nullptr);
        return serie;
    }

    template <typename T>
    T *ResultAt(size_t Index) const
    {
        return Index < SaveIt.ResultList.size() ? dynamic_cast<T *>(SaveIt.ResultList[Index].get()) : nullptr;
    }

    QTemporaryDir Folder;
    RecordingUIServices *UI = nullptr;
    TSaveIt SaveIt;
};
