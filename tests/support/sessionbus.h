#pragma once
// A D-Bus session bus of the test's own, for the tests that read the
// programs through the accessibility bus: dbus-daemon, which starts the
// accessibility bus launcher (and through it the registry) when the first
// client asks for it.

#include <QString>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// The daemon goes with the test, also when the test crashes.
class SessionBus {
public:
    ~SessionBus() { stop(); }

    QString start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return QStringLiteral("no pipe for dbus-daemon");
        const pid_t pid = fork();
        if (pid < 0)
            return QStringLiteral("cannot fork for dbus-daemon");
        if (pid == 0) {
            close(fds[0]);
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", ("--print-address=" + fd).c_str(),
                   static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        m_pid = pid;
        std::string address;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            address += c;
        }
        close(fds[0]);
        if (address.empty())
            return QStringLiteral("dbus-daemon did not start (is dbus-daemon installed? scripts/setup installs it)");
        m_address = QString::fromStdString(address);
        return QString();
    }

    void stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

    QString address() const { return m_address; }

private:
    pid_t m_pid = -1;
    QString m_address;
};
