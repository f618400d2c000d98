/*
 * Carries SIGTERM from the signal handler to the event loop over a socket pair. The handler writes
 * one byte to one end; a QSocketNotifier on the other end calls Arrived(), which runs the
 * callback. The pair is static because a signal handler gets no object, and a first descriptor
 * other than -1 marks the signal as taken.
 */
#include "platform/shell/termination_request.h"

#include "platform/platform_log.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The pipe from the signal handler to the event loop; writing to it is all the handler does.
int TerminationPipe[2] = {-1, -1};

extern "C" void NoteTermination(int)
{
    const char byte = 1;
    // Nothing can be done about a full pipe: a request is waiting anyway.
    [[maybe_unused]] const ssize_t written = ::write(TerminationPipe[0], &byte, 1);
}

} // namespace

TTerminationRequest::TTerminationRequest(std::function<void()> OnRequest, QObject *Parent)
    : QObject(Parent), FOnRequest(std::move(OnRequest))
{
    if (TerminationPipe[0] != -1) {
        qCWarning(lcPlatform) << "SIGTERM is taken by another part of the program already";
        return;
    }
    // Non-blocking, so that the handler can not hang on a full pair and the reading loop in
    // Arrived() ends once the pair is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, TerminationPipe) != 0) {
        qCWarning(lcPlatform) << "SIGTERM can not be caught; it will end the program at once";
        return;
    }
    // The pair and its notifier are ready before the handler is installed, so an early signal is
    // not lost.
    FNotifier = std::make_unique<QSocketNotifier>(TerminationPipe[1], QSocketNotifier::Read);
    connect(FNotifier.get(), &QSocketNotifier::activated, this, [this] { Arrived(); });
    struct sigaction action = {};
    action.sa_handler = NoteTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

TTerminationRequest::~TTerminationRequest()
{
    // An instance that did not get the signal must leave the pair of the one that did alone.
    if (!FNotifier)
        return;
    // The handler goes first, then the notifier, then the descriptors it watches: nothing uses a
    // descriptor after it is closed.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    FNotifier.reset();
    ::close(TerminationPipe[0]);
    ::close(TerminationPipe[1]);
    TerminationPipe[0] = TerminationPipe[1] = -1;
}

void TTerminationRequest::Arrived()
{
    char bytes[16];
    // Drained completely, so several signals that arrived together make one call.
    while (::read(TerminationPipe[1], bytes, sizeof bytes) > 0) {
    }
    qCInfo(lcPlatform) << "SIGTERM: the program is asked to end";
    if (FOnRequest)
        FOnRequest();
}
