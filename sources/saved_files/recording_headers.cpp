/*
 * Fills four kinds of header information from numbered items, one item per ReadItem call. The
 * caller supplies the number and the reader, and each method either consumes the value or skips
 * it. Fields whose items do not occur stay as they were, and a repeated item overwrites the
 * earlier value.
 */
#include "sources/saved_files/recording_headers.h"

#include "core/persist/velt_reader.h"
#include "core/series/serie_object.h"

// Created with the object, so ReadItem can use it without a null check.
TParameterSerie::TParameterSerie() : FUniqueParameterInformation(std::make_unique<TUniqueParameterInformation>()) {}

TParameterSerie::~TParameterSerie() = default;

void TParameterSerie::ReadItem(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case 211:
        // The cast keeps only the low 16 bits: 65537 would become 1.
        FIndex = static_cast<uint16_t>(VeltReader.ReadInteger());
        break;
    case 212:
        FUniqueParameterInformation->SetParameterName(VeltReader.ReadString());
        break;
    case 213:
        FUniqueParameterInformation->SetMeasurementPlace(VeltReader.ReadString());
        break;
    case 214:
        FUniqueParameterInformation->SetParamExtraName(VeltReader.ReadString());
        break;
    case 215:
        // The unit is kept in the series itself, while the name, place, extra name and ID go to
        // the parameter information.
        ParameterUnitName = VeltReader.ReadString();
        break;
    case 216:
        FUniqueParameterInformation->SetParameterID(VeltReader.ReadString());
        break;
    default:
        VeltReader.SkipItem();
    }
}

void TMonitorInfo::ReadItem(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case 201:
        Monitor = VeltReader.ReadString();
        break;
    case 202:
        MonitorID = VeltReader.ReadString();
        break;
    // Items 203 and 204 carry the patient's ID and name in the video and drug headers as well, so
    // these numbers must keep one meaning across all three.
    case 203:
        PatientID = VeltReader.ReadString();
        break;
    case 204:
        PatientName = VeltReader.ReadString();
        break;
    default:
        VeltReader.SkipItem();
    }
}

void TVideoInfo::ReadItem(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case 231:
        AVIFileName = VeltReader.ReadString();
        break;
    case 203:
        PatientID = VeltReader.ReadString();
        break;
    case 204:
        PatientName = VeltReader.ReadString();
        break;
    default:
        // Monitor items 201 and 202 have no field here and are skipped.
        VeltReader.SkipItem();
    }
}

void TDrugInfo::ReadItem(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case 301:
        DrugName = VeltReader.ReadString();
        break;
    case 302:
        DrugUnit = VeltReader.ReadString();
        break;
    case 203:
        PatientID = VeltReader.ReadString();
        break;
    case 204:
        PatientName = VeltReader.ReadString();
        break;
    default:
        VeltReader.SkipItem();
    }
}
