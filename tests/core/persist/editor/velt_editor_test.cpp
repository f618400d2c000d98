/*
 * Tests an editor that scans a saved stream into a tree of folds and leaves, replaces identity
 * texts in it and writes the tree back. Folds become composites with children, while leaves and
 * point groups keep their raw bytes, so that untouched records come out as they went in. Fold
 * lengths, and checksums when asked for, are worked out for each save. Results are compared byte
 * for byte with hand-written files, and a separate reader confirms the identity texts.
 */
#include "core/persist/velt_editor.h"
#include "editor_files.h"
#include "platform/base/exception.h"
#include "support/core/stream_bytes.h"
#include "support/file_bytes.h"
#include "support/raised_message.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// The editor is taken as const: saving does not use up its tree, and the checksum choice belongs
// to the save, not to the scanned file.
QByteArray Saved(const TVeltEditor &editor, bool includeChecksum)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    editor.SaveToStream(buffer, includeChecksum);
    return bytes;
}

// The identity texts of a stream at any depth, read by a reader of its own.
std::map<int32_t, QStringList> IdentityTexts(const QByteArray &stream, bool *checksumsCorrect = nullptr)
{
    std::map<int32_t, QStringList> texts;
    TVeltReader reader;
    // The callback deals with an item in one of three ways: read it, enter it or skip it. Entering
    // a fold makes the reader report the items inside to this same callback, which is how texts at
    // any depth are found. Repeated identifiers collect their texts in stream order.
    const bool result = reader.ReadStream(stream, [&](int32_t id, TVeltReader &r) {
        switch (id) {
        case 49:
        case 203:
        case 204:
        case 2023:
        case 2031:
        case 2032:
            texts[id] << r.ReadString();
            break;
        default:
            if (TVeltEditor::IsFoldRecordType(id))
                r.FoldBegin(id);
            else
                r.SkipItem();
        }
    });
    if (checksumsCorrect)
        *checksumsCorrect = result && reader.CheckSumIsCorrect;
    return texts;
}

} // namespace

TEST(VeltEditor, FoldIdentifiers)
{
    for (int32_t id : {-1, -2,  -23, -24, -40, 1,   3,   8,   10,  15,  23,   61,   63,  65,
                       81, 140, 151, 156, 159, 166, 200, 210, 232, 300, 1000, 1003, 1007})
        EXPECT_TRUE(TVeltEditor::IsFoldRecordType(id)) << id;
    // -29 lies among the negative fold types and 22 next to fold 23, yet both are point groups.
    // Taken for folds, their raw numbers would be read as item headers.
    for (int32_t id : {-29, 0, 2, 9, 11, 22, 64, 150, 157, 1004, 1100, 2023})
        EXPECT_FALSE(TVeltEditor::IsFoldRecordType(id)) << id;
}

TEST(VeltEditor, TheHandWrittenFileIsAValidChecksummedStream)
{
    bool correct = false;
    // Read without the editor, so a mistake in the constant shows here and not only as a failure
    // of the editor tests. 2023 occurs twice, in the patient record and in the history entry.
    const auto texts = IdentityTexts(Hex(kChecksummedPlotFile), &correct);
    EXPECT_TRUE(correct);
    EXPECT_EQ(texts.at(2023), QStringList({"OLD1", "OLD1"}));
}

