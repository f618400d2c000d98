/*
 * Feeds byte streams to TVeltReader and checks what it delivers, which level ends and checksums it
 * reports, where it stops and which message it raises. Most tests go through a small schema reader
 * whose callback decodes, enters or skips each record by its identifier and logs what it saw; the
 * level-end hook writes to the same log, so one list shows the order of items and closings. The
 * streams are either spelled out in hex, where lengths and offsets must agree by hand, or produced
 * by TVeltWriter with or without checksums. Later tests damage such streams at computed offsets or
 * from fixed seeds, so a change to the shared nested stream shifts the numbers they rely on.
 */
#include "core/persist/velt_reader.h"
#include "support/core/stream_bytes.h"
#include "support/raised_message.h"
#include "support/seeded_damage.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Reads streams the way the program's objects do: it knows what each identifier is.
// 100..199 folds, 300..399 groups of raw bytes, 2001 integer, 2002 string, 2003 boolean,
// 2004 double; anything else is skipped.
struct SchemaReader
{
    QStringList Log;
    // Counted before the abort check, so an aborted item is included. The random damage test also
    // uses it as its bound on runaway reads.
    int Callbacks = 0;
    // Identifier at which Item gives up. None of the undamaged streams here holds a record 0, so
    // the default lets them through.
    int AbortAtId = 0;
    TVeltReader Reader;

    SchemaReader()
    {
        // The hook captures this, so a copy of the struct would go on logging into the original;
        // use each instance where it was built. A level closed without a checksum to compare
        // arrives as checksum 0 and not ok, hence the "end 00 bad" lines in streams without
        // checksums.
        Reader.OnLevelEnded = [this](TVeltReader *, uint8_t checksum, bool ok) {
            Log << QStringLiteral("end %1 %2").arg(checksum, 2, 16, QLatin1Char('0')).arg(ok ? "ok" : "bad");
        };
    }

    bool Read(const QByteArray &bytes)
    {
        return Reader.ReadStream(bytes, [this](int32_t id, TVeltReader &r) { Item(id, r); });
    }

    // Each branch must either consume the whole item or open it as a fold, because the reader
    // takes up the next record from wherever this leaves the position.
    void Item(int32_t id, TVeltReader &r)
    {
        ++Callbacks;
        if (id == AbortAtId) {
            // Abort does not move past the item by itself here; the skip that follows consumes it,
            // and the abort tests count those bytes in AbortPosition.
            r.Abort();
            r.SkipItem();
            return;
        }
        if (id >= 100 && id < 200) {
            Log << QStringLiteral("fold %1").arg(id);
            // There is no matching FoldEnd: the records inside come back through this same
            // callback, and the reader closes the level itself and reports it through
            // OnLevelEnded.
            r.FoldBegin(id);
        } else if (id >= 300 && id < 400) {
            // The length has to be read first, since GroupBegin takes it as the extent of the
            // group.
            const int32_t length = r.ReadRecordLength();
            r.GroupBegin(length);
            // At most two bytes are taken, so that a longer group leaves a rest for GroupEnd to
            // pass over. With the three bytes 01 02 03 the log shows 0102, and the next record is
            // still found.
            QByteArray raw(length < 2 ? length : 2, 0);
            r.ReadRawBuffer(raw.data(), static_cast<int32_t>(raw.size()));
            r.GroupEnd();
            Log << QStringLiteral("group %1 %2").arg(id).arg(QString::fromLatin1(raw.toHex()));
        } else if (id == 2001) {
            Log << QStringLiteral("int %1").arg(r.ReadInteger());
        } else if (id == 2002) {
            Log << QStringLiteral("string %1").arg(r.ReadString());
        } else if (id == 2003) {
            Log << QStringLiteral("bool %1").arg(r.ReadBoolean());
        } else if (id == 2004) {
            Log << QStringLiteral("double %1").arg(r.ReadDouble());
        } else {
            Log << QStringLiteral("skip %1").arg(id);
            r.SkipItem();
        }
    }
};

// The length 0x34 is 52: the header item of 51 bytes (identifier, length and element size at 4
// each, then 39 characters) plus the checksum byte D0.
const QByteArray kHeaderOnly = Hex("01 00 00 00 34 00 00 00") + Hex(kStarredHeader20) + Hex("D0");

