/*
 * Starts the Python FTP server script as a child process, learns its port from the first line it
 * prints, and hands tests the login data for it. WaitUntil keeps the Qt event loop turning while a
 * test waits for a result.
 */
#include "ftp_test_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

FtpTestServer::FtpTestServer(const QStringList &Options)
{
    // Standard output stays apart from the error channel because the port is read from it.
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FProcess.start(QStringLiteral("/usr/bin/python3"),
                   QStringList{QStringLiteral(VOREL_FTP_TEST_SERVER), FRoot.path()} + Options);
    if (!FProcess.waitForStarted(10000))
        return;
    QByteArray line;
    QElapsedTimer timer;
    timer.start();
    // The line may come in pieces, so output is gathered up to a line break, the end of the
    // process or 20 seconds.
    while (!line.contains('\n') && timer.elapsed() < 20000 && FProcess.state() == QProcess::Running) {
        FProcess.waitForReadyRead(500);
        line += FProcess.readAllStandardOutput();
    }
    // Text that is no number converts to 0, which IsRunning takes as not started.
    FPort = static_cast<uint16_t>(line.trimmed().toUInt());
}

FtpTestServer::~FtpTestServer()
{
    FProcess.kill();
    // Waits for the process to end before the members, among them the served folder, are
    // destroyed.
    FProcess.waitForFinished(10000);
}

TFTPServerInfo FtpTestServer::Info() const
{
    TFTPServerInfo info;
    info.Server = QStringLiteral("127.0.0.1");
    info.ServerPort = FPort;
    info.UserID = QStringLiteral("tester");
    info.Password = QStringLiteral("s3cret");
    return info;
}

bool WaitUntil(const std::function<bool()> &Done, int Seconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!Done() && timer.elapsed() < Seconds * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    // Asked once more, so a condition met during the last round still counts.
    return Done();
}
