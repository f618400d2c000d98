/*
 * Gives the browse items of the Ulvar monitoring system their names, copies their fields and
 * registers their classes. Each AssignTo copies the fields its own class adds, if the destination
 * is of that class, and then hands over to its base. So an Assign between two different kinds
 * still carries what their common bases copy, which is how a son item takes over its father's
 * fields. The series names go through SeriesName, which appends the patient to a text that the
 * subclasses may choose.
 */
#include "sources/readers/monitoring/ulvar_items.h"

#include "core/format/format_settings.h"
#include "core/format/sysutils_format.h"
#include "platform/base/string_helpers.h"

namespace {

// Shared by both patient kinds, which have no common base here but TGroup. The ID comes first: ID
// "123" and last name "Smith" give "123 Smith".
QString PatientName(const TDiscBrowseItem &Item)
{
    return Format(QStringLiteral("%s %s"), {Item.GetPatientID(), Item.GetPatientLastName()}, SystemFormatSettings());
}

} // namespace

QString TUlvarXmlPatient::GetASuitableName() const { return PatientName(*this); }

void TUlvarXmlPatient::AssignTo(TPersistent &Dest) const
{
    // TUlvarReader::DoBrowse opens a patient only if FHasData is set, so a copy without it would
    // show no analytes.
    if (auto *dest = dynamic_cast<TUlvarXmlPatient *>(&Dest))
        dest->FHasData = FHasData;
    TGroup::AssignTo(Dest);
}

QString TUlvarRawPatient::GetASuitableName() const { return PatientName(*this); }

void TUlvarRawPatient::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TUlvarRawPatient *>(&Dest))
        dest->FHasCalibrations = FHasCalibrations;
    TGroup::AssignTo(Dest);
}

// The three flags reach only another group. A channel item assigned from a group does not get them
// this way, so BrowseSensorGroup sets them on it one by one.
void TUlvarSensorGroup::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TUlvarSensorGroup *>(&Dest)) {
        dest->FShowAll = FShowAll;
        dest->FFilter = FFilter;
        dest->FADCounts = FADCounts;
    }
    TGroup::AssignTo(Dest);
}

// A subclass that does not override this throws too as soon as an empty object is asked of it.
std::unique_ptr<TObject> TUlvarDataSeries::CreateEmptyObject() const
{
    throw Exception(QStringLiteral("Use inherited classes instead. Code: jsh7831"));
}

QString TUlvarDataSeries::GetSuitableSeriesName() const { return SeriesName(FParamName); }

// "Glucose", last name "Smith" and ID "123" give "Glucose Smith 123". Trim drops the blanks left
// at the end when the patient has neither name nor ID.
QString TUlvarDataSeries::SeriesName(const QString &What) const
{
    return Trim(
        Format(QStringLiteral("%s %s %s"), {What, GetPatientLastName(), GetPatientID()}, SystemFormatSettings()));
}

// Every series kind ends up here, so FParamName passes even between two different kinds, while
// their own fields do not.
void TUlvarDataSeries::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TUlvarDataSeries *>(&Dest))
        dest->FParamName = FParamName;
    TPartOfFileVariable::AssignTo(Dest);
}

void TSensorMetaData::AssignSensor(const TUlvarSensor &Sensor)
{
    // The header needs its own copy: Assign runs the AssignTo of Sensor, and the one below passes
    // a header only from one TSensorMetaData to another.
    FHeader = Sensor.GetHeader();
    Assign(Sensor);
}

void TSensorMetaData::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TSensorMetaData *>(&Dest))
        dest->FHeader = FHeader;
    TUlvarDataSeries::AssignTo(Dest);
}

// Keeps the constants in the item itself, so GetChannel can hand them to the conversion of the
// counts without the file's header. The channel's index is not set here; the caller does that with
// SetchannelIndex.
void TUlvarDataSeriesRaw::AssignChannel(const TChannelInfo &Channel)
{
    SetParamName(Channel.ParmName);
    FSlope = Channel.Slope;
    FOffset = Channel.Offset;
    FTempComp = Channel.TempComp;
    FT0 = Channel.T0;
}

