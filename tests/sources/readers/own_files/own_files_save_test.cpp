/*
 * Checks how plots and series are saved: which file name is proposed, where the file ends up, what
 * its header says and whether it can be read back. The fixture hooks the reader's file name event,
 * so a save that asks leaves its proposal in Asked and takes its reply from Answer and CancelNext.
 * The tests then compare the header bytes on disk with HeaderFold or open the file again through
 * SaveIt. Saves that are given a path or a destination must not raise the event.
 */
#include "own_files_fixture.h"

#include "core/browse/disc_browse_item.h"
#include "core/browse/file_interprenter.h"
#include "core/datasets/qyv_data_set.h"
#include "core/environment/settings_paths.h"
#include "plot/control/qyv_object_plot.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/saved_files/plot_settings.h"
#include "support/settings_sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QWidget>
#include <functional>
#include <vector>

namespace {

// The header item of a saved file, before its header fold.
constexpr qsizetype kHeaderFoldOffset = 8 + 51;

} // namespace

// Saving into a documents folder of the test's own.
class OwnFilesSaveTest : public OwnFilesTest
{
protected:
    OwnFilesSaveTest()
    {
        // The reset comes first, so that the paths are worked out for this test and not kept from
        // an earlier one. Sandbox is already in place here, because members are constructed before
        // this body runs.
        ResetSettingsPathsForTests();
        InitializeSettingsPaths(QStringLiteral("JUXvorel"));
        Documents = MyDocumentsFolder;
        QDir().mkpath(Documents);
        // FullFileName is both input and output: it arrives with the proposed name and leaves with
        // the chosen one. The proposal is recorded before Answer can replace it.
        Reader.OnGetFileName = [this](QString &FullFileName, TObject *SaveObject, bool &Cancel) {
            Asked << FullFileName;
            AskedFor = SaveObject;
            if (!Answer.isEmpty())
                FullFileName = Answer;
            Cancel = CancelNext;
        };
    }
    // This body runs before the members are destroyed, so the paths are dropped while Sandbox
    // still stands.
    ~OwnFilesSaveTest() override { ResetSettingsPathsForTests(); }

    // Kind and extra information of a saved file, read from its bytes.
    static QByteArray HeaderFoldOf(const QString &FullFileName, int32_t Kind)
    {
        // Skips the first 59 bytes (8 + 51) and takes as many as the expected fold has, so that a
        // comparison with that fold covers all of it. A file that is too short gives fewer bytes
        // and fails the comparison, since mid does not read past the end.
        return ReadFileBytes(FullFileName).mid(kHeaderFoldOffset, HeaderFold(Kind, 0).size());
    }
    // No separator is put in between, so this relies on Documents ending in one.
    QString InDocuments(const QString &Name) const { return Documents + Name; }
    // A folder item of the temporary folder.
    TFolder *Destination()
    {
        auto *folder = Items.Create<TFolder>(nullptr);
        // The path is the one PathOf builds on, which is why names saved into this folder are
        // compared with PathOf.
        folder->SetPath(FolderPath());
        return folder;
    }

    // Comes before the other members, so it is set up before them and destroyed after them.
    SettingsSandbox Sandbox;
    QString Documents;
    // One entry for each call of the event, in order, holding the name as proposed and not as
    // answered.
    QStringList Asked;
    TObject *AskedFor = nullptr;
    // An empty answer accepts the proposal as it stands.
    QString Answer;
    bool CancelNext = false;
};

TEST_F(OwnFilesSaveTest, APlotGetsAUniqueNameInTheDocumentsFolder)
{
    ASSERT_FALSE(Documents.isEmpty());
    TQyvObjectPlot plot;
    QString first;
    ASSERT_TRUE(Reader.SavePlot(&plot, first));
    EXPECT_EQ(first, InDocuments("New Plot.vrl"));
    // The first save has left New Plot.vrl behind, so the same plot now has to get a number.
    QString second;
    ASSERT_TRUE(Reader.SavePlot(&plot, second));
    EXPECT_EQ(second, InDocuments("New Plot(1).vrl"));
    // The number is already part of the proposal when the event is raised; it is not added
    // afterwards.
    EXPECT_EQ(Asked, QStringList({first, second}));
    EXPECT_EQ(AskedFor, static_cast<TObject *>(&plot));
    EXPECT_EQ(HeaderFoldOf(second, 5), HeaderFold(5, 0));
    SaveIt.FileName = second;
    SaveIt.Open();
    EXPECT_EQ(SaveIt.FileType, ftSaveSinglePlot);
    EXPECT_NE(ResultAt<TPlotTemplate>(0), nullptr);

    // The title of the window holding the plot names the file.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Ward 3"));
    // The panel between the plot and the window has no title of its own, so the name has to come
    // from the window further up.
    auto *panel = new QWidget(&window);
    auto *held = new TQyvObjectPlot(panel);
    QString titled;
    ASSERT_TRUE(Reader.SavePlot(held, titled));
    EXPECT_EQ(titled, InDocuments("Ward 3.vrl"));
}

