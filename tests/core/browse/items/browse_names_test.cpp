/*
 * Checks the names, images, levels and folder states that browse items report. Defaults come from
 * a table with one row per kind; the name tests then fill items step by step and check the text
 * after each step, so most expectations depend on the calls before them. Names can draw on
 * patient, parameter, file, path and caption data, and for analyte series also on the items above
 * in the tree. TDeidentifyScope sets whether the patient ID may appear, and registration governs
 * the series prefix and the use of a patient's location.
 */
#include "browse_test_support.h"
#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_patients.h"
#include "core/browse/browse_virtual_data.h"

#include <gtest/gtest.h>

namespace {

struct KindDefaults
{
    // Creates the item directly and not through the registry, so the table can also hold kinds
    // that are not registered, such as TArchiveDatabase.
    TBrowseItemClass Kind;
    int32_t ImageNumber;
    int32_t Level;
    bool IsFolder;
};

// Items as their constructors make them, their files missing.
const std::vector<KindDefaults> kDefaults = {
    {TBrowseItemClass::Of<TBrowseItem>(), 0, 0, false},
    {TBrowseItemClass::Of<TVirtualData>(), 0, 0, false},
    {TBrowseItemClass::Of<TCreatedData>(), 0, 0, false},
    {TBrowseItemClass::Of<TPastedData>(), 0, 0, false},
    {TBrowseItemClass::Of<TImportedData>(), 0, 0, false},
    {TBrowseItemClass::Of<TCalculatedParameter>(), 13, 20, false},
    {TBrowseItemClass::Of<TDiscBrowseItem>(), 0, 0, false},
    {TBrowseItemClass::Of<TVariable>(), 8, 8, false},
    {TBrowseItemClass::Of<TSingleFileVariable>(), 7, 11, false},
    {TBrowseItemClass::Of<TPartOfFileVariable>(), 8, 10, false},
    {TBrowseItemClass::Of<TMultipleFileVariable>(), 8, 9, false},
    {TBrowseItemClass::Of<TGroup>(), 5, 1, true},
    {TBrowseItemClass::Of<TFolder>(), 5, 8, true},
    {TBrowseItemClass::Of<TTopFolder>(), 5, 6, true},
    {TBrowseItemClass::Of<TOnlinePatients>(), 0, 4, true},
    {TBrowseItemClass::Of<TQyv600DataBase>(), 0, 5, true},
    {TBrowseItemClass::Of<TArchiveDatabase>(), 48, 5, true},
    {TBrowseItemClass::Of<TPatientLocation>(), 39, 10, true},
    {TBrowseItemClass::Of<TMonitorDataGroup>(), 24, 5, true},
    {TBrowseItemClass::Of<TMonitorParameterDataGroup>(), 5, 5, true},
    {TBrowseItemClass::Of<TDrugDoseGroup>(), 25, 5, true},
    {TBrowseItemClass::Of<TPatient>(), 1, 7, true},
    {TBrowseItemClass::Of<TParameterGroup>(), 5, 2, true},
    {TBrowseItemClass::Of<TCatheter>(), 16, 2, true},
    {TBrowseItemClass::Of<TZivazazaravazData>(), 8, 15, false},
    {TBrowseItemClass::Of<T600EventSerie>(), 9, 3, false},
    {TBrowseItemClass::Of<TExternalParameter>(), 8, 12, false},
    {TBrowseItemClass::Of<TSavedSeriesInPlot>(), 8, 13, false},
    {TBrowseItemClass::Of<TSavedCommentInPlot>(), 17, 14, false},
    {TBrowseItemClass::Of<TSavedPlot>(), 10, 14, true},
    {TBrowseItemClass::Of<TSavedSerie>(), 7, 13, false},
    {TBrowseItemClass::Of<TSingleEventSerie>(), 9, 3, false},
    {TBrowseItemClass::Of<TVideoVariable>(), 12, 4, false},
    {TBrowseItemClass::Of<TImageFile>(), 38, 17, false},
    {TBrowseItemClass::Of<TDrugDoseVariable>(), 8, 15, false},
    {TBrowseItemClass::Of<TUnknownFile>(), 11, 100, false},
    {TBrowseItemClass::Of<TRichTextFile>(), 17, 16, false},
};

// A variable of Smith, 123, measuring Glucose.
template <typename T>
std::unique_ptr<T> SmithsGlucose(bool registered, int32_t number)
{
    // Works for kinds that have a patient last name and parameter information. The last name is
    // set apart from the ID, which is what lets the tests show one without the other.
    auto item = std::make_unique<T>();
    item->SetPatientLastName("Smith");
    SetPatient(*item, registered, number, "123");
    item->GetUniqueParameterInformation().SetParameterName("Glucose");
    return item;
}

} // namespace

