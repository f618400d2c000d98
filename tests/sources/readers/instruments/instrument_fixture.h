/*
 * Gives the reader tests a temporary folder, short calls around the reader and a form of the
 * points that can be compared and printed. A test writes a file, browses it into Tops, asks for
 * sons, which are listed in SonsMade, and fetches the data of an item, whose points PointsOf
 * copies out. Both lists grow from call to call, so a browsing call returns just the items it
 * added itself.
 */
#pragma once

#include "core/browse/disc_browse_item.h"
#include "core/browse/file_type_reader.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/event_point.h"
#include "core/series/serie_object.h"
#include "platform/base/tdatetime.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A temporary folder for hand-written instrument files and the reader's answers about them.
class InstrumentFiles : public ::testing::Test
{
protected:
    QString Write(const QString &Name, const QByteArray &Bytes)
    {
        const QString full = Dir.path() + QLatin1Char('/') + Name;
        WriteFileBytes(full, Bytes);
        return full;
    }

    // The items the reader makes for the file (without father); the list keeps them.
    std::vector<TDiscBrowseItem *> BrowseFile(TFileTypeReader &Reader, const QString &FullName, bool *Claimed = nullptr)
    {
        // The count before the call marks where the new items start: when one file was browsed
        // earlier, before is 1 and the result begins at index 1.
        const int32_t before = Tops.Count();
        const bool claimed = Reader.BrowseFile(nullptr, FullName, Tops);
        if (Claimed)
            *Claimed = claimed;
        return Discs(Tops, before);
    }
    // The sons the reader makes for Item, in order.
    std::vector<TDiscBrowseItem *> Sons(TFileTypeReader &Reader, TDiscBrowseItem *Item, bool *Result = nullptr)
    {
        const int32_t before = SonsMade.Count();
        const bool result = Reader.Browse(Item, SonsMade);
        if (Result)
            *Result = result;
        return Discs(SonsMade, before);
    }
    // Class name and caption are joined, as in "TLicoxFile:rec.NRX", so that one comparison checks
    // kind, text and order together.
    static std::vector<QString> Captions(const std::vector<TDiscBrowseItem *> &Items)
    {
        std::vector<QString> captions;
        for (const TDiscBrowseItem *item : Items)
            captions.push_back(item->ClassName() + QLatin1Char(':') + item->GetCaption());
        return captions;
    }
    TGetDataResultList GetData(TFileTypeReader &Reader, TDiscBrowseItem *Item, bool *Result = nullptr)
    {
        TGetDataResultList list;
        TGetDataResultType type = gdrtPlot;
        const bool result = Reader.GetData(Item, list, type);
        if (Result)
            *Result = result;
        EXPECT_EQ(type, gdrtPlot) << "the result type stays as the caller set it";
        return list;
    }
    // The series still belongs to List, which must outlive the pointer. An index past the end or
    // an object of another kind gives null.
    static TSerieObject *Serie(const TGetDataResultList &List, size_t Index)
    {
        return Index < List.size() ? dynamic_cast<TSerieObject *>(List[Index].get()) : nullptr;
    }

    QTemporaryDir Dir;
    TBrowseItemList Tops;
    // Sons belong to their fathers; the list only names them.
    TBrowseItemList SonsMade;

private:
    // An item that is no TDiscBrowseItem leaves a null entry instead of being left out, so
    // positions and sizes match the list.
    static std::vector<TDiscBrowseItem *> Discs(const TBrowseItemList &List, int32_t From)
    {
        std::vector<TDiscBrowseItem *> items;
        for (int32_t i = From; i < List.Count(); ++i)
            items.push_back(dynamic_cast<TDiscBrowseItem *>(List[i]));
        return items;
    }
};

// A point as the tests compare it: time, value, ordinal and (for events) text.
struct PointSeen
{
    TDateTime X;
    double Y;
    int32_t Ordinal;
    QString Text;
    // Times and values are compared exactly, with no tolerance, so an expected time has to be
    // computed the way the reader's time comes out; At serves for that.
    friend bool operator==(const PointSeen &, const PointSeen &) = default;
    friend std::ostream &operator<<(std::ostream &Out, const PointSeen &P)
    {
        return Out << "(" << P.X << ", " << P.Y << ", #" << P.Ordinal << ", \"" << P.Text.toStdString() << "\")";
    }
};

// Serie must have a data set. The points are copied, so the result can outlive the series; the
// text stays empty for points that are no events.
inline std::vector<PointSeen> PointsOf(const TSerieObject &Serie)
{
    std::vector<PointSeen> points;
    const TQyvDataSet &dataSet = *Serie.GetDataSet();
    for (int32_t i = 0; i < dataSet.Count(); ++i) {
        const TXYPoint *point = dataSet.Get(i);
        const auto *event = dynamic_cast<const TEventPoint *>(point);
        points.push_back({point->XValue, point->YValue, point->OrdinalNo, event ? event->GetText() : QString()});
    }
    return points;
}

inline TDateTime At(int Year, int Month, int Day, int Hour, int Minute, int Second = 0)
{
    return EncodeDate(Year, Month, Day) + EncodeTime(Hour, Minute, Second, 0);
}
