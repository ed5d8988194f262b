#include "app/lmcommandline.h"

#include "app/lmbuildinfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace {
const QString kDescription = QStringLiteral(
    "Learn about microscopes, and take, annotate and keep pictures with a USB microscope camera.");

// The toolkit's own options, read by the application object from argv: the first take a
// value, the second stand alone. A session manager restarts the program with -session.
const char* const kToolkitValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowtitle", "title", "qwindowicon", "icon", "session", "style", "stylesheet", "display",
    "name", "visual", "qmljsdebugger"};
const char* const kToolkitFlagOptions[] = {
    "reverse", "testability", "widgetcount", "nograb", "dograb", "sync"};

struct Options
{
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Displays this help and exits.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Displays the version and exits.")};
};

void setUp(QCommandLineParser& parser, const Options& options)
{
    // Like the toolkit, take -platform as well as --platform.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(kDescription);
    parser.addOption(options.help);
    parser.addOption(options.version);
    for (const char* name : kToolkitValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kToolkitFlagOptions) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The toolkit picks its platform from these, and the X11 and Wayland ones find their
// server through the first two; an empty value counts as unset, as it does for them.
bool displayNamed(const QCommandLineParser& parser, const QProcessEnvironment& environment)
{
    if (parser.isSet(QStringLiteral("platform")) || parser.isSet(QStringLiteral("display")))
        return true;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!environment.value(QString::fromLatin1(name)).isEmpty())
            return true;
    }
    return false;
}

// The command as a shell takes it back.
QString shellQuoted(const QString& word)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+:=-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QStringList argumentList(int argc, char** argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    return list;
}
} // namespace

LmCommandLine::LmCommandLine(int argc, char** argv) : LmCommandLine(argumentList(argc, argv)) {}

LmCommandLine::LmCommandLine(const QStringList& arguments)
    : LmCommandLine(arguments, QProcessEnvironment::systemEnvironment())
{
}

LmCommandLine::LmCommandLine(const QStringList& arguments, const QProcessEnvironment& environment)
{
    const QString first = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    program = (first.isEmpty() ? QStringLiteral("scopora") : first).toLocal8Bit();
    command = first.isEmpty() ? QString::fromLocal8Bit(program) : arguments.first();
    parse(arguments.isEmpty() ? QStringList{QString::fromLocal8Bit(program)} : arguments, environment);
}

void LmCommandLine::parse(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QCommandLineParser parser;
    const Options options;
    setUp(parser, options);
    if (!parser.parse(arguments)) {
        what = Action::Error;
        error = parser.errorText();
    } else if (parser.isSet(options.help)) {
        what = Action::Help;
    } else if (parser.isSet(options.version)) {
        what = Action::Version;
    } else if (!parser.positionalArguments().isEmpty()) {
        // The program opens no files; a stray word is more likely a mistyped option.
        what = Action::Error;
        error = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
    } else if (!displayNamed(parser, environment)) {
        what = Action::NoDisplay;
    }
}

QString LmCommandLine::text() const
{
    const QString name = QString::fromLocal8Bit(program);
    switch (what) {
    case Action::Run:
        return QString();
    case Action::Version:
        return QStringLiteral("%1 %2\n").arg(get__APP_NAME(), get__APP_VERSION());
    case Action::Error:
        return QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(name, error);
    case Action::NoDisplay:
        return QStringLiteral("%1: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                              "start it in a desktop session, or under a virtual X server: "
                              "xvfb-run -s '-screen 0 1920x1080x24' %2\n")
            .arg(name, shellQuoted(command));
    case Action::Help:
        break;
    }
    // The parser writes its usage line from the application object's arguments. None
    // exists yet when the program answers; a core one needs no display.
    QCommandLineParser parser;
    const Options options;
    setUp(parser, options);
    QString help;
    if (QCoreApplication::instance()) {
        help = parser.helpText();
    } else {
        QByteArray argv0 = program;
        char* argv[] = {argv0.data(), nullptr};
        int argc = 1;
        const QCoreApplication core(argc, argv);
        help = parser.helpText();
    }
    // The usage line names the command by its name alone, wherever it was started from.
    return QStringLiteral("Usage: %1 [options]").arg(name) + help.mid(help.indexOf(QLatin1Char('\n')));
}

int LmCommandLine::answer() const
{
    const QByteArray out = text().toLocal8Bit();
    const bool failed = what == Action::Error || what == Action::NoDisplay;
    std::FILE* stream = failed ? stderr : stdout;
    std::fwrite(out.constData(), 1, size_t(out.size()), stream);
    std::fflush(stream);
    if (what == Action::Error)
        return kUsageError;
    return what == Action::NoDisplay ? kNoDisplay : 0;
}
