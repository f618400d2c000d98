/*
 * Checks the iterator that walks the folders of the manager's database and hands out patients one
 * by one. Each visible folder is offered to a fake reader, whose answer decides the outcome:
 * exactly one patient is passed on, anything else is skipped. The reader also records the names
 * offered to it, which separates folders left out beforehand from those rejected by their result.
 */
#include "core/browse/browse_folders.h"
#include "core/browse/browse_patients.h"
#include "core/browse/file_interprenter.h"
#include "core/browse/file_type_reader.h"
#include "patient_manager_fixture.h"
#include "sources/patients/patient_db_iterator.h"
#include "support/raised_message.h"

namespace {

// Claims every folder: "A…" gives one patient, "B…" two patients, anything else a plain folder.
class FakeFolderReader : public TFileTypeReader
{
public:
    using TFileTypeReader::TFileTypeReader;
    QStringList Offered;

protected:
    bool DoBrowse(TDiscBrowseItem *, TBrowseItemList &) override { return false; }
    bool DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList) override
    {
        // QFileInfo gives an empty file name for a path that ends in a slash, so the recorded
        // names depend on folder paths arriving without one.
        const QString name = QFileInfo(FullFileName).fileName();
        Offered << name;
        if (name.startsWith('A') || name.startsWith('B')) {
            ResultList.Create<TPatient>(FatherItem)->SetPatientID(name);
            if (name.startsWith('B'))
                ResultList.Create<TPatient>(FatherItem);
        } else {
            ResultList.Create<TFolder>(FatherItem);
        }
        return true;
    }
    bool DoSupportsExtension(const QString &) override { return false; }
    bool DoWantsFolders() override { return true; }
    bool DoGetData(TDiscBrowseItem *, TGetDataResultList &, TGetDataResultType &) override { return false; }
    QString DoFileTypeReaderIdentifier() override { return QStringLiteral("FakeFolders"); }
};

} // namespace

TEST_F(PatientManagerTest, TheIteratorGivesEveryVisibleFolderThatIsOnePatient)
{
    QTemporaryDir database;
    for (const char *name : {"A1", "B1", "C1", ".A2", "A3"})
        ASSERT_TRUE(QDir().mkpath(database.path() + "/" + name));
    WriteFileBytes(database.path() + "/A4", "a file");
    QObject owner;
    auto *reader = new FakeFolderReader(&owner);
    // Reader and interpreter are not handed to each other here; the owner they share is their only
    // visible link.
    auto *interpreter = new TFileInterprenter(&owner);
    Manager->SetDatabasePath(database.path() + "/");
    Manager->SetFileInterpreter(interpreter);

    std::unique_ptr<TPatientDBIterator> iterator = Manager->CreateDatabaseIterator();
    QStringList found;
    // A null pointer ends the walk, and each patient belongs to the caller.
    while (std::unique_ptr<TPatient> patient = iterator->NextPatient())
        found << patient->GetPatientID();
    EXPECT_EQ(found, (QStringList{"A1", "A3"}));
    // B1 (two patients) and C1 (a plain folder) were read and then rejected. The hidden .A2 and
    // the regular file A4 never reached the reader.
    EXPECT_EQ(reader->Offered, (QStringList{"A1", "A3", "B1", "C1"}));

    iterator->Reset();
    // Next returns a raw pointer that the caller must delete, hence the unique_ptr around it.
    // After Reset the walk starts again at A1.
    std::unique_ptr<TObject> first(iterator->Next());
    ASSERT_NE(dynamic_cast<TPatient *>(first.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TPatient &>(*first).GetPatientID(), "A1");
}

TEST_F(PatientManagerTest, TheIteratorBelongsToAManagerOnly)
{
    TConnection other;
    EXPECT_EQ(MessageOf([&] { TPatientDBIterator iterator(&other); }),
              "Exception:TPatientDBIterator argument error. ,msanc893214");
    EXPECT_EQ(MessageOf([&] { TPatientDBIterator iterator(nullptr); }),
              "Exception:TPatientDBIterator argument error. ,msanc893214");
}
