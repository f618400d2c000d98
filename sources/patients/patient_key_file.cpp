/*
 * Fills a patient key from its folder and writes it back there as a key file. Reading tries the
 * key file first and then the analyzer's "Patient" file, which supplies only the names and the ID.
 * A source that cannot be read simply yields false, whereas a failed save is shown to the person.
 * Reading and saving share the file name and the tag, so changing either one makes existing key
 * files unusable.
 */
#include "sources/patients/patient_key_file.h"

#include "core/browse/browse_patients.h"
#include "core/browse/file_interprenter.h"
#include "core/persist/velt_stream_parser.h"
#include "platform/base/exception.h"
#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"
#include "sources/patients/static_patient.h"

namespace {

const QString kKeyFileName = QStringLiteral("PatientKey.vrl");
const QString kKeyFileTag = QStringLiteral("PatientKey");

bool FillFromKeyFile(const QString &DataLocation, TStaticPatient &aStaticPatient)
{
    const QString fileName = FindFileIgnoringCase(DataLocation, kKeyFileName);
    if (fileName.isEmpty())
        return false;
    try {
        TVeltStreamParser parser;
        parser.OpenFile(fileName, false);
        auto &objects = parser.GetResultList();
        // The file counts only with a correct checksum, the expected tag and exactly one object in
        // it.
        if (!parser.LastReadChecksumIsCorrect() || parser.TagString != kKeyFileTag || objects.size() != 1)
            return false;
        const auto *stored = dynamic_cast<const TStaticPatient *>(objects.front().get());
        if (!stored)
            return false;
        aStaticPatient.Assign(*stored);
        // Has to follow Assign, so that the folder just read wins over any location copied from
        // the stored key, for instance after the folder was moved.
        aStaticPatient.SetDataLocation(DataLocation);
        return true;
    } catch (const Exception &) {
        // A damaged key file is treated like an absent one, which lets the caller go on to the
        // analyzer file.
        return false;
    } catch (const std::exception &) {
        return false;
    }
}

bool FillFromAnalyzerPatientFile(TFileInterprenter *Interpreter, const QString &DataLocation,
                                 TStaticPatient &aStaticPatient)
{
    if (!Interpreter)
        return false;
    const QString fileName = FindFileIgnoringCase(DataLocation, QStringLiteral("Patient"));
    if (fileName.isEmpty())
        return false;
    TBrowseItemList items;
    Interpreter->ExpandFile(nullptr, fileName, items);
    if (items.Count() != 1)
        return false;
    const auto *patient = dynamic_cast<const TPatient *>(items[0]);
    if (!patient)
        return false;
    // The target is touched only after all tests have passed, so a false answer leaves it as it
    // was.
    aStaticPatient.SetDataLocation(DataLocation);
    aStaticPatient.SetFirstName(patient->GetPatientFirstName());
    aStaticPatient.SetLastName(patient->GetPatientLastName());
    aStaticPatient.SetPatientID(patient->GetPatientID());
    return true;
}

} // namespace

bool FillStaticPatientFromFolder(TFileInterprenter *Interpreter, const QString &DataLocation,
                                 TStaticPatient &aStaticPatient)
{
    // Without a folder the lookups would search the current folder.
    if (DataLocation.isEmpty())
        return false;
    // The analyzer file is read only when the key file gives nothing.
    return FillFromKeyFile(DataLocation, aStaticPatient) ||
           FillFromAnalyzerPatientFile(Interpreter, DataLocation, aStaticPatient);
}

bool StorePatientKeyFile(TStaticPatient &theStaticPatient)
{
    const QString &folder = theStaticPatient.GetDataLocation();
    if (folder.isEmpty())
        return false;
    // An existing file is reused under its own spelling, so that no second one differing only in
    // case appears beside it.
    QString fileName = FindFileIgnoringCase(folder, kKeyFileName);
    if (fileName.isEmpty())
        fileName = folder + kKeyFileName;
    try {
        TVeltStreamParser parser;
        // Set before saving, because FillFromKeyFile turns down a file with another tag.
        parser.TagString = kKeyFileTag;
        parser.SaveToFile(fileName, {&theStaticPatient});
        return true;
    } catch (const Exception &e) {
        // The code and history of the patient would silently be lost at the next start.
        UIServices().ShowMessage(QStringLiteral("Could not save to file \"%1\".\r\n%2").arg(fileName, e.Message()),
                                 mtError);
        return false;
    }
}
