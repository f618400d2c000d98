// Opening files that give nothing: damaged own files, imports that read no value, names that
// name no file. Each gets one message and no window.

#include "core/browse/browse_item_list.h"
#include "core/browse/tree_widget_adapter.h"
#include "platform/ipc/session_bus.h"
#include "platform/ipc/single_instance.h"
#include "platform/shell/open_document.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/window_limit.h"
#include "sources/exchange/text_import/import_wizard.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/plexa/plexa_fixture.h"
#include "sources/saved_files/saved_files_fixture.h"
#include "support/file_bytes.h"
#include "support/instance_peers.h"
#include "support/process_reads.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <string_view>
#include <sys/stat.h>

namespace {

// Stored import settings: semicolons, column 1 the X value, column 2 a series, the last-row
// limit on at row 250.
const QByteArray StoredImportSettings = "Windows Registry Editor Version 5.00\r\n"
                                        "\r\n"
                                        "[HKEY_CURRENT_USER\\SOFTWARE\\Qyv Zivazazaravaz AB\\JUXvorel\\2.0\\General\\"
                                        "TimeFormat]\r\n"
                                        "\"Delimiters\"=\";\"\r\n"
                                        "\"LastRow\"=dword:000000fa\r\n"
                                        "\"UseLastRowRestriction\"=dword:00000000\r\n"
                                        "\"Col1DataFormat\"=dword:00000000\r\n"
                                        "\"Col1DecimalSep\"=\".\"\r\n"
                                        "\"Col2DataFormat\"=dword:00000002\r\n"
                                        "\"Col2DecimalSep\"=\".\"\r\n";

// Names of nothing: "n1", "n2", ...
QStringList ManyNames(int Count)
{
    QStringList names;
    for (int i = 1; i <= Count; ++i)
        names << QStringLiteral("n%1").arg(i);
    return names;
}

// Bytes that are no table and no own file, the same on every run.
QByteArray NoiseBytes(int Count)
{
    QByteArray bytes;
    uint32_t state = 12345;
    for (int i = 0; i < Count; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.append(static_cast<char>(state >> 16));
    }
    return bytes;
}

class OpenFailuresTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        History = std::make_unique<TfrmSerieCanvas>(*Main);
        // Whatever reaches the wizard is recorded and, unless a test drives it, cancelled.
        QObject::connect(&WizardWatch, &QTimer::timeout, [this] {
            auto *wizard = dynamic_cast<TfrmImportWizard *>(QApplication::activeModalWidget());
            if (!wizard)
                return;
            WizardAsked << wizard->FullFileName;
            if (DriveWizard)
                DriveWizard(*wizard);
            else
                wizard->reject();
        });
        WizardWatch.start(20);
    }
    void TearDown() override
    {
        WizardWatch.stop();
        Main->DataBrowser().TreeViewAdapter()->Clear();
        Items.FreeItems();
        Main->ClearAll(true);
        History.reset();
        MainWindowTest::TearDown();
    }

    int Windows() const { return static_cast<int>(Main->Frame().Children().size()); }

    // The file as the data browser shows it in a branch of its folder, dropped on the window.
    void DropFromTree(const QString &FullFileName)
    {
        Main->AddBrowserPath(QFileInfo(FullFileName).path());
        Main->DataBrowser().DiscBrowsers().back()->ExpandFile(nullptr, FullFileName, Items);
        ASSERT_EQ(Items.Count(), 1);
        TTreeNode *node = Main->DataBrowser().TreeViewAdapter()->AddChild(nullptr, Items[0]->GetCaption());
        node->SetData(Items[0]);
        Main->DataBrowser().TreeViewAdapter()->SetSelected(node);
        Main->TreeView1EndDrag(&Main->DataBrowser().TreeView1(), Main.get(), 0, 0);
    }

    std::unique_ptr<TfrmSerieCanvas> History;
    TBrowseItemList Items;
    QTimer WizardWatch;
    QStringList WizardAsked;
    std::function<void(TfrmImportWizard &)> DriveWizard;
    QTemporaryDir Folder;
};

} // namespace