TEST(VeltEditor, ScanKeepsFoldsAsCompositesAndGroupsWhole)
{
    TVeltEditor editor;
    editor.ScanStream(Hex(kChecksummedPlotFile));
    EXPECT_EQ(editor.VersionMajor, 2);
    EXPECT_EQ(editor.VersionMinor, 0);
    // Fold 1 and the header item are not kept in the tree; the two entries are folds 3 and 1001.
    ASSERT_EQ(editor.FileStructure.size(), 2u);
    EXPECT_EQ(editor.FileStructure[0]->RecordType, 3);
    auto *plot = dynamic_cast<TVorelFileComposite *>(editor.FileStructure[1].get());
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->RecordType, 1001);
    EXPECT_EQ(plot->Level(), 0);
    ASSERT_EQ(plot->ChildCount(), 3);
    auto *series = dynamic_cast<TVorelFileComposite *>(plot->Children(0));
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->Parent, plot);
    // The checksum byte that ends a fold is no child, so the six are item 16, folds -23, -24 and
    // 159, and groups -29 and 22.
    ASSERT_EQ(series->ChildCount(), 6);
    auto *multiValue = dynamic_cast<TVorelFileLeaf *>(series->Children(4));
    ASSERT_NE(multiValue, nullptr);
    EXPECT_EQ(multiValue->RecordType, -29);
    // Two doubles, two 4-byte integers and two more doubles: 16 + 8 + 16 = 40 bytes.
    EXPECT_EQ(multiValue->GetDataLength(), 40);
    EXPECT_EQ(multiValue->Level(), 2);
}

TEST(VeltEditor, RewriteWithChecksumsReproducesTheFile)
{
    TVeltEditor editor;
    editor.ScanStream(Hex(kChecksummedPlotFile));
    // Nothing was replaced, so the two-byte strings stay, and each length and checksum written
    // must equal the one in the source.
    EXPECT_EQ(Saved(editor, true).toHex(' '), Hex(kChecksummedPlotFile).toHex(' '));
}

TEST(VeltEditor, DeidentifiesAChecksummedPlotWithAMultiValuePoint)
{
    TVeltEditor editor;
    editor.ScanStream(Hex(kChecksummedPlotFile));
    // Replaced texts are written with one byte per character, so the enclosing folds shrink as
    // well: fold 3 goes from 12 + 20 + 22 + 1 = 55 bytes to 12 + 17 + 16 = 45, the last 1 being
    // the checksum that is left out.
    editor.SetPatientInformation(QStringLiteral("Åsa"), QStringLiteral("Berg"), QStringLiteral("NEW-2"));
    const QByteArray rewritten = Saved(editor, false);
    EXPECT_EQ(rewritten.toHex(' '), Hex(kDeidentifiedPlotFile).toHex(' '));

    const auto texts = IdentityTexts(rewritten);
    EXPECT_EQ(texts.at(49), QStringList({"NEW-2"}));
    EXPECT_EQ(texts.at(203), QStringList({"NEW-2"}));
    EXPECT_EQ(texts.at(2023), QStringList({"NEW-2", "NEW-2"}));
    EXPECT_EQ(texts.at(204), QStringList({"Berg"}));
    EXPECT_EQ(texts.at(2032), QStringList({"Berg"}));
    EXPECT_EQ(texts.at(2031), QStringList({"Åsa"}));
}

TEST(VeltEditor, RewritesARecordingWithRecordsAfterItsHeader)
{
    TVeltEditor editor;
    editor.ScanStream(Hex(kRecordingFile));
    ASSERT_EQ(editor.FileStructure.size(), 2u);
    EXPECT_EQ(editor.FileStructure[0]->RecordType, -29);
    // A character that Windows-1252 cannot hold becomes "?"; the replacement still succeeds.
    editor.ReplaceString(2023, QStringLiteral("Ω9"));
    // Fold 1 grows from 50 to 50 + 40 + 43 = 133 bytes, so that it encloses the group and the
    // patient record.
    EXPECT_EQ(Saved(editor, false).toHex(' '), Hex(kRecordingFileRewritten).toHex(' '));
}

