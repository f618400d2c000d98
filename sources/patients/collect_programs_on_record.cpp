#include "sources/patients/collect_programs_on_record.h"

#include "core/environment/settings_paths.h"
#include "platform/base/exception.h"
#include "platform/registry/registry.h"
#include "sources/sources_log.h"

namespace {

QString CollectProgramsOnRecordKey() { return RegPathApplication + QStringLiteral("\\Collect Programs"); }

// "channel;monitor": the monitor ID may hold the separator, the channel cannot.
QString RecordText(const TCollectProgramOnRecord &Program)
{
    return QString::number(Program.Channel) + QLatin1Char(';') + Program.Monitor;
}

} // namespace

void RecordCollectProgram(const TCollectProgramOnRecord &Program)
{
    TRegistry registry;
    if (!registry.OpenKey(CollectProgramsOnRecordKey(), true)) {
        qCWarning(lcSources) << "Cannot keep the collect program" << Program.BusName
                             << "on record: a run after a crash will not find it";
        return;
    }
    registry.WriteString(Program.BusName, RecordText(Program));
}

void ForgetCollectProgram(const QString &BusName)
{
    if (BusName.isEmpty())
        return;
    TRegistry registry;
    if (registry.OpenKey(CollectProgramsOnRecordKey(), false) && registry.ValueExists(BusName))
        registry.DeleteValue(BusName);
}

std::vector<TCollectProgramOnRecord> TakeCollectProgramsOnRecord()
{
    std::vector<TCollectProgramOnRecord> programs;
    TRegistry registry;
    if (!registry.OpenKey(CollectProgramsOnRecordKey(), false))
        return programs;
    for (const QString &name : registry.GetValueNames()) {
        try {
            const QString text = registry.ReadString(name);
            const qsizetype separator = text.indexOf(QLatin1Char(';'));
            bool channelOk = false;
            const int32_t channel = text.left(separator).toInt(&channelOk);
            if (channelOk && separator > 0)
                programs.push_back({name, channel, text.mid(separator + 1)});
        } catch (const Exception &) {
            // A value of another kind names no program.
        }
    }
    registry.DeleteAllValues();
    return programs;
}
