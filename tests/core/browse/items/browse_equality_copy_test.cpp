/*
 * Pins down which fields of browse items count as equal and which are carried over by a copy, two
 * sets that do not coincide. FullSeriesInPlot supplies a completely filled item; the equality
 * tests change one field at a time against it, and the copy tests assign it to other items. Where
 * a copied field is compared by Equals, that call can confirm the copy, while fields outside the
 * comparison are read through their getters. Classes deeper in the hierarchy add their own fields
 * to both operations.
 */
#include "browse_test_support.h"
#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_patients.h"
#include "core/browse/browse_virtual_data.h"
#include "platform/base/exception.h"
#include "support/raised_message.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A saved series inside a plot with every field of every level set.
std::unique_ptr<TSavedSeriesInPlot> FullSeriesInPlot()
{
    // Each call builds a separate item with the same values, so a test can alter one without
    // touching the other. A field added to the comparison should also get a value here and a row
    // in the table of changes.
    auto item = std::make_unique<TSavedSeriesInPlot>();
    item->SetBrowserID("Disc 1");
    item->SetBrowserType("TDiscBrowser");
    item->SetCaption("Lactate");
    item->SetMachineID("M-600");
    // Registered, with registered patient number 2 and patient ID 123. The copy test reads the
    // number 2 back.
    SetPatient(*item, true, 2, "123");
    item->GetUniqueParameterInformation().SetParameterID("LAC");
    item->GetUniqueParameterInformation().SetParameterName("Lactate");
    item->GetUniqueParameterInformation().SetMeasurementPlace("Left");
    item->SetPatientFirstName("John");
    item->SetPatientLastName("Smith");
    item->SetPositionGeneral("Abdomen");
    item->SetPositionSpecific("Left");
    item->SetFileTypeIdentifier("Vorel");
    item->SetPath("/data/Smith/");
    item->SetFileName("plot.vrl");
    item->SetExtraFileInformation(efiTYYSerie);
    item->SetIndexNoAmongstObjectsInFile(4);
    return item;
}

using TChange = std::function<void(TSavedSeriesInPlot &)>;

} // namespace

TEST(BrowseItemEquality, EqualWhenEveryComparedFieldIsEqual)
{
    auto a = FullSeriesInPlot();
    auto b = FullSeriesInPlot();
    EXPECT_TRUE(a->Equals(b.get()));
    EXPECT_TRUE(b->Equals(a.get()));
    EXPECT_FALSE(a->Equals(nullptr));
    // An object that is not a browse item at all: the answer must be no, not an exception or a bad
    // cast.
    TUniquePatientInformation notAnItem;
    EXPECT_FALSE(a->Equals(&notAnItem));
}

TEST(BrowseItemEquality, EachComparedFieldMatters)
{
    // The new values are close to the old ones on purpose. Caption, last name, path and file name
    // differ only in letter case, for example "Plot.vrl" against "plot.vrl", so these rows also
    // show that the comparison is case-sensitive.
    const std::vector<std::pair<const char *, TChange>> changes = {
        {"Caption", [](auto &i) { i.SetCaption("lactate"); }},
        {"IsFolder", [](auto &i) { i.SetIsFolder(true); }},
        {"BrowserType", [](auto &i) { i.SetBrowserType("TPatternBrowser"); }},
        {"BrowserID", [](auto &i) { i.SetBrowserID("Disc 2"); }},
        {"patient identity", [](auto &i) { i.SetPatientID("124"); }},
        {"parameter identity", [](auto &i) { i.GetUniqueParameterInformation().SetMeasurementPlace("Right"); }},
        {"MachineID", [](auto &i) { i.SetMachineID("M-601"); }},
        {"PatientFirstName", [](auto &i) { i.SetPatientFirstName("Jon"); }},
        {"PatientLastName", [](auto &i) { i.SetPatientLastName("smith"); }},
        {"PositionGeneral", [](auto &i) { i.SetPositionGeneral("Brain"); }},
        {"PositionSpecific", [](auto &i) { i.SetPositionSpecific("Right"); }},
        {"FileTypeIdentifier", [](auto &i) { i.SetFileTypeIdentifier("Qyv600"); }},
        {"Path", [](auto &i) { i.SetPath("/data/smith/"); }},
        {"FileName", [](auto &i) { i.SetFileName("Plot.vrl"); }},
        {"ExtraFileInformation", [](auto &i) { i.SetExtraFileInformation(efiTSerie); }},
        {"IndexNoAmongstObjectsInFile", [](auto &i) { i.SetIndexNoAmongstObjectsInFile(5); }},
    };
    const auto reference = FullSeriesInPlot();
    for (const auto &[field, change] : changes) {
        // Built anew for each row, so changes do not pile up and a failure points to the one field
        // named.
        auto changed = FullSeriesInPlot();
        change(*changed);
        EXPECT_FALSE(reference->Equals(changed.get())) << field;
        EXPECT_FALSE(changed->Equals(reference.get())) << field;
    }
}

