#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/base/exception.h"
#include "sources/readers/monitoring/ulvar_reader.h"
#include "sources/readers/monitoring/ulvar_sensor.h"

// A minute file of the monitoring system: probed for its header, then its samples loaded.
VOREL_FUZZ_TARGET(sensor_minute)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QString file = environment.Place(QStringLiteral("sensor.min"), InputBytes(Data, Size));
    TUlvarReader reader;
    TUlvarSensor item;
    item.SetPath(environment.Folder());
    item.SetFileName(QStringLiteral("sensor.min"));
    try {
        reader.ProbeSensorFile(file);
        reader.LoadMinuteSamples(item);
    } catch (const Exception &) {
    }
}
