/*
 * Finds the loaded series that an incoming value, record delimiter, text event or video frame
 * belongs to and adds a point to each of them. The enter operations share one pattern: EachSerie
 * walks the owned series, a lambda tests the keys or identities, and a match gets a point of its
 * own. Values, events and frames then pass through Entered, which must run after the point was
 * added; delimiters and control points bypass it. Unit factors are kept in each data set between
 * calls and renewed when the source unit changes.
 */
#include "sources/patients/veltrascan_data_motor.h"

#include "core/browse/browse_item.h"
#include "core/datasets/video_data_set.h"
#include "core/model/unique_parameter_information.h"
#include "core/model/unique_patient_information.h"
#include "core/points/event_point.h"
#include "core/points/infinite_points.h"
#include "core/points/video_frame.h"
#include "core/series/event_serie.h"
#include "core/series/video_serie.h"
#include "platform/base/exception.h"
#include "sources/sources_log.h"

#include <algorithm>

namespace {

// The four keys of a series' source: exact, case-sensitive; a series without source never matches.
bool HasKeys(const TSerieObject &ASerie, const QString &ParameterName, const QString &PatientID,
             const QString &PlaceName, const QString &MachineID)
{
    // Parameter, patient and machine all hang on the variable, so its absence has to be ruled out
    // before any key is compared.
    const TBrowseItem *variable = ASerie.GetDataSet()->GetVariable();
    if (variable == nullptr)
        return false;
    const TUniqueParameterInformation &parameter = variable->GetUniqueParameterInformation();
    return parameter.GetParameterName() == ParameterName &&
           variable->GetUniquePatientInformation().GetPatientID() == PatientID &&
           parameter.GetMeasurementPlace() == PlaceName && variable->GetMachineID() == MachineID;
}

// The caption of a series that receives its first value: empty parts keep their blanks.
void NameEmptySerie(TSerieObject &ASerie, const QString &PatientName, const QString &PatientID)
{
    // Call this after HasKeys has accepted the series, as the variable is used unchecked below,
    // and before the point is added, as the series no longer counts as empty afterwards.
    if (!ASerie.GetDataSet()->GetPoints().empty())
        return;
    const TUniqueParameterInformation &parameter = ASerie.GetDataSet()->GetVariable()->GetUniqueParameterInformation();
    // The join does not skip empty parts: "A", "" and "B" give "A  B" with two blanks.
    ASerie.SetCaption(QStringList{parameter.GetParameterName(), parameter.GetParamExtraName(),
                                  parameter.GetMeasurementPlace(), PatientName, PatientID}
                          .join(QLatin1Char(' ')));
}

// Enter for every loaded series, by position: entering announces changes, and a listener may
// change the list.
template <typename Enter>
bool EachSerie(const TSeriesMotor &Motor, Enter AEnter)
{
    // A match sets the flag but does not end the walk, so several series with the same source all
    // receive the value.
    bool taken = false;
    // A reference to the motor's own list, not a copy: the size is read again on each pass and
    // follows changes made meanwhile.
    const std::vector<std::unique_ptr<TSerieObject>> &series = Motor.GetOwnedSerieList();
    for (size_t i = 0; i < series.size(); ++i)
        if (AEnter(*series[i]))
            taken = true;
    return taken;
}

} // namespace

TVeltrascanDataMotor::TVeltrascanDataMotor(QObject *AOwner) : TSeriesMotor(AOwner) {}

void TVeltrascanDataMotor::PutOnWorkList(TSerieObject &ASerie)
{
    // The search compares addresses, so two series with equal keys still get an entry each.
    const std::vector<TSerieObject *> &workList = GetWorkList();
    if (std::find(workList.begin(), workList.end(), &ASerie) == workList.end())
        AddSerieToWorkList(&ASerie);
}

// The point must already be in the data set: the size test below counts it, so a size of 1 means
// that this was the first. APoint is null when the data set did not keep the point.
void TVeltrascanDataMotor::Entered(TSerieObject &ASerie, const TXYPoint *APoint)
{
    TQyvDataSet &dataSet = *ASerie.GetDataSet();
    // An empty data set's ranges are defaults that widening would keep (day 0 as the first time):
    // the first point makes them afresh, as does a point that a reduced data set dropped at once.
    if (APoint == nullptr || dataSet.GetPoints().size() <= 1)
        dataSet.UpdateDataInformation(nullptr, nullptr);
    else
        dataSet.UpdateDataInformation(APoint, nullptr);
    PutOnWorkList(ASerie);
    // Cleared last, so that a mark set by the steps before does not survive the entry.
    dataSet.SetHasChanged(false);
}

