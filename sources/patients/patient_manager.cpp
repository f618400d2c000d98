/*
 * Keeps the list of active patients as plain pointers into the key store, along with their
 * registration numbers, beds and the focused patient. Activation and deactivation run through
 * PatientActivation, which changes the list, sets number and bed through the key store, writes the
 * registry list and restores the focus. A positive registration number is an analyzer position, a
 * negative one marks an active patient without such a position, and 0 is given on leaving. Changes
 * to the list are announced by a posted message that event() turns into OnActivePatientsChanged,
 * so the handler runs after the change is finished. LoadActivePatients brings the list in line
 * with the registry and the analyzer's folders.
 */
#include "sources/patients/patient_manager.h"

#include "core/environment/analyzer_defaults.h"
#include "core/environment/settings_paths.h"
#include "platform/base/exception.h"
#include "platform/messages/messages.h"
#include "platform/registry/registry.h"
#include "sources/patients/analyzer_registered_folders.h"
#include "sources/patients/collect_channels_abort_thread.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_db_iterator.h"
#include "sources/patients/static_patient.h"
#include "sources/sources_log.h"

#include <QSet>
#include <algorithm>

namespace {

// The most answers the location question gets before the patient stays without a location.
constexpr int kMaxLocationAnswers = 100;

QString RegisteredPatientsKey() { return RegPathApplication + QStringLiteral("\\Registered Patients"); }
// The bed each patient was last given, by its folder: kept beside the registration, so that a
// restart can offer it again.
QString LastBedsKey() { return RegisteredPatientsKey() + QStringLiteral("\\Last Beds"); }

// Numbers start at 1 and must run without a gap, because LoadActivePatients stops at the first
// name that is missing.
QString PatientValueName(int n) { return QStringLiteral("Patient") + QString::number(n); }

} // namespace

TPatientManager::TPatientManager(QObject *Owner)
    : TComponent(Owner), FGoxDataIniFullFileName(DefaultGoxDataIniFullFileName())
{
    // Posted, not called, because the event handlers can be assigned only after construction;
    // event() fires them once messages are processed.
    PostMessage(this, kMsgStartUp);
}

TPatientManager::~TPatientManager()
{
    // A pending abort's watcher goes first, so that no step of it can reach a manager that is
    // being taken apart.
    delete FAbortThread.data();
}

void TPatientManager::SetInternalPatientKeyDB(TInternalPatientKeyDB *Value)
{
    if (FInternalPatientKeyDB == Value)
        return;
    // Without this, the later destruction of the old store would clear patients that belong to the
    // new one.
    if (FInternalPatientKeyDB)
        disconnect(FInternalPatientKeyDB, &QObject::destroyed, this, nullptr);
    // The pointers lead into the old store, so they are dropped before the new store takes its
    // place.
    ForgetKeys();
    FInternalPatientKeyDB = Value;
    // The active patients are the store's keys: they go with it.
    if (Value)
        connect(Value, &QObject::destroyed, this, [this] { ForgetKeys(); });
}

// Also runs from the store's destroyed signal, when the keys may be gone already, so it must not
// look into a patient. No event is fired here.
void TPatientManager::ForgetKeys()
{
    FActivePatients.clear();
    FFocusedPatient = nullptr;
}

void TPatientManager::SetFocusedPatient(TStaticPatient *Value)
{
    if (Value == FFocusedPatient)
        return;
    // Set before the event, so that the handler reads the new patient from GetFocusedPatient.
    FFocusedPatient = Value;
    if (OnFocusedPatientChanged)
        OnFocusedPatientChanged(this);
}

// An index outside the list gives an empty string.
QString TPatientManager::GetPatientLocations(int32_t Index) const { return FPatientLocations.value(Index); }

void TPatientManager::SetPatientLocations(int32_t Index, const QString &Value)
{
    if (Index >= 0 && Index < FPatientLocations.size())
        FPatientLocations[Index] = Value;
    else
        FPatientLocations.append(Value);
}

// Compares addresses without looking into the patient.
bool TPatientManager::IsActive(const TStaticPatient *Patient) const
{
    return std::find(FActivePatients.begin(), FActivePatients.end(), Patient) != FActivePatients.end();
}

// Searches the active patients, not the whole key store: a patient just taken off the list is no
// longer found here, though the store still knows it.
TStaticPatient *TPatientManager::GetPatientFromCode(const QString &aPatientCode) const
{
    for (TStaticPatient *patient : FActivePatients)
        if (patient->GetPatientCode() == aPatientCode)
            return patient;
    return nullptr;
}

