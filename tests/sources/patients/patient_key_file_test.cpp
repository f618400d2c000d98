/*
 * Stores patient keys as PatientKey.vrl in a data folder and reads them back, with a fallback to
 * the analyzer's own PATIENT file when the key file cannot be used. FillStaticPatientFromFolder
 * tries the key file first and asks the file interpreter only after that; StorePatientKeyFile
 * writes to the key's data location. The fixture supplies a temporary folder, a fake analyzer
 * reader and a freshly filled record registry. The last test joins both functions to a key store
 * through its two handlers.
 */
#include "core/browse/browse_folders.h"
#include "core/browse/browse_patients.h"
#include "core/browse/file_interprenter.h"
#include "core/browse/file_type_reader.h"
#include "core/model/unique_patient_information.h"
#include "core/persist/velt_stream_parser.h"
#include "patient_test_support.h"
#include "platform/base/ui_services.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_key_file.h"
#include "sources/sources_registration.h"
#include "support/core/stream_bytes.h"
#include "support/file_bytes.h"
#include "support/seeded_damage.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The parser's tag record -1 holding "PatientKey", checksummed.
constexpr const char *kPatientKeyTag = "FF FF FF FF 21 00 00 00 "
                                       "E3 07 00 00 18 00 00 00 02 00 00 00 "
                                       "50 00 61 00 74 00 69 00 65 00 6E 00 74 00 4B 00 65 00 79 00 "
                                       "1F";

// Stands in for the analyzer reader: claims files named PATIENT and answers as told.
class FakePatientFileReader : public TFileTypeReader
{
public:
    // Only OnePatient is a usable answer. TwoItems is ambiguous and OneFolder is no patient, so
    // both must leave the caller's key unfilled.
    enum TAnswer { OnePatient, TwoItems, OneFolder };
    using TFileTypeReader::TFileTypeReader;
    TAnswer Answer = OnePatient;
    // Counts the files handed to the reader, which shows whether the fallback was reached at all.
    int Offered = 0;

protected:
    bool DoBrowse(TDiscBrowseItem *, TBrowseItemList &) override { return false; }
    bool DoBrowseFile(TBrowseItem *FatherItem, const QString &, TBrowseItemList &ResultList) override
    {
        ++Offered;
        if (Answer == OneFolder) {
            ResultList.Create<TFolder>(FatherItem);
            return true;
        }
        auto *patient = ResultList.Create<TPatient>(FatherItem);
        // Only blanks, which the filled key must turn into "Unknown".
        patient->SetPatientFirstName(QStringLiteral("  "));
        patient->SetPatientLastName(QStringLiteral("Bo"));
        patient->SetPatientID(QStringLiteral("P9"));
        if (Answer == TwoItems)
            ResultList.Create<TPatient>(FatherItem);
        return true;
    }
    bool DoSupportsExtension(const QString &UpperCaseFullFileName) override
    {
        // The slash makes the whole file name count: "/X/PATIENT" is claimed, while
        // "/X/OLDPATIENT" and "/X/PATIENTKEY.VRL" are not.
        return UpperCaseFullFileName.endsWith(QStringLiteral("/PATIENT"));
    }
    bool DoGetData(TDiscBrowseItem *, TGetDataResultList &, TGetDataResultType &) override { return false; }
    QString DoFileTypeReaderIdentifier() override { return QStringLiteral("FakeAnalyzer"); }
};

