// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VIRTUALXSERVER_H
#define VIRTUALXSERVER_H

#include <QByteArray>

#include <csignal>
#include <cstdlib>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// A virtual X server of the given screen ("1920x1080x24"), on a free display that it picks
// itself, for the tests that send real X input.
class VirtualXServer
{
public:
    ~VirtualXServer() { stop(); }

    bool start(const char* screen)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        pid = ::fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            // It goes when the test goes, however the test ends.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::close(fds[0]);
            const QByteArray fd = QByteArray::number(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", screen,
                     "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(fds[1]);
        QByteArray number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number.append(c);
        ::close(fds[0]);
        if (number.isEmpty())
            return false;
        display = ":" + number;
        return true;
    }

    void stop()
    {
        if (pid <= 0)
            return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }

    QByteArray display;

private:
    pid_t pid = -1;
};

#endif