TEST_F(OpenFailuresTest, ADamagedOwnFileIsReportedOnceAndNeverReachesTheWizard)
{
    const QByteArray plot = SavedPlotFile(0);
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        QString Reason; // empty: the reader's own words
    } cases[] = {
        // Cut after its header a plot shows what it holds, with the damaged-end warning.
        {"a saved plot cut inside its header", plot.left(40), {}},
        {"random bytes", NoiseBytes(3000), {}},
        {"an empty file", QByteArray(), QStringLiteral("the file is empty")},
    };
    // The desktop has nothing to open such a file with either.
    const TDocumentOpenerOverride opener([](const QUrl &) { return false; });
    for (const auto &c : cases) {
        for (const bool fromTree : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(c.Name, fromTree ? "from the tree" : "from the command line")
                             .toStdString());
            QTemporaryDir folder;
            const QString name = folder.filePath(QStringLiteral("My Plot.vrl"));
            WriteFileBytes(name, c.Bytes);
            UI->Entries.clear();
            WizardAsked.clear();
            if (fromTree)
                DropFromTree(name);
            else
                Main->DataRoad().OpenFiles({name});

            ASSERT_EQ(UI->Texts().size(), 1) << UI->Texts().join('|').toStdString();
            const QString text = UI->Texts().front();
            const QString head =
                QStringLiteral("The file \"%1\" is damaged or not a saved plot and cannot be opened (").arg(name);
            EXPECT_TRUE(text.startsWith(head)) << text.toStdString();
            EXPECT_TRUE(text.endsWith(QStringLiteral(")."))) << text.toStdString();
            const QString reason = text.mid(head.size(), text.size() - head.size() - 2);
            EXPECT_FALSE(reason.isEmpty());
            if (!c.Reason.isEmpty()) {
                EXPECT_EQ(reason, c.Reason);
            }
            EXPECT_EQ(WizardAsked, QStringList());
            EXPECT_EQ(Windows(), 0);
            EXPECT_EQ(ReadFileBytes(name), c.Bytes);
            Main->DataBrowser().TreeViewAdapter()->Clear();
            Items.FreeItems();
        }
    }
    // Other files that no reader takes still go to the wizard.
    const QString table = Folder.filePath(QStringLiteral("noise.dat"));
    WriteFileBytes(table, NoiseBytes(100));
    UI->Entries.clear();
    Main->DataRoad().OpenFiles({table});
    EXPECT_EQ(WizardAsked, QStringList{table});
    EXPECT_TRUE(UI->Texts().isEmpty());
}

// A saved plot followed by a sparse 3 GB tail, or whose outermost fold claims just under 1 GiB of a
// sparse file, opens by name and from the tree from its own records, in moments and with a few
// megabytes read (under one for the claim, whose records are checked as they are read), and what
// is not read is named as a damaged end.
TEST_F(OpenFailuresTest, APlotWithAHugeTailOpensWithAWordOfItsDamagedEnd)
{
    const QByteArray plot = SavedPlotFile(0);
    QByteArray claiming = plot.chopped(1);
    constexpr int32_t kClaim = (int32_t{1} << 30) - 9;
    claiming.replace(4, 4, Le32(kClaim));
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        qint64 Size;
        int64_t ReadAtMost;
    } files[] = {
        {"a 3 GB tail", plot, qint64{3} << 30, int64_t{100} << 20},
        {"a fold claiming 1 GiB", claiming, kClaim + 8, int64_t{1} << 20},
    };
    for (const auto &file : files)
        for (const bool fromTree : {false, true}) {
            SCOPED_TRACE(std::string(file.Name) + (fromTree ? ", from the tree" : ", by name"));
            QTemporaryDir folder;
            const QString name = folder.filePath(QStringLiteral("Tail.vrl"));
            WriteFileBytes(name, file.Bytes);
            ASSERT_TRUE(QFile::resize(name, file.Size));
            UI->Entries.clear();
            const int64_t readBefore = BytesReadSoFar();
            QElapsedTimer timer;
            timer.start();
            if (fromTree)
                DropFromTree(name);
            else
                Main->DataRoad().OpenFiles({name});
            EXPECT_LT(timer.elapsed(), 10000);
            EXPECT_LT(BytesReadSoFar() - readBefore, file.ReadAtMost);
            EXPECT_EQ(Windows(), 1);
            EXPECT_EQ(UI->Texts(),
                      QStringList{QStringLiteral("The file \"%1\" ends in a damaged or incomplete record: its last %2 "
                                                 "bytes could not be read. What was recorded before them is shown.")
                                      .arg(name)
                                      .arg(file.Size - file.Bytes.size())});
            EXPECT_EQ(WizardAsked, QStringList());
            Main->ClearAll(true);
            Main->DataBrowser().TreeViewAdapter()->Clear();
            Items.FreeItems();
        }
}

