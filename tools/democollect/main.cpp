// A demo collect program: started by the ward program with the collect-program command line, it
// records sine curves (or the values of a file) in the patient's folder and feeds them to the
// automation server on the session bus.
#include "demo_collector.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>
#include <cstdio>

namespace {

// "time;parameter;unit;value" per line, time a day number; lines with the same time make one
// round. False, with the line number, on a line that does not read.
bool ReadValues(const QString &FileName, std::vector<std::vector<TDemoValue>> &Rounds)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "democollect: cannot open %s\n", qPrintable(FileName));
        return false;
    }
    QTextStream in(&file);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Blank lines count too, so the number in the message matches the one an editor shows.
        ++lineNo;
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        bool timeOk = false;
        bool valueOk = false;
        TDemoValue value;
        if (fields.size() == 4) {
            value.Time = fields[0].toDouble(&timeOk);
            value.Parameter = fields[1];
            value.Unit = fields[2];
            value.Value = fields[3].toDouble(&valueOk);
        }
        if (!timeOk || !valueOk) {
            std::fprintf(stderr, "democollect: %s line %d is not time;parameter;unit;value\n", qPrintable(FileName),
                         lineNo);
            return false;
        }
        // Only neighbouring lines are grouped: the times 1, 1, 2, 1 make three rounds, of two, one
        // and one values. A new round gets its first value straight away, so front() has something
        // to read on the next line.
        if (Rounds.empty() || Rounds.back().front().Time != value.Time)
            Rounds.emplace_back();
        Rounds.back().push_back(value);
    }
    // A file without value lines leaves Rounds empty, and the collector then feeds its sine
    // curves.
    return true;
}

} // namespace

// Reads the command line into TDemoSettings and hands over to the collector. The exit code is 2
// for a command line or values file that does not read, 1 when the collector cannot start, else
// that of the event loop.
int main(int argc, char **argv)
{
    // Comes before the parser, as it takes Qt's own options, such as -platform, out of the
    // arguments.
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Demo collect program for the ward program's collection channels"));
    parser.addHelpOption();
    // These declarations only feed the help text; the values are picked by position further down,
    // so a change of order has to be made in both places.
    parser.addPositionalArgument(QStringLiteral("channel"), QStringLiteral("collection channel index"));
    parser.addPositionalArgument(QStringLiteral("window"), QStringLiteral("the caller's window handle (not used)"));
    parser.addPositionalArgument(QStringLiteral("path"), QStringLiteral("patient data folder"));
    parser.addPositionalArgument(QStringLiteral("port"), QStringLiteral("COM port of the monitor"));
    parser.addPositionalArgument(QStringLiteral("patientid"), QStringLiteral("patient ID"));
    parser.addPositionalArgument(QStringLiteral("name"), QStringLiteral("patient name"));
    parser.addPositionalArgument(QStringLiteral("monitor"), QStringLiteral("monitor ID"));
    parser.addPositionalArgument(QStringLiteral("AUTOSTARTHIDE"), QStringLiteral("start with the window hidden"),
                                 QStringLiteral("[AUTOSTARTHIDE]"));
    const QCommandLineOption rounds(QStringLiteral("rounds"), QStringLiteral("rounds to feed (0: until stopped)"),
                                    QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption interval(QStringLiteral("interval"), QStringLiteral("milliseconds between rounds"),
                                      QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption values(QStringLiteral("values"),
                                    QStringLiteral("feed the lines time;parameter;unit;value of this file"),
                                    QStringLiteral("file"));
    const QCommandLineOption noWindow(QStringLiteral("no-window"), QStringLiteral("show no window"));
    const QCommandLineOption byPatientId(QStringLiteral("by-patient-id"),
                                         QStringLiteral("enter the values by patient ID instead of the channel"));
    const QCommandLineOption closeWhenDone(QStringLiteral("close-when-done"),
                                           QStringLiteral("report closing and end after the last round"));
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("bus name of the automation server"),
                                    QStringLiteral("name"), QStringLiteral("IVorel.VeltrascanAutoObject"));
    parser.addOptions({rounds, interval, values, noWindow, byPatientId, closeWhenDone, server});
    // Ends the program itself on --help or an unknown option.
    parser.process(app);

    const QStringList fields = parser.positionalArguments();
    // The parser does not check the number of positional arguments. Seven are required, and an
    // eighth is accepted only as the exact word AUTOSTARTHIDE.
    if (fields.size() < 7 || fields.size() > 8 || (fields.size() == 8 && fields[7] != QLatin1String("AUTOSTARTHIDE"))) {
        std::fprintf(stderr, "democollect: expected channel, window, path, port, patient ID, name, monitor "
                             "and optionally AUTOSTARTHIDE\n");
        return 2;
    }
    TDemoSettings settings;
    bool channelOk = false;
    settings.Channel = fields[0].toInt(&channelOk);
    // Fields 1 and 3, the window handle and the port, are required on the command line but not
    // used.
    settings.PatientFolder = fields[2];
    settings.PatientID = fields[4];
    settings.PatientName = fields[5];
    settings.MonitorID = fields[6];
    settings.StartHidden = fields.size() == 8;
    settings.Server = parser.value(server);
    // toInt gives 0 for text that is no number, which here means feeding until stopped.
    settings.Rounds = parser.value(rounds).toInt();
    settings.IntervalMs = parser.value(interval).toInt();
    settings.ByPatientID = parser.isSet(byPatientId);
    settings.NoWindow = parser.isSet(noWindow);
    settings.CloseWhenDone = parser.isSet(closeWhenDone);
    if (!channelOk) {
        std::fprintf(stderr, "democollect: the channel index must be a number\n");
        return 2;
    }
    // Read before the collector exists, so a bad file ends the program before the server has heard
    // of it.
    if (parser.isSet(values) && !ReadValues(parser.value(values), settings.FileRounds))
        return 2;

    // Declared after app and so destroyed before it: the collector owns widgets, which need a
    // living QApplication.
    TDemoCollector collector(std::move(settings));
    if (!collector.Start())
        return 1;
    // Runs the timer and delivers the server's signals until Finish calls quit().
    return app.exec();
}