TEST(BrowseItemEquality, FieldsOutsideTheComparisonDoNotMatter)
{
    auto a = FullSeriesInPlot();
    auto b = FullSeriesInPlot();
    // The archive mark, the displayed name of the parameter and the sons all differ now, and none
    // of them may influence the result.
    b->SetIsArchive(true);
    b->GetUniqueParameterInformation().SetDisplayedName("Lac");
    b->AddSon(std::make_unique<TSavedCommentInPlot>());
    EXPECT_TRUE(a->Equals(b.get()));

    TMultipleFileVariable files1, files2;
    files1.GetFileNamesList() << "a.avi";
    EXPECT_TRUE(files1.Equals(&files2));

    TUnknownFile unknown1, unknown2;
    unknown2.SetImageIndex(30);
    EXPECT_TRUE(unknown1.Equals(&unknown2));

    TPatient patient1, patient2;
    patient2.SetFromRemoteInstance(true);
    patient2.SetArchived(true);
    // The show state does not make the patient registered. That is decided by the flag in the
    // patient information, which is why the location set below still reads as empty on both sides.
    patient2.SetPatientShowState({pssRegistered});
    // Not registered: the stored locations are not read.
    patient2.SetPatientLocation("Bed 4");
    EXPECT_TRUE(patient1.Equals(&patient2));

    TZivazazaravazData analyte1, analyte2;
    analyte2.SetAnalytePositionInCatheter(3);
    EXPECT_TRUE(analyte1.Equals(&analyte2));
}

TEST(BrowseItemEquality, KindFieldsAreCompared)
{
    // Demands a no from both sides, so a field checked in only one direction would fail.
    const auto differ = [](TBrowseItem &a, TBrowseItem &b) { return !a.Equals(&b) && !b.Equals(&a); };
    {
        TPatient a, b;
        // Both patients must be registered here. Otherwise "Bed 4" would read as empty and the two
        // would compare equal.
        SetPatient(a, true, 1, "123");
        SetPatient(b, true, 1, "123");
        b.SetPatientLocation("Bed 4");
        EXPECT_TRUE(differ(a, b));
        // Put back before the next field is changed, so that each check rests on a single
        // difference.
        b.SetPatientLocation("");
        b.SetActAsFolderAsWell(true);
        EXPECT_TRUE(differ(a, b));
        b.SetActAsFolderAsWell(false);
        b.SetPatientDisplayedName("Mr S.");
        EXPECT_TRUE(differ(a, b));
    }
    {
        TCatheter a, b;
        b.SetCatheterNo(2);
        EXPECT_TRUE(differ(a, b));
    }
    {
        TZivazazaravazData a, b;
        b.SetCatheter(2);
        EXPECT_TRUE(differ(a, b));
    }
    {
        TMonitorParameterDataGroup a, b;
        b.SetMeasurementPlace("Frontal");
        EXPECT_TRUE(differ(a, b));
        // Cleared so that the monitor file name is the only remaining difference.
        b.SetMeasurementPlace("");
        b.SetMonitorFileName("rec.vrl");
        EXPECT_TRUE(differ(a, b));
    }
    {
        TVideoVariable a, b;
        b.SetAVIFileName("a.avi");
        EXPECT_TRUE(differ(a, b));
    }
    {
        TDrugDoseVariable a, b;
        b.SetDrugDoseUnit("IU/h");
        EXPECT_TRUE(differ(a, b));
    }
    {
        TPatientLocation a, b;
        b.SetOccupied(true);
        EXPECT_TRUE(differ(a, b));
    }
    {
        TSavedSerie a, b;
        b.SetExtraFileInformation(efiTStdSEMSerie);
        EXPECT_TRUE(differ(a, b));
    }
}

TEST(BrowseItemEquality, CalculatedParameterPatternFileIgnoresCaseFolderPathDoesNot)
{
    TCalculatedParameter a, b;
    a.SetPatternFullFileName("/data/Pattern.vpt");
    b.SetPatternFullFileName("/DATA/pattern.VPT");
    // The two names differ in letter case alone, in folder, file and extension, and still count as
    // the same pattern file.
    EXPECT_TRUE(a.Equals(&b));
    // With the file names still matching, the index alone must separate the two items.
    b.SetPatternIndex(1);
    EXPECT_FALSE(a.Equals(&b));

    TFolder f1, f2;
    f1.SetPath("/data/Smith/");
    f2.SetPath("/data/smith/");
    EXPECT_FALSE(f1.Equals(&f2));
}

