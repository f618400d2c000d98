#pragma once

class TMainActions;
class TfrmMain;

// Gives the patient, monitor and care-event actions of the main window their handlers:
// activating and deactivating patients, events and once-only data, the monitors menus and the
// collect programs of every active patient.
void AttachPatientActions(TfrmMain &Main, TMainActions &Actions);