TEST(BrowseItemNames, EveryKindHasItsImageLevelAndFolderState)
{
    for (const KindDefaults &defaults : kDefaults) {
        SCOPED_TRACE(defaults.Kind.ClassName.toStdString());
        // A fresh item for each row, without a path or file name, so the values come from the
        // constructor and from rules for missing data.
        std::unique_ptr<TBrowseItem> item = defaults.Kind.Create();
        EXPECT_EQ(item->GetImageNumber(), defaults.ImageNumber);
        EXPECT_EQ(item->GetLevel(), defaults.Level);
        EXPECT_EQ(item->GetIsFolder(), defaults.IsFolder);
        EXPECT_EQ(item->RecordType(), -18);
    }
}

TEST(BrowseItemNames, VariableNamesItsPatientAndParameter)
{
    TDeidentifyScope identified(false);
    auto variable = SmithsGlucose<TVariable>(true, 1);
    // The space after the parameter name is there even when nothing follows. Extra name and
    // measurement place are then joined to it without a space between them, which gives "FreeLeft"
    // below.
    EXPECT_EQ(variable->GetSuitableName(), "Smith 123 Glucose ");
    EXPECT_EQ(variable->GetSuitableSeriesName(), "[Registered Patient 1]Smith 123 Glucose ");

    variable->GetUniqueParameterInformation().SetParamExtraName("Free");
    variable->GetUniqueParameterInformation().SetMeasurementPlace("Left");
    EXPECT_EQ(variable->GetSuitableName(), "Smith 123 Glucose FreeLeft");

    // The number stays 1, but without registration the series name loses its prefix.
    SetPatient(*variable, false, 1, "123");
    EXPECT_EQ(variable->GetSuitableSeriesName(), "Smith 123 Glucose FreeLeft");
}

TEST(BrowseItemNames, DeidentifiedNamesLeaveOutThePatientIdentification)
{
    TDeidentifyScope deidentified(true);
    // Only the ID 123 is left out; the last name stays.
    EXPECT_EQ(SmithsGlucose<TVariable>(false, 0)->GetSuitableName(), "Smith Glucose ");
    // This kind shows neither last name nor trailing space here, while the prefix with the
    // registered patient number remains.
    EXPECT_EQ(SmithsGlucose<TExternalParameter>(true, 2)->GetSuitableSeriesName(), "[Registered Patient 2]Glucose");

    TPatient patient;
    patient.SetPatientLastName("Smith");
    patient.SetPatientID("123");
    EXPECT_EQ(patient.GetSuitableName(), "Smith");
}

TEST(BrowseItemNames, KindsWithTheirOwnNamesKeepTheRegisteredPrefixInSeriesNames)
{
    TDeidentifyScope identified(false);
    auto serie = SmithsGlucose<TSavedSerie>(true, 3);
    // Two dots show that only the last extension is cut off: "run.2.vrs" becomes "run.2".
    serie->SetFileName("run.2.vrs");
    EXPECT_EQ(serie->GetSuitableName(), "run.2");
    EXPECT_EQ(serie->GetSuitableSeriesName(), "[Registered Patient 3]run.2");

    TSavedPlot plot;
    plot.SetFileName("Plot");
    EXPECT_EQ(plot.GetSuitableName(), "Plot");
    TRichTextFile text;
    text.SetFileName("note.rtf");
    EXPECT_EQ(text.GetSuitableName(), "note");
    TImageFile image;
    // The only dot comes first, so the whole name counts as extension and nothing is left.
    image.SetFileName(".png");
    EXPECT_EQ(image.GetSuitableName(), "");
}

TEST(BrowseItemNames, FolderIsNamedAfterTheLastFolderOfItsPath)
{
    // A closing slash makes no difference, and the root and the empty path have no last folder to
    // name.
    const std::vector<std::pair<QString, QString>> cases = {
        {"/data/Smith/", "Smith"}, {"/data/Smith", "Smith"}, {"/", ""}, {"", ""}, {"Smith/", "Smith"}};
    for (const auto &[path, name] : cases) {
        TFolder folder;
        folder.SetPath(path);
        EXPECT_EQ(folder.GetSuitableName(), name) << path.toStdString();
    }
}