TEST_F(OpenFailuresTest, AnImportThatReadsNoValueSaysSoAndStoresNoSettings)
{
    WriteFileBytes(Sandbox.UserRegistryFile(), StoredImportSettings);
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        bool ThroughStep4;
        // Why step 3 keeps Finish off; empty: Finish imports (nothing), and the main window says so.
        const char *FinishProblem;
    } cases[] = {
        {"an empty file", QByteArray(), false,
         "Finish is not available: No line of the input holds a field, so there is nothing to import."},
        {"a binary file", "\x89PNG\r\n\x01\x02;\xff\xfe\r\n\x1a\x1b;\x7f\r\n" + NoiseBytes(40), true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = Folder.filePath(QStringLiteral("values.csv"));
        WriteFileBytes(name, c.Bytes);
        UI->Entries.clear();
        WizardAsked.clear();
        bool sawStep4 = false;
        QString finishProblem;
        // The stored formats allow Finish in step 3 on a file with fields; failed lines lead to
        // step 4, and Finish there.
        DriveWizard = [&sawStep4, &finishProblem](TfrmImportWizard &Wizard) {
            Wizard.btnNextClick();
            Wizard.btnNextClick();
            Wizard.UpdateActions();
            if (Wizard.GetlblFinishProblem()->isVisible())
                finishProblem = Wizard.GetlblFinishProblem()->text();
            Wizard.btnFinishClick();
            if (Wizard.GetCurrentStep() == sStep4) {
                sawStep4 = true;
                Wizard.btnFinishClick();
            }
            if (Wizard.isVisible())
                Wizard.reject();
        };
        const QByteArray stored = ReadFileBytes(Sandbox.UserRegistryFile());
        Main->DataRoad().OpenFiles({name});

        EXPECT_EQ(WizardAsked, QStringList{name});
        EXPECT_EQ(sawStep4, c.ThroughStep4);
        EXPECT_EQ(finishProblem, QString::fromLatin1(c.FinishProblem));
        if (finishProblem.isEmpty())
            EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("No values could be imported from \"%1\".").arg(name)});
        else
            EXPECT_EQ(UI->Texts(), QStringList()) << "the wizard said why, and it was cancelled";
        EXPECT_EQ(Windows(), 0);
        EXPECT_EQ(ReadFileBytes(Sandbox.UserRegistryFile()), stored);
        EXPECT_EQ(Main->DataRoad().ImportWizard(), nullptr);
    }
    DriveWizard = nullptr;
}

namespace {

// Every message the program logs while it lives, on whatever category.
class TLogRecorder
{
public:
    TLogRecorder()
    {
        Lines().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("vorel.*.info=true\nvorel.*.warning=true"));
        FPrevious =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &Text) { Lines() << Text; });
    }
    ~TLogRecorder()
    {
        qInstallMessageHandler(FPrevious);
        QLoggingCategory::setFilterRules(QString());
    }
    TLogRecorder(const TLogRecorder &) = delete;
    TLogRecorder &operator=(const TLogRecorder &) = delete;

    static QStringList &Lines()
    {
        static QStringList lines;
        return lines;
    }

private:
    QtMessageHandler FPrevious = nullptr;
};

} // namespace

// The log is written whatever the settings say: it must not tell whose data was imported.
TEST_F(OpenFailuresTest, TheLogOfAnImportNamesNoPatientFolder)
{
    const QString patientFolder = Folder.filePath(QStringLiteral("Tolvansson 19121212-1212"));
    QDir().mkpath(patientFolder);
    const QString name = patientFolder + QStringLiteral("/values.csv");
    WriteFileBytes(name, "Time;Glucose\r\n1;5.5\r\n2;6.1\r\n");
    const TLogRecorder log;
    Main->DataRoad().OpenFiles({name});
    EXPECT_EQ(WizardAsked, QStringList{name});
    const QStringList lines = TLogRecorder::Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString &Line) {
        return Line.contains(QStringLiteral("values.csv"));
    })) << lines.join(QLatin1Char('|')).toStdString();
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("Tolvansson"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("19121212"))) << line.toStdString();
    }
}

