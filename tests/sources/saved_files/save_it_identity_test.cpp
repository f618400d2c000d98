#include "saved_files_fixture.h"

#include "support/process_reads.h"

#include <QFile>

namespace {

const QByteArray kProbeText = QByteArrayLiteral("Qyv Zivazazaravaz Save File Header");

QByteArray SavedSeriesFile(const QString &ID, const QString &LastName)
{
    return ChecksummedFileOfVersion("2.0", HeaderFold(7, 2, ID, LastName) +
                                               ChecksummedFold(1000, ChecksummedFold(4, Utf16StringItem(11, "S"))));
}

} // namespace

TEST_F(SavedFilesTest, TheProbeWantsTheWholeHeaderTextWithinTheFirst1024Bytes)
{
    struct TCase
    {
        int Offset;
        bool Expected;
    };
    // The text is 34 bytes long: at 990 it ends at byte 1023, at 1000 it runs past 1024.
    for (const TCase c : {TCase{0, true}, TCase{990, true}, TCase{991, false}, TCase{1000, false}}) {
        Place("probe.vrl", QByteArray(c.Offset, 'x') + kProbeText + QByteArray(100, 'y'));
        EXPECT_EQ(SaveIt.TestForPossibleVorelFile(), c.Expected) << c.Offset;
    }
    SaveIt.FileName = PathOf("missing.vrl");
    EXPECT_FALSE(SaveIt.TestForPossibleVorelFile());
}

TEST_F(SavedFilesTest, CheckFileTypeReadsKindExtraAndIdentityFromTheHead)
{
    // A file longer than the head: the series fold holds 100 000 bytes of text.
    const QByteArray big = ChecksummedFileOfVersion(
        "2.0", HeaderFold(9, 1, "P-3", "Roe") +
                   ChecksummedFold(1000, ChecksummedFold(4, Utf16StringItem(11, QString(50000, QLatin1Char('a'))))));
    Place("big.vrl", big);
    EXPECT_TRUE(SaveIt.CheckFileType());
    EXPECT_EQ(SaveIt.FileType, ftSingleEventSerie);
    EXPECT_EQ(SaveIt.ExtraFileInformation, efiTSerieObject);
    EXPECT_EQ(SaveIt.PatientID, QStringLiteral("P-3"));
    EXPECT_EQ(SaveIt.PatientLastName, QStringLiteral("Roe"));
    EXPECT_TRUE(SaveIt.ResultList.empty());

    // The next file's head names nobody: nothing of the file before is left.
    Place("anonymous.vrl", ChecksummedFileOfVersion("2.0", HeaderFold(7, 0)));
    EXPECT_TRUE(SaveIt.CheckFileType());
    EXPECT_EQ(SaveIt.FileType, ftSingleSerie);
    EXPECT_EQ(SaveIt.ExtraFileInformation, efiTSerie);
    EXPECT_TRUE(SaveIt.PatientID.isEmpty());
    EXPECT_TRUE(SaveIt.PatientLastName.isEmpty());

    // Without the kind item the answer is false; a file that is no stream raises.
    Place("nokind.vrl", ChecksummedFileOfVersion("2.0", ChecksummedFold(3, IntegerItem(30, 0))));
    EXPECT_FALSE(SaveIt.CheckFileType());
    Place("text.vrl", "just some text, no stream at all");
    EXPECT_THROW(SaveIt.CheckFileType(), Exception);
}