TEST(BrowseItemNames, PatientNameRules)
{
    TDeidentifyScope identified(false);
    TPatient patient;
    patient.SetPatientLastName("Smith");
    patient.SetPatientID("123");
    EXPECT_EQ(patient.GetSuitableName(), "Smith 123");

    // The stored location counts only for a registered patient.
    patient.SetPatientLocation("Bed 4");
    EXPECT_EQ(patient.GetPatientLocation(), "");
    EXPECT_EQ(patient.GetSuitableName(), "Smith 123");
    // The location stored earlier was kept all along and becomes readable as soon as the patient
    // is registered.
    patient.GetUniquePatientInformation().SetFromRegisteredPatient(true);
    EXPECT_EQ(patient.GetSuitableName(), "[Bed 4]   Smith 123");

    // The separating space goes together with the ID, so no blank is left at the end, unlike in
    // the names of variables.
    patient.SetPatientID("");
    EXPECT_EQ(patient.GetSuitableName(), "[Bed 4]   Smith");
    patient.SetPatientLocation("");
    EXPECT_EQ(patient.GetSuitableName(), "Smith");
    // With no last name the ID stands alone, without a leading space.
    patient.SetPatientLastName("");
    patient.SetPatientID("123");
    EXPECT_EQ(patient.GetSuitableName(), "123");

    // A displayed name takes the place of all the rules above: the ID 123 is still set but no
    // longer shows.
    patient.SetPatientDisplayedName("Mr S.");
    EXPECT_EQ(patient.GetSuitableName(), "Mr S.");
}

TEST(BrowseItemNames, PatientImageRules)
{
    struct Case
    {
        TPatientShowStates State;
        int32_t Number;
        QString Location;
        int32_t Image;
    };
    // The rows show an order of rules. Without the registered state the image is 1; with it, a
    // location gives 3 whatever the number. Otherwise numbers 1 to 3 give 16 plus twice the
    // number, and one more with external collection: number 2 gives 20 or 21. Number 4 falls back
    // to 1, and number 0 with external collection to 2. The reference state changes nothing.
    const std::vector<Case> cases = {
        {{}, 2, "", 1},
        {{pssExternalCollect}, 2, "Bed 4", 1},
        {{pssRegistered}, 1, "", 18},
        {{pssRegistered}, 2, "", 20},
        {{pssRegistered}, 3, "", 22},
        {{pssRegistered}, 4, "", 1},
        {{pssRegistered}, 0, "Bed 4", 3},
        {{pssRegistered, pssExternalCollect}, 1, "", 19},
        {{pssRegistered, pssExternalCollect}, 2, "", 21},
        {{pssRegistered, pssExternalCollect}, 3, "", 23},
        {{pssRegistered, pssExternalCollect}, 0, "", 2},
        {{pssRegistered, pssExternalCollect}, 2, "Bed 4", 3},
        {{pssRegistered, pssReference}, 2, "", 20},
    };
    for (const Case &c : cases) {
        TPatient patient;
        patient.SetPatientShowState(c.State);
        // Registers every patient, even in rows whose show state is not registered. Without this
        // flag the location would read as empty and the "Bed 4" rows would not test it.
        SetPatient(patient, true, c.Number, "123");
        patient.SetPatientLocation(c.Location);
        EXPECT_EQ(patient.GetImageNumber(), c.Image)
            << "state " << c.State.Bits() << " number " << c.Number << " location " << c.Location.toStdString();
    }
}

TEST(BrowseItemNames, NamedTopFoldersAndGroups)
{
    EXPECT_EQ(TOnlinePatients().GetSuitableName(), "Qyv 600 Online");
    EXPECT_EQ(TQyv600DataBase().GetSuitableName(), "Qyv 600 Database");
    EXPECT_EQ(TArchiveDatabase().GetSuitableName(), "Archive");
    EXPECT_EQ(TTopFolder().GetSuitableName(), "");
    EXPECT_EQ(TGroup().GetSuitableName(), "");
    EXPECT_EQ(TCatheter().GetSuitableName(), "");

    TMonitorDataGroup monitor;
    monitor.SetMonitor("Licox");
    EXPECT_EQ(monitor.GetSuitableName(), "Licox");
    // The ID is added in brackets only once there is one.
    monitor.SetMonitorID("7");
    EXPECT_EQ(monitor.GetSuitableName(), "Licox (7)");

    TMonitorParameterDataGroup place;
    place.SetMonitor("Licox");
    // For this kind the measurement place is the name, and the monitor set above does not show.
    place.SetMeasurementPlace("Frontal");
    EXPECT_EQ(place.GetSuitableName(), "Frontal");

    TPatientLocation bed;
    bed.SetPatientLocation("Bed 4");
    EXPECT_EQ(bed.GetSuitableName(), "Bed 4");
    // Being occupied changes the image from 39 to 3, the same image a registered patient with a
    // location has.
    bed.SetOccupied(true);
    EXPECT_EQ(bed.GetImageNumber(), 3);

    TDrugDoseGroup drugs;
    drugs.SetCaption("Drugs");
    EXPECT_EQ(drugs.GetSuitableName(), "Drugs");
}

