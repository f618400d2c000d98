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

// "{\rtf1 x}": nine bytes, stored as the first half of a string of nine UTF-16 elements.
inline QByteArray SavedPlotRtf() { return QByteArrayLiteral("{\\rtf1 x}"); }

// A saved plot: window and display items (the window at 15, 25, 400 x 300, caption "Pl", its
// state WindowState: 2 maximised), a horizontal and a vertical axis, a series "S" whose Y
// position (4) lies beyond the axes, an annotation and the comment; patient "P-1", "Doe".
inline QByteArray SavedPlotFile(int32_t WindowState = 2)
{
    const QByteArray comment = Le32(70) + Le32(18 + 4) + Le32(2) + SavedPlotRtf() + QByteArray(9, '\0');
    // Items 141 to 145 of an annotation: bounds 10, 20, 30, 40 and red.
    const QByteArray annotation = Le32(141) + Le32(8) + Le64(10) + Le32(142) + Le32(8) + Le64(20) + Le32(143) +
                                  Le32(8) + Le64(30) + Le32(144) + Le32(8) + Le64(40) + IntegerItem(145, 0xFF);
    const QByteArray plotItems =
        Utf16StringItem(129, "Pl") + IntegerItem(130, 15) + IntegerItem(131, 25) + IntegerItem(133, 300) +
        IntegerItem(132, 400) + IntegerItem(157, 30) + IntegerItem(158, 19) + IntegerItem(80, WindowState) +
        BooleanItem(139, true) + ChecksummedFold(5, QByteArray()) + ChecksummedFold(6, QByteArray()) +
        ChecksummedFold(4, IntegerItem(12, 0) + Utf16StringItem(11, "S") + IntegerItem(13, 4)) +
        ChecksummedFold(140, ChecksummedFold(152, annotation)) + IntegerItem(135, 1) + IntegerItem(136, 1) + comment;
    return ChecksummedFileOfVersion("2.0", HeaderFold(5, 0, "P-1", "Doe") + ChecksummedFold(1001, plotItems));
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
