/*
 * Writes one export message as XML in a single forward pass. The writer's constructor opens the
 * root and adds the patient, each Value call appends one measurement, and Finish closes the root
 * and hands out the bytes. Both overloads of BuildExportMessage follow this order with a writer of
 * their own, so messages share no state.
 */
#include "sources/exchange/export_message.h"

#include "core/text/simple_xml_writer.h"
#include "core/text/xml_convert.h"
#include "sources/patients/static_patient.h"

namespace {

// Whole seconds of the delivered time; the 0.499 s added round most times to the nearest second.
QString TimeText(TDateTime time)
{
    // Times count in days, hence the division by the seconds of a day. 10:00:00.400 becomes .899
    // and stays 10:00:00; 10:00:00.600 becomes 10:00:01.099 and gives 10:00:01.
    const TDateTime shifted = time + 0.499 / 86400.0;
    // Date and clock both come from the shifted time, so 23:59:59.700 gives 00:00:00 of the next
    // day and not of the same one.
    const TDateParts date = DecodeDate(shifted);
    const TTimeParts clock = DecodeTime(shifted);
    return QString::asprintf("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d", date.Year, date.Month, date.Day, clock.Hour, clock.Minute,
                             clock.Second);
}

class TMessageWriter
{
public:
    TMessageWriter(int32_t MessageNo, const TStaticPatient *aPatient)
    {
        FWriter.SetPrettyPrint(false);
        FWriter.WriteXmlHeader();
        FWriter.AppendChildAndAttribute(QStringLiteral("JUXvorel"), QStringLiteral("Message"),
                                        QString::number(MessageNo));
        if (aPatient) {
            FWriter.AppendChild(QStringLiteral("Patient"));
            FWriter.AppendChildAndText(QStringLiteral("PatientID"), aPatient->GetPatientID());
            // Closes the patient so that the values that follow become children of the root,
            // beside it.
            FWriter.CloseLevel(QStringLiteral("Patient"));
        }
    }

    // No element encloses the five, so in a message of several values only their order shows which
    // belong together.
    void Value(const QString &parameter, const QString &parameterUnit, const QString &time, double value,
               bool isDelimiter)
    {
        FWriter.AppendChildAndText(QStringLiteral("Parameter"), parameter);
        FWriter.AppendChildAndText(QStringLiteral("ParameterUnit"), parameterUnit);
        FWriter.AppendChildAndText(QStringLiteral("Time"), time);
        FWriter.AppendChildAndText(QStringLiteral("Value"), TXmlConvert::FloatToXmlString(value));
        FWriter.AppendChildAndText(QStringLiteral("IsDelimiter"), TXmlConvert::BooleanToXmlString(isDelimiter));
    }

    QByteArray Finish()
    {
        // Must come before the bytes are taken, or the root's end tag would be missing.
        FWriter.CloseAllLevels();
        return FWriter.GettheStream().data();
    }

private:
    TSimpleXmlMemoryWriter FWriter;
};

} // namespace

QByteArray BuildExportMessage(int32_t MessageNo, const TStaticPatient *aPatient, const QString &parameter,
                              const QString &parameterUnit, TDateTime time, double value, bool idDelimiter)
{
    TMessageWriter writer(MessageNo, aPatient);
    writer.Value(parameter, parameterUnit, TimeText(time), value, idDelimiter);
    return writer.Finish();
}

QByteArray BuildExportMessage(int32_t MessageNo, const TStaticPatient *aPatient,
                              const std::vector<TExportDataItem> &exportDataItems, TDateTime time)
{
    TMessageWriter writer(MessageNo, aPatient);
    // Formatted once, so all values carry the same time text. An empty list gives a message
    // without any value.
    const QString timeText = TimeText(time);
    for (const TExportDataItem &item : exportDataItems)
        writer.Value(item.Parameter, item.ParameterUnit, timeText, item.Value, false);
    return writer.Finish();
}