TEST(BrowseItemNames, EventSeriesAreNamedForTheirPatient)
{
    TSingleEventSerie events;
    events.SetFileName("events.vrs");
    // With no patient data the file name without its extension serves as the name.
    EXPECT_EQ(events.GetSuitableName(), "events");
    // The two spaces are the separators before the empty last name and the empty ID.
    EXPECT_EQ(events.GetSuitableSeriesName(), "Events  ");
    // An ID alone is enough to switch the name from the file to the word "Events".
    events.SetPatientID("123");
    EXPECT_EQ(events.GetSuitableName(), "Events");
    events.SetPatientLastName("Smith");
    // No TDeidentifyScope is set in this test, so the ID in the expected text relies on identified
    // names being the state outside such scopes.
    EXPECT_EQ(events.GetSuitableSeriesName(), "Events Smith 123");

    T600EventSerie analyzerEvents;
    analyzerEvents.SetCaption("Events A");
    EXPECT_EQ(analyzerEvents.GetSuitableName(), "Events A");
}

TEST(BrowseItemNames, DrugDoseVariableName)
{
    TDrugDoseVariable drug;
    drug.SetCaption("Pump 1");
    // The caption serves only until a drug name is set, and the unit is then added in brackets.
    EXPECT_EQ(drug.GetSuitableName(), "Pump 1");
    drug.SetDrugName("Insulin");
    EXPECT_EQ(drug.GetSuitableName(), "Insulin");
    drug.SetDrugDoseUnit("IU/h");
    EXPECT_EQ(drug.GetSuitableName(), "Insulin (IU/h)");
}

TEST(BrowseItemNames, AnalyteSeriesAreNamedAfterTheirFatherAndGrandfather)
{
    TDeidentifyScope identified(false);
    TPatient patient;
    patient.SetPatientLastName("Smith");
    patient.SetPatientID("123");
    auto *folder = patient.AddSon(std::make_unique<TFolder>());
    folder->SetPath("/data/Cath A/");
    // Two levels below the patient, so the series name can take "Cath A" from the father and
    // "Smith 123" from the grandfather.
    auto *analyte = folder->AddSon(SmithsGlucose<TZivazazaravazData>(false, 0));
    analyte->GetUniqueParameterInformation().SetDisplayedName("Glu");
    // The displayed name "Glu" is used in the series name only; the plain name keeps the parameter
    // name.
    EXPECT_EQ(analyte->GetSuitableName(), "Glucose");
    EXPECT_EQ(analyte->GetSuitableSeriesName(), "Glu Cath A Smith 123");

    // Directly below the patient there is one name less to add, and with no displayed name the
    // parameter name is used.
    auto *direct = patient.AddSon(SmithsGlucose<TZivazazaravazData>(false, 0));
    EXPECT_EQ(direct->GetSuitableSeriesName(), "Glucose Smith 123");

    // Without a disc item above: the name only for a registered patient.
    auto alone = SmithsGlucose<TZivazazaravazData>(false, 0);
    EXPECT_EQ(alone->GetSuitableSeriesName(), "");
    // This father is not a disc item, so it adds nothing to the name. Being registered yields the
    // parameter name, here without the registered prefix other kinds show.
    TCreatedData created;
    auto *inMemory = created.AddSon(SmithsGlucose<TZivazazaravazData>(true, 1));
    EXPECT_EQ(inMemory->GetSuitableSeriesName(), "Glucose");
}

TEST(BrowseItemNames, ParameterNamedKinds)
{
    TVideoVariable video;
    // The parameter name is already set on a new video item, and its name is taken from there.
    EXPECT_EQ(video.GetUniqueParameterInformation().GetParameterName(), "Video");
    EXPECT_EQ(video.GetSuitableName(), "Video");

    TUnknownFile unknown;
    unknown.SetFileName("data.bin");
    // The extension stays, unlike in the names of saved series, texts and images.
    EXPECT_EQ(unknown.GetSuitableName(), "data.bin");
    // Replaces the default image 11 of unknown files.
    unknown.SetImageIndex(30);
    EXPECT_EQ(unknown.GetImageNumber(), 30);

    TSavedSeriesInPlot inPlot;
    inPlot.SetCaption("Lactate");
    EXPECT_EQ(inPlot.GetSuitableName(), "Lactate");

    TCalculatedParameter calculated;
    calculated.SetCaption("Ratio");
    // The caption is set but not used: both names of this kind stay empty.
    EXPECT_EQ(calculated.GetSuitableName(), "");
    EXPECT_EQ(calculated.GetSuitableSeriesName(), "");
}
