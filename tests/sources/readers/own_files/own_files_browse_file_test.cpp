/*
 * Tests which files TVeltrascanReader recognises and what browse item each one becomes. The tests
 * place bytes or a fixture file in a folder, browse it by path and inspect the items gathered in
 * Items, which the fixture shares with the test body. Refused files must leave Items empty and put
 * no text on the UI. The last test goes through TFileInterprenter instead, with a second reader
 * present.
 */
#include "own_files_fixture.h"

#include "core/browse/file_interprenter.h"
#include "sources/readers/files/windows_file_reader.h"

#include <QObject>
#include <functional>

namespace {

// One file to browse and the item expected from it. Bytes is a function, so the content is built
// when its case runs and not when the table is set up.
struct TFileCase
{
    const char *Name;
    std::function<QByteArray()> Bytes;
    QString ClassName;
    QString Caption;
    QString PatientID;
    QString LastName;
};

QByteArray FixtureBytes(const char *Name) { return ReadFileBytes(FixturePath(QStringLiteral("saved_files/") + Name)); }

} // namespace

TEST_F(OwnFilesTest, EveryFileKindGivesItsItem)
{
    const QString tolvansson = QStringLiteral("Tolvansson");
    const QString personNumber = QStringLiteral("19121212-1212");
    // The order of the rows matters: the checks after the loop pick items by row number, 1 for the
    // series and 3 for the monitor. A new row belongs at the end, or those indices have to move
    // with it.
    const TFileCase cases[] = {
        {"plot.vrl", [] { return FixtureBytes("plot.vrl"); }, "TSavedPlot", "plot", personNumber, tolvansson},
        {"series.vrl", [] { return FixtureBytes("series.vrl"); }, "TSavedSerie", "series", personNumber, tolvansson},
        {"events.vrl", [] { return FixtureBytes("events.vrl"); }, "TSingleEventSerie", "Events", personNumber,
         tolvansson},
        // A recording's patient is the one of its monitor header.
        {"monitor.yod", [] { return MonitorRecording(); }, "TMonitorDataGroup", "M1 (ID9)", "P1", "Doe"},
        {"video.wyd", [] { return VideoController(true); }, "TVideoVariable", "Video", "", ""},
        // Every kind without an item of its own shows as a saved plot.
        {"drugs.kem", [] { return DrugDoseFile(); }, "TSavedPlot", "drugs", "", ""},
        {"kind11.vrl", [] { return SavedFileOfKind(11, {}, "P1", "X"); }, "TSavedPlot", "kind11", "P1", "X"},
    };
    for (const TFileCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Place(QString::fromLatin1(c.Name), c.Bytes());
        TDiscBrowseItem *item = BrowseFile(path);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->ClassName(), c.ClassName);
        EXPECT_EQ(item->GetCaption(), c.Caption);
        EXPECT_EQ(item->GetFileTypeIdentifier(), QStringLiteral("Vorel"));
        EXPECT_EQ(item->GetPath(), FolderPath());
        EXPECT_EQ(item->GetFileName(), QString::fromLatin1(c.Name));
        EXPECT_EQ(item->GetPatientID(), c.PatientID);
        EXPECT_EQ(item->GetPatientLastName(), c.LastName);
        // Browsed without a father, the item must not have gained one.
        EXPECT_EQ(item->GetFather(), nullptr);
    }
    // What is particular to one class is checked here, since the loop sees the items through their
    // base class alone.
    const auto *serie = dynamic_cast<TSavedSerie *>(Items[1]);
    EXPECT_EQ(serie->GetExtraFileInformation(), efiTSerie);
    const auto *monitor = dynamic_cast<TMonitorDataGroup *>(Items[3]);
    EXPECT_EQ(monitor->GetMonitor(), QStringLiteral("M1"));
    EXPECT_EQ(monitor->GetMonitorID(), QStringLiteral("ID9"));
    EXPECT_EQ(monitor->GetMonitorFileName(), PathOf(QStringLiteral("monitor.yod")));
    EXPECT_TRUE(UI->Texts().isEmpty());
}

TEST_F(OwnFilesTest, AnItemIsMadeBelowItsFather)
{
    // With a father given, the new item becomes his son and he owns it, while Items merely lists
    // it. If Items owned it too, it would be deleted twice, once with the father and once with the
    // list.
    TFolder father;
    const QString path = CopyFixture(QStringLiteral("series.vrl"));
    ASSERT_TRUE(Reader.BrowseFile(&father, path, Items));
    ASSERT_EQ(father.GetSons().size(), 1u);
    EXPECT_EQ(Items[0], father.GetSons().front().get());
    EXPECT_FALSE(Items.Owns(Items[0]));
}