// A caption that names the patient of the saved data (by last name or ID, in any letter case) is
// not proposed as the file's name: a plot is proposed as "New Plot", a series as "New Series".
TEST_F(OwnFilesSaveTest, ACaptionNamingThePatientIsNotProposed)
{
    // The patient sits in the data set's variable, so each series made here carries the name and
    // ID that its caption is checked against.
    const auto patientSeries = [](const QString &Caption) {
        std::unique_ptr<TSerie> serie = MakeSerie(Caption, {1, 2});
        auto variable = std::make_unique<TDiscBrowseItem>();
        variable->SetPatientLastName(QStringLiteral("Tolvansson"));
        variable->SetPatientID(QStringLiteral("19121212-1212"));
        serie->GetDataSet()->SetVariable(std::move(variable));
        return serie;
    };
    QWidget window;
    auto *plot = new TQyvObjectPlot(&window);
    // The plot has to hold a series of the patient, as the window title is compared with the
    // patient of the data being saved.
    plot->AttachNewSerieToNewYAxis(patientSeries(QStringLiteral("Heart rate")));
    // The first three rows contain the last name, the ID or both, once in capitals only. The last
    // row is the counterpart: "Glucose Bed 3" names nobody and is kept for the plot and the series
    // alike.
    const struct
    {
        const char *Caption;
        const char *Plot;
        const char *Series;
    } cases[] = {
        {"Events Tolvansson 19121212-1212", "New Plot.vrl", "New Series.vrl"},
        {"Glucose TOLVANSSON", "New Plot.vrl", "New Series.vrl"},
        {"Lactate 19121212-1212", "New Plot.vrl", "New Series.vrl"},
        {"Glucose Bed 3", "Glucose Bed 3.vrl", "Glucose Bed 3.vrl"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Caption);
        window.setWindowTitle(QString::fromUtf8(c.Caption));
        QString name;
        // Cancelling keeps the folder empty. Otherwise the second row would be offered "New
        // Plot(1).vrl", because the first had already taken "New Plot.vrl". The results of the
        // saves are ignored, since only the proposals matter here.
        CancelNext = true;
        Asked.clear();
        Reader.SavePlot(plot, name);
        const std::unique_ptr<TSerie> serie = patientSeries(QString::fromUtf8(c.Caption));
        Reader.SaveSeries(serie.get(), true);
        EXPECT_EQ(Asked, QStringList({InDocuments(c.Plot), InDocuments(c.Series)}));
    }
}

TEST_F(OwnFilesSaveTest, TheFileNameEventMayRenameOrCancel)
{
    TQyvObjectPlot plot;
    QString name;
    // A cancelled save returns false and leaves no file, for a plot and for a series.
    CancelNext = true;
    EXPECT_FALSE(Reader.SavePlot(&plot, name));
    EXPECT_FALSE(QFileInfo::exists(InDocuments("New Plot.vrl")));
    const std::unique_ptr<TSerie> serie = MakeSerie("Rate", {1, 2});
    EXPECT_FALSE(Reader.SaveSeries(serie.get(), true));
    EXPECT_TRUE(QDir(Documents).entryList(QDir::Files).isEmpty());

    CancelNext = false;
    // The answer lies outside the documents folder, which shows that the whole path may be
    // replaced and not just the name.
    Answer = PathOf("chosen.vrl");
    ASSERT_TRUE(Reader.SavePlot(&plot, name));
    EXPECT_EQ(name, Answer);
    EXPECT_EQ(HeaderFoldOf(Answer, 5), HeaderFold(5, 0));
    // The third proposal carries no number: the cancelled save wrote nothing and the renamed one
    // went elsewhere, so "New Plot.vrl" is still free.
    EXPECT_EQ(Asked, QStringList({InDocuments("New Plot.vrl"), InDocuments("Rate.vrl"), InDocuments("New Plot.vrl")}));
}

