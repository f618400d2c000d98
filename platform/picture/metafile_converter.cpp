/*
 * Runs a separate program on a metafile and collects the SVG from its standard output. One
 * converter description, shared by the whole process, is read and replaced through the accessors,
 * and ConvertMetafileToSvg takes the program, arguments and limits from it. The parent enforces
 * wall-clock time and output size while it reads; the child carries its own memory and CPU limits.
 * Partial output is dropped unless the child exits normally with code 0.
 */
#include "platform/picture/metafile_converter.h"

#include "platform/picture/jpeg_image.h"
#include "platform/platform_log.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <sys/resource.h>

namespace {

TMetafileConverter &InstalledConverter()
{
    // Built on first use, even when that use is SetMetafileConverter; the default asks for the
    // application's folder, so the QCoreApplication must exist by then.
    static TMetafileConverter converter = DefaultMetafileConverter();
    return converter;
}

// Runs in the child between fork and exec: only calls that are safe there.
void LimitChild(rlim_t AddressSpace, rlim_t Seconds)
{
    // Limits survive exec, so they bind the converter itself; with the hard limit equal to the
    // soft one, it cannot raise them again without privileges.
    const rlimit memory{AddressSpace, AddressSpace};
    setrlimit(RLIMIT_AS, &memory);
    const rlimit cpu{Seconds, Seconds};
    setrlimit(RLIMIT_CPU, &cpu);
    // A crash of the converter is expected now and then; it leaves no core file behind.
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
}

} // namespace

TMetafileConverter DefaultMetafileConverter()
{
    TMetafileConverter converter;
    converter.Program = QCoreApplication::applicationDirPath() + QStringLiteral("/juxvorel-metafile-svg");
    return converter;
}

const TMetafileConverter &MetafileConverter() { return InstalledConverter(); }

void SetMetafileConverter(TMetafileConverter Converter) { InstalledConverter() = std::move(Converter); }

QString MetafileKindArgument(TMetafileKind Kind)
{
    return Kind == TMetafileKind::Wmf ? QStringLiteral("wmf") : QStringLiteral("emf");
}

QByteArray ConvertMetafileToSvg(TMetafileKind Kind, const QString &FileName)
{
    const TMetafileConverter &converter = MetafileConverter();
    QProcess process;
    process.setProgram(converter.Program);
    process.setArguments(converter.Arguments + QStringList{MetafileKindArgument(Kind), FileName});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const auto addressSpace = static_cast<rlim_t>(converter.MemoryLimitBytes);
    // CPU time is limited in whole seconds: 10000 ms gives 11 and 500 ms gives 1, so a short limit
    // is not rounded down to 0.
    const auto seconds = static_cast<rlim_t>(converter.TimeLimitMs / 1000 + 1);
    process.setChildProcessModifier([addressSpace, seconds] { LimitChild(addressSpace, seconds); });
    process.start();
    if (!process.waitForStarted(converter.TimeLimitMs)) {
        qCWarning(lcPlatform) << "The metafile converter did not start:" << process.errorString();
        return {};
    }
    // The deadline starts only now, so a slow start, which has its own wait of the same length,
    // does not use it up.
    const QDeadlineTimer deadline(converter.TimeLimitMs);
    QByteArray svg;
    bool overrun = false;
    while (process.state() != QProcess::NotRunning) {
        if (deadline.hasExpired() || svg.size() > MaxPictureBytes) {
            overrun = true;
            process.kill();
            // The killed child is waited for, so its last output and exit state are settled before
            // they are read below.
            process.waitForFinished(-1);
            break;
        }
        const auto left = static_cast<int>(std::max<qint64>(1, deadline.remainingTime()));
        // A child that closed its output but runs on is waited for, not polled.
        if (!process.waitForReadyRead(left) && process.state() != QProcess::NotRunning)
            process.waitForFinished(left);
        svg += process.readAllStandardOutput();
    }
    svg += process.readAllStandardOutput();
    if (overrun || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString how =
            overrun ? QStringLiteral("stopped at a limit") : QStringLiteral("ended with %1").arg(process.exitCode());
        qCWarning(lcPlatform) << "The metafile converter failed on" << QFileInfo(FileName).fileName()
                              << qPrintable(how);
        return {};
    }
    return svg;
}
