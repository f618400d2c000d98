/*
 * Feeds damaged versions of a small glucose monitor file, of a tissue oxygen recording and of its
 * notes to the two instrument readers, and walks through whatever they still deliver. CheckDamage
 * writes and browses one version, and ReadEverything goes down from each top item, fetching its
 * data and then its sons. The number of points is held against the line ends of the file, so
 * points made up or repeated without end are noticed. The item lists of the fixture are emptied
 * after a round, so that the next one starts afresh.
 */
#include "instrument_fixture.h"
#include "sources/readers/instruments/licox_reader.h"
#include "sources/readers/instruments/scgm_reader.h"
#include "support/seeded_damage.h"

#include <functional>

namespace {

// Every item below Item, browsed and fetched; the points delivered in all.
int32_t ReadEverything(TDiscBrowseItem *Item,
                       const std::function<std::vector<TDiscBrowseItem *>(TDiscBrowseItem *)> &Sons,
                       const std::function<TGetDataResultList(TDiscBrowseItem *)> &GetData)
{
    int32_t points = 0;
    // Objects that are no series are passed over without counting. The list returned by GetData
    // lives until this loop ends, which keeps the bare pointers valid.
    for (const auto &object : GetData(Item))
        if (const auto *serie = dynamic_cast<const TSerieObject *>(object.get()))
            points += serie->GetDataSet()->Count();
    for (TDiscBrowseItem *son : Sons(Item))
        points += ReadEverything(son, Sons, GetData);
    return points;
}

class DamagedInstrumentFiles : public InstrumentFiles
{
protected:
    // Reads every item of the damaged file and checks that no more points come out than the
    // file has lines: each point needs a line of its own.
    void CheckDamage(TFileTypeReader &Reader, const QString &Name, const QByteArray &Damaged, int Round)
    {
        const QString full = Write(Name, Damaged);
        const std::vector<TDiscBrowseItem *> items = BrowseFile(Reader, full);
        const auto sons = [&](TDiscBrowseItem *Item) { return Sons(Reader, Item); };
        const auto data = [&](TDiscBrowseItem *Item) { return GetData(Reader, Item); };
        // Either character can stand alone after damage, so both are counted, and the 1 covers a
        // last line without an end. The undamaged oxygen recording has 7 lines ending in \r\n, so
        // its limit is 2 * (7 + 7 + 1) = 30.
        int32_t points = 0;
        for (TDiscBrowseItem *item : items)
            points += ReadEverything(item, sons, data);
        // The file item delivers every series once more through its sons.
        ASSERT_LE(points, 2 * (Damaged.count('\n') + Damaged.count('\r') + 1)) << "round " << Round;
        // The sons are dropped from their list before their fathers are freed, so the list holds
        // no pointers to freed items.
        SonsMade.Clear();
        Tops.FreeItems();
    }
};

} // namespace

TEST_F(DamagedInstrumentFiles, AGlucoseMonitorFileGivesWhatCanBeReadWhateverTheDamage)
{
    const QByteArray file = "[HEAD]\r\nPatient\r\n\r\n[ANAMNESE]\r\nNone\r\n\r\n"
                            "[REFERENCES]\r\nTYPE=GlucDaruzodKomoCapil\r\nNr;Date;Value\r\n"
                            "1;12.03.2020 10:00;110.5\r\n2;12.03.2020 11:00;120\r\n\r\n"
                            "TYPE=Vial\r\nNr;Date;Vial\r\n1;12.03.2020 10:05;A1\r\n\r\n"
                            "[EVENT]\r\nNr;Date;Event\r\n1;12.03.2020 10:30;Meal;juice\r\n\r\n"
                            "[DATA]\r\nh\r\nNr;Date;a;b;c;d;Glucose;\r\n"
                            "1;12.03.2020 10:00;0;0;0;0;100;\r\n2;12.03.2020 10:05;0;0;0;0;105;\r\n"
                            "3;12.03.2020 10:10;0;0;0;0;107;\r\n\r\n";
    TSCGMReader reader;
    // Text sections give nothing without a handler, so an empty one is set to have them read as
    // well.
    reader.OnDisplaySection = [](const QString &, const QString &, const QString &) {};
    ForEachSeededDamage(file, 54, 100,
                        [&](const QByteArray &damaged, int round) { CheckDamage(reader, "m.ONL", damaged, round); });
}

TEST_F(DamagedInstrumentFiles, ATissueOxygenRecordingGivesWhatCanBeReadWhateverTheDamage)
{
    const QByteArray data = "Licox\r\na\tb\tc\td\te\tPbtO2\tTemp\r\n\t\t\t\t\tmmHg\tC\r\n\t\t\t\t\traw\traw\r\n"
                            "s\t3/12/2020\t10:00:00 AM\t-\t1\t5.5\t37.0\r\n"
                            "s\t3/12/2020\t10:01:00 AM\t-\t2\t5.6\t37.1\r\n"
                            "s\t3/12/2020\t10:02:00 AM\t-\t3\t5.7\t37.2\r\n";
    const QByteArray notes = "12.03.2020\t10:00:00 AM\tStart\r\nmore\r\n12.03.2020\t11:00 AM\tMoved\r\n";
    TLicoxNRXReader reader;
    reader.SetFormatSettings(FormatSettings());
    Write("r.NTS", notes);
    ForEachSeededDamage(data, 540, 60,
                        [&](const QByteArray &damaged, int round) { CheckDamage(reader, "r.NRX", damaged, round); });
    Write("r.NRX", data);
    // Now the recording stays whole and its notes are damaged. The reader still browses r.NRX and
    // reaches the notes through the pair.
    ForEachSeededDamage(notes, 541, 60, [&](const QByteArray &damaged, int round) {
        Write("r.NTS", damaged);
        CheckDamage(reader, "r.NRX", data, round);
    });
}
