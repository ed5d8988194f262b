#ifndef LMCOMMANDLINE_H
#define LMCOMMANDLINE_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's command line, read before any application object exists: answering
// --help or --version, or refusing an unknown option, must not need a display. The
// toolkit's own options (-platform, -style, -session, ...) are accepted and left to the
// application object, which reads them from argv itself.
class LmCommandLine
{
public:
    enum class Action { Run, Help, Version, Error };

    LmCommandLine(int argc, char** argv);
    explicit LmCommandLine(const QStringList& arguments);

    Action action() const { return what; }

    // What to print for Help, Version and Error; empty for Run.
    QString text() const;

    // Prints the text (help and version on standard output, an error on standard error)
    // and gives the exit status; only for an action other than Run.
    int answer() const;

    static constexpr int kUsageError = 2;

private:
    void parse(const QStringList& arguments);

    Action what = Action::Run;
    QByteArray program;
    QString error;
};

#endif
