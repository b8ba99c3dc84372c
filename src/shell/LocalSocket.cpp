/*
 * Works with Unix domain sockets through plain system calls. SendToLocalSocket connects without
 * blocking and writes, drawing connect and send from one time budget, and can then wait for the
 * listener to hang up. LocalListener binds the path, and a socket notifier runs acceptPending.
 * Each accepted connection becomes a Peer owned by the listener. A Peer collects bytes until the
 * sender hangs up, a newline ends a burst, or 256 bytes arrive; it then emits received once and
 * deletes itself.
 */
#include "shell/LocalSocket.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Messages longer than this are cut to this many bytes.
constexpr qsizetype kMaxMessage = 256;

bool addressOf(const QString& path, sockaddr_un& address)
{
    const QByteArray native = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // A path of sizeof sun_path bytes or more is refused, so the zero written by memset always
    // ends the stored path.
    if (native.isEmpty() || size_t(native.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    return true;
}

// Waits for `events` on `fd` until `deadlineMs` (milliseconds left, updated).
bool waitFor(int fd, short events, int& leftMs)
{
    pollfd p{fd, events, 0};
    // A negative budget returns false without polling; passing it to poll would wait forever.
    // After EINTR the loop polls again with the time that remains.
    while (leftMs >= 0) {
        timespec before{};
        clock_gettime(CLOCK_MONOTONIC, &before);
        const int rc = poll(&p, 1, leftMs);
        timespec after{};
        clock_gettime(CLOCK_MONOTONIC, &after);
        // Elapsed time is truncated to whole milliseconds.
        leftMs -= int((after.tv_sec - before.tv_sec) * 1000 + (after.tv_nsec - before.tv_nsec) / 1000000);
        if (rc > 0)
            return true;
        // rc 0 means the time ran out.
        if (rc == 0 || errno != EINTR)
            return false;
    }
    return false;
}

// One peer of the listener: collects what it writes until it hangs up.
class Peer : public QObject {
public:
    // The notifier is a member and the Peer is a child of the listener, so a Peer still open is
    // destroyed with the listener.
    Peer(int fd, LocalListener* listener)
        : QObject(listener), m_fd(fd), m_notifier(fd, QSocketNotifier::Read, this)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this, listener] { readFrom(listener); });
    }
    ~Peer() override { ::close(m_fd); }

private:
    void readFrom(LocalListener* listener)
    {
        char buffer[kMaxMessage];
        for (;;) {
            // The socket is non-blocking, so reading goes on until it would block.
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n > 0) {
                m_message.append(buffer, qsizetype(n));
                // Reading continues while under 256 bytes; once at or past that size the loop
                // stops.
                if (m_message.size() < kMaxMessage)
                    continue;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // A message ends with a line; the peer may still be connected.
                if (!m_message.endsWith('\n'))
                    return;
            }
            // Reached on end of file, on a read error, on a full buffer, or on a would-block after
            // a message that ends with a newline.
            break;
        }
        // Disabled before deleteLater, so no further activation reaches this Peer.
        m_notifier.setEnabled(false);
        // One read can push past the limit, for example 200 + 256 = 456 bytes, so the message is
        // cut to 256.
        emit listener->received(m_message.left(kMaxMessage));
        deleteLater();
    }

    int m_fd;
    QSocketNotifier m_notifier;
    QByteArray m_message;
};

} // namespace

QString LocalSocketPath(const QString& name)
{
    if (name.startsWith(QLatin1Char('/')))
        return name;
    // For example, "x" becomes "/tmp/x" when the temporary folder is /tmp.
    return QDir::tempPath() + QLatin1Char('/') + name;
}

bool SendToLocalSocket(const QString& name, const QByteArray& data, int timeoutMs, int closeWaitMs)
{
    sockaddr_un address{};
    if (!addressOf(LocalSocketPath(name), address))
        return false;
    // Non-blocking, so connect and send can be bounded by `timeoutMs`.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    int left = timeoutMs;
    bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // A connect still in progress is waited on until writable and then checked with SO_ERROR. A
    // refused or missing socket fails here, and nothing is sent.
    if (!connected && (errno == EAGAIN || errno == EINPROGRESS) && waitFor(fd, POLLOUT, left)) {
        int error = 0;
        socklen_t length = sizeof error;
        connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    // The budget in `left` carries over from connect into every send.
    qsizetype written = 0;
    while (connected && written < data.size()) {
        // MSG_NOSIGNAL turns a peer that closed into an error instead of a SIGPIPE.
        const ssize_t n = ::send(fd, data.constData() + written, size_t(data.size() - written), MSG_NOSIGNAL);
        if (n > 0)
            written += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && errno == EAGAIN && waitFor(fd, POLLOUT, left))
            continue;
        else
            break;
    }
    const bool sent = connected && written == data.size();
    // Reads and discards until end of file or until `closeWaitMs` runs out. This wait never
    // changes the result.
    if (sent && closeWaitMs > 0) {
        // The listener hangs up once it has the message.
        int wait = closeWaitMs;
        char byte;
        while (waitFor(fd, POLLIN, wait) && ::read(fd, &byte, 1) > 0) {
        }
    }
    ::close(fd);
    return sent;
}

LocalListener::LocalListener(QObject* parent) : QObject(parent) {}

LocalListener::~LocalListener()
{
    close();
}

bool LocalListener::listen(const QString& name)
{
    // A listener that is already open is closed first, which also removes its socket file.
    close();
    sockaddr_un address{};
    const QString path = LocalSocketPath(name);
    if (!addressOf(path, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    ::unlink(address.sun_path);
    // Created readable and writable by the owner only.
    const mode_t old = ::umask(0177);
    // The umask applies to the whole process, so it is set only around bind; 0177 leaves read and
    // write for the owner.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(old);
    // Up to 16 connections can wait to be accepted.
    if (!bound || ::listen(fd, 16) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    // The notifier is a child of this object and is deleted in close().
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LocalListener::acceptPending);
    return true;
}

void LocalListener::close()
{
    // Does nothing when not listening, so the destructor and a repeated listen can always call it.
    if (m_fd < 0)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(QFile::encodeName(m_path).constData());
    m_path.clear();
}

void LocalListener::acceptPending()
{
    for (;;) {
        // Accepts every pending connection until accept would block. EINTR retries; any other
        // error ends the loop until the next notification.
        const int peer = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The Peer is owned by the listener until it deletes itself after emitting.
        new Peer(peer, this);
    }
}