TEST_F(OpenFailuresTest, AFileTheWizardCannotReadGetsOneMessageAndNoWizard)
{
    // Gone between the browser's look and the wizard's, as an unreadable file would be.
    const QString name = Folder.filePath(QStringLiteral("gone.csv"));
    Main->RunImportWizard(name, false);
    ASSERT_EQ(UI->Entries.size(), 1);
    EXPECT_EQ(UI->Entries[0].Type, mtError);
    EXPECT_TRUE(UI->Entries[0].Text.contains(name)) << UI->Entries[0].Text.toStdString();
    EXPECT_EQ(WizardAsked, QStringList());
    EXPECT_EQ(Windows(), 0);
}

TEST_F(OpenFailuresTest, EveryNameThatNamesNothingIsReportedOnceAndNoneIsDropped)
{
    const QString plot = Folder.filePath(QStringLiteral("My Plot.vrl"));
    WriteFileBytes(plot, SavedPlotFile(0));
    const QString my = Folder.filePath(QStringLiteral("My"));
    const QString missing = Folder.filePath(QStringLiteral("missing.vrl"));
    const auto noSuchFile = [](const QString &Part) {
        return QStringLiteral("Cannot open file \"%1\": no such file.").arg(Part);
    };
    const struct
    {
        const char *Name;
        bool HandedOver;
        QStringList Arguments;
        QStringList Messages;
        int Windows;
    } cases[] = {
        {"split at its blank", false, {my, QStringLiteral("Plot.vrl")}, {}, 1},
        {"a missing name last", false, {plot, missing}, {noSuchFile(missing)}, 1},
        {"a missing name first", false, {missing, plot}, {noSuchFile(missing)}, 1},
        {"a part left over", false, {plot, my}, {noSuchFile(my)}, 1},
        {"two parts left over",
         false,
         {my, QStringLiteral("Other.vrl")},
         {noSuchFile(my + QStringLiteral(" Other.vrl"))},
         0},
        // An absolute path begins a name of its own.
        {"two absolute names of nothing", false, {my, missing}, {noSuchFile(my), noSuchFile(missing)}, 0},
        {"an absolute name after a part", false, {my, plot}, {noSuchFile(my)}, 1},
        // The message stays on the screen however many arguments were glued together.
        {"300 parts left over",
         false,
         ManyNames(300),
         {noSuchFile(ManyNames(10).join(QLatin1Char(' ')) + QStringLiteral(" and 290 more"))},
         0},
        // Beyond any path's length the joined parts are no name: said shortly.
        {"3,000 parts left over",
         false,
         ManyNames(3000),
         {QStringLiteral("Cannot open \"%1\u2026\": a name of %2 characters is longer than any file name.")
              .arg(ManyNames(3000).join(QLatin1Char(' ')).left(60))
              .arg(ManyNames(3000).join(QLatin1Char(' ')).size())},
         0},
        // Each name over the bus is whole: none continues another.
        {"handed over split", true, {my, QStringLiteral("Plot.vrl")}, {noSuchFile(my), noSuchFile("Plot.vrl")}, 0},
        {"handed over, a missing name first", true, {missing, plot}, {noSuchFile(missing)}, 1},
        {"handed over whole", true, {plot, missing, plot}, {noSuchFile(missing)}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        UI->Entries.clear();
        if (c.HandedOver) {
            for (const QString &argument : c.Arguments)
                Main->WMCopyData(argument);
        } else {
            Main->DataRoad().OpenFiles(c.Arguments);
        }
        EXPECT_EQ(UI->Texts(), c.Messages);
        EXPECT_EQ(Windows(), c.Windows);
        EXPECT_FALSE(Main->DataRoad().CarriesPartOfFileName());
        EXPECT_EQ(WizardAsked, QStringList());
        Main->ClearAll(true);
    }
}

// A name far longer than any path: refused with a short message that shows its start, and the
// program goes on. Over the session bus as another program sends it (1 MB: the bus itself
// carries a message in small pieces, 100 MB take it minutes), and as the bus hands it over.
TEST_F(OpenFailuresTest, ANameLongerThanAnyPathIsRefusedShortly)
{
    if (!SessionBusAvailable())
        GTEST_SKIP() << "no session bus";
    const QString edition = QStringLiteral("TestLongName%1").arg(QCoreApplication::applicationPid());
    TInstanceClaim claim(edition);
    ASSERT_EQ(claim.Claim(), icrClaimed);
    claim.SetOnFileName([main = Main.get()](const QString &FileName) { main->WMCopyData(FileName); });
    const QString plot = Folder.filePath(QStringLiteral("After.vrl"));
    WriteFileBytes(plot, SavedPlotFile(0));
    const auto refusal = [](const QString &Name) {
        return QStringLiteral("Cannot open \"%1\u2026\": a name of %2 characters is longer than any file name.")
            .arg(Name.left(60))
            .arg(Name.size());
    };
    const QString long1MB = QStringLiteral("/") + QString(1024 * 1024 - 1, QLatin1Char('x'));
    for (const QString &name : {long1MB, plot})
        EXPECT_EQ(CallMainWindowFromAnotherProgram(edition, QStringLiteral("OpenFile"), {QVariant(name)}), QString());
    ASSERT_TRUE(ProcessEventsUntil([&] { return Windows() == 1; }, 60000));
    EXPECT_EQ(UI->Texts(), QStringList{refusal(long1MB)});
    claim.SetOnFileName(nullptr);

    UI->Entries.clear();
    const QString long100MB =
        QStringLiteral("\"/") + QString(100 * 1024 * 1024, QLatin1Char('x')) + QStringLiteral("\"");
    Main->WMCopyData(long100MB);
    EXPECT_EQ(UI->Texts(), QStringList{refusal(long100MB)});
    EXPECT_EQ(Windows(), 1);
}

// A named pipe would hold the program until something wrote to it, a device would never end:
// by name, handed over or through the import wizard, each is refused by name and what comes
// after it still opens.
TEST_F(OpenFailuresTest, WhatIsNoRegularFileIsRefusedByNameWhereverItComesFrom)
{
    const QString pipe = Folder.filePath(QStringLiteral("pipe.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = QStringLiteral("/dev/zero");
    const QString plot = Folder.filePath(QStringLiteral("After.vrl"));
    WriteFileBytes(plot, SavedPlotFile(0));
    const auto refused = [](const QString &Name) {
        return QStringLiteral("Cannot open \"%1\": it is not a file.").arg(Name);
    };
    for (const char *road : {"command line", "handed over", "import wizard"}) {
        SCOPED_TRACE(road);
        UI->Entries.clear();
        if (road == std::string_view("command line")) {
            Main->DataRoad().OpenFiles({pipe, device, plot});
        } else if (road == std::string_view("handed over")) {
            for (const QString &name : {pipe, device, plot})
                Main->WMCopyData(name);
        } else {
            Main->RunImportWizard(pipe, false);
            Main->RunImportWizard(device, false);
            Main->DataRoad().OpenFiles({plot});
        }
        EXPECT_EQ(UI->Texts(), (QStringList{refused(pipe), refused(device)}));
        EXPECT_EQ(Windows(), 1);
        EXPECT_EQ(WizardAsked, QStringList());
        Main->ClearAll(true);
    }
}

// A bedside export of thousands of admissions meets the window limit: what is open stays, the
// rest is counted in one message, and the program goes on.
TEST_F(OpenFailuresTest, AnExportOfMoreAdmissionsThanWindowsOpensWhatFitsAndCountsTheRest)
{
    QByteArray admissions;
    for (int i = 0; i < 3000; ++i)
        admissions += PlexaXml::Admission(
            "U-" + QByteArray::number(i), {},
            PlexaXml::Recording("mmol/L", "Brain", "Glucose", PlexaXml::Measurement("2024-03-05T09:00:00", "3")));
    const QString name = Folder.filePath(QStringLiteral("export.xml"));
    WriteFileBytes(name, PlexaXml::Plexa(admissions));
    const struct TRestoreLimit
    {
        int32_t Limit = ChildWindowLimit();
        ~TRestoreLimit() { SetChildWindowLimit(Limit); }
    } restore;
    SetChildWindowLimit(25);
    // One window is open already: 24 more fit.
    Main->CreateMDIChild();
    Main->DataRoad().OpenFiles({name});
    EXPECT_EQ(Windows(), 25);
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("Not all of \"%1\" could be opened: no more windows can be "
                                                      "made. 24 admissions were opened, 2976 were not.")
                                           .arg(name)});
    // Another window is refused with the reason; the ones open stay.
    UI->Entries.clear();
    Main->DataRoad().OpenFiles({name});
    EXPECT_EQ(Windows(), 25);
    ASSERT_EQ(UI->Texts().size(), 1);
    EXPECT_TRUE(UI->Texts()[0].endsWith(QStringLiteral("0 admissions were opened, 3000 were not.")))
        << UI->Texts()[0].toStdString();
}
