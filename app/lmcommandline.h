#ifndef LMCOMMANDLINE_H
#define LMCOMMANDLINE_H

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The program's command line, read before any application object exists: answering
// --help or --version, or refusing an unknown option, must not need a display. The
// toolkit's own options (-platform, -style, -session, ...) are accepted and left to the
// application object, which reads them from argv itself.
//
// A run with no display to be had (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM, no
// -platform or -display) is NoDisplay: the toolkit would abort the program there with a
// message that points at a broken installation.
class LmCommandLine
{
public:
    enum class Action { Run, Help, Version, Error, NoDisplay };

    // Both without an environment read the process's own.
    LmCommandLine(int argc, char** argv);
    explicit LmCommandLine(const QStringList& arguments);
    LmCommandLine(const QStringList& arguments, const QProcessEnvironment& environment);

    Action action() const { return what; }

    // What to print for Help, Version, Error and NoDisplay; empty for Run.
    QString text() const;

    // Prints the text (help and version on standard output, an error or the missing
    // display on standard error) and gives the exit status; only for an action other
    // than Run.
    int answer() const;

    static constexpr int kNoDisplay = 1;
    static constexpr int kUsageError = 2;

private:
    void parse(const QStringList& arguments, const QProcessEnvironment& environment);

    Action what = Action::Run;
    QByteArray program;
    // The command as it was started, for the hint that starts it under a virtual display.
    QString command;
    QString error;
};

#endif