TEST_F(OwnFilesTest, OnlyTheOwnExtensionsAndAVIFilesAreOffered)
{
    // Case does not matter and a folder in front is allowed. The extension has to match whole and
    // come last: "a.vrlx" is too long, "vrl" has no dot and "a.avi.bak" ends in something else.
    for (const char *name : {"a.vrl", "A.YOD", "a.Wyd", "dir/a.kem", "clip.avi", "CLIP.AVI"})
        EXPECT_TRUE(Reader.SupportsExtension(QString::fromLatin1(name))) << name;
    for (const char *name : {"a.vrlx", "a.txt", "vrl", "a.avi.bak", "a.jux"})
        EXPECT_FALSE(Reader.SupportsExtension(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(Reader.WantsFolders());
    EXPECT_EQ(Reader.FileTypeReaderIdentifier(), QStringLiteral("Vorel"));
}

TEST_F(OwnFilesTest, ForeignAndUnknownFilesGiveNoItem)
{
    // These range from plain text and no bytes at all to a genuine plot cut after 20 bytes. Items
    // is not cleared between cases, so an item left by one would fail the following ones too.
    const std::pair<const char *, QByteArray> cases[] = {
        {"text.vrl", QByteArrayLiteral("just some text, no record stream")},
        {"empty.vrl", QByteArray()},
        {"kind0.vrl", SavedFileOfKind(0)},
        {"nokind.vrl", ChecksummedFileOfVersion("2.0", ChecksummedFold(3, IntegerItem(30, 0)))},
        {"cut.vrl", FixtureBytes("plot.vrl").left(20)},
    };
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Reader.BrowseFile(nullptr, Place(QString::fromLatin1(name), bytes), Items));
        EXPECT_TRUE(Items.IsEmpty());
    }
    // A recording that does not begin with its monitor header.
    const QByteArray headless = RecordingFileFold() + RecordingHeaderFold(8) + ParameterFold0();
    EXPECT_FALSE(Reader.BrowseFile(nullptr, Place(QStringLiteral("headless.vrl"), headless), Items));
    EXPECT_FALSE(Reader.BrowseFile(nullptr, PathOf(QStringLiteral("missing.vrl")), Items));
    // This reader is never given a SaveIt component, so even a fixture file that is otherwise
    // readable gives no item.
    TVeltrascanReader withoutComponent;
    EXPECT_FALSE(withoutComponent.BrowseFile(nullptr, CopyFixture(QStringLiteral("plot.vrl")), Items));
    EXPECT_TRUE(Items.IsEmpty());
    EXPECT_TRUE(UI->Texts().isEmpty());
}

TEST_F(OwnFilesTest, AnAVIFileBesideItsControllerShowsNoItem)
{
    QObject owner;
    // Nothing here hands the readers to the interprenter; what the three have in common is their
    // owner.
    auto *interprenter = new TFileInterprenter(&owner);
    auto *reader = new TVeltrascanReader(&owner);
    reader->SetPriorityLevel(1);
    reader->SetSaveIt(&SaveIt);
    auto *windows = new TWindowsFileReader(&owner);
    windows->SetPriorityLevel(255);

    // Both files are in place before either is expanded, because the AVI file is to be judged with
    // its controller beside it.
    const QString avi = Place(QStringLiteral("a.avi"), QByteArrayLiteral("RIFF....AVI "));
    const QString controller = Place(QStringLiteral("video.vrl"), VideoController(true));
    // True together with an empty list means the file was dealt with but has nothing to show. The
    // video appears once, through the controller expanded next, so the count of 1 covers both
    // calls.
    EXPECT_TRUE(interprenter->ExpandFile(nullptr, avi, Items));
    EXPECT_TRUE(Items.IsEmpty());
    ASSERT_TRUE(interprenter->ExpandFile(nullptr, controller, Items));
    ASSERT_EQ(Items.Count(), 1);
    EXPECT_EQ(Items[0]->ClassName(), QStringLiteral("TVideoVariable"));
    EXPECT_EQ(Items[0]->GetCaption(), QStringLiteral("Video"));
}