// fold 1 { header, fold 100 { int 2001 = 7, group 300 { 01 02 03 }, fold 101 { string 2002 "Ab" } } }
const QByteArray kNested = Hex("01 00 00 00 6D 00 00 00") + Hex(kStarredHeader20) +
                           Hex("64 00 00 00 31 00 00 00 "
                               "D1 07 00 00 04 00 00 00 07 00 00 00 "
                               "2C 01 00 00 03 00 00 00 01 02 03 "
                               "65 00 00 00 11 00 00 00 D2 07 00 00 08 00 00 00 02 00 00 00 41 00 62 00 FC "
                               "A6 55");

} // namespace

TEST(VeltReader, HeaderOnlyFileReadsTrueWithoutCallback)
{
    SchemaReader s;
    EXPECT_TRUE(s.Read(kHeaderOnly));
    // The header item is consumed by the reader itself and never reaches the callback; only the
    // end of fold 1 shows in the log.
    EXPECT_EQ(s.Callbacks, 0);
    EXPECT_EQ(s.Reader.VersionMajor, 2);
    EXPECT_EQ(s.Reader.VersionMinor, 0);
    EXPECT_TRUE(s.Reader.ReadCheckSum);
    EXPECT_EQ(s.Log, QStringList({"end d0 ok"}));
}

TEST(VeltReader, NestedFoldsWithAGroupReportEachLevelEnd)
{
    SchemaReader s;
    int headerRead = 0;
    s.Reader.OnHeaderRead = [&](TVeltReader *) { ++headerRead; };
    EXPECT_TRUE(s.Read(kNested));
    EXPECT_EQ(headerRead, 1);
    // Levels close from the inside out: fc for fold 101, a6 for fold 100 and 55 for fold 1, each
    // the last byte of its fold.
    EXPECT_EQ(s.Log, QStringList({"fold 100", "int 7", "group 300 0102", "fold 101", "string Ab", "end fc ok",
                                  "end a6 ok", "end 55 ok"}));
    EXPECT_EQ(s.Reader.GetPosition(), kNested.size());
}

TEST(VeltReader, AfterTheReadItsPositionStaysAndNothingMoreIsRead)
{
    SchemaReader s;
    ASSERT_TRUE(s.Read(kNested));
    EXPECT_EQ(s.Reader.GetPosition(), kNested.size());
    // The stream's bytes are gone with the read: a later read is refused, not served from them.
    EXPECT_EQ(MessageOf([&] { s.Reader.ReadType(); }), QStringLiteral("Exception:Error in file"));
    // Even a request for zero bytes is refused once the read is over.
    EXPECT_EQ(MessageOf([&] { s.Reader.ReadRawBytes(0); }), QStringLiteral("Exception:Error in file"));
}

TEST(VeltReader, FlippedByteInNestedFoldIsReportedByEveryEnclosingFold)
{
    QByteArray damaged = kNested;
    // The explicit size 4 is needed because the text contains zero bytes, at which a plain literal
    // would be cut off. The search finds the UTF-16 "Ab" in fold 101.
    damaged[damaged.indexOf(QByteArray("A\0b\0", 4))] = 'B';
    SchemaReader s;
    // A wrong checksum raises nothing: the altered value is still delivered as "Bb" and the read
    // runs to the end, so the return value and CheckSumIsCorrect are what tell the caller.
    EXPECT_FALSE(s.Read(damaged));
    EXPECT_FALSE(s.Reader.CheckSumIsCorrect);
    EXPECT_EQ(s.Log, QStringList({"fold 100", "int 7", "group 300 0102", "fold 101", "string Bb", "end fc bad",
                                  "end a6 bad", "end 55 bad"}));
}

