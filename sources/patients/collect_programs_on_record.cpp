#include "sources/patients/collect_programs_on_record.h"

#include "core/environment/settings_paths.h"
#include "platform/base/exception.h"
#include "platform/registry/registry.h"
#include "sources/sources_log.h"

#include <QFile>

namespace {

QString CollectProgramsOnRecordKey() { return RegPathApplication + QStringLiteral("\\Collect Programs"); }

// "channel;process;start;monitor": the monitor ID may hold the separator, the numbers cannot.
// A record of an older run without the process ("channel;monitor") names nothing sure.
QString RecordText(const TCollectProgramOnRecord &Program)
{
    return QStringLiteral("%1;%2;%3;").arg(Program.Channel).arg(Program.ProcessId).arg(Program.ProcessStart) +
           Program.Monitor;
}

bool ReadRecord(const QString &BusName, const QString &Text, TCollectProgramOnRecord &Program)
{
    const QStringList fields = Text.split(QLatin1Char(';'));
    if (fields.size() < 4)
        return false;
    bool channelOk = false;
    bool processOk = false;
    bool startOk = false;
    Program.BusName = BusName;
    Program.Channel = fields[0].toInt(&channelOk);
    Program.ProcessId = fields[1].toLongLong(&processOk);
    Program.ProcessStart = fields[2].toULongLong(&startOk);
    Program.Monitor = Text.section(QLatin1Char(';'), 3);
    return channelOk && processOk && startOk && Program.ProcessId > 0;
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
            TCollectProgramOnRecord program;
            if (ReadRecord(name, registry.ReadString(name), program))
                programs.push_back(program);
        } catch (const Exception &) {
            // A value of another kind names no program.
        }
    }
    registry.DeleteAllValues();
    return programs;
}

quint64 ProcessStartOf(qint64 ProcessId)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(ProcessId));
    if (ProcessId <= 0 || !stat.open(QIODevice::ReadOnly))
        return 0;
    // The name in brackets may hold spaces and brackets: the fields count from its last ')'.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // The start time is the 22nd field, the 20th after the name.
    constexpr qsizetype kStartField = 19;
    return fields.size() > kStartField ? fields[kStartField].toULongLong() : 0;
}