// Gives each test its own folder, reader and interpreter. The reader and the interpreter share one
// owner, which is the only link the fixture makes between them.
class PatientKeyFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry is static and shared by all tests in the process, so it is emptied before
        // the classes are registered and every test starts from the same set.
        TVeltStreamParser::ClearRegistry();
        ResetSourcesClassesRegistration();
        RegisterSourcesClasses();
        ASSERT_TRUE(Dir.isValid());
        // The closing slash is needed because file names are appended to Folder directly.
        Folder = Dir.path() + "/Smith.$01/";
        ASSERT_TRUE(QDir().mkpath(Folder));
        Reader = new FakePatientFileReader(&Owner);
        Interpreter = new TFileInterprenter(&Owner);
    }
    void TearDown() override
    {
        // Leaves nothing registered for tests that run later in the same process.
        TVeltStreamParser::ClearRegistry();
        ResetSourcesClassesRegistration();
    }

    // The content does not matter, as the fake reader goes by the name alone.
    void WriteAnalyzerPatientFile() { WriteFileBytes(Folder + "PATIENT", QByteArray("analyzer patient")); }
    // A stored key file's bytes.
    QByteArray SampleKeyFile()
    {
        TStaticPatient key;
        MakeSampleKey(key);
        // The data location decides where the file is written. The file stays in Folder
        // afterwards, and several tests call this method for that effect alone.
        key.SetDataLocation(Folder);
        EXPECT_TRUE(StorePatientKeyFile(key));
        return ReadFileBytes(Folder + "PatientKey.vrl");
    }

    QTemporaryDir Dir;
    QString Folder;
    QObject Owner;
    FakePatientFileReader *Reader = nullptr;
    TFileInterprenter *Interpreter = nullptr;
};

} // namespace

TEST_F(PatientKeyFile, StoredFileIsTheTaggedKeyAndFillsAnEqualKey)
{
    const QByteArray bytes = SampleKeyFile();
    // The file is the tag record followed by the key record. Both sides are compared as hex text
    // so that a difference can be read in the failure message.
    EXPECT_EQ(bytes.toHex(' '), ChecksummedFile(Hex(kPatientKeyTag) + Hex(kSampleKeyRecord)).toHex(' '));

    TStaticPatient filled;
    EXPECT_TRUE(FillStaticPatientFromFolder(Interpreter, Folder, filled));
    TStaticPatient expected;
    MakeSampleKey(expected);
    ExpectSameKey(filled, expected);
    // The location is not part of the stored record; it is set from the folder that was read.
    EXPECT_EQ(filled.GetDataLocation(), Folder);
    // A usable key file ends the search, so the analyzer reader is not asked.
    EXPECT_EQ(Reader->Offered, 0);
}

TEST_F(PatientKeyFile, KeyFileIsFoundWhateverItsLetterCase)
{
    SampleKeyFile();
    ASSERT_TRUE(QFile::rename(Folder + "PatientKey.vrl", Folder + "PATIENTKEY.VRL"));
    TStaticPatient filled;
    EXPECT_TRUE(FillStaticPatientFromFolder(Interpreter, Folder, filled));
    EXPECT_EQ(filled.GetPatientCode(), "C1");
    // A new store replaces that file rather than adding a second one.
    TStaticPatient key;
    key.SetDataLocation(Folder);
    key.SetPatientCode(QStringLiteral("C2"));
    StorePatientKeyFile(key);
    // One file under its old spelling: had the store written "PatientKey.vrl" beside it, a file
    // system that tells case apart would list two.
    EXPECT_EQ(QDir(Folder).entryList(QDir::Files), QStringList{"PATIENTKEY.VRL"});
}