TEST(VeltReader, OldLayoutVersion10HasEightByteLengthsToTheEndOfTheStream)
{
    // In this layout the header has no enclosing fold: 0x26 is the 38 characters alone, without
    // the element-size field. The fold's length of 0x0D is 13 bytes, made up of a boolean's
    // identifier (4), its length (8) and one byte of payload.
    const QByteArray v10 = Hex("01 00 00 00 26 00 00 00 01 00 00 00") +
                           QByteArray("Qyv Zivazazaravaz Save File Header 1.0") +
                           Hex("D1 07 00 00 04 00 00 00 00 00 00 00 07 00 00 00 "
                               // strings keep their 4-byte fields and count only the elements
                               "D2 07 00 00 04 00 00 00 02 00 00 00 41 00 62 00 "
                               "64 00 00 00 0D 00 00 00 00 00 00 00 "
                               "D3 07 00 00 01 00 00 00 00 00 00 00 01");
    SchemaReader s;
    EXPECT_TRUE(s.Read(v10));
    EXPECT_EQ(s.Reader.VersionMajor, 1);
    EXPECT_EQ(s.Reader.VersionMinor, 0);
    EXPECT_FALSE(s.Reader.ReadCheckSum);
    // The one level end belongs to fold 100; there is no fold 1 around the records to be closed.
    EXPECT_EQ(s.Log, QStringList({"int 7", "string Ab", "fold 100", "bool 1", "end 00 bad"}));
}

TEST(VeltReader, OldLayoutVersion11HasFourByteLengths)
{
    // Same header form as version 1.0, but the integer's length takes 4 bytes, so the minor
    // version decides how every record after the header is laid out.
    const QByteArray v11 = Hex("01 00 00 00 26 00 00 00 01 00 00 00") +
                           QByteArray("Qyv Zivazazaravaz Save File Header 1.1") +
                           Hex("D1 07 00 00 04 00 00 00 2A 00 00 00");
    SchemaReader s;
    EXPECT_TRUE(s.Read(v11));
    EXPECT_EQ(s.Reader.VersionMinor, 1);
    EXPECT_EQ(s.Log, QStringList({"int 42"}));
}

TEST(VeltReader, UnstarredHeaderIsReadToTheEndOfTheStreamPastFoldOne)
{
    // Fold 1 counts only the header; a record appended later follows its recorded end.
    const QByteArray bytes = Hex("01 00 00 00 32 00 00 00 09 00 00 00 2A 00 00 00 01 00 00 00") +
                             QByteArray("Qyv Zivazazaravaz Save File Header 2.0") +
                             Hex("64 00 00 00 0C 00 00 00 D1 07 00 00 04 00 00 00 05 00 00 00 "
                                 "D1 07 00 00 04 00 00 00 06 00 00 00");
    // Fold 1 claims 0x32, or 50 bytes, which is just the header item: 12 bytes of fields and 38
    // characters without the star. Fold 100 claims 12, exactly one integer item, as no checksum
    // byte is counted.
    SchemaReader s;
    EXPECT_TRUE(s.Read(bytes));
    EXPECT_FALSE(s.Reader.ReadCheckSum);
    EXPECT_EQ(s.Log, QStringList({"fold 100", "int 5", "end 00 bad", "int 6"}));
}

TEST(VeltReader, FoldsEndingWithAnUnchecksummedStreamAreAllClosed)
{
    const QByteArray bytes = Written(false, [](TVeltWriter &w) {
        w.StartWriteSequence();
        w.StopWriteSequence();
        w.FoldBegin(100);
        w.FoldBegin(101);
        w.WriteInteger(2001, 3);
        w.FoldEnd();
        w.FoldEnd();
    });
    SchemaReader s;
    EXPECT_TRUE(s.Read(bytes));
    // Both folds end on the last byte of the stream, so they have to be closed although no further
    // record follows to trigger it.
    EXPECT_EQ(s.Log, QStringList({"fold 100", "fold 101", "int 3", "end 00 bad", "end 00 bad"}));
}

TEST(VeltReader, AbortStopsAtOnceInBothModes)
{
    SchemaReader checksummed;
    checksummed.AbortAtId = 2001;
    // The result of an aborted read depends on the mode: false with checksums, true without, as
    // the second half shows. Callers cannot use it alone to detect an abort.
    EXPECT_FALSE(checksummed.Read(kNested));
    // The identifier, length and payload of the integer item were consumed when it returned.
    EXPECT_EQ(checksummed.Reader.AbortPosition, 8 + 51 + 8 + 12);
    // Folds 1 and 100 were open at the abort, yet no end is logged for either; the levels are
    // dropped, not closed.
    EXPECT_EQ(checksummed.Log, QStringList({"fold 100"}));
    EXPECT_EQ(checksummed.Reader.GetCurrentLevel(), 0);

    const QByteArray unchecksummed = Written(false, [](TVeltWriter &w) {
        w.StartWriteSequence();
        w.WriteInteger(2001, 1);
        w.WriteInteger(2001, 2);
        w.StopWriteSequence();
    });
    SchemaReader groups;
    groups.AbortAtId = 2001;
    EXPECT_TRUE(groups.Read(unchecksummed));
    EXPECT_EQ(groups.Callbacks, 1);
    // Only the second integer item is left unread: 4 bytes each for identifier, length and value.
    EXPECT_EQ(groups.Reader.AbortPosition, unchecksummed.size() - 12);
}

