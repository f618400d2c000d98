#pragma once

#include "care/pool/category_pool.h"
#include "plot/motor/series_motor.h"
#include "sources/patients/internal_patient_key_db.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TCareEventOccurrencePoint;
class TCategorization;
class TUniqueParameterInformation;
class TUniquePatientInformation;
class TXYPoint;

// The program's one series motor, extended for data that arrive while it runs: values of collect
// programs and of the automation server, record delimiters, text events, video frames and care
// events are matched against the loaded series and entered into each match, which then waits on
// the work list for the next update. Every enter operation answers whether a series took the
// value; a value no series matches is dropped. Main thread only.
class TVeltrascanDataMotor : public TSeriesMotor
{
public:
    explicit TVeltrascanDataMotor(QObject *AOwner = nullptr);
    QString ClassName() const override { return QStringLiteral("TVeltrascanDataMotor"); }

    // Guarded: cleared when the component goes away.
    TCategoryPool *GetCategoryPool() const { return FCategoryPool.data(); }
    void SetCategoryPool(TCategoryPool *Value) { FCategoryPool = Value; }
    TInternalPatientKeyDB *GetInternalPatientKeyDB() const { return FInternalPatientKeyDB.data(); }
    void SetInternalPatientKeyDB(TInternalPatientKeyDB *Value) { FInternalPatientKeyDB = Value; }
    // Kept for the video views; the motor itself does not read it.
    bool GetInhibitVideoUpdating() const { return FInhibitVideoUpdating; }
    void SetInhibitVideoUpdating(bool Value) { FInhibitVideoUpdating = Value; }

    // A value for every series whose source has exactly these four keys (case-sensitive; empty
    // matches only empty), converted into the series' unit in use; with Reference it goes to
    // the reference points. A value older than a series' last point takes its place in X order.
    bool EnterNewPointToDataSet(double ATimeStamp, double AValue, const QString &ParameterName,
                                const QString &ParameterUnit, const QString &PatientName, const QString &PatientID,
                                const QString &PlaceName, const QString &MachineID, bool Reference);
    // A record delimiter (Y = Level) among the control points of every match; the series are
    // not put on the work list, and their data sets count as unchanged.
    bool EnterNewDelimiterPointToDataSet(double ATimeStamp, double Level, const QString &ParameterName,
                                         const QString &ParameterUnit, const QString &PatientName,
                                         const QString &PatientID, const QString &PlaceName, const QString &MachineID);
    // An event point (Y = 0) for every matching event series.
    bool EnterNewEventToDataSet(double ATimeStamp, const QString &EventText, const QString &ParameterName,
                                const QString &PatientName, const QString &PatientID, const QString &PlaceName,
                                const QString &MachineID);
    // A video frame for every matching video series; AVIFileName joins the series' file names
    // unless it is the last of them (ignoring case).
    bool EnterNewFrameToDataSet(double ATimeStamp, int32_t Frame, const QString &AVIFileName,
                                const QString &ParameterName, const QString &PatientID, const QString &PlaceName,
                                const QString &MachineID);
    // A copy of newPoint for every category series of that patient and category, and for every
    // orthogonal series of that patient whose care event newPoint picked. newPoint is freed in
    // every case, also when it or category is missing.
    bool EnterNewCareEventToDataSet(const QString &patientID, const QString &patientLastName, TCategorization *category,
                                    std::unique_ptr<TCareEventOccurrencePoint> newPoint);
    // A reference value for the patient whose key has that code; false without such a key.
    bool EnterNewRefPoint(const QString &PatientCode, double ATimeStamp, double AValue, const QString &ParameterName,
                          const QString &ParameterUnit, const QString &PlaceName, const QString &MachineID);
    // A copy of NewPoint among the control points of every series of that patient and parameter
    // identity; a point that is no control point raises "Exception:Not implemented yet...
    // 39478bd a73" when a series matches. NewPoint is freed in every case.
    bool EnterNewDataPoint(const TUniquePatientInformation *Pat, const TUniqueParameterInformation *Param,
                           std::unique_ptr<TXYPoint> NewPoint);

    // Re-reads the series of registered patient RegisterPatientNo (of every registered patient
    // with UpdateAll).
    void UpdateRegisteredPatient(int32_t RegisterPatientNo, bool UpdateAll);
    // Re-reads the series read from that file (path and name compared ignoring case).
    void UpdateSeriesFromThisFile(const QString &AFileName);
    // Points the disc items of registered patients at their folders in the new list (by their
    // registered-patient number; outside the list they lose folder and caption) and re-reads them.
    void ThesePatientsAreRegistered(const QStringList &RegisteredPatients);

protected:
    // An own file (a recording, a saved series or plot, the events file) is read whole by itself,
    // and so is a bedside export.
    QString SourceFileOf(const TSerieObject &ASerie) const override;

private:
    // Puts the series on the work list once, however many values it takes before the update.
    void PutOnWorkList(TSerieObject &ASerie);
    // The statistics follow the point, the series waits for the update, and its data set counts
    // as unchanged.
    void Entered(TSerieObject &ASerie, const TXYPoint *APoint);
    void ConvertToUnit(TQyvDataSet &DataSet, const QString &ParameterUnit) const;
    bool EnterIntoCategorySeries(const QString &patientID, const QString &patientLastName,
                                 const TCategorization &category, const TCareEventOccurrencePoint &newPoint);
    bool EnterIntoOrthogonalSeries(const QString &patientID, const TCareEventOccurrencePoint &newPoint);
    // Work list, redraw mark, then DoUpdate(true).
    template <typename Select>
    void ReReadWhere(Select Selected);

    QPointer<TCategoryPool> FCategoryPool;
    QPointer<TInternalPatientKeyDB> FInternalPatientKeyDB;
    bool FInhibitVideoUpdating = false;
};
