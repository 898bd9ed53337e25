/*
 * Asks the compositor for its workspaces over a Unix socket and hands the answer to
 * workspaceArea() or focusedOutput(). Each public call makes its own connection, sends one
 * request, reads one answer and closes; nothing is kept between calls. One deadline covers
 * connecting and reading together, and a failure at any step ends in the empty result.
 */
#include "platform/window/WorkArea.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace wq::platform {

namespace {

// sway's IPC: a message is "i3-ipc", its payload's length and its type (both 32-bit, in the
// machine's order), then the payload.
constexpr char kMagic[] = "i3-ipc";
constexpr std::size_t kMagicLength = sizeof(kMagic) - 1;
// 6 + 8 = 14 bytes: the length sits at offset 6, the type at offset 10.
constexpr std::size_t kHeaderLength = kMagicLength + 8;
constexpr quint32 kGetWorkspaces = 1;
constexpr quint32 kLongestAnswer = 1 << 20;

// Owns the descriptor, so every early return closes it; a copy would close the same number twice.
class Socket
{
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Waits for `events` on `fd` until `deadline`.
bool ready(int fd, short events, const QDeadlineTimer &deadline)
{
    pollfd entry{fd, events, 0};
    for (;;) {
        // Worked out afresh each round, so a wait cut short by a signal doesn't start over. The
        // floor of 0 matters because poll() takes a negative timeout as no limit.
        const int left = int(qMax<qint64>(0, deadline.remainingTime()));
        const int result = ::poll(&entry, 1, left);
        if (result > 0)
            return (entry.revents & events) != 0;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

bool readExactly(int fd, char *into, std::size_t length, const QDeadlineTimer &deadline)
{
    while (length > 0) {
        if (!ready(fd, POLLIN, deadline))
            return false;
        // A stream may deliver the 14 header bytes as 5 and then 9, hence the loop; 0 means the
        // other end has closed.
        const ssize_t got = ::read(fd, into, length);
        if (got <= 0)
            return false;
        into += got;
        length -= std::size_t(got);
    }
    return true;
}

std::optional<QByteArray> askWorkspaces(const QByteArray &socketPath, int waitMs)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, which keeps a terminating zero from the zeroed
    // struct.
    if (socketPath.isEmpty() || std::size_t(socketPath.size()) >= sizeof(address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, socketPath.constData(), std::size_t(socketPath.size()));
    // Non-blocking, so that waiting happens only in ready(), under the deadline.
    const Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.fd() < 0)
        return std::nullopt;
    const QDeadlineTimer deadline(waitMs);
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr *>(&address), sizeof(address)) !=
            0 &&
        !(errno == EINPROGRESS && ready(socket.fd(), POLLOUT, deadline)))
        return std::nullopt;

    char request[kHeaderLength];
    std::memcpy(request, kMagic, kMagicLength);
    qToUnaligned<quint32>(0, request + kMagicLength);
    qToUnaligned<quint32>(kGetWorkspaces, request + kMagicLength + 4);
    // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE, which
    // would by default end the program.
    if (::send(socket.fd(), request, sizeof(request), MSG_NOSIGNAL) != ssize_t(sizeof(request)))
        return std::nullopt;

    char header[kHeaderLength];
    if (!readExactly(socket.fd(), header, sizeof(header), deadline) ||
        std::memcmp(header, kMagic, kMagicLength) != 0 ||
        qFromUnaligned<quint32>(header + kMagicLength + 4) != kGetWorkspaces)
        return std::nullopt;
    const quint32 length = qFromUnaligned<quint32>(header + kMagicLength);
    // Checked before the buffer is allocated, since the length is whatever the other end claims.
    if (length > kLongestAnswer)
        return std::nullopt;
    QByteArray answer(qsizetype(length), Qt::Uninitialized);
    if (!readExactly(socket.fd(), answer.data(), length, deadline))
        return std::nullopt;
    return answer;
}

// The compositor's workspaces, on a Wayland desktop that offers sway's IPC.
std::optional<QByteArray> workspacesOfTheCompositor(int waitMs)
{
    // Tests the Qt plugin in use, not the session: under the X11 plugin on a Wayland desktop
    // nothing is asked.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return std::nullopt;
    return askWorkspaces(qgetenv("SWAYSOCK"), waitMs);
}

} // namespace

std::optional<QSize> compositorWorkArea(const QString &output, int waitMs)
{
    const std::optional<QByteArray> workspaces = workspacesOfTheCompositor(waitMs);
    if (!workspaces)
        return std::nullopt;
    return workspaceArea(*workspaces, output);
}

QString compositorOpeningOutput(int waitMs)
{
    const std::optional<QByteArray> workspaces = workspacesOfTheCompositor(waitMs);
    return workspaces ? focusedOutput(*workspaces) : QString();
}

} // namespace wq::platform