TEST(VeltReader, EmptyStringAndTypedItemWidths)
{
    TVeltReader r;
    QStringList seen;
    const QByteArray bytes = Written(true, [](TVeltWriter &w) {
        w.StartWriteSequence();
        w.WriteString(2002, QString());
        w.WriteStringAnsi(2002, QString::fromUtf8("Åke €"));
        w.StopWriteSequence();
    });
    // ReadString serves both kinds of item, so the callback need not know which of the two write
    // methods produced a string.
    EXPECT_TRUE(r.ReadStream(bytes, [&](int32_t, TVeltReader &reader) { seen << reader.ReadString(); }));
    EXPECT_EQ(seen, QStringList({"", QString::fromUtf8("Åke €")}));

    // Integers of 1 and 2 bytes are unsigned; booleans and doubles skip surplus payload bytes.
    const QByteArray items = Hex("01 00 00 00 1E 00 00 00 09 00 00 00 2A 00 00 00 01 00 00 00") +
                             QByteArray("Qyv Zivazazaravaz Save File Header 2.0") +
                             Hex("D1 07 00 00 01 00 00 00 FF "
                                 "D1 07 00 00 02 00 00 00 FE FF "
                                 "D3 07 00 00 02 00 00 00 00 01 "
                                 "D4 07 00 00 09 00 00 00 00 00 00 00 00 00 00 40 77 "
                                 "D1 07 00 00 04 00 00 00 FE FF FF FF");
    SchemaReader s;
    EXPECT_TRUE(s.Read(items));
    // FF gives 255 and FE FF gives 65534, but the four bytes FE FF FF FF give -2, as only the full
    // width is signed. The boolean takes its first byte, 0, and passes over the 01; the double
    // passes over the 77.
    EXPECT_EQ(s.Log, QStringList({"int 255", "int 65534", "bool 0", "double 2", "int -2"}));
}

TEST(VeltReader, HeaderFailures)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *message;
        // Tells which exception type is expected. When false, the text compared is the fixed one
        // in the second handler, not the message of the row.
        bool invalidFileClass;
    };
    const Case cases[] = {
        {"first identifier not 1", Hex("02 00 00 00 04 00 00 00 00 00 00 00"), "Exception: No Qyv file", true},
        {"empty stream", QByteArray(), "Exception: No Qyv file", false},
        {"next identifier not 9, no old header",
         Hex("01 00 00 00 10 00 00 00 07 00 00 00 08 00 00 00 02 00 00 00 41 00 62 00"),
         "Exception:Not a valid qyv-file", true},
        {"unknown header text", Hex("01 00 00 00 0D 00 00 00 09 00 00 00 05 00 00 00 01 00 00 00 58"),
         "Exception:Not a valid qyv-file", true},
    };
    for (const Case &c : cases) {
        TVeltReader r;
        try {
            // These streams are expected to fail at the header, before any item would be handed
            // over, so no callback is needed.
            r.ReadStream(c.bytes, nullptr);
            ADD_FAILURE() << c.name;
        } catch (const EInvalidQyvFIle &e) {
            EXPECT_TRUE(c.invalidFileClass) << c.name;
            EXPECT_EQ(e.Message(), c.message) << c.name;
        } catch (const Exception &e) {
            // Too short to hold an identifier at all.
            EXPECT_FALSE(c.invalidFileClass) << c.name;
            EXPECT_EQ(e.Message(), "Exception:Error in file") << c.name;
        }
    }
}

TEST(VeltReader, VersionTextThatDoesNotConvertIsReported)
{
    // The text matches the valid starred header up to the version, so the error comes from
    // converting "x.y" and not from an unknown header.
    const QByteArray bytes = Hex("01 00 00 00 30 00 00 00 09 00 00 00 27 00 00 00 01 00 00 00") +
                             QByteArray("*Qyv Zivazazaravaz Save File Header x.y") + Hex("00");
    TVeltReader r;
    EXPECT_EQ(MessageOf([&] { r.ReadStream(bytes, nullptr); }), "Exception:Not a valid qyv-file");
}