void TUlvarDataSeriesRaw::AssignTo(TPersistent &Dest) const
{
    // These fields together decide which samples are drawn and how they are converted. A copy that
    // lost one of them would give another curve from the same file.
    if (auto *dest = dynamic_cast<TUlvarDataSeriesRaw *>(&Dest)) {
        dest->FSlope = FSlope;
        dest->FOffset = FOffset;
        dest->FTempComp = FTempComp;
        dest->FT0 = FT0;
        dest->FchannelIndex = FchannelIndex;
        dest->FShowAll = FShowAll;
        dest->FFilter = FFilter;
        dest->FUseRawADValues = FUseRawADValues;
    }
    TUlvarDataSeries::AssignTo(Dest);
}

void TUlvarDataSeriesTemp::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TUlvarDataSeriesTemp *>(&Dest))
        dest->FFilter = FFilter;
    TUlvarDataSeries::AssignTo(Dest);
}

void TUlvarDataSeriesMinute::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TUlvarDataSeriesMinute *>(&Dest))
        dest->FMinuteDataParam = FMinuteDataParam;
    TUlvarDataSeries::AssignTo(Dest);
}

QString TUlvarDataSeriesCalibration::GetASuitableName() const
{
    return Format(QStringLiteral("%s calibration factor"), {GetParamName()}, SystemFormatSettings());
}

QString TUlvarDataSeriesCalibration::GetSuitableSeriesName() const
{
    return SeriesName(GetParamName() + QStringLiteral(" calibration factor"));
}

QString TUlvarDataSeriesAlarmLog::GetASuitableName() const
{
    return Format(QStringLiteral("%s Ulvar alarm log"), {GetParamName()}, SystemFormatSettings());
}

QString TUlvarDataSeriesAlarmLog::GetSuitableSeriesName() const
{
    return SeriesName(GetParamName() + QStringLiteral(" Ulvar alarms"));
}

QString TUlvarDataSeriesFlushLog::GetASuitableName() const
{
    return Format(QStringLiteral("%s Ulvar flush log"), {GetParamName()}, SystemFormatSettings());
}

QString TUlvarDataSeriesFlushLog::GetSuitableSeriesName() const
{
    return SeriesName(GetParamName() + QStringLiteral(" Ulvar flushes"));
}

// An empty tag stands for the whole log, the folder item; a son for one tag shows that tag.
QString TUlvarServiceLog::GetASuitableName() const
{
    return FServiceTag.isEmpty() ? QStringLiteral("Service log Ulvar") : FServiceTag;
}

QString TUlvarServiceLog::GetSuitableSeriesName() const
{
    return SeriesName(QStringLiteral("Ulvar service log (") + GetParamName() + QLatin1Char(')'));
}

void TUlvarServiceLog::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TUlvarServiceLog *>(&Dest))
        dest->FServiceTag = FServiceTag;
    TUlvarDataSeries::AssignTo(Dest);
}

// TUlvarDataSeries itself is left out, since its CreateEmptyObject throws. A new item kind needs a
// line here as well.
void RegisterUlvarBrowseItemClasses()
{
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TUlvarSensor>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TSensorMetaData>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TUlvarSensorGroup>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TUlvarDataSeriesRaw>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TUlvarDataSeriesTemp>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TUlvarDataSeriesCalibration>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TUlvarDataSeriesFlushLog>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TUlvarServiceLog>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TUlvarDataSeriesAlarmLog>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TUlvarRawPatient>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TUlvarXmlPatient>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TUlvarDataSeriesSimple>());
    // Stored plots and templates make items again by class name, these two as well.
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TUlvarDataSeriesState>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TUlvarDataSeriesMinute>());
}