TEST(BrowseItemEquality, EachComparingLevelChecksTheOtherItemsClass)
{
    TCatheter catheter;
    TParameterGroup group;
    TTopFolder top;
    TVariable variable;
    TDiscBrowseItem disc;
    // A catheter compares its own number and so needs the other item to be a catheter too. The
    // same pair asked the other way round below answers yes: Equals is not symmetric between
    // different kinds, and the order of the operands matters.
    EXPECT_FALSE(catheter.Equals(&group));
    EXPECT_FALSE(variable.Equals(&disc));
    // Kinds that compare nothing of their own leave the class test to the levels above them.
    EXPECT_TRUE(group.Equals(&catheter));
    EXPECT_TRUE(group.Equals(&top));
    EXPECT_TRUE(disc.Equals(&variable));
}

TEST(BrowseItemCopy, CopiesEveryFieldOfEveryLevelButNotTheTree)
{
    const auto source = FullSeriesInPlot();
    source->SetIsArchive(true);
    source->AddSon(std::make_unique<TSavedCommentInPlot>());
    TFolder father;
    // Placed under a father before the copy, so that the test can see the assignment leave this
    // link alone. The father owns the item, and the pointer is only a view of it.
    auto *dest = father.AddSon(std::make_unique<TSavedSeriesInPlot>());

    dest->Assign(*source);
    // This alone would not prove the rest: sons and the archive mark lie outside the comparison
    // and are checked separately below.
    EXPECT_TRUE(dest->Equals(source.get()));
    EXPECT_EQ(dest->GetUniqueParameterInformation().GetParameterID(), "LAC");
    EXPECT_EQ(dest->GetUniquePatientInformation().GetFromRegisteredPatientNumber(), 2);
    EXPECT_EQ(dest->GetFather(), &father);
    EXPECT_TRUE(dest->GetSons().empty());
    // The source was marked as an archive, yet the destination keeps its own value.
    EXPECT_FALSE(dest->GetIsArchive());
    // The records are copied, not shared.
    EXPECT_NE(&dest->GetUniquePatientInformation(), &source->GetUniquePatientInformation());
}

TEST(BrowseItemCopy, LevelsCopyWhatTheDestinationHas)
{
    const auto source = FullSeriesInPlot();
    // Starts as a folder, as patients do, and receives false from the series. The folder flag is
    // therefore ordinary copied data and not fixed by the class.
    TPatient dest;
    dest.Assign(*source);
    EXPECT_EQ(dest.GetPath(), "/data/Smith/");
    EXPECT_EQ(dest.GetCaption(), "Lactate");
    EXPECT_FALSE(dest.GetIsFolder()); // copied from the source with the other common fields

    TSavedSeriesInPlot narrow;
    TPatient patient;
    patient.SetPatientDisplayedName("Mr S.");
    patient.SetCaption("Smith");
    // The opposite direction: a plain item takes over the caption and the folder flag of a
    // patient.
    narrow.Assign(patient);
    EXPECT_EQ(narrow.GetCaption(), "Smith");
    EXPECT_TRUE(narrow.GetIsFolder());
}

