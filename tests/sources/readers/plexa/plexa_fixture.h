/*
 * Builds small PLEXA exports as XML text and provides a fixture that runs the reader on them. The
 * PlexaXml functions nest: measurements go into a recording, recordings and a patient into an
 * admission, admissions into the root. A test writes the bytes with Write, passes the path to
 * BrowseFile and then walks down with Sons or Son until Data gives the series. Items made on the
 * way collect in one list that lives as long as the fixture.
 */
#pragma once

#include "core/browse/browse_item_list.h"
#include "core/browse/disc_browse_item.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/analyzer_points.h"
#include "core/series/plexa_data_series.h"
#include "core/units/unit_converter.h"
#include "platform/base/ui_services.h"
#include "sources/readers/plexa/plexa_items.h"
#include "sources/readers/plexa/plexa_reader.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

// Hand-written pieces of bedside-analyzer exports.
namespace PlexaXml {

// The texts are put in unescaped, so a caller can pass markup as well as plain text. Extra follows
// the concentration, which is the place for optional elements.
inline QByteArray Measurement(const QByteArray &TimeStamp, const QByteArray &Concentration,
                              const QByteArray &Extra = {})
{
    return "<Measurement><TimeStamp>" + TimeStamp + "</TimeStamp><Concentration>" + Concentration + "</Concentration>" +
           Extra + "</Measurement>";
}

inline QByteArray Recording(const QByteArray &Unit, const QByteArray &Location, const QByteArray &Code,
                            const QByteArray &Measurements = {})
{
    return "<Recording Unit=\"" + Unit + "\"><CatheterLocation>" + Location + "</CatheterLocation><AnalyteCode>" +
           Code + "</AnalyteCode><Start>2024-03-05T08:00:00</Start>" + Measurements + "</Recording>";
}

inline QByteArray Patient(const QByteArray &ID, const QByteArray &Last = "Berg", const QByteArray &First = "Ann")
{
    return "<Patient><PatientID>" + ID + "</PatientID><FirstName>" + First + "</FirstName><LastName>" + Last +
           "</LastName></Patient>";
}

// An empty PatientXml leaves the patient out altogether; the note is written as an empty element
// in any case.
inline QByteArray Admission(const QByteArray &UniqueID, const QByteArray &PatientXml, const QByteArray &Recordings,
                            const QByteArray &AdmissionDate = "2024-03-05T07:00:00")
{
    return "<Admission final=\"true\"><UniqueID>" + UniqueID + "</UniqueID><Machine>M</Machine><AdmissionDate>" +
           AdmissionDate + "</AdmissionDate><AdmissionNote/>" + PatientXml + Recordings + "</Admission>";
}

inline QByteArray Plexa(const QByteArray &Admissions, const QByteArray &Version = "1.0")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Plexa version=\"" + Version + "\">" + Admissions +
           "</Plexa>\r\n";
}

} // namespace PlexaXml

// A reader with the built-in unit table, a temporary data folder and a recording UI.
class PlexaReaderTest : public ::testing::Test
{
protected:
    PlexaReaderTest()
    {
        // The unit table is filled before the reader gets the converter.
        Converter.LoadDefaultConversions();
        Reader.SetUnitConverter(&Converter);
        auto ui = std::make_unique<RecordingUIServices>();
        UI = ui.get();
        SetUIServices(std::move(ui));
    }
    ~PlexaReaderTest() override { SetUIServices(nullptr); }

    QString Folder() const { return Dir.path() + QStringLiteral("/"); }
    QString Write(const QString &Name, const QByteArray &Bytes)
    {
        WriteFileBytes(Folder() + Name, Bytes);
        return Folder() + Name;
    }

    // What the reader makes of a file or folder, as sons of Father.
    bool BrowseFile(const QString &FullFileName) { return Reader.BrowseFile(&Father, FullFileName, Items); }
    // The sons of an item the reader made, in a list of their own (freed with the fixture).
    std::vector<TBrowseItem *> Sons(TBrowseItem *Item)
    {
        // Browse adds to the end of the shared list, so the sons are the items from the old count
        // on: with 3 items before and 5 after, they are items 3 and 4.
        const int first = Items.Count();
        Reader.Browse(dynamic_cast<TDiscBrowseItem *>(Item), Items);
        std::vector<TBrowseItem *> sons;
        for (int i = first; i < Items.Count(); ++i)
            sons.push_back(Items[i]);
        return sons;
    }
    TBrowseItem *Son(TBrowseItem *Item, const QString &Caption)
    {
        // Browses the item again on each call, so asking twice for the same son adds its items to
        // the list twice.
        for (TBrowseItem *son : Sons(Item))
            if (son->GetCaption() == Caption)
                return son;
        // Marks the test as failed but does not stop it, so the caller may go on with a null
        // pointer.
        ADD_FAILURE() << "no son " << Caption.toStdString() << " of " << Item->GetCaption().toStdString();
        return nullptr;
    }
    std::vector<std::unique_ptr<TPlexaDataSeries>> Data(TBrowseItem *Item)
    {
        TGetDataResultList results;
        // Starts as another type than the one expected, so a GetData that returns results without
        // setting it is noticed below.
        TGetDataResultType type = gdrtComment;
        EXPECT_TRUE(Reader.GetData(dynamic_cast<TDiscBrowseItem *>(Item), results, type));
        std::vector<std::unique_ptr<TPlexaDataSeries>> series;
        for (auto &result : results) {
            EXPECT_EQ(type, gdrtSeries);
            // Ownership passes from the result list to the returned vector. A result of another
            // class becomes a null entry, which the next check reports.
            series.emplace_back(dynamic_cast<TPlexaDataSeries *>(result.release()));
            EXPECT_NE(series.back(), nullptr);
        }
        return series;
    }
    static QStringList Captions(const std::vector<TBrowseItem *> &List)
    {
        QStringList captions;
        for (const TBrowseItem *item : List)
            captions << item->GetCaption();
        return captions;
    }
    static TPlexaDataPoint *PointOf(const TPlexaDataSeries &Series, int Index)
    {
        // Gives null when the point is of another class. The pointer is for looking only, as the
        // data set keeps the point.
        return dynamic_cast<TPlexaDataPoint *>(Series.GetDataSet()->Get(Index));
    }

    QTemporaryDir Dir;
    // Stands before Reader, which is given its address, and so outlives it.
    TUnitConverter Converter;
    TPlexaReader Reader;
    RecordingUIServices *UI = nullptr;
    // Owns every item made (the list only points at them).
    TDiscBrowseItem Father;
    TBrowseItemList Items;
};