// Values that arrive while the person chooses a name are read through the same SaveIt: an
// events file of a patient read in the dialog changes neither the kind nor the identity written.
TEST_F(OwnFilesSaveTest, AFileReadWhileTheNameIsAskedForChangesNothingWritten)
{
    const QString events = Place("Events.vrl", SavedFileOfKind(9, EventSeriesBody(), "19121212", "Doe"));
    // Replaces the fixture's hook, so Asked and CancelNext play no part here. Opening the events
    // file gives SaveIt another file name, kind and patient in the middle of the running save.
    Reader.OnGetFileName = [&](QString &FullFileName, TObject *, bool &) {
        SaveIt.FileName = events;
        SaveIt.Open();
        FullFileName = Answer;
    };
    TQyvObjectPlot plot;
    const std::unique_ptr<TSerie> rate = MakeSerie("Rate", {1, 2, 3});
    struct Case
    {
        const char *Name;
        int32_t Kind;
        std::function<bool()> Save;
    };
    const std::vector<Case> cases = {
        {"plot.vrl", 5,
         [&] {
             QString name;
             return Reader.SavePlot(&plot, name);
         }},
        {"series.vrl", 7, [&] { return Reader.SaveSeries(rate.get(), true); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Has to be set before Save runs, because the event reads it during the save.
        Answer = PathOf(c.Name);
        ASSERT_TRUE(c.Save());
        EXPECT_EQ(HeaderFoldOf(Answer, c.Kind), HeaderFold(c.Kind, 0)) << "no identity of the events file";
        SaveIt.FileName = Answer;
        SaveIt.Open();
        EXPECT_EQ(SaveIt.FileType, c.Kind == 5 ? ftSaveSinglePlot : ftSingleSerie);
        EXPECT_TRUE(SaveIt.PatientID.isEmpty());
    }
    // SaveIt still holds the file of the last case, the series, so that case has to stay last in
    // the list.
    ASSERT_NE(ResultAt<TSerie>(0), nullptr);
    EXPECT_EQ(ResultAt<TSerie>(0)->GetDataSet()->Count(), 3);
}

TEST_F(OwnFilesSaveTest, SeriesAreSavedByKindWithoutExtraInformation)
{
    const std::unique_ptr<TSerie> rate = MakeSerie("Rate", {1, 2, 3});
    ASSERT_TRUE(Reader.SaveSeries(rate.get(), true));
    EXPECT_EQ(HeaderFoldOf(InDocuments("Rate.vrl"), 7), HeaderFold(7, 0));
    // An event series is no plain series, and still its file says 0.
    TEventSerie events(nullptr);
    // This series was given no caption, so its name falls back to "New Series", and it is written
    // as kind 9 where a plain series is 7.
    ASSERT_TRUE(Reader.SaveSeries(&events, true));
    EXPECT_EQ(HeaderFoldOf(InDocuments("New Series.vrl"), 9), HeaderFold(9, 0));
    EXPECT_EQ(Asked, QStringList({InDocuments("Rate.vrl"), InDocuments("New Series.vrl")}));

    ASSERT_TRUE(Reader.SaveSeriesToFile(rate.get(), PathOf("direct.vrl")));
    EXPECT_EQ(HeaderFoldOf(PathOf("direct.vrl"), 7), HeaderFold(7, 0));
    TQyvObjectPlot plot;
    ASSERT_TRUE(Reader.SavePlotToFile(&plot, PathOf("plot.vrl")));
    EXPECT_EQ(HeaderFoldOf(PathOf("plot.vrl"), 5), HeaderFold(5, 0));
    // Still the two questions from above: saving to a given path asks nothing.
    EXPECT_EQ(Asked.size(), 2);
    SaveIt.FileName = PathOf("direct.vrl");
    SaveIt.Open();
    ASSERT_NE(ResultAt<TSerie>(0), nullptr);
    EXPECT_EQ(ResultAt<TSerie>(0)->GetDataSet()->Count(), 3);
    // SaveIt must not keep pointing at a saved object, as rate and plot belong to this test.
    EXPECT_EQ(SaveIt.SaveObject, nullptr);
}

TEST_F(OwnFilesSaveTest, ASeriesReadFromItsFileIsSavedBackThere)
{
    const QString path = CopyFixture("series.vrl");
    TDiscBrowseItem *item = BrowseFile(path);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->GetMayBeOverwritten());
    TGetDataResultList data = Data(item);
    auto *serie = As<TSerie>(data, 0);
    ASSERT_NE(serie, nullptr);
    // The new caption tells the two ways of saving apart: saving back ignores it and keeps the
    // path, while saving as proposes "Changed.vrl".
    serie->GetDataSet()->SetCaption(QStringLiteral("Changed"));

    ASSERT_TRUE(Reader.SaveSeries(serie, false));
    EXPECT_TRUE(Asked.isEmpty());
    // Written anew: the header no longer names the patient.
    EXPECT_EQ(HeaderFoldOf(path, 7), HeaderFold(7, 0));
    EXPECT_TRUE(QDir(Documents).entryList(QDir::Files).isEmpty());

    // Save as asks for a new file.
    ASSERT_TRUE(Reader.SaveSeries(serie, true));
    EXPECT_EQ(Asked, QStringList({InDocuments("Changed.vrl")}));
    EXPECT_TRUE(QFileInfo::exists(InDocuments("Changed.vrl")));
}

TEST_F(OwnFilesSaveTest, SavingIntoADestinationMakesTheNameUniqueThere)
{
    TFolder *dest = Destination();
    TQyvObjectPlot plot;
    QString plotName;
    ASSERT_TRUE(Reader.SavePlotTo(&plot, dest, plotName));
    EXPECT_EQ(plotName, PathOf("New Plot.vrl"));
    // The first file is in the destination by now, so the second save has to choose "New
    // Plot(1).vrl".
    ASSERT_TRUE(Reader.SavePlotTo(&plot, dest, plotName));
    EXPECT_EQ(plotName, PathOf("New Plot(1).vrl"));
    const std::unique_ptr<TSerie> unnamed = MakeSerie("", {1});
    QString seriesName;
    ASSERT_TRUE(Reader.SaveSeriesTo(unnamed.get(), dest, seriesName));
    EXPECT_EQ(seriesName, PathOf("New Series.vrl"));
    EXPECT_TRUE(Asked.isEmpty());
    // A missing plot or destination is answered with false.
    EXPECT_FALSE(Reader.SavePlotTo(nullptr, dest, plotName));
    EXPECT_FALSE(Reader.SavePlotTo(&plot, nullptr, plotName));
    EXPECT_FALSE(Reader.SaveSeriesTo(unnamed.get(), nullptr, seriesName));
}

TEST_F(OwnFilesSaveTest, AFailingSaveGivesFalse)
{
    // A folder whose parent is a regular file cannot be written to.
    Place("blocker", QByteArrayLiteral("x"));
    const QString impossible = PathOf("blocker/inside.vrl");
    TQyvObjectPlot plot;
    const std::unique_ptr<TSerie> serie = MakeSerie("Rate", {1});
    EXPECT_FALSE(Reader.SavePlotToFile(&plot, impossible));
    EXPECT_FALSE(Reader.SaveSeriesToFile(serie.get(), impossible));
    // The same path handed in through the event: the choice is accepted and the writing then
    // fails, which SavePlot has to report too.
    Answer = impossible;
    QString name;
    EXPECT_FALSE(Reader.SavePlot(&plot, name));
    EXPECT_FALSE(QFileInfo::exists(impossible));

    // This path could be written, so the false comes from the flag alone.
    SaveIt.IsReadOnly = true;
    EXPECT_FALSE(Reader.SaveSeriesToFile(serie.get(), PathOf("readonly.vrl")));
    EXPECT_FALSE(QFileInfo::exists(PathOf("readonly.vrl")));
    // A reader that was never given a SaveIt has nothing to write with and returns false.
    TVeltrascanReader withoutComponent;
    EXPECT_FALSE(withoutComponent.SaveSeries(serie.get(), true));
}

TEST_F(OwnFilesSaveTest, TheDiscBrowserSavesThroughTheReader)
{
    // Parent of the two objects below and declared before the browser, so they are deleted only
    // after the browser is gone.
    QObject owner;
    auto *interprenter = new TFileInterprenter(&owner);
    auto *reader = new TVeltrascanReader(&owner);
    reader->SetPriorityLevel(1);
    reader->SetSaveIt(&SaveIt);
    TDiscBrowser browser;
    browser.SetFileInterprenter(interprenter);
    browser.SetReadOnly(false);
    browser.SetStartPath(FolderPath());
    TBrowseItemList top;
    browser.Browse(nullptr, top);
    ASSERT_FALSE(top.IsEmpty());
    EXPECT_TRUE(browser.CanSaveEntirePlots());
    EXPECT_TRUE(browser.CanSaveSeries());

    TQyvObjectPlot plot;
    // The cast gives null for a failed save as well as for an item of another type, so the one
    // assertion below covers both.
    auto *saved = dynamic_cast<TSavedPlot *>(browser.SavePlotTo(&plot, top[0]));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetFileName(), QStringLiteral("New Plot.vrl"));
    EXPECT_EQ(saved->GetFather(), top[0]);
    const std::unique_ptr<TSerie> serie = MakeSerie("Rate", {1});
    TBrowseItem *result = nullptr;
    ASSERT_TRUE(browser.SaveSeriesTo(serie.get(), top[0], result));
    ASSERT_NE(dynamic_cast<TSavedSerie *>(result), nullptr);
    EXPECT_EQ(result->GetCaption(), QStringLiteral("Rate"));
}
