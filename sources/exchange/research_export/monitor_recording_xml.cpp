/*
 * Finds the monitor information among the objects of a recording, compares the patient and writes
 * the parameter series that come after it. WriteMonitorData makes its checks before opening an
 * element, so a false answer leaves the output unchanged. WriteParameter writes the description of
 * one series and lets WriteMonitorValues fetch its points by index.
 */
#include "sources/exchange/research_export/monitor_recording_xml.h"

#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"
#include "platform/base/exception.h"
#include "sources/exchange/research_export/monitor_value_groups.h"
#include "sources/saved_files/recording_headers.h"

#include <algorithm>

namespace {

// For optional details only; "Name", "Unit" and "Monitor" are written directly and so appear even
// when empty.
void AppendUnlessEmpty(TSimpleXmlWriterAbstract &Writer, const QString &Name, const QString &Text)
{
    if (!Text.isEmpty())
        Writer.AppendChildAndText(Name, Text);
}

void WriteParameter(TSimpleXmlWriterAbstract &Writer, const TParameterSerie &Parameter)
{
    const QString parameter = QStringLiteral("Parameter");
    const TUniqueParameterInformation &info = Parameter.GetUniqueParameterInformation();
    Writer.AppendChild(parameter);
    Writer.AppendChildAndText(QStringLiteral("Name"), info.GetParameterName());
    AppendUnlessEmpty(Writer, QStringLiteral("ExtraName"), info.GetParamExtraName());
    AppendUnlessEmpty(Writer, QStringLiteral("DisplayedName"), info.GetDisplayedName());
    AppendUnlessEmpty(Writer, QStringLiteral("ID"), info.GetParameterID());
    Writer.AppendChildAndText(QStringLiteral("Unit"), Parameter.ParameterUnitName);
    AppendUnlessEmpty(Writer, QStringLiteral("Location"), info.GetMeasurementPlace());
    const QString values = QStringLiteral("Values");
    Writer.AppendChild(values);
    // A parameter without data records has no series: its values are empty.
    if (Parameter.Serie) {
        // The two functions below read the points through this reference, without copying them,
        // and are used only during the call.
        const TPointList &points = Parameter.Serie->GetDataSet()->GetPoints();
        WriteMonitorValues(
            Writer, static_cast<int32_t>(points.size()), [&](int32_t i) { return points[size_t(i)]->XValue; },
            [&](int32_t i) { return points[size_t(i)]->YValue; });
    }
    Writer.CloseLevel(values);
    Writer.CloseLevel(parameter);
}

} // namespace

bool WriteMonitorData(TSimpleXmlWriterAbstract &Writer, const std::vector<std::unique_ptr<TObject>> &Objects,
                      const QString &PatientID)
{
    const auto infoAt = std::find_if(Objects.begin(), Objects.end(), [](const std::unique_ptr<TObject> &object) {
        return dynamic_cast<const TMonitorInfo *>(object.get()) != nullptr;
    });
    if (infoAt == Objects.end())
        return false;
    // The search has already established the type by dynamic_cast, so a static_cast is enough.
    const auto &info = static_cast<const TMonitorInfo &>(**infoAt);
    if (info.PatientID.compare(PatientID, Qt::CaseInsensitive) != 0)
        return false;
    const QString monitorData = QStringLiteral("MonitorData");
    Writer.AppendChild(monitorData);
    Writer.AppendChildAndText(QStringLiteral("Monitor"), info.Monitor);
    AppendUnlessEmpty(Writer, QStringLiteral("MonitorID"), info.MonitorID);
    try {
        // Starts behind the information, so a parameter series ahead of it is not written; objects
        // of other types are passed over.
        for (auto it = std::next(infoAt); it != Objects.end(); ++it)
            if (const auto *parameter = dynamic_cast<const TParameterSerie *>(it->get()))
                WriteParameter(Writer, *parameter);
    } catch (const Exception &) {
        // Closed with what it holds, so that the next recording is not nested in it.
        Writer.CloseLevel(monitorData);
        // Raised again so that the caller learns of the failure: WriteMonitorRecordings notes the
        // file in FSkippedRecordings and goes on with the next.
        throw;
    }
    Writer.CloseLevel(monitorData);
    // Also the answer when no parameter series followed and "MonitorData" holds just the monitor's
    // details.
    return true;
}
