#include "core/persist/velt_reader.h"
#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/base/exception.h"
#include "plot/control/qyv_object_plot.h"

// The plot record ("Vorel Plot object") read into a new plot, which then ends its reading as a
// paste does.
VOREL_FUZZ_TARGET(plot_record)
{
    TFuzzEnvironment::Begin(kName);
    TQyvObjectPlot plot;
    plot.resize(400, 300);
    TVeltReader reader;
    try {
        reader.ReadStream(InputBytes(Data, Size), [&](int32_t id, TVeltReader &r) { plot.ReadItemFromStream(id, r); });
    } catch (const Exception &) {
    }
    try {
        plot.DoEndReadStream(QStringLiteral("plot.vrl"));
    } catch (const Exception &) {
    }
}