TEST(VeltReader, DamagedStreamsRaiseTheirErrors)
{
    // Fold 101's length byte: a fold that does not end where its length says, and a nested fold
    // whose length points past its parent's checksum byte (with bytes after fold 1, so the
    // stream does not end first).
    const int fold101Length = 8 + 51 + 8 + 12 + 11 + 4;
    // The offset is 94, the low byte of fold 101's length 0x11. With 0x0D the fold has 12 bytes
    // for records besides its checksum, but its string item takes 16.
    QByteArray shorter = kNested;
    shorter[fold101Length] = 0x0D;
    SchemaReader s0;
    EXPECT_EQ(MessageOf([&] { s0.Read(shorter); }), "Exception:The file has been corrupted.");
    QByteArray overrun = kNested + QByteArray(16, 0);
    // Fold 101's content starts at offset 98, so 0x13 puts its end at 117, one past the end of
    // fold 100 at 116.
    overrun[fold101Length] = 0x13;
    SchemaReader s1;
    EXPECT_EQ(MessageOf([&] { s1.Read(overrun); }), "Exception:The file has been corrupted.");
    // Without the padding only three bytes remain after the string item, which ends at offset 114
    // of 117. That is too few for another identifier, so the same damage now raises the other
    // error.
    overrun.chop(16);
    SchemaReader s4;
    EXPECT_EQ(MessageOf([&] { s4.Read(overrun); }), "Exception:Error in file");

    // Truncated: every read is checked against what is left.
    SchemaReader s2;
    // The cut leaves 107 bytes and falls inside the string item, one byte into its element-size
    // field.
    EXPECT_EQ(MessageOf([&] { s2.Read(kNested.left(kNested.size() - 10)); }), "Exception:Error in file");

    // A negative length.
    QByteArray negative = kNested;
    // Offset 74 is the high byte of the integer item's little-endian length, so 4 becomes
    // 0xFF000004, which is negative as a signed number.
    negative[8 + 51 + 8 + 4 + 3] = char(0xFF);
    SchemaReader s3;
    EXPECT_EQ(MessageOf([&] { s3.Read(negative); }), "Exception:Error in file");
}

TEST(VeltReader, MisuseInsideTheCallbackRaises)
{
    const QByteArray bytes = Written(true, [](TVeltWriter &w) {
        w.StartWriteSequence();
        w.WriteDouble(2004, 1.5);
        w.StopWriteSequence();
    });
    struct Case
    {
        const char *message;
        std::function<void(TVeltReader &)> misuse;
    };
    const Case cases[] = {
        {"Exception:Error in file",
         [](TVeltReader &r) {
             char b[4];
             r.ReadBuffer(b, 4);
         }},
        {"Exception:Error in file",
         [](TVeltReader &r) {
             r.ReadBoolean();
             // ReadBoolean has consumed the whole item, surplus bytes included; stepping back from
             // there is refused.
             r.MoveRelative(-3);
         }},
        {"Exception:Error in file", [](TVeltReader &r) { r.MoveRelative(1000); }},
        {"Exception:Foldings do not match",
         [](TVeltReader &r) {
             r.SkipItem();
             // The item was skipped, so no group is open for this call to close.
             r.GroupEnd();
         }},
    };
    for (const Case &c : cases) {
        // Each case gets its own reader, as the exception leaves the previous one in the middle of
        // a stream.
        TVeltReader r;
        EXPECT_EQ(MessageOf([&] { r.ReadStream(bytes, [&](int32_t, TVeltReader &rr) { c.misuse(rr); }); }), c.message);
    }
    // A double item of fewer than 8 bytes.
    const QByteArray shortDouble =
        Hex("01 00 00 00 36 00 00 00") + Hex(kStarredHeader20) + Hex("D4 07 00 00 04 00 00 00 00 00 80 3F 00");
    SchemaReader s;
    EXPECT_EQ(MessageOf([&] { s.Read(shortDouble); }), "Exception:Error in file");
    // A string whose length is the most negative number: the length without its element-size
    // field would wrap.
    const QByteArray hugeString =
        Hex("01 00 00 00 36 00 00 00") + Hex(kStarredHeader20) + Hex("D2 07 00 00 00 00 00 80 02 00 00 00 00");
    // Taking the 4 bytes of the field off -2147483648 would give 2147483644, a length that looks
    // valid, so the check must come before the subtraction.
    SchemaReader wrapping;
    EXPECT_EQ(MessageOf([&] { wrapping.Read(hugeString); }), "Exception:Error in file");

    TVeltReader fresh;
    // This differs from a reader that has finished a stream, which still reports its last
    // position.
    EXPECT_EQ(MessageOf([&] { fresh.GetPosition(); }), "Exception:No Stream");
    EXPECT_EQ(MessageOf([&] { fresh.SetCurrentObject(nullptr); }), "Exception:Error in VeltReader.SetCurrentObject");
}

