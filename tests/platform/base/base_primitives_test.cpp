/*
 * Pins down the exact results of small value helpers: rounding, byte order, Windows-1252 text,
 * colours, rectangles, one-based strings, paths and bit sets. The tests share no state; those that
 * look up files make a temporary folder of their own. Expected values are written out, so a
 * changed edge rule shows up here by its value.
 */
#include "platform/base/byte_order.h"
#include "platform/base/path_helpers.h"
#include "platform/base/rounding.h"
#include "platform/base/string_helpers.h"
#include "platform/base/tcolor.h"
#include "platform/base/trect.h"
#include "platform/base/windows1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Rounding, HalvesGoToEvenAndExtremesSaturate)
{
    struct Case
    {
        double in;
        int64_t round;
        int64_t trunc;
    };
    // Ties go to the even neighbour, so 1.5 and 2.5 both give 2, while Trunc drops the fraction
    // towards zero: -2.7 gives -2. Values too large for 64 bits stop at the limits instead of
    // overflowing.
    const Case cases[] = {
        {0.5, 0, 0},
        {1.5, 2, 1},
        {2.5, 2, 2},
        {-0.5, 0, 0},
        {-1.5, -2, -1},
        {-2.5, -2, -2},
        {2.4999, 2, 2},
        {-2.7, -3, -2},
        {1e30, INT64_MAX, INT64_MAX},
        {-1e30, INT64_MIN, INT64_MIN},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Round(c.in), c.round) << c.in;
        EXPECT_EQ(Trunc(c.in), c.trunc) << c.in;
    }
    for (const Case &c : cases) {
        // SafeRound has narrower limits than Round, so the two 1e30 rows, which expect the 64-bit
        // limits, are left out here.
        if (std::abs(c.in) < 1e9) {
            EXPECT_EQ(SafeRound(c.in), c.round) << c.in;
        }
    }
    // The limits lie at 2147483637 on both sides, ten inside INT32_MAX; 2147483636.5 is still
    // below and rounds to its even neighbour.
    EXPECT_EQ(SafeRound(3e9), 2147483637);
    EXPECT_EQ(SafeRound(-3e9), -2147483637);
    EXPECT_EQ(SafeRound(2147483636.5), 2147483636);
    EXPECT_EQ(SafeRound(std::nan("")), 0);
    EXPECT_EQ(SafeTrunc(-7.9), -7);
    EXPECT_EQ(EnsureRange(5, 0, 3), 3);
}

TEST(LittleEndian, ReadsAndWritesBytesInFileOrder)
{
    QByteArray bytes;
    AppendLittleEndian<int32_t>(bytes, -23);
    AppendLittleEndian<uint16_t>(bytes, 0x1234);
    AppendLittleEndian<double>(bytes, 1.0);
    // -23 is 0xFFFFFFE9, so e9 comes first. The fields follow without padding at offsets 0, 4 and
    // 6, so the double is read from an address that need not be aligned.
    EXPECT_EQ(bytes.toHex(' '), QByteArray("e9 ff ff ff 34 12 00 00 00 00 00 00 f0 3f"));
    EXPECT_EQ(ReadLittleEndian<int32_t>(bytes.constData()), -23);
    EXPECT_EQ(ReadLittleEndian<uint16_t>(bytes.constData() + 4), 0x1234);
    EXPECT_EQ(ReadLittleEndian<double>(bytes.constData() + 6), 1.0);
}

TEST(Windows1252, MapsTheHighRangeBothWaysAndReplacesTheUnmappable)
{
    const QByteArray bytes("\x80\x8a\x9f\xe5\xf6 A", 7);
    const QString text = Windows1252ToString(bytes);
    EXPECT_EQ(text, QString::fromUtf8("€ŠŸåö A"));
    EXPECT_EQ(StringToWindows1252(text), bytes);
    // The emoji takes two UTF-16 units in the QString yet must become one question mark, not two.
    EXPECT_EQ(StringToWindows1252(QString::fromUtf8("Ω-\U0001F600")), QByteArray("?-?"));
}

TEST(TColorValues, AreStoredBlueGreenRed)
{
    EXPECT_EQ(RGBToColor(0x11, 0x22, 0x33), 0x332211u);
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(FromQColor(QColor(0, 0, 255)), clBlue);
}

TEST(TRectEdges, RightAndBottomLieOutside)
{
    const TRect r = Rect(10, 20, 30, 25);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 5);
    EXPECT_TRUE(r.Contains(Point(10, 20)));
    EXPECT_TRUE(r.Contains(Point(29, 24)));
    EXPECT_FALSE(r.Contains(Point(30, 24)));
    EXPECT_FALSE(r.Contains(Point(29, 25)));
    EXPECT_EQ(r.ToQRect(), QRect(10, 20, 20, 5));
    EXPECT_EQ(TRect::FromQRect(r.ToQRect()), r);
}