// The data browser checks every own file it lists: a huge file that is no stream of ours is
// refused from its head, and one whose head runs out is read no further than a few megabytes.
TEST_F(SavedFilesTest, CheckFileTypeOfASparse2GBFileReadsABoundedPartOfIt)
{
    constexpr qint64 size = qint64{2} << 30;
    // The stream's head, then an identity text that claims to run on for almost 2 GB.
    const QByteArray cutHead = Le32(1) + Le32(0x7FFFFFF0) + Hex("09 00 00 00 2B 00 00 00 01 00 00 00") +
                               QByteArray("*Qyv Zivazazaravaz Save File Header 2.0") + Le32(3) + Le32(0x7FFFFF00) +
                               Le32(203) + Le32(0x7FF00000) + Le32(2);
    for (const QByteArray &head : {QByteArray(), cutHead}) {
        SCOPED_TRACE(head.isEmpty() ? "zeros" : "a head that runs out");
        const QString path = Place(QStringLiteral("sparse.vrl"), head);
        ASSERT_TRUE(QFile::resize(path, size));
        const int64_t before = PeakResidentBytes();
        EXPECT_THROW(SaveIt.CheckFileType(), Exception);
        EXPECT_LT(PeakResidentBytes() - before, int64_t{100} << 20);
        EXPECT_TRUE(SaveIt.ResultList.empty());
        QFile::remove(path);
    }
    // A head cut off by a long identity text is read on until the kind is found.
    Place("long_identity.vrl",
          ChecksummedFileOfVersion("2.0", ChecksummedFold(3, Utf16StringItem(203, QString(50000, QLatin1Char('p'))) +
                                                                 IntegerItem(2, 7) + IntegerItem(30, 2))));
    EXPECT_TRUE(SaveIt.CheckFileType());
    EXPECT_EQ(SaveIt.FileType, ftSingleSerie);
    EXPECT_EQ(SaveIt.PatientID, QString(50000, QLatin1Char('p')));
}

TEST_F(SavedFilesTest, PatientInformationIsFoundOnlyWithBothItems)
{
    struct TCase
    {
        QString ID;
        QString LastName;
        bool Expected;
    };
    const TCase cases[] = {{"P-4", "Poe", true}, {"P-4", {}, false}, {{}, "Poe", false}};
    for (const TCase &c : cases) {
        Place("identity.vrl", SavedSeriesFile(c.ID, c.LastName));
        QString name, id;
        EXPECT_EQ(SaveIt.GetPatientInformation(name, id), c.Expected) << c.ID.toStdString();
        if (c.Expected) {
            EXPECT_EQ(name, QStringLiteral("Poe"));
            EXPECT_EQ(id, QStringLiteral("P-4"));
        }
    }
    QString name, id;
    SaveIt.FileName = PathOf("missing.vrl");
    EXPECT_FALSE(SaveIt.GetPatientInformation(name, id));
    Place("garbage.vrl", "garbage");
    EXPECT_FALSE(SaveIt.GetPatientInformation(name, id));
}

TEST_F(SavedFilesTest, ANewIdentityIsWrittenInPlaceAndTheFileStillOpensCleanly)
{
    std::unique_ptr<TSerie> serie = MakeSerie("s", {45100, 45101});
    SaveIt.FileName = PathOf("saved.vrl");
    SaveIt.FileType = ftSingleSerie;
    SaveIt.PatientID = QStringLiteral("Old-ID");
    SaveIt.PatientLastName = QStringLiteral("Oldname");
    SaveIt.SaveObject = serie.get();
    SaveIt.Save();
    EXPECT_TRUE(SaveIt.SetPatientInformation(QStringLiteral("Eva"), QStringLiteral("Nylund"), QStringLiteral("N-1")));
    const QByteArray bytes = ReadFileBytes(SaveIt.FileName);
    // Rewritten without checksums, the texts as 8-bit strings.
    EXPECT_FALSE(bytes.contains("*Qyv"));
    EXPECT_TRUE(bytes.contains(Le32(204) + Le32(10) + Le32(1) + QByteArray("Nylund")));
    SaveIt.Open();
    EXPECT_TRUE(UI->Texts().isEmpty());
    EXPECT_EQ(SaveIt.PatientID, QStringLiteral("N-1"));
    EXPECT_EQ(SaveIt.PatientLastName, QStringLiteral("Nylund"));
    ASSERT_EQ(SaveIt.ResultList.size(), 1u);
    EXPECT_EQ(ResultAt<TSerie>(0)->GetDataSet()->Count(), 2);
}

TEST_F(SavedFilesTest, AVersion11FileCannotBeGivenANewIdentityAndKeepsItsBytes)
{
    const QByteArray header = QByteArrayLiteral("Qyv Zivazazaravaz Save File Header 1.1");
    const QByteArray v11 = Le32(1) + Le32(static_cast<int32_t>(header.size())) + Le32(1) + header +
                           Envelope(3, IntegerItem(2, 7) + Le32(203) + Le32(2) + Le32(1) + QByteArray("AB"));
    const QString path = Place("v11.vrl", v11);
    EXPECT_THROW(SaveIt.SetPatientInformation(QStringLiteral("F"), QStringLiteral("L"), QStringLiteral("I")),
                 Exception);
    EXPECT_EQ(ReadFileBytes(path), v11);
}