TStaticPatient *TPatientManager::GetPatientFromRegistrationNo(int32_t registrationNo) const
{
    for (TStaticPatient *patient : FActivePatients)
        if (patient->GetPatientRegistrationNo() == registrationNo)
            return patient;
    return nullptr;
}

// Counts down from -1 to the first number no active patient holds, so gaps are filled: with -1 and
// -3 taken the answer is -2.
int32_t TPatientManager::NextFreeNegativeNumber() const
{
    int32_t number = -1;
    while (GetPatientFromRegistrationNo(number))
        --number;
    return number;
}

bool TPatientManager::IsLocationBusy(const QString &CheckedLocation) const
{
    if (CheckedLocation.isEmpty())
        return false;
    return std::any_of(FActivePatients.begin(), FActivePatients.end(),
                       [&](const TStaticPatient *p) { return p->GetPatientLocation() == CheckedLocation; });
}

bool TPatientManager::SetLocationNoForPatient(const QString &PatientCode, int32_t NewLocationNo)
{
    // Any number but 0 belongs to at most one active patient. A taken number is refused before
    // anything is changed.
    if (NewLocationNo != 0 && GetPatientFromRegistrationNo(NewLocationNo))
        return false;
    // Looked up in the key store because Deactivate has already removed the patient from the
    // active list when it asks for number 0.
    TStaticPatient *patient = FInternalPatientKeyDB ? FInternalPatientKeyDB->GetPatientFromCode(PatientCode) : nullptr;
    if (!patient)
        return false;
    const int32_t old = patient->GetPatientRegistrationNo();
    patient->SetPatientRegistrationNo(NewLocationNo);
    // Number 0 also takes the bed away, so OnPatientLocationChanged comes before
    // OnPatientRegistrationNoChanged. With any other number the patient gets the focus if nobody
    // has it.
    if (NewLocationNo == 0)
        SetLocationForPatient(PatientCode, QString());
    else if (!FFocusedPatient)
        SetFocusedPatient(patient);
    if (OnPatientRegistrationNoChanged)
        OnPatientRegistrationNoChanged(this, patient, old);
    return true;
}

bool TPatientManager::SetLocationForPatient(const QString &PatientCode, const QString &NewLocation)
{
    if (IsLocationBusy(NewLocation))
        return false;
    TStaticPatient *patient = FInternalPatientKeyDB ? FInternalPatientKeyDB->GetPatientFromCode(PatientCode) : nullptr;
    if (!patient)
        return false;
    const QString old = patient->GetPatientLocation();
    patient->SetPatientLocation(NewLocation);
    // An empty bed is not written, so the last bed outlives a deactivation and can be offered at
    // the next activation. An unchanged bed saves the registry write.
    if (!NewLocation.isEmpty() && NewLocation != GetLastLocationOfPatient(*patient)) {
        TRegistry registry;
        if (registry.OpenKey(LastBedsKey(), true))
            registry.WriteString(patient->GetDataLocation(), NewLocation);
        else
            qCWarning(lcSources) << "Cannot keep the patient's bed: the key of the last beds does not open";
    }
    if (OnPatientLocationChanged)
        OnPatientLocationChanged(this, patient, old);
    return true;
}

QString TPatientManager::GetLastLocationOfPatient(const TStaticPatient &Patient) const
{
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(LastBedsKey()) || !registry.ValueExists(Patient.GetDataLocation()))
        return {};
    try {
        return registry.ReadString(Patient.GetDataLocation());
    } catch (const Exception &) {
        // A value of another kind names no bed.
        return {};
    }
}

// Asks the handler until it names a free bed or none. Without a handler the patient's present bed
// is the answer.
QString TPatientManager::ChooseLocation(TStaticPatient *Patient)
{
    QString location = Patient->GetPatientLocation();
    if (!OnGetPatientLocation)
        return location;
    // The patient's own location does not count as taken: asking again would only get it back.
    const auto taken = [&](const QString &candidate) {
        return !candidate.isEmpty() &&
               std::any_of(FActivePatients.begin(), FActivePatients.end(), [&](const TStaticPatient *p) {
                   return p != Patient && p->GetPatientLocation() == candidate;
               });
    };
    for (int answers = 1;; ++answers) {
        // The location goes in and out by reference: after a refused answer the handler is handed
        // that same answer as its starting point.
        OnGetPatientLocation(this, Patient, location);
        if (!taken(location))
            return location;
        if (answers >= kMaxLocationAnswers)
            return QString();
    }
}

void TPatientManager::PostActivePatientsChanged() { PostMessageCoalesced(this, kMsgActivePatientsChanged); }