void TVeltrascanDataMotor::ConvertToUnit(TQyvDataSet &DataSet, const QString &ParameterUnit) const
{
    // Set before the converter is asked, because it reads the unit back from the data set. It also
    // stays set when the conversion fails, so the next value in the same unit does not repeat the
    // attempt and the warning.
    DataSet.SetUnitInDataSourceY(ParameterUnit);
    double slope = 1;
    double offset = 0;
    // Without a converter the new unit's factor is unknown: the value is stored as it came, as
    // when the conversion fails, rather than with the factor of the unit before.
    if (TUnitConverter *converter = GetUnitConverter()) {
        // An exception ends here and not in the caller: a unit that cannot be converted must not
        // cost the value itself.
        try {
            converter->ConvertUnit(DataSet.GetUnitInDataSourceY(), DataSet.GetUnitInUseY(),
                                   DataSet.GetVariable()->GetUniqueParameterInformation().GetParameterID(), slope,
                                   offset);
        } catch (const std::exception &e) {
            // The parameter, not the caption, which names the patient.
            qCWarning(lcSources).noquote() << "Online values in" << DataSet.GetUnitInDataSourceY() << "of"
                                           << DataSet.GetVariable()->GetUniqueParameterInformation().GetParameterID()
                                           << "are stored unconverted:" << e.what();
            // Both are reset together, as the converter may have written one of them before it
            // threw.
            slope = 1;
            offset = 0;
        }
    }
    // Written on every path, so the factors of the previous source unit never remain beside the
    // new one.
    DataSet.SetUnitSlope(slope);
    DataSet.SetUnitOffset(offset);
}

bool TVeltrascanDataMotor::EnterNewPointToDataSet(double ATimeStamp, double AValue, const QString &ParameterName,
                                                  const QString &ParameterUnit, const QString &PatientName,
                                                  const QString &PatientID, const QString &PlaceName,
                                                  const QString &MachineID, bool Reference)
{
    // The data set keeps its source unit trimmed: compared untrimmed, every value would ask again.
    const QString unit = ParameterUnit.trimmed();
    // The steps for a match depend on their order: caption while the data set is empty, unit
    // factors before the value is converted, statistics after the point is in.
    return EachSerie(*this, [&](TSerieObject &serie) {
        if (!HasKeys(serie, ParameterName, PatientID, PlaceName, MachineID))
            return false;
        NameEmptySerie(serie, PatientName, PatientID);
        TQyvDataSet &dataSet = *serie.GetDataSet();
        // A run of a hundred values in one unit asks the converter at most once per series, at the
        // first value.
        if (dataSet.GetUnitInDataSourceY() != unit)
            ConvertToUnit(dataSet, unit);
        const double slope = dataSet.GetUnitSlope();
        const double offset = dataSet.GetUnitOffset();
        // With slope 1 and offset 0 the value is stored exactly as it came, without passing
        // through the arithmetic.
        const double value = slope != 1 || offset != 0 ? TXYPoint::ConvertUnit(AValue, slope, offset) : AValue;
        auto point = std::make_unique<TXYPoint>(ATimeStamp, value);
        // Taken before the move empties the pointer. The reference branch goes on using it, while
        // the other branch replaces it with AddPoint's answer, which may be null.
        TXYPoint *added = point.get();
        if (Reference)
            dataSet.AddReferencePoint(std::move(point));
        else
            // In order: a late value takes its place, a value in time is appended.
            added = dataSet.AddPoint(std::move(point));
        Entered(serie, added);
        return true;
    });
}

bool TVeltrascanDataMotor::EnterNewDelimiterPointToDataSet(double ATimeStamp, double Level,
                                                           const QString &ParameterName,
                                                           const QString & /*ParameterUnit*/,
                                                           const QString & /*PatientName*/, const QString &PatientID,
                                                           const QString &PlaceName, const QString &MachineID)
{
    // Level is stored as given: the unit is not looked at and no conversion takes place. The
    // caption and the statistics are not touched here either.
    return EachSerie(*this, [&](TSerieObject &serie) {
        if (!HasKeys(serie, ParameterName, PatientID, PlaceName, MachineID))
            return false;
        TQyvDataSet &dataSet = *serie.GetDataSet();
        dataSet.AddControlPoint(std::make_unique<TRecordDelimiterPoint>(ATimeStamp, Level));
        dataSet.SetHasChanged(false);
        return true;
    });
}

