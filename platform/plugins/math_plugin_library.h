#pragma once

#include "platform/plugins/plugin_library.h"
#include "platform/plugins/vorel_math_plugin.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The input table of a calculation: rows of equal length, element 0 the X.
struct TMathPluginTable
{
    int32_t RowLength = 0;
    // Row after row.
    std::vector<double> Values;

    int32_t RowCount() const { return RowLength > 0 ? static_cast<int32_t>(Values.size() / RowLength) : 0; }
};

// What a calculation returned, in the plug-in's own memory until this object goes. Its counts
// and arrays were checked: every row can be read.
class TMathPluginOutput
{
public:
    TMathPluginOutput() = default;
    ~TMathPluginOutput();
    TMathPluginOutput(const TMathPluginOutput &) = delete;
    TMathPluginOutput &operator=(const TMathPluginOutput &) = delete;

    const QStringList &Names() const { return FNames; }
    int32_t RowCount() const { return FTable.Count; }
    std::span<const double> Row(int32_t Index) const
    {
        const TVorelRow &row = FTable.Rows[Index];
        return {row.Values, static_cast<size_t>(row.Count)};
    }
    uint8_t AxisFormats = 0;
    QString CustomCalcData;

private:
    friend class TMathPluginLibrary;
    // Raises for a negative count or a missing array; frees what it can either way.
    void Check();
    void Release();

    TVorelNameArray FOutNames{0, nullptr};
    TVorelTable FTable{0, nullptr};
    char *FCustomCalcData = nullptr;
    QStringList FNames;
};

// One math plug-in library, asked through the exports named in the interface header. Unloaded
// when freed.
class TMathPluginLibrary
{
public:
    TMathPluginLibrary() = default;
    ~TMathPluginLibrary();
    TMathPluginLibrary(const TMathPluginLibrary &) = delete;
    TMathPluginLibrary &operator=(const TMathPluginLibrary &) = delete;

    // False when the file is no library that can be loaded.
    bool Load(const QString &FullFileName);
    void Unload();
    bool IsLoaded() const { return FLibrary.IsLoaded(); }

    // Empty without the export.
    QString Describe();
    QString GroupName();
    // Empty unless both NumberOfFunctionsInPlugin and GetFunctionName are there.
    QStringList FunctionNames();
    bool HasCalculate() const { return FCalculate != nullptr; }
    // False without the export.
    bool OneToOne(int32_t FunctionNo);
    bool InterpolationRequested(int32_t FunctionNo);
    // Calls Calculate (which must be there). Raises Exception when the output's counts or
    // arrays are unusable.
    std::unique_ptr<TMathPluginOutput> Calculate(int32_t FunctionNo, const QStringList &InNames,
                                                 const TMathPluginTable &InTable, const QString &CustomCalcData);

private:
    TPluginLibrary FLibrary;
    TDescribePlugin FDescribePlugin = nullptr;
    TPluginGroupsName FPluginGroupsName = nullptr;
    TNumberOfFunctionsInPlugin FNumberOfFunctionsInPlugin = nullptr;
    TGetFunctionName FGetFunctionName = nullptr;
    TOneToOneCalculation FOneToOneCalculation = nullptr;
    TInterpolationRequested FInterpolationRequested = nullptr;
    TCalculate FCalculate = nullptr;
};

// The folder the plug-ins are looked for in: "Plugin/" beside the executable, unless set.
QString MathPluginFolder();
// Another folder for tests; an empty text restores the one beside the executable.
void SetMathPluginFolder(const QString &Folder);
// The full names (cleaned, see QDir::cleanPath) of the normal files in Folder whose names end
// in ".m1" in any letter case, sorted.
QStringList FindMathPluginFiles(const QString &Folder);
