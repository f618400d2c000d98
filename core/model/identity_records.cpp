/*
 * Gives the stream parser one default-built object of each identity class, passing ownership
 * along; their CreateEmptyObjectI makes further objects of the same class.
 */
#include "core/model/identity_records.h"

#include "core/model/unique_parameter_information.h"
#include "core/model/unique_patient_information.h"
#include "core/persist/velt_stream_parser.h"

void RegisterIdentityRecords()
{
    TVeltStreamParser::RegisterStreamParserObject(std::make_unique<TUniquePatientInformation>());
    TVeltStreamParser::RegisterStreamParserObject(std::make_unique<TUniqueParameterInformation>());
}
