/*
 * Pins the writer's output byte by byte. An item is a four-byte identifier, a four-byte payload
 * length and the payload, with the low byte first in each number. Folds and groups use the same
 * frame around further content, and a fold in a checksummed stream ends with one more byte that
 * its length includes. Begin and end calls must pair up by kind, and the last test covers what
 * happens when they do not.
 */
#include "core/persist/velt_writer.h"
#include "platform/base/exception.h"
#include "support/core/stream_bytes.h"
#include "support/raised_message.h"

#include <gtest/gtest.h>

TEST(VeltWriter, EmptyChecksummedFoldHoldsOnlyItsChecksumByte)
{
    // Length 1 and a checksum equal to the byte sum of identifier and length bytes.
    EXPECT_EQ(Written(true,
                      [](TVeltWriter &w) {
                          w.FoldBegin(5);
                          w.FoldEnd();
                      }),
              Hex("05 00 00 00 01 00 00 00 06"));
    // Four times FF plus 01 is 3FD hex, of which the checksum keeps the low byte FD.
    EXPECT_EQ(Written(true,
                      [](TVeltWriter &w) {
                          w.FoldBegin(-1);
                          w.FoldEnd();
                      }),
              Hex("FF FF FF FF 01 00 00 00 FD"));
}

// The length 22 hex is 34: items of 9, 12 and 12 bytes and the checksum. With the 8 bytes in front
// that makes 42. The empty string still has a payload, its four-byte prefix.
TEST(VeltWriter, PatientIdentityRecordIsTheFortyTwoBytesOfTheFormat)
{
    const QByteArray bytes = Written(true, [](TVeltWriter &w) {
        w.FoldBegin(-23);
        w.WriteBoolean(2021, false);
        w.WriteInteger(2022, 0);
        w.WriteString(2023, QString());
        w.FoldEnd();
    });
    EXPECT_EQ(bytes, Hex("E9 FF FF FF 22 00 00 00 "
                         "E5 07 00 00 01 00 00 00 00 "
                         "E6 07 00 00 04 00 00 00 00 00 00 00 "
                         "E7 07 00 00 04 00 00 00 02 00 00 00 "
                         "DA"));
    EXPECT_EQ(bytes.size(), 42);
}

TEST(VeltWriter, HeaderOnlyFileAndNestedFoldsWithAGroup)
{
    EXPECT_EQ(Written(true,
                      [](TVeltWriter &w) {
                          w.StartWriteSequence();
                          w.StopWriteSequence();
                      }),
              Hex("01 00 00 00 34 00 00 00") + Hex(kStarredHeader20) + Hex("D0"));

    const QByteArray nested = Written(true, [](TVeltWriter &w) {
        w.StartWriteSequence();
        w.FoldBegin(100);
        w.WriteInteger(2001, 7);
        w.GroupBegin(300);
        const char raw[] = {1, 2, 3};
        w.AppendSingleData(raw, 3);
        w.GroupEnd();
        w.FoldBegin(101);
        w.WriteString(2002, "Ab");
        // The group is closed by now, so the three levels are the outer fold and the folds 100 and
        // 101.
        EXPECT_EQ(w.GetCurrentLevel(), 3);
        w.FoldEnd();
        w.FoldEnd();
        w.StopWriteSequence();
        EXPECT_EQ(w.GetCurrentLevel(), 0);
    });
    // Fold 100 has the length 31 hex, or 49: an item of 12 bytes, a group of 11 without a
    // checksum, fold 101 with 25 and its own checksum. That checksum also sums the inner one:
    // without the byte FC it would be AA and not A6. The outer length 6D hex is 109, made of 51
    // header bytes, 57 for fold 100 and 1.
    EXPECT_EQ(nested, Hex("01 00 00 00 6D 00 00 00") + Hex(kStarredHeader20) +
                          Hex("64 00 00 00 31 00 00 00 "
                              "D1 07 00 00 04 00 00 00 07 00 00 00 "
                              "2C 01 00 00 03 00 00 00 01 02 03 "
                              "65 00 00 00 11 00 00 00 D2 07 00 00 08 00 00 00 02 00 00 00 41 00 62 00 FC "
                              "A6 "
                              "55"));
}

