#pragma once

// Registers one prototype each of the patient key and its two history entries with the stream
// parser, so that key files can be read. A second call changes nothing.
void RegisterPatientRecords();
