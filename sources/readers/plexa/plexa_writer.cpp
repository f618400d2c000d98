/*
 * Builds the whole export in memory as one admission, with an optional patient and one recording
 * per series, and saves it in the last step. The public fields must be filled before GenerateXml
 * is called; theSeries decides how many recordings there are, and the lists are read by the same
 * index.
 */
#include "sources/readers/plexa/plexa_writer.h"

#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"
#include "core/text/xml_convert.h"
#include "sources/readers/plexa/plexa_flex_export_schema.h"

namespace {

const TSystemClock SystemClock;

} // namespace

// SystemClock lives as long as the program, so its address can be kept; a clock passed in is not
// owned and must outlive the writer.
TPlexaWriter::TPlexaWriter(const TClock *Clock) : FClock(Clock ? Clock : &SystemClock) {}

void TPlexaWriter::GenerateXml(const QString &fullExportFileName) const
{
    const std::unique_ptr<TXMLPlexa> plexa = NewPlexa();
    const TXMLAdmission admission = plexa->Add();
    admission.Set_final(QStringLiteral("Yes"));
    admission.Set_dataHasBeenReduced(QStringLiteral("Yes"));
    admission.Set_UniqueID(theGuid);
    admission.Set_Machine(QStringLiteral("JUXvorel demodata"));
    admission.Set_AdmissionDate(TXmlConvert::DateTimeToXmlString(FClock->Now()));
    admission.Set_AdmissionNote(theNote);
    // Without an ID the names are left out too.
    if (!thePatientID.isEmpty()) {
        const TXMLPatient patient = admission.AddPatient();
        patient.Set_PatientID(thePatientID);
        patient.Set_FirstName(theFirstName);
        patient.Set_LastName(theLastName);
    }
    TXMLRecordingList recordings = admission.Get_Recording();
    for (size_t i = 0; i < theSeries.size(); ++i) {
        const TSerieObject &series = *theSeries[i];
        const auto at = static_cast<qsizetype>(i);
        const TXMLRecording recording = recordings.Add();
        // value() gives an empty text past the end, so a list shorter than theSeries leaves blank
        // fields.
        recording.Set_Unit(theUnits.value(at));
        recording.Set_CatheterLocation(theCatheters.value(at));
        recording.Set_AnalyteCode(theSubstances.value(at));
        // Times count in days: an offset of 0.5 turns 08:00 into 20:00.
        recording.Set_Start(TXmlConvert::DateTimeToXmlString(series.GetMinX() + theOffset));
        TXMLMeasurementList measurements = recording.Get_Measurement();
        for (const auto &point : series.GetDataSet()->GetPoints()) {
            const TXMLMeasurement measurement = measurements.Add();
            // The times shown, as Start is, so a moved series is written where it is shown.
            measurement.Set_TimeStamp(
                TXmlConvert::DateTimeToXmlString(series.ConvertBaseXValueToUsedXValue(point->XValue) + theOffset));
            measurement.Set_Concentration(point->YValue);
        }
    }
    plexa->GetDocument().SaveToFile(fullExportFileName);
}
