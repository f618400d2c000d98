/*
 * Runs TInternalPatientKeyDB with its two handlers replaced by test ones. A folder lookup without
 * a matching key asks the fill handler, and a key gained that way is passed to the store handler.
 * Tests write Folders first, then read Filled and Stored to see which handler ran for which path.
 * Lookups by code and ID are tried on keys that folder lookups brought in before.
 */
#include "patient_test_support.h"
#include "sources/patients/internal_patient_key_db.h"

#include <QMap>

namespace {

// A store whose fill handler answers from a table of folder -> (code, ID); folders not in the
// table give no patient. Records every fill and store.
class KeyStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DB.OnFillStaticPatientWithInfo = [this](TInternalPatientKeyDB *Sender, const QString &DataLocation,
                                                TStaticPatient *aStaticPatient, bool &boolValid) {
            EXPECT_EQ(Sender, &DB);
            Filled << DataLocation;
            if (!Folders.contains(DataLocation))
                return;
            aStaticPatient->SetDataLocation(DataLocation);
            aStaticPatient->SetPatientCode(Folders[DataLocation].first);
            aStaticPatient->SetPatientID(Folders[DataLocation].second);
            boolValid = true;
        };
        DB.OnStoreStaticPatient = [this](TInternalPatientKeyDB *, TStaticPatient *theStaticPatient) {
            Stored << theStaticPatient->GetDataLocation();
        };
    }

    TInternalPatientKeyDB DB;
    QMap<QString, QPair<QString, QString>> Folders;
    QStringList Filled;
    QStringList Stored;
};

} // namespace

TEST_F(KeyStore, FolderLookupIgnoresCaseAndFillsAMissingKeyOnce)
{
    Folders["/data/Smith.$01/"] = {"{K1}", "111"};
    TStaticPatient *key = DB.GetPatientFromDataLocation("/data/Smith.$01/");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(DB.GetPatientFromDataLocation("/data/smith.$01/"), key);
    EXPECT_EQ(DB.GetPatientFromDataLocation("/DATA/SMITH.$01/"), key);
    // Three lookups give one fill and one store, so the later two were answered by the key already
    // held. The path keeps the capitals it was first asked with.
    EXPECT_EQ(Filled, QStringList{"/data/Smith.$01/"});
    EXPECT_EQ(Stored, QStringList{"/data/Smith.$01/"});
    EXPECT_EQ(DB.Count(), 1);
}

TEST_F(KeyStore, EmptyOrUnknownFoldersGiveNoKey)
{
    // An empty path is turned away before the fill handler is asked, so Filled stays empty.
    EXPECT_EQ(DB.GetPatientFromDataLocation(""), nullptr);
    EXPECT_TRUE(Filled.isEmpty());
    EXPECT_EQ(DB.GetPatientFromDataLocation("/data/none/"), nullptr);
    EXPECT_EQ(DB.Count(), 0);
    EXPECT_TRUE(Stored.isEmpty());
}

TEST_F(KeyStore, AKeyWithoutCodeGetsOneBeforeItIsStored)
{
    Folders["/data/A/"] = {"", "1"};
    QString codeWhenStored;
    // Replaces the fixture's store handler to note the code at the moment of storing, which shows
    // that the code was made before the store and not after it.
    DB.OnStoreStaticPatient = [&](TInternalPatientKeyDB *, TStaticPatient *p) { codeWhenStored = p->GetPatientCode(); };
    TStaticPatient *key = DB.StorePatient("/data/A/");
    ASSERT_NE(key, nullptr);
    EXPECT_FALSE(key->GetPatientCode().isEmpty());
    EXPECT_EQ(codeWhenStored, key->GetPatientCode());
    EXPECT_TRUE(key->GetHistory().empty());
}

TEST_F(KeyStore, TwoFoldersWithOneCodeEndAsOneKeyAtTheFolderFilledLast)
{
    Folders["/data/A/"] = {"{SAME}", "1"};
    Folders["/data/B/"] = {"{SAME}", "2"};
    TStaticPatient *first = DB.GetPatientFromDataLocation("/data/A/");
    TStaticPatient *second = DB.GetPatientFromDataLocation("/data/B/");
    EXPECT_EQ(second, first);
    EXPECT_EQ(DB.Count(), 1);
    // The key made for A took over the folder and ID of B, so pointers handed out earlier stay
    // usable.
    EXPECT_EQ(first->GetDataLocation(), "/data/B/");
    EXPECT_EQ(first->GetPatientID(), "2");
    // The merge is no new key: nothing more to store.
    EXPECT_EQ(Stored, QStringList{"/data/A/"});
    EXPECT_EQ(DB.GetPatientFromCode("{SAME}"), first);
}

TEST_F(KeyStore, CodeAndIdLookupsCompareExactly)
{
    Folders["/data/A/"] = {"{ABC}", "P1"};
    Folders["/data/B/"] = {"{DEF}", "P1"};
    Folders["/data/C/"] = {"{GHI}", "p1"};
    TStaticPatient *a = DB.GetPatientFromDataLocation("/data/A/");
    TStaticPatient *b = DB.GetPatientFromDataLocation("/data/B/");
    ASSERT_NE(DB.GetPatientFromDataLocation("/data/C/"), nullptr);
    EXPECT_EQ(DB.GetPatientFromCode("{ABC}"), a);
    EXPECT_EQ(DB.GetPatientFromCode("{abc}"), nullptr);
    EXPECT_EQ(DB.GetPatientFromCode("{XYZ}"), nullptr);

    // The nullptr put in beforehand must survive, because the lookup appends. Both P1 keys follow,
    // while p1 differs in case and stays out.
    std::vector<TStaticPatient *> found{nullptr};
    DB.GetPatientsFromID("P1", found);
    EXPECT_EQ(found, (std::vector<TStaticPatient *>{nullptr, a, b}));
}