bool TVeltrascanDataMotor::EnterNewEventToDataSet(double ATimeStamp, const QString &EventText,
                                                  const QString &ParameterName, const QString &PatientName,
                                                  const QString &PatientID, const QString &PlaceName,
                                                  const QString &MachineID)
{
    return EachSerie(*this, [&](TSerieObject &serie) {
        // The kind of series is tested besides the keys, so a series of values with the same four
        // keys does not receive the text.
        if (dynamic_cast<TEventSerie *>(&serie) == nullptr ||
            !HasKeys(serie, ParameterName, PatientID, PlaceName, MachineID))
            return false;
        NameEmptySerie(serie, PatientName, PatientID);
        auto point = std::make_unique<TEventPoint>(ATimeStamp, 0);
        // The text has to be set before the point is moved into the data set.
        point->SetText(EventText);
        Entered(serie, serie.GetDataSet()->AddPoint(std::move(point)));
        return true;
    });
}

bool TVeltrascanDataMotor::EnterNewFrameToDataSet(double ATimeStamp, int32_t Frame, const QString &AVIFileName,
                                                  const QString &ParameterName, const QString &PatientID,
                                                  const QString &PlaceName, const QString &MachineID)
{
    return EachSerie(*this, [&](TSerieObject &serie) {
        // Both the series and its data set must be of the video kind, since the list of file names
        // belongs to the video data set.
        auto *dataSet = dynamic_cast<TVideoDataSet *>(serie.GetDataSet());
        if (dynamic_cast<TVideoSerie *>(&serie) == nullptr || dataSet == nullptr ||
            !HasKeys(serie, ParameterName, PatientID, PlaceName, MachineID))
            return false;
        QStringList &names = dataSet->AVIFileNamesOnly;
        // Only the last name is compared. After "a.avi" and "b.avi", a frame from "B.AVI" adds
        // nothing, while one from "a.avi" adds a third entry.
        if (names.isEmpty() || names.last().compare(AVIFileName, Qt::CaseInsensitive) != 0)
            names.append(AVIFileName);
        auto point = std::make_unique<TVideoFrame>(ATimeStamp, Frame);
        // The zero-based position of the frame's file. The last name is the right one whether it
        // was just appended or already there: with two names the number is 1.
        point->AVIFileNumber = static_cast<int32_t>(names.size() - 1);
        Entered(serie, dataSet->AddPoint(std::move(point)));
        return true;
    });
}

bool TVeltrascanDataMotor::EnterNewRefPoint(const QString &PatientCode, double ATimeStamp, double AValue,
                                            const QString &ParameterName, const QString &ParameterUnit,
                                            const QString &PlaceName, const QString &MachineID)
{
    // The key database may be gone or never set; that is answered like an unknown code, with
    // false.
    const TInternalPatientKeyDB *keys = GetInternalPatientKeyDB();
    const TStaticPatient *key = keys ? keys->GetPatientFromCode(PatientCode) : nullptr;
    if (key == nullptr)
        return false;
    // Name and ID come from the key, so the series are matched by the patient's ID and not by the
    // code. Unit conversion and caption work as for ordinary values.
    return EnterNewPointToDataSet(ATimeStamp, AValue, ParameterName, ParameterUnit, key->GetLastName(),
                                  key->GetPatientID(), PlaceName, MachineID, true);
}

bool TVeltrascanDataMotor::EnterNewDataPoint(const TUniquePatientInformation *Pat,
                                             const TUniqueParameterInformation *Param,
                                             std::unique_ptr<TXYPoint> NewPoint)
{
    if (!NewPoint)
        return false;
    return EachSerie(*this, [&](TSerieObject &serie) {
        // Whole patient and parameter identities are compared here, not the four keys of HasKeys.
        const TBrowseItem *variable = serie.GetDataSet()->GetVariable();
        if (variable == nullptr || !variable->GetUniquePatientInformation().Equals(Pat) ||
            !variable->GetUniqueParameterInformation().Equals(Param))
            return false;
        // Tested only after a match, so a point of another kind that no series wants just gives
        // false. The test also justifies the static_cast below, provided that Create answers a
        // point of the same kind.
        if (dynamic_cast<const TControlPoint *>(NewPoint.get()) == nullptr)
            throw Exception(QStringLiteral("Exception:Not implemented yet... 39478bd a73"));
        // Each data set owns its points: every match gets a copy of its own.
        std::unique_ptr<TXYPoint> copy = NewPoint->Create(0, 0);
        copy->Assign(*NewPoint);
        serie.GetDataSet()->AddControlPoint(
            std::unique_ptr<TControlPoint>(static_cast<TControlPoint *>(copy.release())));
        // Queued directly and not through Entered, so no statistics are updated here for a control
        // point.
        PutOnWorkList(serie);
        serie.GetDataSet()->SetHasChanged(false);
        return true;
    });
}
