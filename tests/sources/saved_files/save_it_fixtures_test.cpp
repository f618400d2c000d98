/*
 * Opens stored sample files of a single series, an event series and a plot, and compares the
 * objects they give with known contents; then feeds damaged copies of the same files to the
 * reader. One SaveIt serves all the files in a test, so each Open has to replace the type and
 * results that the file before it left behind.
 */
#include "saved_files_fixture.h"

#include "core/points/event_point.h"
#include "sources/saved_files/plot_settings.h"
#include "support/fixture_files.h"
#include "support/seeded_damage.h"

TEST_F(SavedFilesTest, TheSavedFixturesOpenIntoTheirObjects)
{
    SaveIt.FileName = FixturePath(QStringLiteral("saved_files/series.vrl"));
    SaveIt.Open();
    EXPECT_EQ(SaveIt.FileType, ftSingleSerie);
    EXPECT_EQ(SaveIt.PatientID, QStringLiteral("19121212-1212"));
    EXPECT_EQ(SaveIt.PatientLastName, QStringLiteral("Tolvansson"));
    ASSERT_EQ(SaveIt.ResultList.size(), 1u);
    const TQyvDataSet &rate = *ResultAt<TSerie>(0)->GetDataSet();
    ASSERT_EQ(rate.Count(), 4);
    EXPECT_EQ(rate.Get(3)->YValue, 75);

    SaveIt.FileName = FixturePath(QStringLiteral("saved_files/events.vrl"));
    SaveIt.Open();
    EXPECT_EQ(SaveIt.FileType, ftSingleEventSerie);
    ASSERT_EQ(SaveIt.ResultList.size(), 1u);
    const TQyvDataSet &events = *ResultAt<TEventSerie>(0)->GetDataSet();
    ASSERT_EQ(events.Count(), 2);
    EXPECT_EQ(dynamic_cast<const TEventPoint &>(*events.Get(0)).GetText(), QStringLiteral("Dose given"));

    SaveIt.FileName = FixturePath(QStringLiteral("saved_files/plot.vrl"));
    SaveIt.Open();
    EXPECT_EQ(SaveIt.FileType, ftSaveSinglePlot);
    // The plot, its two axes and its two series.
    ASSERT_EQ(SaveIt.ResultList.size(), 5u);
    // The axis checks on the series compare addresses: each series must use the very axis object
    // in SaveIt's lists, not an equal copy.
    EXPECT_EQ(ResultAt<TPlotTemplate>(0)->GetPlotSettings().FormCaption, QStringLiteral("Saved plot"));
    EXPECT_EQ(ResultAt<TSerie>(3)->GetUseYAxis(), SaveIt.GetYAxisList().at(0));
    EXPECT_EQ(ResultAt<TEventSerie>(4)->GetUseXAxis(), SaveIt.GetXAxisList().at(0));
    EXPECT_TRUE(UI->Texts().isEmpty());
}

TEST_F(SavedFilesTest, DamagedFixturesNeverCrashTheReader)
{
    uint32_t seed = 59;
    for (const char *name : {"saved_files/plot.vrl", "saved_files/series.vrl", "saved_files/events.vrl"}) {
        const QByteArray original = ReadFileBytes(FixturePath(QString::fromLatin1(name)));
        // Without this check the marker text would be damaged and refused like a bad file, and the
        // test would pass without reading a fixture.
        ASSERT_NE(original, QByteArray("<missing>"));
        // The seed is raised first, so the three files run with 60, 61 and 62, the same in every
        // run.
        ForEachSeededDamage(original, ++seed, 80, [&](const QByteArray &damaged, int round) {
            Place(QStringLiteral("d%1.vrl").arg(round), damaged);
            try {
                SaveIt.Open();
                SaveIt.CheckFileType();
            } catch (const Exception &) {
                // The reader's error.
            }
        });
    }
}
