/*
 * Chooses loaded series by registered patient or by source file, queues them on the work list and
 * has them read again by one DoUpdate(true) at the end. Two of the operations only supply a
 * condition to ReReadWhere; ThesePatientsAreRegistered walks the list itself because it changes
 * paths and captions on the way. SourceFileOf tells which single file a series is read from.
 */
#include "core/browse/disc_browse_item.h"
#include "core/model/unique_patient_information.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/readers/own_files/veltrascan_items.h"
#include "sources/readers/plexa/plexa_items.h"

namespace {

TDiscBrowseItem *DiscItemOf(const TSerieObject &ASerie)
{
    // Null both for a series without a variable and for one whose source is not a disc item.
    return dynamic_cast<TDiscBrowseItem *>(ASerie.GetDataSet()->GetVariable());
}

} // namespace

template <typename Select>
void TVeltrascanDataMotor::ReReadWhere(Select Selected)
{
    // All selected series are marked before the update starts, so one pass serves them together.
    // The update also runs when nothing was selected.
    for (const std::unique_ptr<TSerieObject> &serie : GetOwnedSerieList())
        if (Selected(*serie)) {
            PutOnWorkList(*serie);
            serie->GetDataSet()->NeedsToBeRedrawn = true;
        }
    DoUpdate(true);
}

QString TVeltrascanDataMotor::SourceFileOf(const TSerieObject &ASerie) const
{
    // A bedside export's recording is read from the export it was found in; parsing it again
    // costs several times its size, so an unchanged one is not.
    if (const auto *exported = dynamic_cast<const TPlexaFileVariable *>(ASerie.GetDataSet()->GetVariable()))
        return exported->GetDataFiles().Count() == 1 ? exported->GetDataFiles().Items().front() : QString();
    const TDiscBrowseItem *item = DiscItemOf(ASerie);
    // An empty answer means that no single file can be named: no disc item, no file name, or
    // another file type.
    if (item == nullptr || item->GetFileName().isEmpty() || item->GetFileTypeIdentifier() != kVeltrascanIdentifier)
        return QString();
    // Path and name are joined as they stand, so the path has to bring its own closing separator.
    return item->GetPath() + item->GetFileName();
}

void TVeltrascanDataMotor::UpdateRegisteredPatient(int32_t RegisterPatientNo, bool UpdateAll)
{
    ReReadWhere([RegisterPatientNo, UpdateAll](const TSerieObject &serie) {
        const TBrowseItem *variable = serie.GetDataSet()->GetVariable();
        if (variable == nullptr)
            return false;
        const TUniquePatientInformation &patient = variable->GetUniquePatientInformation();
        // UpdateAll lifts only the comparison of numbers; patients that are not registered stay
        // out in either case.
        return patient.GetFromRegisteredPatient() &&
               (UpdateAll || patient.GetFromRegisteredPatientNumber() == RegisterPatientNo);
    });
}

void TVeltrascanDataMotor::UpdateSeriesFromThisFile(const QString &AFileName)
{
    ReReadWhere([&AFileName](const TSerieObject &serie) {
        const TDiscBrowseItem *item = DiscItemOf(serie);
        return item != nullptr && (item->GetPath() + item->GetFileName()).compare(AFileName, Qt::CaseInsensitive) == 0;
    });
}

void TVeltrascanDataMotor::ThesePatientsAreRegistered(const QStringList &RegisteredPatients)
{
    for (const std::unique_ptr<TSerieObject> &serie : GetOwnedSerieList()) {
        TDiscBrowseItem *item = DiscItemOf(*serie);
        if (item == nullptr || !item->GetUniquePatientInformation().GetFromRegisteredPatient())
            continue;
        const int32_t number = item->GetUniquePatientInformation().GetFromRegisteredPatientNumber();
        TQyvDataSet &dataSet = *serie->GetDataSet();
        // The number is an index into the new list: with three folders, 0 to 2 are accepted, while
        // 3 or -1 clears path and caption.
        if (number >= 0 && number < RegisteredPatients.size()) {
            item->SetPath(RegisteredPatients[number]);
            // Asked for after the path was set, so a name that draws on the folder sees the new
            // one.
            dataSet.SetCaption(item->GetSuitableSeriesName());
        } else {
            item->SetPath(QString());
            dataSet.SetCaption(QString());
        }
        PutOnWorkList(*serie);
    }
    DoUpdate(true);
}
