#include "core/series/event_serie.h"
#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/base/exception.h"
#include "sources/readers/monitoring/ulvar_reader.h"

// A log of the monitoring system, read as each kind of log: alarms, flushes and the service log
// (its tags, then the entries of one tag).
VOREL_FUZZ_TARGET(monitoring_logs)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QString file = environment.Place(QStringLiteral("Alarm.log"), InputBytes(Data, Size));
    TUlvarReader reader;
    try {
        reader.ReadAlarmLog(file);
        reader.ReadFlushLog(file);
        const QStringList tags = reader.ReadServiceTags(file);
        reader.ReadServiceLogEvents(file, tags.isEmpty() ? QString() : tags.first());
    } catch (const Exception &) {
    }
}
