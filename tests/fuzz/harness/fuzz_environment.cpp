#include "harness/fuzz_environment.h"

#include "care/care_registration.h"
#include "core/browse/browse_item.h"
#include "core/browse/browse_item_classes.h"
#include "core/browse/browse_item_list.h"
#include "core/browse/disc_browse_item.h"
#include "core/browse/file_type_reader.h"
#include "core/browse/tree_branch_browser.h"
#include "core/environment/settings_paths.h"
#include "core/model/identity_records.h"
#include "core/points/xy_point.h"
#include "core/series/serie_quick_save.h"
#include "core/series/serie_registry.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "plot/control/plot_unit_startup.h"
#include "plot/math/series_math_operations.h"
#include "sources/sources_registration.h"
#include "support/settings_sandbox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <memory>

namespace {

// Items below this depth are not browsed: a reader that makes sons without end still ends.
constexpr int kBrowseDepth = 6;

SettingsSandbox &Sandbox()
{
    static SettingsSandbox sandbox;
    return sandbox;
}

void ReadItemAndSons(TFileTypeReader &Reader, TDiscBrowseItem &Item, int Depth)
{
    try {
        TGetDataResultList data;
        TGetDataResultType type = gdrtPlot;
        Reader.GetData(&Item, data, type);
    } catch (const Exception &) {
    }
    if (Depth >= kBrowseDepth)
        return;
    // Sons belong to Item; the list only names them.
    TBrowseItemList sons;
    try {
        Reader.Browse(&Item, sons);
    } catch (const Exception &) {
    }
    for (TBrowseItem *son : sons.Items())
        if (auto *disc = dynamic_cast<TDiscBrowseItem *>(son))
            ReadItemAndSons(Reader, *disc, Depth + 1);
}

void BrowseBranchItemAndSons(TTreeBranchBrowser &Branch, TBrowseItem &Item, int Depth)
{
    try {
        TGetDataResultList data;
        TGetDataResultType type = gdrtPlot;
        Branch.GetData(&Item, data, true, type);
    } catch (const Exception &) {
    }
    // The tree opens only what it shows as a folder.
    if (Depth >= kBrowseDepth || !Item.GetIsFolder())
        return;
    // The sons belong to Item; the list only names them. Browse absorbs the errors itself.
    TBrowseItemList sons;
    Branch.Browse(&Item, sons);
    for (TBrowseItem *son : sons.Items())
        BrowseBranchItemAndSons(Branch, *son, Depth + 1);
}

// Where the next kPartSeparator begins from From on, or -1. Through memmem, which libFuzzer
// watches, so that it learns the separator.
qsizetype SeparatorFrom(const QByteArray &Input, qsizetype From)
{
    const size_t length = sizeof kPartSeparator - 1;
    const void *found = From <= Input.size() ? memmem(Input.constData() + From,
                                                      static_cast<size_t>(Input.size() - From), kPartSeparator, length)
                                             : nullptr;
    return found ? static_cast<const char *>(found) - Input.constData() : -1;
}

// The path of a part's first line, its empty, "." and ".." names left out.
QStringList PathNames(const QByteArray &Line)
{
    QStringList names;
    for (const QString &name : QString::fromUtf8(Line).split(QLatin1Char('/')))
        if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."))
            names << name;
    return names;
}

} // namespace

TFuzzEnvironment::TFuzzEnvironment()
{
    Sandbox();
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "vorel_fuzz";
        static char *argv[] = {name, nullptr};
        // Never freed. libFuzzer ends the process with exit(), and by the time a static
        // application's destructor ran, Qt's own statics made during the run (the thread storage
        // of the current OpenGL context among them) would be gone before it, and its clean-up
        // would read them. The program frees its application at the end of main, before them.
        [[maybe_unused]] static const QApplication *const application = new QApplication(argc, argv);
    }
    auto ui = std::make_unique<RecordingUIServices>();
    FUI = ui.get();
    SetUIServices(std::move(ui));
    // The program's start-up registrations, in its order, of every library below the shell:
    // the shell's own (version texts, the colour chooser) serve no reader, the template's either.
    RegisterIdentityRecords();
    RegisterPointClasses();
    RegisterSerieQuickSave();
    RegisterSeriesClasses();
    RegisterBrowseItemClasses();
    RegisterCareUnit();
    RegisterSourcesClasses();
    RegisterSeriesMathOperations();
    InitializePlotUnit();
    InitializeSettingsPaths(QString::fromLatin1(IntensiveCareEditionName));
}