TEST(VeltEditor, ReplacementPayloads)
{
    struct Case
    {
        const char *text;
        const char *payload;
    };
    // A payload is the element size 1 as a 4-byte integer, then one Windows-1252 byte for each
    // character, so an empty text still takes 4 bytes. The sources are UTF-8, where € has three
    // bytes but becomes the single byte 80.
    const Case cases[] = {
        {"", "01 00 00 00"},
        {"é€", "01 00 00 00 E9 80"},
        {"a\xe4\xb8\xad", "01 00 00 00 61 3F"}, // a and a CJK character
    };
    for (const Case &c : cases) {
        TVeltEditor editor;
        editor.ScanStream(Hex(kRecordingFile));
        editor.ReplaceString(2023, QString::fromUtf8(c.text));
        auto *patient = dynamic_cast<TVorelFileComposite *>(editor.FileStructure[1].get());
        ASSERT_NE(patient, nullptr);
        auto *id = dynamic_cast<TVorelFileLeaf *>(patient->Children(2));
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(id->Data.toHex(' '), Hex(c.payload).toHex(' ')) << c.text;
        // Leaves of other identifiers keep their bytes.
        EXPECT_EQ(static_cast<TVorelFileLeaf *>(patient->Children(1))->Data.toHex(' '), Hex("04 00 00 00").toHex(' '));
    }
}

TEST(VeltEditor, OldStreamsAreRefusedAndBadStreamsRaise)
{
    TVeltEditor editor;
    // The old layout, version 1.1, with one item after the header.
    const QByteArray version11 = Hex("01 00 00 00 26 00 00 00 01 00 00 00 "
                                     "51 79 76 20 5A 69 76 61 7A 61 7A 61 72 61 76 61 7A 20 53 61 76 65 20 46 69 6C 65 "
                                     "20 48 65 61 64 65 72 20 31 2E 31 "
                                     "05 00 00 00 04 00 00 00 01 00 00 00");
    EXPECT_EQ(MessageOf([&] { editor.ScanStream(version11); }),
              QStringLiteral("Exception:Stream versions older than 1.2 cannot be edited."))
        << "no exception";
    // The first record has to be fold 1; this stream begins with record 2.
    EXPECT_THROW(editor.ScanStream(Hex("02 00 00 00 00 00 00 00")), EInvalidQyvFIle);
    // A leaf whose length runs past the end of the stream.
    QByteArray truncated = Hex(kRecordingFile);
    // The last string declares 8 bytes, of which 5 remain.
    truncated.chop(3);
    EXPECT_THROW(editor.ScanStream(truncated), Exception);
}

TEST(VeltEditor, SavesAFileInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plot.vrl"));
    WriteFileBytes(path, Hex(kChecksummedPlotFile));
    TVeltEditor editor;
    editor.ScanFile(path);
    editor.SetPatientInformation(QStringLiteral("Åsa"), QStringLiteral("Berg"), QStringLiteral("NEW-2"));
    editor.SaveToFile(path, false);
    EXPECT_EQ(ReadFileBytes(path).toHex(' '), Hex(kDeidentifiedPlotFile).toHex(' '));
    // Hidden files are listed too, so that a temporary file left beside the target would be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"plot.vrl"}));
}

TEST(VeltEditor, AFailedWriteLeavesTheOriginalIntact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plot.vrl"));
    WriteFileBytes(path, Hex(kChecksummedPlotFile));
    TVeltEditor editor;
    editor.ScanFile(path);
    // With a changed identity in the tree, saving over the original by mistake would alter its
    // bytes.
    editor.SetPatientInformation(QString(), QString(), QStringLiteral("X"));

    // A target under a regular file cannot be created.
    EXPECT_THROW(editor.SaveToFile(path + QStringLiteral("/copy.vrl"), false), EInOutError);
    // A target that is a folder cannot be replaced: the rename fails after the data were written.
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    WriteFileBytes(folder + QStringLiteral("/inside"), "kept");
    EXPECT_THROW(editor.SaveToFile(folder, false), EInOutError);

    EXPECT_EQ(ReadFileBytes(path).toHex(' '), Hex(kChecksummedPlotFile).toHex(' '));
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("/inside")), QByteArray("kept"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"folder", "plot.vrl"}));
}

TEST(VeltEditor, AMissingFileRaisesOnScan)
{
    QTemporaryDir dir;
    TVeltEditor editor;
    EXPECT_THROW(editor.ScanFile(dir.filePath(QStringLiteral("none.vrl"))), EInOutError);
}