TEST(BrowseItemCopy, KindFields)
{
    TMultipleFileVariable files, filesCopy;
    files.GetFileNamesList() << "a.avi"
                             << "b.avi";
    // The old entry shows that the list is replaced. Appending would leave three names instead of
    // two.
    filesCopy.GetFileNamesList() << "old.avi";
    filesCopy.Assign(files);
    EXPECT_EQ(filesCopy.GetFileNamesList(), QStringList({"a.avi", "b.avi"}));

    TVideoVariable video, videoCopy;
    video.SetAVIFileName("a.avi");
    videoCopy.Assign(video);
    EXPECT_EQ(videoCopy.GetAVIFileName(), "a.avi");

    TUnknownFile unknown, unknownCopy;
    unknown.SetImageIndex(30);
    unknownCopy.Assign(unknown);
    // Read through the getter because two unknown files with different image indexes still count
    // as equal.
    EXPECT_EQ(unknownCopy.GetImageNumber(), 30);

    TZivazazaravazData analyte, analyteCopy;
    analyte.SetCatheter(2);
    analyte.SetAnalytePositionInCatheter(3);
    analyteCopy.Assign(analyte);
    EXPECT_EQ(analyteCopy.GetCatheter(), 2);
    // Only the catheter number travels. The position was 3 in the source and stays 0 in the copy,
    // and Equals would not reveal this because it ignores the position.
    EXPECT_EQ(analyteCopy.GetAnalytePositionInCatheter(), 0);

    TCalculatedParameter calculated, calculatedCopy;
    calculated.SetCaption("Ratio");
    calculated.SetPatternFullFileName("/p/Pattern.vpt");
    calculated.SetPatternIndex(3);
    calculatedCopy.Assign(calculated);
    EXPECT_EQ(calculatedCopy.GetCaption(), "Ratio");
    // Compared as text, since Equals ignores letter case here and would accept a copy with altered
    // spelling.
    EXPECT_EQ(calculatedCopy.GetPatternFullFileName(), "/p/Pattern.vpt");
    EXPECT_EQ(calculatedCopy.GetPatternIndex(), 3);

    TMonitorParameterDataGroup place, placeCopy;
    place.SetMonitor("Licox");
    place.SetMonitorID("7");
    place.SetMonitorFileName("rec.vrl");
    place.SetMeasurementPlace("Frontal");
    placeCopy.Assign(place);
    EXPECT_TRUE(placeCopy.Equals(&place));

    TDrugDoseVariable drug, drugCopy;
    drug.SetDrugName("Insulin");
    drug.SetDrugDoseUnit("IU/h");
    drugCopy.Assign(drug);
    EXPECT_TRUE(drugCopy.Equals(&drug));

    TPatientLocation bed, bedCopy;
    bed.SetPatientLocation("Bed 4");
    bed.SetOccupied(true);
    bedCopy.Assign(bed);
    EXPECT_TRUE(bedCopy.Equals(&bed));
    // Follows from the copied occupied state: a location that is not occupied shows image 39.
    EXPECT_EQ(bedCopy.GetImageNumber(), 3);

    TCatheter catheter, catheterCopy;
    catheter.SetCatheterNo(2);
    catheterCopy.Assign(catheter);
    EXPECT_EQ(catheterCopy.GetCatheterNo(), 2);
}

TEST(BrowseItemCopy, PatientCopiesItsLocationAsReadThroughTheProperty)
{
    TPatient registered;
    SetPatient(registered, true, 1, "123");
    registered.SetPatientLocation("Bed 4");
    registered.SetPatientShowState({pssRegistered, pssExternalCollect});
    registered.SetActAsFolderAsWell(true);
    registered.SetPatientDisplayedName("Mr S.");
    registered.SetFromRemoteInstance(true);
    registered.SetArchived(true);
    TPatient copy;
    copy.Assign(registered);
    // Holds even though the remote and archived marks are not copied, because they are not
    // compared.
    EXPECT_TRUE(copy.Equals(&registered));
    EXPECT_EQ(copy.GetPatientLocation(), "Bed 4");
    EXPECT_EQ(copy.GetPatientShowState(), TPatientShowStates({pssRegistered, pssExternalCollect}));
    // Image 3 comes from being registered with a location. Had the location been lost, number 1
    // with external collection would give 19 instead.
    EXPECT_EQ(copy.GetImageNumber(), 3);
    EXPECT_FALSE(copy.GetFromRemoteInstance());
    EXPECT_FALSE(copy.GetArchived());

    // Not registered, the stored location reads as empty and is copied as such.
    TPatient unregistered;
    unregistered.SetPatientLocation("Bed 5");
    TPatient target;
    target.SetPatientLocation("Bed 6");
    target.Assign(unregistered);
    // Registering the target only now uncovers what is really stored. "Bed 5" would mean that the
    // hidden source value was copied, and "Bed 6" that the target's old one was left in place;
    // empty shows that the value as read was written.
    target.GetUniquePatientInformation().SetFromRegisteredPatient(true);
    EXPECT_EQ(target.GetPatientLocation(), "");
}

TEST(BrowseItemCopy, DestinationThatIsNoBrowseItemRaisesTheAssignmentError)
{
    TFolder folder;
    TUniquePatientInformation patient;
    // The message names the source first and then the object whose Assign was called, each by its
    // actual class.
    EXPECT_EQ(MessageOf<EConvertError>([&] { patient.Assign(folder); }),
              "Cannot assign a TFolder to a TUniquePatientInformation.")
        << "no error";
    TCalculatedParameter calculated;
    EXPECT_THROW(patient.Assign(calculated), EConvertError);
}
