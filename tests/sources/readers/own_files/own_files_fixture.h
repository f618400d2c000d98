#pragma once

// The hand-written files and the fixture of the saved-file tests (tests/sources/saved_files/).
#include "sources/saved_files/recording_bytes.h"
#include "sources/saved_files/saved_files_fixture.h"

#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_folders.h"
#include "core/browse/browse_saved_files.h"
#include "sources/readers/own_files/veltrascan_reader.h"
#include "support/fixture_files.h"

#include <QDir>
#include <vector>

// A hand-written file of the given kind: the header fold (kind, extra information 0, identity)
// and, when given, the body fold.
inline QByteArray SavedFileOfKind(int32_t Kind, const QByteArray &Body = {}, const QString &ID = {},
                                  const QString &LastName = {})
{
    return ChecksummedFileOfVersion("2.0", HeaderFold(Kind, 0, ID, LastName) + Body);
}

// A single event series "Ev" with two events, in fold 1000.
inline QByteArray EventSeriesBody()
{
    const auto event = [](double x, int32_t ordinal, const QString &text) {
        const QByteArray payload = Le64(x) + Le32(ordinal) + Utf16StringItem(9, text);
        return Le32(26) + Le32(static_cast<int32_t>(payload.size())) + payload;
    };
    return ChecksummedFold(
        1000, ChecksummedFold(10, Utf16StringItem(11, "Ev") + event(45000.5, 1, "A") + event(45000.7, 2, "B")));
}

// A recording of monitor "M1" (patient "Doe" "P1") with "HR" at no place and "ABP" and "CVP" at
// place "A", one point each.
inline QByteArray ThreePlaceRecording()
{
    const QByteArray cvp =
        Envelope(210, IntegerItem(211, 2) + Utf16StringItem(212, "CVP") + Utf16StringItem(213, "A") +
                          Utf16StringItem(214, "") + Utf16StringItem(215, "mmHg") + Utf16StringItem(216, "9"));
    // The file fold keeps its length of 666 bytes; the reserve takes what the folds leave.
    QByteArray inside =
        Hex(kPlainHeader20) + RecordingHeaderFold(8) + MonitorHeaderFold() + ParameterFold0() + ParameterFold1() + cvp;
    inside += Envelope(205, QByteArray(666 - 8 - inside.size(), '\0'));
    return Hex("01 00 00 00 9A 02 00 00") + inside + PointRecord("00 00", 1.0, 60) + PointRecord("01 00", 1.5, 120) +
           PointRecord("02 00", 2.0, 8);
}

// A plot "P" with one series "Rate" (parameter "HR" at "ICU", identifier "7", two points) and
// the rich-text comment "{\rtf1 x}" (item 70: nine UTF-16 elements, the bytes then zeros).
inline QByteArray PlotWithIdentityAndComment()
{
    const QByteArray rtf("{\\rtf1 x}");
    const QByteArray comment =
        Le32(70) + Le32(static_cast<int32_t>(2 * rtf.size()) + 4) + Le32(2) + rtf + QByteArray(rtf.size(), '\0');
    const QByteArray points =
        Le32(14) + Le32(44) + Le32(20) + Le64(45000) + Le64(1) + Le32(1) + Le64(45001) + Le64(2) + Le32(2);
    const QByteArray serie = ChecksummedFold(4, Utf16StringItem(11, "Rate") + Utf16StringItem(212, "HR") +
                                                    Utf16StringItem(213, "ICU") + Utf16StringItem(64, "7") + points);
    return SavedFileOfKind(5, ChecksummedFold(1001, Utf16StringItem(129, "P") + ChecksummedFold(5, {}) +
                                                        ChecksummedFold(6, {}) + serie + comment));
}

// The own-file reader over the saved-file component, in a temporary folder.
class OwnFilesTest : public SavedFilesTest
{
protected:
    OwnFilesTest() { Reader.SetSaveIt(&SaveIt); }

    QString Fixture(const QString &Name) const { return FixturePath(QStringLiteral("saved_files/") + Name); }
    // A copy of a fixture in the temporary folder.
    QString CopyFixture(const QString &Name) { return Place(Name, ReadFileBytes(Fixture(Name))); }
    QString FolderPath() const { return Folder.path() + QLatin1Char('/'); }

    // The item of a file, owned by Items.
    TDiscBrowseItem *BrowseFile(const QString &FullFileName)
    {
        const int32_t before = Items.Count();
        if (!Reader.BrowseFile(nullptr, FullFileName, Items) || Items.Count() != before + 1)
            return nullptr;
        return dynamic_cast<TDiscBrowseItem *>(Items[before]);
    }
    std::vector<TBrowseItem *> Sons(TDiscBrowseItem *Item)
    {
        TBrowseItemList sons;
        EXPECT_TRUE(Reader.Browse(Item, sons));
        return sons.Items();
    }
    // The data of an item; Type tells its kind.
    TGetDataResultList Data(TDiscBrowseItem *Item, bool Expected = true)
    {
        TGetDataResultList result;
        EXPECT_EQ(Reader.GetData(Item, result, Type), Expected);
        return result;
    }
    template <typename T>
    static T *As(const TGetDataResultList &List, size_t Index)
    {
        return Index < List.size() ? dynamic_cast<T *>(List[Index].get()) : nullptr;
    }

    TVeltrascanReader Reader;
    TBrowseItemList Items;
    TGetDataResultType Type = gdrtCalculatedSeries;
};
