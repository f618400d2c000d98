/*
 * Runs the analyzer reader both directly and through the file interpreter, over a temporary folder
 * tree with a binary patient, a text export, an empty patient and unrelated files. Browsing leads
 * from a folder to a patient, from there to catheters, events and other files, and from a catheter
 * to its analytes; GetData then turns any of these items into series. The reader works on the
 * fixture's shared component, so the tests can compare delivered data sets with those the
 * component holds and count their users.
 */
#include "analyzer_test_folder.h"

#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_folders.h"
#include "core/browse/browse_item_classes.h"
#include "core/browse/browse_patients.h"
#include "core/browse/file_interprenter.h"
#include "core/series/event_serie.h"
#include "core/series/qyv600_serie.h"
#include "platform/base/exception.h"
#include "sources/readers/analyzer/empty_patient_file.h"
#include "sources/readers/analyzer/qyv600_reader.h"
#include "support/qstring_print.h"
#include "support/seeded_damage.h"

#include <QFileInfo>

namespace {

// Stands in for the other readers of the main window: claims nothing, or (the Windows file
// reader) every file, as an unknown file.
class TFakeReader : public TFileTypeReader
{
public:
    // The owner is the QObject parent and deletes the reader, which is why the fixture creates
    // these with new and keeps no pointer.
    TFakeReader(QObject *Owner, QString Identifier, uint8_t Level, bool ClaimsFiles = false)
        : TFileTypeReader(Owner), FIdentifier(std::move(Identifier)), FClaimsFiles(ClaimsFiles)
    {
        SetPriorityLevel(Level);
    }

protected:
    bool DoBrowse(TDiscBrowseItem *, TBrowseItemList &) override { return false; }
    bool DoBrowseFile(TBrowseItem *Father, const QString &FullFileName, TBrowseItemList &ResultList) override
    {
        // Refusal happens here, since every extension is reported as supported. Returning false
        // leaves the list as it was.
        if (!FClaimsFiles)
            return false;
        auto *item = ResultList.Create<TUnknownFile>(Father);
        // The path keeps its final slash and the name is stored apart from it, the same split the
        // tests expect of a patient item.
        item->SetPath(QFileInfo(FullFileName).path() + "/");
        item->SetFileName(QFileInfo(FullFileName).fileName());
        item->SetCaption(QFileInfo(FullFileName).fileName());
        item->SetFileTypeIdentifier(FIdentifier);
        return true;
    }
    bool DoSupportsExtension(const QString &) override { return true; }
    bool DoGetData(TDiscBrowseItem *, TGetDataResultList &, TGetDataResultType &) override { return false; }
    QString DoFileTypeReaderIdentifier() override { return FIdentifier; }

private:
    QString FIdentifier;
    bool FClaimsFiles;
};

// Gives the captions in list order, so one comparison covers number, order and names of the items.
QStringList CaptionsOf(const TBrowseItemList &list)
{
    QStringList captions;
    for (TBrowseItem *item : list.Items())
        captions << item->GetCaption();
    return captions;
}

template <typename T>
T *Only(const TBrowseItemList &list)
{
    // A wrong count is recorded but does not end the test. An empty list or an item of another
    // type gives null.
    EXPECT_EQ(list.Count(), 1);
    return list.IsEmpty() ? nullptr : dynamic_cast<T *>(list[0]);
}

} // namespace

