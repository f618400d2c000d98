/*
 * Calls a math plug-in's C functions and turns their raw arrays and texts into Qt types. Load
 * looks up the exports and keeps their pointers until Unload. Calculate builds C views of the
 * input, lets the plug-in fill a TMathPluginOutput, then runs Check on it before the caller sees
 * it. That object owns the returned memory and frees it in its destructor, also when Check raises.
 * The last functions settle where plug-ins are searched for.
 */
#include "platform/plugins/math_plugin_library.h"

#include "platform/base/exception.h"
#include "platform/base/windows1252.h"

#include <QCoreApplication>
#include <array>
#include <cstdlib>
#include <cstring>

// The interface header fixes the same buffer as every plug-in kind.
static_assert(PluginTextBufferSize == VOREL_MATH_PLUGIN_TEXT_BUFFER_SIZE);
static_assert(PluginTextMaxLength == VOREL_MATH_PLUGIN_TEXT_MAX_LENGTH);

namespace {

QString &FolderOverride()
{
    static QString folder;
    return folder;
}

[[noreturn]] void Unusable(const char *What)
{
    throw Exception(QStringLiteral("Exception:The plug-in returned %1").arg(QLatin1String(What)));
}

} // namespace

// Output -------------------------------------------------------------------------------------------

TMathPluginOutput::~TMathPluginOutput() { Release(); }

// Everything goes through free, so a plug-in must allocate its results with the matching malloc.
// Output that Check refused ends up here too: a negative count skips the elements, yet the outer
// array is still freed.
void TMathPluginOutput::Release()
{
    if (FOutNames.Count > 0 && FOutNames.Names)
        for (int32_t i = 0; i < FOutNames.Count; ++i)
            std::free(FOutNames.Names[i]);
    std::free(FOutNames.Names);
    if (FTable.Count > 0 && FTable.Rows)
        for (int32_t i = 0; i < FTable.Count; ++i)
            // A negative count says nothing to trust about the array.
            if (FTable.Rows[i].Count >= 0)
                std::free(FTable.Rows[i].Values);
    std::free(FTable.Rows);
    std::free(FCustomCalcData);
    FOutNames = {0, nullptr};
    FTable = {0, nullptr};
    FCustomCalcData = nullptr;
}

// Row() reads without tests of its own and relies on these checks. A row with count 0 may have
// null Values.
void TMathPluginOutput::Check()
{
    if (FOutNames.Count < 0 || FTable.Count < 0)
        Unusable("a negative count");
    if ((FOutNames.Count > 0 && FOutNames.Names == nullptr) || (FTable.Count > 0 && FTable.Rows == nullptr))
        Unusable("an array without storage");
    for (int32_t i = 0; i < FOutNames.Count; ++i) {
        if (FOutNames.Names[i] == nullptr)
            Unusable("a name without text");
        // Names returned by a calculation are read as UTF-8, while descriptions and function names
        // are read as Windows-1252.
        FNames.append(QString::fromUtf8(FOutNames.Names[i]));
    }
    for (int32_t i = 0; i < FTable.Count; ++i) {
        const TVorelRow &row = FTable.Rows[i];
        if (row.Count < 0)
            Unusable("a negative count");
        if (row.Count > 0 && row.Values == nullptr)
            Unusable("an array without storage");
    }
    if (FCustomCalcData)
        CustomCalcData = QString::fromUtf8(FCustomCalcData);
}

// Library ------------------------------------------------------------------------------------------

TMathPluginLibrary::~TMathPluginLibrary() { Unload(); }

bool TMathPluginLibrary::Load(const QString &FullFileName)
{
    // Dropping the old library first means a failed load leaves no pointer into it behind.
    Unload();
    if (!FLibrary.Load(FullFileName))
        return false;
    // No export is required here: true means only that the library loaded, so HasCalculate must be
    // asked before Calculate is called.
    FDescribePlugin = FLibrary.Resolve<TDescribePlugin>("DescribePlugin");
    FPluginGroupsName = FLibrary.Resolve<TPluginGroupsName>("PluginGroupsName");
    FNumberOfFunctionsInPlugin = FLibrary.Resolve<TNumberOfFunctionsInPlugin>("NumberOfFunctionsInPlugin");
    FGetFunctionName = FLibrary.Resolve<TGetFunctionName>("GetFunctionName");
    FOneToOneCalculation = FLibrary.Resolve<TOneToOneCalculation>("OneToOneCalculation");
    FInterpolationRequested = FLibrary.Resolve<TInterpolationRequested>("InterpolationRequested");
    FCalculate = FLibrary.Resolve<TCalculate>("Calculate");
    return true;
}