namespace {

// A string item: identifier, length, element size, then the characters in that size.
QByteArray CaptionTestItem(int32_t Id, const QString &Text, int32_t ElementSize)
{
    // The element size is part of the body, so the length counts it: "Glu" gives 4 + 3 = 7 or 4 +
    // 6 = 10.
    QByteArray body = Le32(ElementSize);
    if (ElementSize == 1) {
        body += Text.toLatin1();
    } else {
        for (const QChar c : Text)
            body += QByteArray(1, static_cast<char>(c.unicode() & 0xFF)) +
                    QByteArray(1, static_cast<char>(c.unicode() >> 8));
    }
    return Le32(Id) + Le32(static_cast<int32_t>(body.size())) + body;
}

// An unchecksummed version 2.0 stream: the header fold 3 with ID and last name, then a plot fold
// with its window title and a series fold with its caption.
QByteArray CaptionTestStream(const QString &ID, const QString &LastName, const QByteArray &Title,
                             const QByteArray &Caption)
{
    // The header text has no leading asterisk, as that belongs to a stream with checksums.
    const QByteArray header = CaptionTestItem(9, QStringLiteral("Qyv Zivazazaravaz Save File Header 2.0"), 1);
    return Envelope(1, header + Envelope(3, CaptionTestItem(203, ID, 1) + CaptionTestItem(204, LastName, 1)) +
                           Envelope(1001, Title + Envelope(4, Caption)));
}

} // namespace

TEST(VeltEditor, TheOldIdentityLeavesWindowTitlesAndSeriesCaptionsInAnyCase)
{
    const QByteArray before =
        CaptionTestStream(QStringLiteral("19121212-1212"), QStringLiteral("Tolvansson"),
                          CaptionTestItem(129, QStringLiteral("TOLVANSSON, Karin 19121212-1212"), 1),
                          CaptionTestItem(11, QStringLiteral("Glucose tolvansson"), 2));
    TVeltEditor editor;
    editor.ScanStream(before);
    // The first name is known to the caller only.
    editor.SetPatientInformation(QStringLiteral("Alex"), QStringLiteral("Anon"), QStringLiteral("NEW-2"),
                                 {{QStringLiteral("karin"), QStringLiteral("Alex")}});
    // The old last name and number come from items 204 and 203 of the scanned stream itself. The
    // changed title and caption are written in two-byte characters, even the title that had one
    // byte before, while the identity items are written in one byte.
    EXPECT_EQ(Saved(editor, false).toHex(' '),
              CaptionTestStream(QStringLiteral("NEW-2"), QStringLiteral("Anon"),
                                CaptionTestItem(129, QStringLiteral("Anon, Alex NEW-2"), 2),
                                CaptionTestItem(11, QStringLiteral("Glucose Anon"), 2))
                  .toHex(' '));
}

TEST(IdentityReplacement, EveryOccurrenceInAnyCaseAndOnlyThat)
{
    struct TReplacementCase
    {
        const char *Text;
        std::vector<TIdentityReplacement> Replacements;
        const char *Expected;
    };
    // Were the short 1912 replaced first, the long number would turn into X1212-1212 and most of
    // it would stay readable. An empty old text must be passed over, because it matches at every
    // position.
    const TReplacementCase cases[] = {
        {"Tolvansson 19121212-1212", {{"Tolvansson", "Anon"}, {"19121212-1212", "N-1"}}, "Anon N-1"},
        {"tOLVANSSON and tolvansson", {{"Tolvansson", "Anon"}}, "Anon and Anon"},
        // The longest old text first; a new text is not searched again.
        {"19121212-1212 1912", {{"1912", "X"}, {"19121212-1212", "1912-new"}}, "1912-new X"},
        {"Åsa ÅSA åsa", {{"åsa", "Eva"}}, "Eva Eva Eva"},
        {"Glucose", {{"", "never"}, {"  ", "never"}}, "Glucose"},
        {"Urea", {{"Tolvansson", "Anon"}}, "Urea"},
    };
    for (const TReplacementCase &c : cases)
        EXPECT_EQ(ReplaceIdentityTexts(QString::fromUtf8(c.Text), c.Replacements), QString::fromUtf8(c.Expected))
            << c.Text;
}