TEST(OneBasedStrings, CopyPosDeleteInsert)
{
    EXPECT_EQ(Copy("Qyv Zivazazaravaz", 5, 4), "Ziva");
    EXPECT_EQ(Copy("abc", 3, 10), "c");
    EXPECT_EQ(Copy("abc", 4, 1), "");
    // A start below 1 counts as 1; a count past the end gives what is left.
    EXPECT_EQ(Copy("abc", 0, 2), "ab");
    EXPECT_EQ(Pos("b", "abcb"), 2);
    EXPECT_EQ(Pos("b", "abcb", 3), 4);
    EXPECT_EQ(Pos("x", "abc"), 0);
    QString s = "abcdef";
    Delete(s, 2, 3);
    EXPECT_EQ(s, "aef");
    // Past the end Delete changes nothing, while Insert below appends.
    Delete(s, 9, 1);
    EXPECT_EQ(s, "aef");
    Insert("XY", s, 2);
    EXPECT_EQ(s, "aXYef");
    Insert("!", s, 99);
    EXPECT_EQ(s, "aXYef!");
}

TEST(OneBasedStrings, TrimTakesBlanksAndControlsOffBothEnds)
{
    EXPECT_EQ(Trim(QStringLiteral(" \t") + QChar(1) + QStringLiteral("a b\r\n ")), "a b");
    EXPECT_EQ(Trim(QStringLiteral("\x1f\x7f")), "\x7f");    // DEL is above the blank
    EXPECT_EQ(Trim(QStringLiteral(" \u00a0x")), "\u00a0x"); // a no-break space stays
    EXPECT_EQ(Trim(QStringLiteral("  ")), "");
}

TEST(PathHelpers, TrailingDelimiterAndCaseInsensitiveLookup)
{
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/b"), "/a/b/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/b/"), "/a/b/");
    // All trailing delimiters go, but a lone root keeps its slash, as it would otherwise become an
    // empty path.
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/b//"), "/a/b");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath("Patient"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(FindFileIgnoringCase(dir.path(), "PATIENT"), dir.filePath("Patient"));
    EXPECT_EQ(FindFileIgnoringCase(dir.path(), "Patient"), dir.filePath("Patient"));
    EXPECT_TRUE(FindFileIgnoringCase(dir.path(), "PatientKey.vrl").isEmpty());
    EXPECT_TRUE(FindFileIgnoringCase(dir.filePath("missing"), "x").isEmpty());
}

// Names written on the original platform: backslashes and another letter case in any part.
TEST(PathHelpers, WholePathsAreFoundIgnoringCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("Video/Bed 1"));
    QFile f(dir.filePath("Video/Bed 1/Clip.avi"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString file = dir.filePath("Video/Bed 1/Clip.avi");
    struct Case
    {
        QString Written;
        QString Found;
    };
    const QString root = dir.path();
    // Unlike FindFileIgnoringCase, which answers a miss with an empty string, FindPathIgnoringCase
    // gives the path back as written, with its backslashes turned into slashes.
    const Case cases[] = {
        {file, file},
        {root + "/VIDEO/bed 1/clip.AVI", file},
        {root + "\\video\\Bed 1\\CLIP.avi", file},
        {root + "/Video/Bed 2/Clip.avi", root + "/Video/Bed 2/Clip.avi"},
        {"C:\\Video\\clip.avi", "C:/Video/clip.avi"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindPathIgnoringCase(c.Written), c.Found) << c.Written.toStdString();
}

#include "platform/base/tset.h"

namespace {
enum TTestKind : uint8_t { tkA, tkB, tkC, tkD };
}

TEST(TSetBits, OrdinalNIsBitNAndSetOperationsCombine)
{
    TSet<TTestKind> s{tkA, tkD};
    // tkA is bit 0 and tkD bit 3: 1 + 8 = 0x09. With tkB in and tkA out, 2 + 8 = 0x0A is what the
    // operators below start from: + joins, - takes away, * keeps what both have.
    EXPECT_EQ(s.ToByte(), 0x09);
    EXPECT_TRUE(s.Contains(tkD));
    EXPECT_FALSE(s.Contains(tkB));
    s.Include(tkB);
    s.Exclude(tkA);
    EXPECT_EQ(s.ToByte(), 0x0A);
    // The extra parentheses keep the comma between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(TSet<TTestKind>::FromBits(0x05), (TSet<TTestKind>{tkA, tkC}));
    EXPECT_EQ((s + TSet<TTestKind>{tkA}).ToByte(), 0x0B);
    EXPECT_EQ((s - TSet<TTestKind>{tkB}).ToByte(), 0x08);
    EXPECT_EQ((s * TSet<TTestKind>{tkB, tkC}).ToByte(), 0x02);
    EXPECT_TRUE(TSet<TTestKind>().IsEmpty());
}