// Leaves focus and timestamp to the caller, so ApplyFocusRule must follow; until then the focus
// may still point to the patient that left.
void TPatientManager::Deactivate(TStaticPatient *Patient)
{
    const auto found = std::find(FActivePatients.begin(), FActivePatients.end(), Patient);
    if (found == FActivePatients.end())
        return;
    // Taken off the list first, so that the handlers fired by the next call already see the list
    // without this patient.
    FActivePatients.erase(found);
    SetLocationNoForPatient(Patient->GetPatientCode(), 0);
    PostActivePatientsChanged();
    StoreActivePatients();
}

void TPatientManager::PatientActivation(const QString &DataLocation, bool SetActive, int32_t ActivePosition)
{
    TStaticPatient *patient =
        FInternalPatientKeyDB ? FInternalPatientKeyDB->GetPatientFromDataLocation(DataLocation) : nullptr;
    if (patient) {
        // The patient's own number counts as taken here: one that holds -1 and is asked for -1
        // again gets -2 as position. The sign test below then leaves it at -1, so a reload does
        // not renumber it.
        const int32_t position = ActivePosition < 1 ? NextFreeNegativeNumber() : ActivePosition;
        if (!SetActive) {
            Deactivate(patient);
            // Only an analyzer position has a holder to go with it: below 1 the position is a
            // free number, never that of the first patient this program activated.
            if (TStaticPatient *holder = ActivePosition >= 1 ? GetPatientFromRegistrationNo(ActivePosition) : nullptr)
                Deactivate(holder);
            FActivePatientsTimestamp = Now();
        } else if (IsActive(patient)) {
            if ((patient->GetPatientRegistrationNo() > 0) != (position > 0)) {
                SetLocationNoForPatient(patient->GetPatientCode(), position);
                PostActivePatientsChanged();
            }
        } else {
            // An analyzer position has room for one patient, so its holder leaves first. A free
            // negative number has no holder.
            if (TStaticPatient *holder = GetPatientFromRegistrationNo(position))
                Deactivate(holder);
            // Added before number and bed are set, so that the handlers fired by those steps find
            // the patient active.
            FActivePatients.push_back(patient);
            SetLocationNoForPatient(patient->GetPatientCode(), position);
            SetLocationForPatient(patient->GetPatientCode(), ChooseLocation(patient));
            PostActivePatientsChanged();
            StoreActivePatients();
            FActivePatientsTimestamp = Now();
        }
    }
    ApplyFocusRule();
}

bool TPatientManager::DeactivatePatient(const QString &DataLocation, bool Outside)
{
    // The question is put in both cases, but a refusal counts only when the change does not come
    // from outside.
    if (OnDeactivationAsked && !OnDeactivationAsked(DataLocation, Outside) && !Outside)
        return false;
    // Position 0 keeps the call from deactivating the holder of an analyzer position along with
    // this patient.
    PatientActivation(DataLocation, false, 0);
    return true;
}

// Keeps the focus while its patient is active; otherwise it goes to the front of the list, the
// earliest activated of those left, or to nobody when the list is empty.
void TPatientManager::ApplyFocusRule()
{
    if (FActivePatients.empty())
        SetFocusedPatient(nullptr);
    else if (!FFocusedPatient || !IsActive(FFocusedPatient))
        SetFocusedPatient(FActivePatients.front());
}

void TPatientManager::DetachQyv600Patients(bool keepActive)
{
    for (auto i = static_cast<qsizetype>(FActivePatients.size()) - 1; i >= 0; --i) {
        // Deactivate shortens the list and its handlers may change it further, so the index is
        // checked anew on every round.
        if (i >= static_cast<qsizetype>(FActivePatients.size()))
            continue;
        TStaticPatient *patient = FActivePatients[static_cast<size_t>(i)];
        if (patient->GetPatientRegistrationNo() <= 0)
            continue;
        // Asking for -1 gives the patient a free negative number: it loses the analyzer position
        // but stays active.
        if (keepActive)
            PatientActivation(patient->GetDataLocation(), true, -1);
        else
            Deactivate(patient);
    }
}

void TPatientManager::DeactivateQyv600Patients()
{
    DetachQyv600Patients(false);
    FActivePatientsTimestamp = Now();
    ApplyFocusRule();
}

std::unique_ptr<TPatientDBIterator> TPatientManager::CreateDatabaseIterator()
{
    return std::make_unique<TPatientDBIterator>(this);
}

void TPatientManager::VideoSelected()
{
    if (OnShowVideo)
        OnShowVideo(this);
}