// Every kind of unusable key file must lead to the analyzer's file, with nothing of the broken key
// carried over.
TEST_F(PatientKeyFile, UnusableKeyFilesCountAsAbsent)
{
    TStaticPatient other;
    other.SetPatientCode(QStringLiteral("C9"));
    TStaticPatient sample;
    MakeSampleKey(sample);
    // Builds a key file in memory with a free choice of tag and objects, which StorePatientKeyFile
    // does not offer.
    const auto saved = [](const QString &tag, const std::vector<TObject *> &objects) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        TVeltStreamParser parser;
        parser.TagString = tag;
        parser.SaveToStream(&buffer, objects);
        return bytes;
    };
    QByteArray badChecksum = saved("PatientKey", {&sample});
    // Flips one bit of the last byte, which belongs to the checksum, so the records themselves
    // stay intact and only the check fails.
    badChecksum[badChecksum.size() - 1] = static_cast<char>(badChecksum[badChecksum.size() - 1] ^ 0x10);
    // A valid record of another class, for the case in which the tag is right but the object is no
    // key.
    TUniquePatientInformation identity;
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // The truncation to 100 bytes is well short of the 240 that the tag record (41) and the sample
    // key (199) take together.
    const Case cases[] = {
        {"another tag", saved("PatientKeys", {&sample})},
        {"no tag", saved("", {&sample})},
        {"two keys", saved("PatientKey", {&sample, &other})},
        {"a foreign record", saved("PatientKey", {&identity})},
        {"a checksum error", badChecksum},
        {"a truncation", saved("PatientKey", {&sample}).left(100)},
        {"no record stream", QByteArray("PatientKey")},
    };
    WriteAnalyzerPatientFile();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(Folder + "PatientKey.vrl", c.bytes);

        // Set again for each case, because the inner loop below leaves the reader answering
        // OneFolder.
        Reader->Answer = FakePatientFileReader::OnePatient;
        TStaticPatient fromAnalyzer;
        EXPECT_TRUE(FillStaticPatientFromFolder(Interpreter, Folder, fromAnalyzer));
        EXPECT_EQ(fromAnalyzer.GetPatientID(), "P9");
        EXPECT_EQ(fromAnalyzer.GetFirstName(), "Unknown");
        EXPECT_EQ(fromAnalyzer.GetLastName(), "Bo");
        EXPECT_EQ(fromAnalyzer.GetDataLocation(), Folder);
        // The sample in the key file has the code C1, so an empty code shows that none of it was
        // used.
        EXPECT_TRUE(fromAnalyzer.GetPatientCode().isEmpty());

        for (const auto answer : {FakePatientFileReader::TwoItems, FakePatientFileReader::OneFolder}) {
            Reader->Answer = answer;
            TStaticPatient none;
            // Marks the key beforehand: a failed fill must leave this ID, the location and the
            // history untouched.
            none.SetPatientID(QStringLiteral("kept"));
            EXPECT_FALSE(FillStaticPatientFromFolder(Interpreter, Folder, none));
            EXPECT_EQ(none.GetPatientID(), "kept");
            EXPECT_TRUE(none.GetDataLocation().isEmpty());
            EXPECT_TRUE(none.GetHistory().empty());
        }
    }
}

// Covers a folder with neither file, an empty folder name, and an analyzer file without an
// interpreter to read it. The last line adds the interpreter and succeeds, so its absence was the
// reason for the failure before.
TEST_F(PatientKeyFile, WithoutKeyFileOrAnalyzerFileThereIsNoPatient)
{
    TStaticPatient none;
    EXPECT_FALSE(FillStaticPatientFromFolder(Interpreter, Folder, none));
    EXPECT_FALSE(FillStaticPatientFromFolder(Interpreter, "", none));
    WriteAnalyzerPatientFile();
    EXPECT_FALSE(FillStaticPatientFromFolder(nullptr, Folder, none));
    EXPECT_TRUE(FillStaticPatientFromFolder(Interpreter, Folder, none));
}

// Whatever the damage, the result must be one whole source or the other: the key file if it still
// passes its checks, otherwise the analyzer's patient.
TEST_F(PatientKeyFile, DamagedKeyFilesGiveTheFileOrTheFallBack)
{
    const QByteArray sound = SampleKeyFile();
    // Present in every round, so a fallback exists and the fill is expected to succeed each time.
    WriteAnalyzerPatientFile();
    int fromFile = 0;
    ForEachSeededDamage(sound, 46, 400, [&](const QByteArray &damaged, int round) {
        WriteFileBytes(Folder + "PatientKey.vrl", damaged);
        TStaticPatient filled;
        ASSERT_TRUE(FillStaticPatientFromFolder(Interpreter, Folder, filled)) << round;
        EXPECT_EQ(filled.GetDataLocation(), Folder);
        // P9 is the analyzer's ID, while the sample key has 12, so the ID tells which source was
        // used. The analyzer's patient must come without a code left over from the damaged file.
        if (filled.GetPatientID() == "P9")
            EXPECT_TRUE(filled.GetPatientCode().isEmpty()) << round;
        else
            ++fromFile;
    });
    // Only damage the checksums cannot see leaves the key readable.
    EXPECT_LT(fromFile, 400);
}

