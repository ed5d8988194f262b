#include "app/lmcommandline.h"

#include "app/lmbuildinfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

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
{
    const QString first = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    program = (first.isEmpty() ? QStringLiteral("scopora") : first).toLocal8Bit();
    parse(arguments.isEmpty() ? QStringList{QString::fromLocal8Bit(program)} : arguments);
}

void LmCommandLine::parse(const QStringList& arguments)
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
    std::FILE* stream = what == Action::Error ? stderr : stdout;
    std::fwrite(out.constData(), 1, size_t(out.size()), stream);
    std::fflush(stream);
    return what == Action::Error ? kUsageError : 0;
}
