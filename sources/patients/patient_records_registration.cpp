/*
 * Gives the stream parser ownership of one empty prototype per record type found in key files;
 * call it before the first such file is read.
 */
#include "sources/patients/patient_records_registration.h"

#include "core/persist/velt_stream_parser.h"
#include "sources/patients/historic_patient_items.h"
#include "sources/patients/static_patient.h"

void RegisterPatientRecords()
{
    TVeltStreamParser::RegisterStreamParserObject(std::make_unique<TStaticPatient>());
    TVeltStreamParser::RegisterStreamParserObject(std::make_unique<THistoricStaticPatient>());
    TVeltStreamParser::RegisterStreamParserObject(std::make_unique<THistoricPatientCode>());
}
