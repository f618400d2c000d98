/*
 * Runs damaged copies of four saved files through the interpreter and the reader, browsing and
 * loading whatever they still yield. No result is compared: the test passes if every round comes
 * to its end.
 */
#include "own_files_fixture.h"

#include "core/browse/file_interprenter.h"
#include "support/seeded_damage.h"

#include <QObject>

namespace {

// Everything the tree and a plot window would ask of one file: its items, their sons and all
// their data. Errors the interpreter passes on are the reader's to give; nothing may crash.
void BrowseAndOpenEverything(TFileInterprenter &Interprenter, const QString &FullFileName)
{
    TBrowseItemList items;
    // Stands outside the try block, so an exception thrown while listing the file itself fails the
    // test.
    Interprenter.ExpandFile(nullptr, FullFileName, items);
    for (TBrowseItem *item : items.Items()) {
        auto *disc = dynamic_cast<TDiscBrowseItem *>(item);
        if (!disc)
            continue;
        TBrowseItemList sons;
        TGetDataResultList data;
        TGetDataResultType type = gdrtSeries;
        // An exception skips the remaining steps of this item only; the loop goes on with the next
        // one.
        try {
            Interprenter.ExpandItem(disc, sons);
            Interprenter.GetData(disc, data, type);
            for (TBrowseItem *son : sons.Items())
                if (auto *discSon = dynamic_cast<TDiscBrowseItem *>(son))
                    Interprenter.GetData(discSon, data, type);
        } catch (const Exception &) {
        }
    }
}

} // namespace

TEST_F(OwnFilesTest, DamagedPlotsAndRecordingsNeverCrashTheReader)
{
    QObject owner;
    auto *interprenter = new TFileInterprenter(&owner);
    // Interpreter and reader get the same owner, and nothing else here connects them. The owner
    // goes before the fixture's SaveIt, which the reader uses.
    auto *reader = new TVeltrascanReader(&owner);
    reader->SetPriorityLevel(1);
    reader->SetSaveIt(&SaveIt);

    const std::pair<const char *, QByteArray> originals[] = {
        {"plot", ReadFileBytes(Fixture(QStringLiteral("plot.vrl")))},
        {"commented", PlotWithIdentityAndComment()},
        {"recording", MonitorRecording()},
        {"places", ThreePlaceRecording()},
    };
    uint32_t seed = 163;
    for (const auto &nameAndOriginal : originals) {
        const auto &name = nameAndOriginal.first;
        const auto &original = nameAndOriginal.second;
        SCOPED_TRACE(name);
        // Each original gets its own seed, 164 for the plot up to 167 for the places, so a failing
        // round can be repeated.
        ForEachSeededDamage(original, ++seed, 60, [&](const QByteArray &damaged, int round) {
            SCOPED_TRACE(round);
            BrowseAndOpenEverything(*interprenter,
                                    Place(QStringLiteral("%1%2.vrl").arg(QLatin1String(name)).arg(round), damaged));
        });
    }
}
