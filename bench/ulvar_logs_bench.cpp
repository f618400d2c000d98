// Reading the monitoring system's alarm and service logs against a loop that reads the same
// lines and splits each at its first ":".
// Paired passes are timed in processor time of this thread, so that the ratio does not follow
// the load of a shared machine.
#include "bench_support.h"
#include "core/format/date_time_format.h"
#include "core/format/format_settings.h"
#include "core/series/event_serie.h"
#include "sources/readers/monitoring/ulvar_reader.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 100000;

enum LogKind { AlarmLog, ServiceLog };

struct LogOnDisk
{
    QTemporaryDir Dir;
    QString Name;
    explicit LogOnDisk(LogKind kind) : Name(Dir.path() + QStringLiteral("/log.txt"))
    {
        QByteArray bytes = kind == AlarmLog ? "Alarm log UtcOffset 01:00:00;\r\nTime;Text\r\n" : "";
        const TDateTime start = EncodeDate(2020, 3, 1);
        const FormatSettings settings = SystemFormatSettings();
        for (int i = 0; i < kLines; ++i) {
            const TDateTime t = start + i / 86400.0;
            if (kind == AlarmLog)
                bytes += FormatDateTime(QStringLiteral("ddddd tt"), t, settings).toUtf8() + ";Glucose high alarm\r\n";
            else
                bytes += FormatDateTime(QStringLiteral("yyyy-mm-dd\"T\"hh:nn:ss"), t, settings).toUtf8() +
                         (i % 2 ? ":Pump:pressure ok\r\n" : " untagged note\r\n");
        }
        QFile file(Name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
};

// The reference: the file's lines, each split at its first ":".
qsizetype SplitLines(const QString &name)
{
    QFile file(name);
    file.open(QIODevice::ReadOnly);
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    qsizetype total = 0;
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        total += line.left(colon).size() + line.mid(colon + 1).size();
    }
    return total;
}

void BM_ReadLog(benchmark::State &state)
{
    const auto kind = static_cast<LogKind>(state.range(0));
    const LogOnDisk log(kind);
    TUlvarReader reader;
    TPairedSeconds seconds;
    for (auto _ : state)
        seconds.Time(
            [&] {
                auto serie =
                    kind == AlarmLog ? reader.ReadAlarmLog(log.Name) : reader.ReadServiceLogEvents(log.Name, QString());
                benchmark::DoNotOptimize(serie.get());
            },
            [&] { benchmark::DoNotOptimize(SplitLines(log.Name)); });
    state.counters["lines_per_s"] = kLines * static_cast<double>(state.iterations()) / seconds.Measured;
    state.counters["ratio_to_split"] = seconds.Ratio();
}
BENCHMARK(BM_ReadLog)->Arg(AlarmLog)->Arg(ServiceLog)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