class Qyv600ReaderTest : public AnalyzerFolderTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first: it installs the recorded messages and points the component
        // at the temporary folder.
        AnalyzerFolderTest::SetUp();
        RegisterBrowseItemClasses();
        Reader.UserFormatSettings = FormatSettings();
        // The main window's readers in their order; this one among those of level 1.
        for (const char *id : {"Image", "Monitor", "Care", "PlexaXML", "Filter"})
            new TFakeReader(&Owner, id, 0);
        Analyzer = new TQyv600Reader(&Owner);
        Analyzer->SetPriorityLevel(1);
        Analyzer->SetFolderIsPatient(true);
        // The analyzer reader gets the fixture's own component, not a private one. After a request
        // the tests can therefore look into Reader for the series that were read last.
        Analyzer->SetReadQyv600QyxFiles(&Reader);
        for (const char *id : {"Vorel", "Nirox", "RichText", "Glucose"})
            new TFakeReader(&Owner, id, 1);
        // This reader has the highest level number, 255, and claims whatever it is offered. A file
        // that no other reader claims, such as notes.txt, ends up with it.
        new TFakeReader(&Owner, "Windows", 255, true);
        Interprenter = new TFileInterprenter(&Owner);

        // The first folder holds the binary file, its text export and files that must stay hidden.
        // DEFAULT holds a patient file that is never shown, 7654321 has only a text export,
        // "empty" has a patient without measurements and "nothing" has no patient at all.
        PatientFolder = Dir.filePath("12345678.$90");
        Put("12345678.$90/PATIENT", HandMadePatient());
        Put("12345678.$90/PATIENT.QYX", ReadFileBytes(FixturePath("analyzer/qyx_with_formats/PATIENT.QYX")));
        for (const char *hidden : {"patient.csv", "PATIENT.EVN", "PATIENT.RAW"})
            Put(QStringLiteral("12345678.$90/") + hidden, "x");
        Put("12345678.$90/notes.txt", "notes");
        Put("DEFAULT/Patient", EmptyAnalyzerPatientFile());
        Put("7654321/Patient.qyx", ReadFileBytes(FixturePath("analyzer/qyx_plain/PATIENT.QYX")));
        Put("empty/PATIENT", EmptyAnalyzerPatientFile());
        Put("nothing/readme.txt", "x");
    }

    // The patient item of a folder, browsed through the interpreter.
    TPatient *PatientOf(const QString &Folder)
    {
        // Top is a member and may still hold the patient of an earlier call, so the last item is
        // taken, not the first. Callers must not delete the result.
        EXPECT_TRUE(Interprenter->ExpandFile(nullptr, Folder, Top));
        return Top.IsEmpty() ? nullptr : dynamic_cast<TPatient *>(Top[Top.Count() - 1]);
    }

    // The order of destruction matters: Top goes first, then Owner with its readers, and only then
    // the base class with Reader, to which the analyzer reader holds a pointer.
    QObject Owner;
    TQyv600Reader *Analyzer = nullptr;
    TFileInterprenter *Interprenter = nullptr;
    QString PatientFolder;
    TBrowseItemList Top;
};