TEST(VeltReader, CurrentObjectBelongsToTheInnermostLevel)
{
    TObject outer, inner;
    QList<TObject *> seen;
    TVeltReader r;
    r.ReadStream(kNested, [&](int32_t id, TVeltReader &reader) {
        if (id == 100 || id == 101) {
            // The fold has to be opened before the object is set; the other way round, the object
            // would go to the enclosing level.
            reader.FoldBegin(id);
            reader.SetCurrentObject(id == 100 ? &outer : &inner);
        } else {
            seen << reader.GetCurrentObject();
            reader.SkipItem();
        }
    });
    // The integer and the group lie directly in fold 100 and see the outer object; the string in
    // fold 101 sees the inner one.
    EXPECT_EQ(seen, QList<TObject *>({&outer, &outer, &inner}));
}

TEST(VeltReader, ReadsADeviceFromItsStart)
{
    QByteArray bytes = kNested;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    // The device is deliberately left in the middle, to show that the read does not start from its
    // current position.
    device.seek(20);
    SchemaReader s;
    EXPECT_TRUE(s.Reader.ReadStream(&device, [&](int32_t id, TVeltReader &r) { s.Item(id, r); }));
    EXPECT_EQ(device.pos(), kNested.size());
}

TEST(VeltReader, RandomTruncationsAndFlipsNeverCrashOrHang)
{
    // A real stream of every element kind, damaged in many seeded ways: each read either ends
    // normally or raises the reader's error.
    const QByteArray original = Written(true, [](TVeltWriter &w) {
        w.StartWriteSequence();
        for (int i = 0; i < 8; ++i) {
            w.FoldBegin(100 + i);
            w.WriteInteger(2001, i);
            w.WriteString(2002, QStringLiteral("series %1").arg(i));
            w.GroupBegin(300);
            const double xy[2] = {i * 1.5, -i * 2.0};
            w.AppendSingleData(xy, sizeof xy);
            w.GroupEnd();
            w.FoldBegin(150);
            w.WriteDouble(2004, i / 3.0);
            w.WriteBoolean(2003, i % 2 == 0);
            w.FoldEnd();
            w.FoldEnd();
        }
        w.StopWriteSequence();
    });
    for (bool checksummed : {true, false}) {
        QByteArray base = original;
        // The second pass swaps in a smaller stream written without checksums, as the damage
        // should also reach the code that finds level ends without a checksum byte.
        if (!checksummed)
            base = Written(false, [](TVeltWriter &w) {
                w.StartWriteSequence();
                w.FoldBegin(100);
                w.WriteString(2002, "x");
                w.GroupBegin(300);
                w.AppendSingleData("abcdefgh", 8);
                w.GroupEnd();
                w.FoldEnd();
                w.StopWriteSequence();
            });
        // The seeds are fixed and the round is printed on failure, so a failing input can be
        // produced again.
        ForEachSeededDamage(base, checksummed ? 1234 : 4321, 3000, [&](const QByteArray &damaged, int round) {
            SchemaReader s;
            try {
                // The result is ignored, since damage may or may not leave a readable stream. Only
                // the program's own Exception is accepted; any other type escapes and fails the
                // test.
                s.Read(damaged);
            } catch (const Exception &) {
            }
            // An item takes several bytes, so a read that moves forward makes far fewer callbacks
            // than the stream has bytes. Reaching that number would mean records are being
            // delivered without progress.
            ASSERT_LT(s.Callbacks, base.size()) << "round " << round;
        });
    }
}