TEST_F(PatientKeyFile, AKeyThatCannotBeStoredIsReportedAndKept)
{
    auto services = std::make_unique<RecordingUIServices>();
    // Ownership passes to SetUIServices in the next line; this plain pointer is kept to read the
    // recorded messages.
    RecordingUIServices *recorder = services.get();
    SetUIServices(std::move(services));
    // An ordinary file stands where a folder is needed, so nothing can be created below "plain/".
    const QString notAFolder = Dir.path() + "/plain";
    WriteFileBytes(notAFolder, QByteArray("file"));

    TStaticPatient key;
    MakeSampleKey(key);
    key.SetDataLocation(notAFolder + "/");
    EXPECT_FALSE(StorePatientKeyFile(key));

    ASSERT_EQ(recorder->Entries.size(), 1);
    EXPECT_TRUE(recorder->Entries[0].Text.startsWith("Could not save to file \"" + notAFolder + "/PatientKey.vrl\""))
        << recorder->Entries[0].Text.toStdString();
    EXPECT_TRUE(recorder->Entries[0].Text.contains("Cannot create file"));
    EXPECT_EQ(recorder->Entries[0].Type, mtError);
    EXPECT_EQ(ReadFileBytes(notAFolder), QByteArray("file"));
    // Hidden entries are listed too, so that a temporary file left behind by the failed store
    // would be noticed.
    QStringList left = QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{"Smith.$01", "plain"}));
    // The failure concerns the file only; the key in memory keeps its code and both history items.
    EXPECT_EQ(key.GetPatientCode(), "C1");
    EXPECT_EQ(key.GetHistory().size(), 2u);
    // Comes last because the recorder read above belongs to the services that are replaced here.
    SetUIServices(nullptr);
}

// Reading and writing reach the store only through these two handlers, so the whole path from
// folder to key and back to file is covered.
TEST_F(PatientKeyFile, TheStoreWiredToTheKeyFileKeepsOneKeyPerCode)
{
    TInternalPatientKeyDB db;
    db.OnFillStaticPatientWithInfo = [this](TInternalPatientKeyDB *, const QString &DataLocation,
                                            TStaticPatient *aStaticPatient, bool &boolValid) {
        // The result decides whether the store accepts the key that was filled in place.
        boolValid = FillStaticPatientFromFolder(Interpreter, DataLocation, *aStaticPatient);
    };
    db.OnStoreStaticPatient = [](TInternalPatientKeyDB *, TStaticPatient *theStaticPatient) {
        StorePatientKeyFile(*theStaticPatient);
    };
    // A folder known only to the analyzer gets a code and a key file of its own.
    WriteAnalyzerPatientFile();
    TStaticPatient *fresh = db.GetPatientFromDataLocation(Folder);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->GetPatientCode().isEmpty());
    TStaticPatient reread;
    // Without an interpreter only the key file can answer, which proves that the store handler
    // wrote it with the new code.
    ASSERT_TRUE(FillStaticPatientFromFolder(nullptr, Folder, reread));
    EXPECT_EQ(reread.GetPatientCode(), fresh->GetPatientCode());

    // A copied folder carries the same key file: both folders end as one key at the later one.
    const QString copy = Dir.path() + "/Copy/";
    ASSERT_TRUE(QDir().mkpath(copy));
    ASSERT_TRUE(QFile::copy(Folder + "PatientKey.vrl", copy + "PatientKey.vrl"));
    // The copy carries the same code, so the store must return the key it already holds and move
    // its location instead of adding a second key.
    EXPECT_EQ(db.GetPatientFromDataLocation(copy), fresh);
    EXPECT_EQ(fresh->GetDataLocation(), copy);
    EXPECT_EQ(db.Count(), 1);
}