TEST_F(Qyv600ReaderTest, ItClaimsPatientFilesAndFoldersAndHidesTheRest)
{
    struct Case
    {
        const char *Name;
        bool Claimed;
        const char *Caption; // nullptr: nothing shown
    };
    // Claimed without a caption means hidden: the reader answers true but adds no item, so a later
    // reader has no reason to show the file. For the folder "nothing" it answers false and leaves
    // it to others.
    const Case cases[] = {
        {"12345678.$90/PATIENT.QYX", true, nullptr}, // its binary file stands for it
        {"12345678.$90/patient.csv", true, nullptr},
        {"12345678.$90/PATIENT.EVN", true, nullptr},
        {"12345678.$90/PATIENT.RAW", true, nullptr},
        {"12345678.$90/PATIENT", true, "Svensson 123456-7890"},
        {"7654321/Patient.qyx", true, "Berg 7654321"},
        {"DEFAULT", true, nullptr},
        {"12345678.$90", true, "Svensson 123456-7890"},
        {"7654321", true, "Berg 7654321"},
        {"nothing", false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TBrowseItemList list;
        // The reader is asked directly, without the interpreter, so the answer cannot come from
        // one of the fake readers.
        EXPECT_EQ(Analyzer->BrowseFile(nullptr, Dir.filePath(c.Name), list), c.Claimed);
        EXPECT_EQ(CaptionsOf(list), c.Caption ? QStringList({c.Caption}) : QStringList());
    }
    TBrowseItemList list;
    ASSERT_TRUE(Analyzer->BrowseFile(nullptr, PatientFolder, list));
    auto *patient = Only<TPatient>(list);
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ(patient->GetPath(), PatientFolder + "/");
    EXPECT_EQ(patient->GetFileName(), "PATIENT");
    EXPECT_EQ(patient->GetFileTypeIdentifier(), "Qyv600");
    EXPECT_EQ(patient->GetPatientID(), "123456-7890");
    EXPECT_EQ(patient->GetPatientLastName(), "Svensson");
    EXPECT_EQ(patient->GetPatientFirstName(), "Karin");
    // The same patient can be reached in two ways. Browsed by its folder it also acts as a folder;
    // browsed by its file, as below, it does not.
    EXPECT_TRUE(patient->GetActAsFolderAsWell());
    TBrowseItemList file;
    ASSERT_TRUE(Analyzer->BrowseFile(nullptr, PatientFolder + "/PATIENT", file));
    EXPECT_FALSE(Only<TPatient>(file)->GetActAsFolderAsWell());

    struct Name
    {
        const char *Upper;
        bool Supported;
    };
    // The names are passed in upper case, and only the last part of the path counts: a folder
    // called PATIENT does not make DATA.QYX a patient file. Text before PATIENT is accepted, as in
    // OLDPATIENT.CSV, but the extension TXT is not.
    for (const Name &n : {Name{"/D/PATIENT", true}, Name{"/D/PATIENT.", true}, Name{"/D/PATIENT.QYX", true},
                          Name{"/D/OLDPATIENT.CSV", true}, Name{"/D/PATIENT.RAW", true}, Name{"/D/PATIENT.EVN", true},
                          Name{"/D/PATIENT.TXT", false}, Name{"/PATIENT/DATA.QYX", false}, Name{"/D/NOTES", false}})
        EXPECT_EQ(Analyzer->SupportsExtension(n.Upper), n.Supported) << n.Upper;
    EXPECT_TRUE(Analyzer->WantsFolders());
    EXPECT_EQ(Analyzer->FileTypeReaderIdentifier(), "Qyv600");
}

TEST_F(Qyv600ReaderTest, APatientFolderShowsItsCatheterEventsAndOtherFiles)
{
    TPatient *patient = PatientOf(PatientFolder);
    ASSERT_NE(patient, nullptr);
    TBrowseItemList sons;
    ASSERT_TRUE(Interprenter->ExpandItem(patient, sons));
    // The reader's own items come first, then what the other readers find in the folder. The
    // hidden files of the set-up must not turn up here.
    EXPECT_EQ(CaptionsOf(sons), QStringList({"A: Muskel", "B: Fett", "C: Blod", "Events", "notes.txt"}));
    // The new items are also entered as sons of the patient, so this count changes with every
    // expansion that keeps its items.
    EXPECT_EQ(patient->GetSons().size(), 5u);
    auto *c = dynamic_cast<TCatheter *>(sons[2]);
    ASSERT_NE(c, nullptr);
    // Catheters count from zero: A is 0, B is 1 and C is 2.
    EXPECT_EQ(c->GetCatheterNo(), 2);
    EXPECT_EQ(c->GetUniqueParameterInformation().GetMeasurementPlace(), "Blod");
    EXPECT_EQ(c->GetPatientID(), "123456-7890");
    auto *events = dynamic_cast<T600EventSerie *>(sons[3]);
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->GetUniqueParameterInformation().GetParameterName(), "Events");
    EXPECT_EQ(events->GetFileTypeIdentifier(), "Qyv600");
    // The text file comes from the fake Windows reader, yet it hangs below the patient, because
    // the item being expanded is passed on as the father.
    EXPECT_EQ(sons[4]->GetFather(), patient);

    // Two columns of catheter C with one analyte.
    TBrowseItemList analytes;
    ASSERT_TRUE(Interprenter->ExpandItem(c, analytes));
    ASSERT_EQ(analytes.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        auto *analyte = dynamic_cast<TZivazazaravazData *>(analytes[i]);
        ASSERT_NE(analyte, nullptr);
        EXPECT_EQ(analyte->GetCaption(), "Glucose");
        // Both columns have the same caption and parameter ID. Only the position within the
        // catheter tells them apart.
        EXPECT_EQ(analyte->GetAnalytePositionInCatheter(), i);
        EXPECT_EQ(analyte->GetCatheter(), 2);
        EXPECT_EQ(analyte->GetUniqueParameterInformation().GetParameterID(), "Qyv600Substance1");
        EXPECT_EQ(analyte->GetUniqueParameterInformation().GetMeasurementPlace(), "Blod");
        EXPECT_EQ(analyte->GetPatientLastName(), "Svensson");
    }
    // A code that names itself is in no substance list.
    TBrowseItemList a;
    ASSERT_TRUE(Interprenter->ExpandItem(dynamic_cast<TCatheter *>(sons[0]), a));
    EXPECT_EQ(CaptionsOf(a), QStringList({"Glucose", "Glycerol", "Ketone"}));
    // For such a code the number in the parameter ID is -1, where Glucose has 1.
    EXPECT_EQ(a[2]->GetUniqueParameterInformation().GetParameterID(), "Qyv600Substance-1");

    // A patient without named columns has no catheters and no events.
    TPatient *empty = PatientOf(Dir.filePath("empty"));
    ASSERT_NE(empty, nullptr);
    TBrowseItemList none;
    EXPECT_TRUE(Interprenter->ExpandItem(empty, none));
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_TRUE(Messages->Texts().isEmpty());
}