void TMathPluginLibrary::Unload()
{
    // The pointers lead into the library's code and would dangle once it is unloaded.
    FDescribePlugin = nullptr;
    FPluginGroupsName = nullptr;
    FNumberOfFunctionsInPlugin = nullptr;
    FGetFunctionName = nullptr;
    FOneToOneCalculation = nullptr;
    FInterpolationRequested = nullptr;
    FCalculate = nullptr;
    FLibrary.Unload();
}

QString TMathPluginLibrary::Describe() { return Windows1252ToString(AskPluginText(FDescribePlugin)); }

QString TMathPluginLibrary::GroupName() { return Windows1252ToString(AskPluginText(FPluginGroupsName)); }

QStringList TMathPluginLibrary::FunctionNames()
{
    QStringList names;
    if (FNumberOfFunctionsInPlugin == nullptr || FGetFunctionName == nullptr)
        return names;
    // Starts at 0, so a plug-in that leaves it unset gives no names.
    int32_t count = 0;
    FNumberOfFunctionsInPlugin(&count);
    // Functions are numbered from 1: a count of 3 asks for 1, 2 and 3.
    for (int32_t no = 1; no <= count; ++no) {
        std::array<unsigned char, PluginTextBufferSize> buffer{};
        FGetFunctionName(no, buffer.data(), PluginTextMaxLength);
        names.append(Windows1252ToString(PluginTextBytes(buffer.data())));
    }
    return names;
}

bool TMathPluginLibrary::OneToOne(int32_t FunctionNo)
{
    return FOneToOneCalculation && FOneToOneCalculation(FunctionNo) != 0;
}

bool TMathPluginLibrary::InterpolationRequested(int32_t FunctionNo)
{
    return FInterpolationRequested && FInterpolationRequested(FunctionNo) != 0;
}

std::unique_ptr<TMathPluginOutput> TMathPluginLibrary::Calculate(int32_t FunctionNo, const QStringList &InNames,
                                                                 const TMathPluginTable &InTable,
                                                                 const QString &CustomCalcData)
{
    std::vector<QByteArray> nameBytes;
    std::vector<char *> namePointers;
    for (const QString &name : InNames) {
        nameBytes.push_back(name.toUtf8());
        // The pointer may be taken while nameBytes still grows: a QByteArray keeps its characters
        // on the heap, so moving it into a larger vector leaves their address unchanged.
        namePointers.push_back(nameBytes.back().data());
    }
    const TVorelNameArray inNames{static_cast<int32_t>(namePointers.size()), namePointers.data()};
    std::vector<TVorelRow> rows(static_cast<size_t>(InTable.RowCount()));
    // The plug-in reads the rows only; the program's table stays as it is.
    auto *values = const_cast<double *>(InTable.Values.data());
    // The rows point into InTable's own values: with RowLength 3, row 2 starts at values + 6.
    for (size_t r = 0; r < rows.size(); ++r)
        rows[r] = {InTable.RowLength, values + r * static_cast<size_t>(InTable.RowLength)};
    const TVorelTable inTable{static_cast<int32_t>(rows.size()), rows.data()};

    auto output = std::make_unique<TMathPluginOutput>();
    const QByteArray custom = CustomCalcData.toUtf8();
    // The plug-in gets the address of this pointer and can replace the text, so it comes from
    // malloc, to match the free in Release. The extra byte holds the terminating zero: "abc" takes
    // 4 bytes, an empty text 1.
    output->FCustomCalcData = static_cast<char *>(std::malloc(static_cast<size_t>(custom.size()) + 1));
    if (output->FCustomCalcData == nullptr)
        throw std::bad_alloc();
    std::memcpy(output->FCustomCalcData, custom.constData(), static_cast<size_t>(custom.size()) + 1);
    FCalculate(FunctionNo, &inNames, &inTable, &output->FOutNames, &output->FTable, &output->AxisFormats,
               &output->FCustomCalcData);
    output->Check();
    return output;
}

// Folder -------------------------------------------------------------------------------------------

QString MathPluginFolder()
{
    // An override is returned just as it was set, with no slash added.
    if (!FolderOverride().isEmpty())
        return FolderOverride();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Plugin/");
}

void SetMathPluginFolder(const QString &Folder) { FolderOverride() = Folder; }

QStringList FindMathPluginFiles(const QString &Folder) { return FindPluginFiles(Folder, QStringLiteral(".m1")); }