TEST(VeltWriter, WithoutChecksumsFoldsAreGroupsAndTheHeaderHasNoStar)
{
    const QByteArray bytes = Written(false, [](TVeltWriter &w) {
        w.StartWriteSequence();
        w.FoldBegin(100);
        w.WriteDouble(2004, 1.0);
        w.FoldEnd();
        w.StopWriteSequence();
    });
    const QByteArray header =
        Hex("09 00 00 00 2A 00 00 00 01 00 00 00") + QByteArray("Qyv Zivazazaravaz Save File Header 2.0");
    const QByteArray fold100 = Hex("64 00 00 00 10 00 00 00 D4 07 00 00 08 00 00 00 00 00 00 00 00 00 F0 3F");
    // Fold 1's length counts only its content: 50 header bytes and the 24 of fold 100.
    EXPECT_EQ(bytes, Hex("01 00 00 00 4A 00 00 00") + header + fold100);
}

TEST(VeltWriter, ItemPayloadsAndVersionInHeader)
{
    const QByteArray bytes = Written(false, [](TVeltWriter &w) {
        w.WriteBoolean(1, true);
        w.WriteInteger(2, -2);
        const char buf[] = {'x', 'y'};
        w.WriteBuffer(3, buf, 2);
        // The payload is a prefix of 1 and one byte for each character, E9 and 80 as in
        // Windows-1252. WriteString uses the prefix 2 and two bytes for each character.
        w.WriteStringAnsi(4, QString::fromUtf8("é€"));
        w.WriteItemHeader(5, 9);
        w.WriteIdentifier(6);
    });
    EXPECT_EQ(bytes, Hex("01 00 00 00 01 00 00 00 01 "
                         "02 00 00 00 04 00 00 00 FE FF FF FF "
                         "03 00 00 00 02 00 00 00 78 79 "
                         "04 00 00 00 06 00 00 00 01 00 00 00 E9 80 "
                         "05 00 00 00 09 00 00 00 "
                         "06 00 00 00"));

    // The clipboard's series stream is written as version 1.5.
    const QByteArray v15 = Written(true, [](TVeltWriter &w) {
        // The version has to be set before StartWriteSequence, because the header text is the
        // first content of the file.
        w.VersionMajor = 1;
        w.VersionMinor = 5;
        w.StartWriteSequence();
        w.StopWriteSequence();
    });
    EXPECT_TRUE(v15.contains("*Qyv Zivazazaravaz Save File Header 1.5"));
}

TEST(VeltWriter, MismatchedLevelsRaise)
{
    struct Case
    {
        const char *message;
        std::function<void(TVeltWriter &)> calls;
    };
    const Case cases[] = {
        {"Exception:Foldings do not match", [](TVeltWriter &w) { w.FoldEnd(); }},
        {"Exception:Foldings do not match", [](TVeltWriter &w) { w.GroupEnd(); }},
        {"Exception:Groups and foldings have been mixed up",
         [](TVeltWriter &w) {
             w.GroupBegin(3);
             w.FoldEnd();
         }},
        {"Exception:Groups and foldings have been mixed up",
         [](TVeltWriter &w) {
             w.FoldBegin(3);
             w.GroupEnd();
         }},
    };
    // Both modes are tried because folds without checksums look like groups in the stream, yet the
    // writer must still tell them apart.
    for (bool checksum : {true, false})
        for (const Case &c : cases) {
            EXPECT_EQ(MessageOf([&] { Written(checksum, c.calls); }), c.message) << c.message;
        }

    TVeltWriter unattached;
    EXPECT_EQ(MessageOf([&] { unattached.WriteInteger(1, 1); }), "Exception:No Stream");
}