TEST_F(Qyv600ReaderTest, DataOfAnAnalyteAnEventListACatheterAndAPatient)
{
    TPatient *patient = PatientOf(PatientFolder);
    ASSERT_NE(patient, nullptr);
    TBrowseItemList sons;
    ASSERT_TRUE(Interprenter->ExpandItem(patient, sons));
    TBrowseItemList analytes;
    ASSERT_TRUE(Interprenter->ExpandItem(dynamic_cast<TDiscBrowseItem *>(sons[2]), analytes));

    // Starting with gdrtPlot and checking it after the loop shows that a request for an analyte
    // leaves the result type alone.
    TGetDataResultType type = gdrtPlot;
    for (int i = 0; i < 2; ++i) {
        TGetDataResultList data;
        ASSERT_TRUE(Interprenter->GetData(dynamic_cast<TDiscBrowseItem *>(analytes[i]), data, type));
        ASSERT_EQ(data.size(), 1u);
        auto *serie = dynamic_cast<TQyv600Serie *>(data[0].get());
        ASSERT_NE(serie, nullptr);
        // The first value tells the two equally named columns apart: 1.0 in the first, 1000000.0
        // in the second.
        EXPECT_EQ(serie->GetDataSet()->Get(0)->YValue, i == 0 ? 1.0 : 1000000.0);
        // Series numbers do not count the shown analytes only. A and B show three and one, yet the
        // first column of C is number 8 in the component, not 4.
        EXPECT_EQ(serie->GetDataSet(), Reader.GetSerieNo(8 + i)->GetDataSet());
        // The two users are the component and the delivered series, which share one data set
        // without copying its points.
        EXPECT_EQ(serie->GetDataSet()->GetNoOfUsers(), 2);
        EXPECT_EQ(serie->GetDataSet()->GetUnitInDataSourceY(), "mM");
        auto *variable = dynamic_cast<TZivazazaravazData *>(serie->GetDataSet()->GetVariable());
        ASSERT_NE(variable, nullptr);
        // The series carries a variable object of its own with the same contents, so it does not
        // refer to an item of the browse list.
        EXPECT_NE(variable, analytes[i]);
        EXPECT_EQ(variable->GetCatheter(), 2);
        EXPECT_EQ(variable->GetUniqueParameterInformation().GetParameterID(), "Qyv600Substance1");
    }
    EXPECT_EQ(type, gdrtPlot);

    TGetDataResultList events;
    ASSERT_TRUE(Interprenter->GetData(dynamic_cast<TDiscBrowseItem *>(sons[3]), events, type));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(dynamic_cast<TEventSerie *>(events[0].get()), nullptr);

    TGetDataResultList catheter;
    ASSERT_TRUE(Interprenter->GetData(dynamic_cast<TDiscBrowseItem *>(sons[0]), catheter, type));
    // A catheter delivers one series for each of its analytes, here Glucose, Glycerol and Ketone.
    ASSERT_EQ(catheter.size(), 3u);

    TGetDataResultList all;
    // A patient request goes through all catheters and then the events. It has to browse below the
    // patient for that, although the caller passes only the patient item.
    ASSERT_TRUE(Interprenter->GetData(patient, all, type));
    QStringList captions;
    QStringList units;
    for (const auto &object : all) {
        auto *serie = dynamic_cast<TSerieObject *>(object.get());
        ASSERT_NE(serie, nullptr);
        captions << serie->GetCaption();
        units << serie->GetDataSet()->GetUnitInDataSourceY();
        // One user is enough here. The component may have dropped the series of an earlier
        // catheter while reading for a later one, and then only the delivered series still holds
        // the data.
        EXPECT_GE(serie->GetDataSet()->GetNoOfUsers(), 1) << serie->GetCaption().toStdString();
    }
    // Captions are made up of analyte, catheter and patient, so the two Glucose columns of C share
    // one caption. The event list belongs to no catheter and has an empty unit.
    EXPECT_EQ(captions, QStringList({"Glucose A:Muskel Svensson 123456-7890", "Glycerol A:Muskel Svensson 123456-7890",
                                     "Ketone A:Muskel Svensson 123456-7890", "Lactate B:Fett Svensson 123456-7890",
                                     "Glucose C:Blod Svensson 123456-7890", "Glucose C:Blod Svensson 123456-7890",
                                     "Events Svensson 123456-7890"}));
    EXPECT_EQ(units, QStringList({"mM", "uM", "mg", "mM", "mM", "mM", ""}));
    EXPECT_NE(dynamic_cast<TEventSerie *>(all.back().get()), nullptr);
    // The temporary sons of the request are gone again.
    EXPECT_EQ(patient->GetSons().size(), 5u);

    // The events and catheter C come from the last read of the request: they share their data
    // sets with the component. Reading another patient leaves every delivered series its points.
    EXPECT_EQ(dynamic_cast<TSerieObject *>(all.back().get())->GetDataSet(), Reader.GetEvents()->GetDataSet());
    EXPECT_EQ(dynamic_cast<TSerieObject *>(all[5].get())->GetDataSet(), Reader.GetSerieNo(9)->GetDataSet());
    // Loading another patient makes the component let go of its series. Each data set must then
    // have exactly one user left, the delivered series, and still contain its points.
    ASSERT_TRUE(Reader.SmartExecuteFile(Dir.filePath("7654321/Patient.qyx"), 0));
    for (const auto &object : all) {
        auto *serie = dynamic_cast<TSerieObject *>(object.get());
        EXPECT_EQ(serie->GetDataSet()->GetNoOfUsers(), 1);
        EXPECT_GT(serie->GetDataSet()->Count(), 0);
    }
}

