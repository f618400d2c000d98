/*
 * Loads sample plug-in libraries and calls them through TMathPluginLibrary, then checks the search
 * for plug-in files in a folder. A library has to be loaded before it is asked for its texts or
 * functions, so the tests stop when a needed Load fails. Variants that lack an export, junk files
 * and bad output show what happens when a plug-in is incomplete or wrong.
 */
#include "platform/base/exception.h"
#include "platform/plugins/math_plugin_library.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/raised_message.h"

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The folder macro has to be a string literal, since it is joined with the slash at compile time.
QString Sample(const char *Name) { return QStringLiteral(VOREL_SAMPLE_PLUGIN_DIR "/") + QLatin1String(Name); }

} // namespace

TEST(MathPluginLibrary, DescribesItselfThroughItsExports)
{
    TMathPluginLibrary library;
    ASSERT_TRUE(library.Load(Sample("sample.m1")));
    EXPECT_TRUE(library.IsLoaded());
    EXPECT_EQ(library.Describe(), "Sample math plug-in");
    EXPECT_EQ(library.GroupName(), "Sample");
    const QStringList functions = library.FunctionNames();
    ASSERT_EQ(functions.size(), 7);
    EXPECT_EQ(functions[0], "Identity");
    EXPECT_EQ(functions[6], "Interpolated identity");
    EXPECT_TRUE(library.HasCalculate());
    // Functions are numbered from 1 while the name list starts at 0: function 7 is functions[6],
    // "Interpolated identity".
    EXPECT_TRUE(library.OneToOne(1));
    EXPECT_FALSE(library.OneToOne(2));
    EXPECT_TRUE(library.InterpolationRequested(7));
    EXPECT_FALSE(library.InterpolationRequested(1));

    TMathPluginLibrary withoutList;
    ASSERT_TRUE(withoutList.Load(Sample("sample_no_function_list.m1")));
    EXPECT_EQ(withoutList.Describe(), "Sample math plug-in");
    // A missing function list leaves the names empty and does not make Load fail.
    EXPECT_TRUE(withoutList.FunctionNames().isEmpty());

    TMathPluginLibrary withoutCalculate;
    ASSERT_TRUE(withoutCalculate.Load(Sample("sample_no_calculate.m1")));
    EXPECT_FALSE(withoutCalculate.HasCalculate());
}

TEST(MathPluginLibrary, AFileThatIsNoLibraryDoesNotLoad)
{
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.m1"));
    WriteFileBytes(junk, "not a library");
    TMathPluginLibrary library;
    EXPECT_FALSE(library.Load(junk));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_FALSE(library.Load(dir.filePath(QStringLiteral("missing.m1"))));
}

TEST(MathPluginLibrary, CalculateHandsTablesBothWays)
{
    TMathPluginLibrary library;
    ASSERT_TRUE(library.Load(Sample("sample.m1")));
    TMathPluginTable table;
    table.RowLength = 3;
    // Values run row by row: with RowLength 3 the six numbers make two rows, and Row(1)[2] is
    // Values[1 * 3 + 2], which is 200.
    table.Values = {1, 10, std::nan(""), 2, 20, 200};
    const auto identity = library.Calculate(1, {QStringLiteral("A"), QStringLiteral("B\u00e9")}, table, QString());
    EXPECT_EQ(identity->Names(), (QStringList{"A", "B\u00e9"}));
    ASSERT_EQ(identity->RowCount(), 2);
    ASSERT_EQ(identity->Row(1).size(), 3u);
    EXPECT_EQ(identity->Row(1)[2], 200);
    // NaN is not equal to itself, so it needs isnan.
    EXPECT_TRUE(std::isnan(identity->Row(0)[2]));
    EXPECT_EQ(identity->AxisFormats, 0);
    EXPECT_EQ(identity->CustomCalcData, "");

    const auto pair = library.Calculate(2, {}, {}, QStringLiteral("data"));
    EXPECT_EQ(pair->CustomCalcData, "seen:data");
    EXPECT_EQ(pair->AxisFormats, 2);
}

TEST(MathPluginLibrary, UnusableOutputIsRefused)
{
    TMathPluginLibrary library;
    ASSERT_TRUE(library.Load(Sample("sample.m1")));
    EXPECT_EQ(MessageOf([&] { library.Calculate(5, {}, {}, QString()); }),
              "Exception:The plug-in returned an array without storage");
    EXPECT_EQ(MessageOf([&] { library.Calculate(6, {}, {}, QString()); }),
              "Exception:The plug-in returned a negative count");
}

TEST(MathPluginFolder, FindsLibrariesInAnyLetterCase)
{
    QTemporaryDir dir;
    for (const char *name : {"b.m1", "A.M1", "c.m1x", "d.txt"})
        WriteFileBytes(dir.filePath(QLatin1String(name)), "x");
    // A folder with a matching name must be left out of the result.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("e.m1")));
    EXPECT_EQ(FindMathPluginFiles(dir.path()),
              (QStringList{dir.filePath(QStringLiteral("A.M1")), dir.filePath(QStringLiteral("b.m1"))}));

    EXPECT_TRUE(MathPluginFolder().endsWith(QStringLiteral("/Plugin/")));
    // The folder setting outlasts this test's objects. A path that is set comes back unchanged,
    // without an added slash, and a null string brings back the default; leaving the path set
    // would point later callers at a deleted temporary folder.
    SetMathPluginFolder(dir.path());
    EXPECT_EQ(MathPluginFolder(), dir.path());
    SetMathPluginFolder(QString());
    EXPECT_TRUE(MathPluginFolder().endsWith(QStringLiteral("/Plugin/")));
}