void TPatientManager::LoadActivePatients(bool Qyv600Rules, bool Outside)
{
    try {
        // The wanted folders are gathered in full before any patient changes, because activations
        // and deactivations rewrite the registry list being read here.
        QStringList wanted;
        const auto want = [&](const QString &folder) {
            if (!folder.isEmpty() && !wanted.contains(folder))
                wanted.append(folder);
        };
        {
            TRegistry registry;
            if (registry.OpenKeyReadOnly(RegisteredPatientsKey())) {
                bool logged = false;
                // A value that cannot be read as a string is skipped and the walk goes on; a
                // missing number ends it.
                for (int n = 1; registry.ValueExists(PatientValueName(n)); ++n) {
                    try {
                        want(registry.ReadString(PatientValueName(n)));
                    } catch (const Exception &e) {
                        if (!logged)
                            qCWarning(lcSources) << "Registered patients:" << e.Message();
                        logged = true;
                    }
                }
            }
        }
        const std::array<QString, 3> positions = ReadAnalyzerRegisteredFolders(FGoxDataIniFullFileName, FDatabasePath);
        for (const QString &folder : positions)
            want(folder);
        // New patients are therefore activated in the order of their folders, whatever order the
        // two sources had.
        wanted.sort();

        // Gives the analyzer position 1 to 3 of a folder, or 0 when the analyzer does not hold it.
        const auto positionOf = [&](const QString &folder) {
            for (int i = 0; i < 3; ++i)
                if (!positions[static_cast<size_t>(i)].isEmpty() && positions[static_cast<size_t>(i)] == folder)
                    return i + 1;
            return 0;
        };
        for (auto i = static_cast<qsizetype>(FActivePatients.size()) - 1; i >= 0; --i) {
            if (i >= static_cast<qsizetype>(FActivePatients.size()))
                continue;
            TStaticPatient *patient = FActivePatients[static_cast<size_t>(i)];
            const QString folder = patient->GetDataLocation();
            if (patient->GetPatientRegistrationNo() > 0 && positionOf(folder) == 0) {
                if (Qyv600Rules) {
                    DeactivatePatient(folder, Outside);
                    // The registry may still list this folder; left in the wanted list, it would
                    // be activated again by the last loop.
                    wanted.removeAll(folder);
                } else {
                    PatientActivation(folder, true, -1);
                }
            }
            if (IsActive(patient) && !wanted.contains(folder))
                DeactivatePatient(folder, Outside);
        }
        // Runs after the leaving patients have given up their positions, so that those can be
        // handed out again.
        for (const QString &folder : std::as_const(wanted))
            PatientActivation(folder, true, positionOf(folder) > 0 ? positionOf(folder) : -1);
    } catch (const Exception &e) {
        qCWarning(lcSources) << "Loading the active patients:" << e.Message();
    }
}

void TPatientManager::StoreActivePatients()
{
    // Names are compared in upper case because registry value names ignore case.
    QSet<QString> written;
    {
        TRegistry registry;
        if (!registry.OpenKey(RegisteredPatientsKey(), true)) {
            qCWarning(lcSources) << "Cannot open the key of the registered patients";
            return;
        }
        for (size_t n = 0; n < FActivePatients.size(); ++n) {
            const QString name = PatientValueName(static_cast<int>(n + 1));
            registry.WriteString(name, FActivePatients[n]->GetDataLocation());
            written.insert(name.toUpper());
        }
    }
    ActivePatientValuesWritten();
    TRegistry registry;
    if (!registry.OpenKey(RegisteredPatientsKey(), true))
        return;
    // When the list shrinks from five to three, Patient4 and Patient5 are deleted here. The last
    // beds are a subkey, not a value, and stay.
    for (const QString &name : registry.GetValueNames())
        if (!written.contains(name.toUpper()))
            registry.DeleteValue(name);
}

bool TPatientManager::event(QEvent *Event)
{
    if (Event->type() != TMessageEvent::EventType())
        return TComponent::event(Event);
    // The cast relies on the type check above.
    const auto *message = static_cast<TMessageEvent *>(Event);
    if (message->Msg == kMsgStartUp) {
        if (OnFocusedPatientChanged)
            OnFocusedPatientChanged(this);
        if (OnActivePatientsChanged)
            OnActivePatientsChanged(this);
        return true;
    }
    if (message->Msg == kMsgActivePatientsChanged) {
        if (OnActivePatientsChanged)
            OnActivePatientsChanged(this);
        return true;
    }
    return TComponent::event(Event);
}