TEST_F(Qyv600ReaderTest, TextExportAnalytesHaveNoParameterID)
{
    TPatient *patient = PatientOf(Dir.filePath("7654321"));
    ASSERT_NE(patient, nullptr);
    // The name keeps the spelling found on disk, not the upper case used for matching.
    EXPECT_EQ(patient->GetFileName(), "Patient.qyx");
    TBrowseItemList sons;
    ASSERT_TRUE(Interprenter->ExpandItem(patient, sons));
    EXPECT_EQ(CaptionsOf(sons), QStringList({"A: Muskel", "B: Fett", "C: Blod", "Events"}));
    TBrowseItemList analytes;
    ASSERT_TRUE(Interprenter->ExpandItem(dynamic_cast<TDiscBrowseItem *>(sons[0]), analytes));
    EXPECT_EQ(CaptionsOf(analytes), QStringList({"Glucose", "Lactate", "Glycerol", "Urea"}));
    // The plain text export yields captions but no parameter ID, so code that looks up substances
    // must cope with an empty one.
    EXPECT_EQ(analytes[0]->GetUniqueParameterInformation().GetParameterID(), "");
    TGetDataResultList data;
    TGetDataResultType type = gdrtSeries;
    ASSERT_TRUE(Interprenter->GetData(dynamic_cast<TDiscBrowseItem *>(analytes[1]), data, type));
    ASSERT_EQ(data.size(), 1u);
    // The second analyte of catheter A is Lactate, and its first value shows that the request
    // picked that column.
    EXPECT_EQ(dynamic_cast<TSerieObject *>(data[0].get())->GetDataSet()->Get(0)->YValue, 0.5);
}

TEST_F(Qyv600ReaderTest, ADamagedPatientFileNeverCrashesTheBrowser)
{
    ForEachSeededDamage(HandMadePatient(), 5, 150, [&](const QByteArray &damaged, int round) {
        Put("12345678.$90/PATIENT", damaged);
        // Without the text export the reader has only the damaged binary file to work with. From
        // the second round on there is nothing left to remove, and the result of the call is
        // ignored.
        QFile::remove(PatientFolder + "/PATIENT.QYX");
        TBrowseItemList list;
        // An Exception is an accepted answer to damaged data. One of another type is not caught
        // here and would fail the test.
        try {
            if (Interprenter->ExpandFile(nullptr, PatientFolder, list) && !list.IsEmpty())
                if (auto *patient = dynamic_cast<TPatient *>(list[0])) {
                    // The lists live only inside this block, so each round also runs the clean-up
                    // of whatever was built from damaged bytes.
                    TBrowseItemList sons;
                    Interprenter->ExpandItem(patient, sons);
                    TGetDataResultList data;
                    TGetDataResultType type = gdrtSeries;
                    Interprenter->GetData(patient, data, type);
                }
        } catch (const Exception &) {
        }
        // The only message the user may get is the one about unreadable binary data. A failed
        // ASSERT leaves just this lambda, not the whole test.
        for (const QString &text : Messages->Texts())
            ASSERT_TRUE(text.startsWith("The binary data for ")) << "round " << round;
        // The recorder lasts for the whole test, so it is emptied to let the next round judge its
        // own messages only.
        Messages->Entries.clear();
    });
}
