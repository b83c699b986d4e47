#pragma once
// A private X server for the tests that need a real one: Xvfb on a display
// it picks itself (-displayfd), with no other client, so that nothing owns
// the clipboard and no window manager is there. xvfbMain runs a test object
// on it with the xcb platform; where no Xvfb starts, on the offscreen
// platform, and the test skips with the reason it finds in noDisplay().

#include <QApplication>
#include <QString>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xvfb {

namespace detail {
inline pid_t g_server = -1;
inline QString g_noDisplay;
} // namespace detail

// Empty when the tests run on the private X server; otherwise why not.
inline const QString &noDisplay()
{
    return detail::g_noDisplay;
}

// Starts Xvfb and points DISPLAY at it. Returns why it could not.
inline QString start()
{
    int fds[2];
    if (pipe(fds) != 0)
        return QStringLiteral("no pipe for Xvfb");
    const pid_t pid = fork();
    if (pid < 0)
        return QStringLiteral("cannot fork for Xvfb");
    if (pid == 0) {
        close(fds[0]);
        // The server goes with the test, also when the test crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Its output would keep the test's output open after the test.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1024x768x24",
               static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    detail::g_server = pid;
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty())
        return QStringLiteral("Xvfb did not start (is it installed? scripts/setup installs it)");
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return QString();
}

inline void stop()
{
    if (detail::g_server > 0) {
        kill(detail::g_server, SIGTERM);
        waitpid(detail::g_server, nullptr, 0);
        detail::g_server = -1;
    }
}

// The main function of a test that runs on the private X server.
template <class Test>
int xvfbMain(int argc, char **argv)
{
    detail::g_noDisplay = start();
    qputenv("QT_QPA_PLATFORM", detail::g_noDisplay.isEmpty() ? "xcb" : "offscreen");
    int status;
    {
        QApplication app(argc, argv);
        Test test;
        status = QTest::qExec(&test, argc, argv);
    }
    stop();
    return status;
}

} // namespace xvfb
