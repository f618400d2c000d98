// Browsing a folder of files of mixed kinds through the disc browser and the real readers,
// against a loop that lists the same folder and reads the first kilobyte of every file.
#include "bench_support.h"
#include "care/browse/care_event_reader.h"
#include "core/browse/file_interprenter.h"
#include "sources/readers/analyzer/qyv600_reader.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/files/file_filter_reader.h"
#include "sources/readers/files/image_reader.h"
#include "sources/readers/files/rich_text_reader.h"
#include "sources/readers/files/windows_file_reader.h"
#include "widget_bench_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kFiles = 10000;

// Text, rich text, pictures by name, saved files by name, unknown data and hidden files.
struct MixedFolder
{
    // Declared before Path, whose initialiser reads Dir. The folder and its files are removed when
    // the fixture goes.
    QTemporaryDir Dir;
    QString Path = Dir.path() + QStringLiteral("/");
    MixedFolder()
    {
        static const char *const extensions[] = {".txt", ".rtf", ".png", ".vrl", ".bin", ".dat", ".csv", ".log"};
        // Every file holds the same 300 bytes whatever its extension, so just the name tells the
        // kinds apart. A read of 1024 bytes takes a file whole.
        const QByteArray content(300, 'x');
        for (int i = 0; i < kFiles; ++i) {
            // The extension cycles with i % 8, and every fiftieth name begins with a dot: 0 gives
            // ".h0.txt", 1 gives "f1.rtf", 50 gives ".h50.png". That makes 200 dot names among the
            // 10000.
            const QString name = (i % 50 == 0 ? QStringLiteral(".h") : QStringLiteral("f")) + QString::number(i) +
                                 QString::fromLatin1(extensions[i % 8]);
            QFile file(Path + name);
            file.open(QIODevice::WriteOnly);
            file.write(content);
        }
    }
};

struct Readers
{
    // Stands first because the initialiser of Files already takes its address. It is the parent of
    // all the objects made here and deletes them.
    QObject Owner;
    TFileInterprenter *Interprenter = nullptr;
    TReadQyv600QyxFiles *Files = new TReadQyv600QyxFiles(&Owner);
    Readers()
    {
        new TImageReader(&Owner);
        new TCareEventReader(&Owner);
        new TFileFilterReader(&Owner);
        auto *analyzer = new TQyv600Reader(&Owner);
        analyzer->SetPriorityLevel(1);
        analyzer->SetFolderIsPatient(true);
        analyzer->SetReadQyv600QyxFiles(Files);
        (new TRichTextReader(&Owner))->SetPriorityLevel(1);
        new TWindowsFileReader(&Owner);
        // No list of readers is passed to the interprenter; the common owner is all that it and
        // the readers are given alike.
        Interprenter = new TFileInterprenter(&Owner);
    }
};

// Entries that cannot be opened add nothing. The byte total is returned so that the caller can
// keep the compiler from dropping the reads.
qsizetype ListAndReadFirstKilobyte(const QString &Path)
{
    qsizetype total = 0;
    const QFileInfoList entries = QDir(Path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        QFile file(entry.absoluteFilePath());
        if (file.open(QIODevice::ReadOnly))
            total += file.read(1024).size();
    }
    return total;
}

void BM_BrowseMixedFolder(benchmark::State &state)
{
    MixedFolder folder;
    Readers readers;
    TDiscBrowser browser;
    browser.SetFileInterprenter(readers.Interprenter);
    browser.SetStartPath(folder.Path);
    TBrowseItemList top;
    // The top level is browsed once, outside the timing. The rounds then browse below top[0], so
    // this list must not come back empty and has to outlive the loop.
    browser.Browse(nullptr, top);
    TPairedSeconds seconds;
    int32_t items = 0;
    for (auto _ : state) {
        seconds.Time(
            [&] {
                // A fresh list per round makes the browser build all items again. Their release by
                // FreeItems lies inside the measured time, and the count is taken before it.
                TBrowseItemList sons;
                browser.Browse(top[0], sons);
                items = sons.Count();
                sons.FreeItems();
            },
            [&] { benchmark::DoNotOptimize(ListAndReadFirstKilobyte(folder.Path)); });
    }
    state.counters["items"] = items;
    // Counts all files made, those with dot names too: 4 rounds in 2 seconds would give 20000
    // files per second.
    state.counters["files_per_s"] = kFiles * static_cast<double>(seconds.Rounds) / seconds.Measured;
    state.counters["ratio_to_listing"] = seconds.Ratio();
}
BENCHMARK(BM_BrowseMixedFolder)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

// The Windows-file reader asks the desktop for file icons, which needs an application.
int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv); }