TFuzzEnvironment &TFuzzEnvironment::Begin(const char *Target)
{
    static TFuzzEnvironment environment;
    environment.FUI->Entries.clear();
    environment.FTarget = QString::fromLatin1(Target);
    QDir().mkpath(environment.Folder());
    return environment;
}

QString TFuzzEnvironment::Folder() const
{
    return Sandbox().Path() + QStringLiteral("/scratch/") + FTarget + QLatin1Char('/');
}

QString TFuzzEnvironment::Place(const QString &RelativeName, const QByteArray &Bytes) const
{
    const QString full = Folder() + RelativeName;
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(Bytes) != Bytes.size())
        qFatal("The fuzz input could not be written to %s", qPrintable(full));
    return full;
}

QByteArray InputBytes(const uint8_t *Data, size_t Size)
{
    return QByteArray(reinterpret_cast<const char *>(Data), static_cast<qsizetype>(Size));
}

std::vector<QByteArray> InputParts(const uint8_t *Data, size_t Size, int Count)
{
    const QByteArray input = InputBytes(Data, Size);
    const QByteArray separator(kPartSeparator);
    std::vector<QByteArray> parts;
    qsizetype from = 0;
    while (static_cast<int>(parts.size()) + 1 < Count) {
        const qsizetype at = SeparatorFrom(input, from);
        if (at < 0)
            break;
        parts.push_back(input.mid(from, at - from));
        from = at + separator.size();
    }
    parts.push_back(from <= input.size() ? input.mid(from) : QByteArray());
    parts.resize(static_cast<size_t>(Count));
    return parts;
}

void BrowseAndReadEverything(TFileTypeReader &Reader, const QString &FullFileName)
{
    // The items made without father belong to the list, and their sons to them.
    TBrowseItemList tops;
    try {
        Reader.BrowseFile(nullptr, FullFileName, tops);
    } catch (const Exception &) {
    }
    for (TBrowseItem *item : tops.Items())
        if (auto *disc = dynamic_cast<TDiscBrowseItem *>(item))
            ReadItemAndSons(Reader, *disc, 0);
}

QStringList PlaceFolderTree(const QString &Folder, const uint8_t *Data, size_t Size)
{
    QDir root(Folder);
    root.removeRecursively();
    QDir().mkpath(Folder);
    const QByteArray input = InputBytes(Data, Size);
    const QByteArray separator(kPartSeparator);
    qsizetype from = 0;
    while (from <= input.size()) {
        const qsizetype found = SeparatorFrom(input, from);
        const QByteArray part = input.mid(from, found < 0 ? -1 : found - from);
        from = found < 0 ? input.size() + 1 : found + separator.size();
        const qsizetype lineEnd = part.indexOf('\n');
        const QByteArray pathLine = lineEnd < 0 ? part : part.left(lineEnd);
        const QStringList names = PathNames(pathLine);
        if (names.isEmpty())
            continue;
        const QString path = root.filePath(names.join(QLatin1Char('/')));
        if (pathLine.endsWith('/')) {
            QDir().mkpath(path);
            continue;
        }
        if (!QDir().mkpath(QFileInfo(path).path()))
            continue;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(lineEnd < 0 ? QByteArray() : part.mid(lineEnd + 1));
    }
    QStringList entries;
    for (const QString &name : root.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        entries << root.filePath(name);
    return entries;
}

void BrowseBranchAndReadEverything(TTreeBranchBrowser &Branch, TBrowseItem &Start)
{
    BrowseBranchItemAndSons(Branch, Start, 0);
}
