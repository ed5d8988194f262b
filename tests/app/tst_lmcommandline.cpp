/*
 * Tests LmCommandLine, which turns an argument list and an environment into one action (run, help,
 * version, error or no display) and the text to print for it. It also runs the built program
 * without a display and checks its exit code and output. Each data function fills rows that its
 * test reads with QFETCH. The parser tests build their environment from scratch with
 * environmentOf, so the display variables of the machine running the tests cannot change the
 * result. The last test goes the other way: it copies the real environment and removes the display
 * variables.
 */
#include "app/lmbuildinfo.h"
#include "app/lmcommandline.h"
#include "tests/testtime.h"

#include <QProcess>
#include <QtTest>

class tst_LmCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void readsTheAction_data();
    void readsTheAction();
    void helpNamesTheOptions();
    void findsTheDisplay_data();
    void findsTheDisplay();
    void noDisplayShowsHowToStart_data();
    void noDisplayShowsHowToStart();
    void programAnswersWithoutDisplay_data();
    void programAnswersWithoutDisplay();
};

namespace {
// An environment holding only the given NAME=value pairs.
QProcessEnvironment environmentOf(const QStringList& pairs)
{
    // Starts empty rather than from the system environment, so only the given pairs exist.
    QProcessEnvironment environment;
    for (const QString& pair : pairs) {
        // Splits at the first '=', so a value may itself contain '='; "DISPLAY=" inserts the name
        // with an empty value, which the display rows treat as absent.
        const int at = pair.indexOf(QLatin1Char('='));
        environment.insert(pair.left(at), pair.mid(at + 1));
    }
    return environment;
}
} // namespace

void tst_LmCommandLine::readsTheAction_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("text");
    using A = LmCommandLine::Action;
    const QString version = QStringLiteral("Scopora %1\n").arg(get__APP_VERSION());
    // Appended to every usage error, so an error message has two lines; the exit-code test counts
    // them.
    const QString hint = QStringLiteral("\nTry 'scopora --help' for more information.\n");
    // No arguments at all runs the program and prints nothing.
    QTest::newRow("nothing") << QStringList{} << int(A::Run) << QString();
    QTest::newRow("help") << QStringList{"--help"} << int(A::Help) << QStringLiteral("Usage: scopora");
    QTest::newRow("-h") << QStringList{"-h"} << int(A::Help) << QStringLiteral("Usage: scopora");
    // Help is chosen whatever the order, even with --version first.
    QTest::newRow("help wins over version") << QStringList{"--version", "--help"} << int(A::Help)
                                            << QStringLiteral("Usage: scopora");
    QTest::newRow("version") << QStringList{"--version"} << int(A::Version) << version;
    QTest::newRow("-v") << QStringList{"-v"} << int(A::Version) << version;
    // The toolkit's own options go on to the application object.
    QTest::newRow("-platform value") << QStringList{"-platform", "offscreen"} << int(A::Run) << QString();
    // The toolkit's value options are accepted both as "-name value" and as "--name=value".
    QTest::newRow("--style=value") << QStringList{"--style=fusion"} << int(A::Run) << QString();
    QTest::newRow("-session value") << QStringList{"-session", "1a2b_3"} << int(A::Run) << QString();
    QTest::newRow("-reverse") << QStringList{"-reverse"} << int(A::Run) << QString();
    QTest::newRow("unknown") << QStringList{"--frobnicate"} << int(A::Error)
                             << QStringLiteral("scopora: Unknown option 'frobnicate'.") + hint;
    QTest::newRow("unknown short") << QStringList{"-x"} << int(A::Error)
                                   << QStringLiteral("scopora: Unknown option 'x'.") + hint;
    // An unknown option outranks help: one bad option makes the whole line an error.
    QTest::newRow("unknown beside help") << QStringList{"--help", "--frobnicate"} << int(A::Error)
                                         << QStringLiteral("scopora: Unknown option 'frobnicate'.") + hint;
    // A value option at the end of the list, with nothing after it, is reported as missing its
    // value.
    QTest::newRow("missing value") << QStringList{"-platform"} << int(A::Error)
                                   << QStringLiteral("scopora: Missing value after '-platform'.") + hint;
    QTest::newRow("value to a flag") << QStringList{"--version=2"} << int(A::Error)
                                     << QStringLiteral("scopora: Unexpected value after '--version'.") + hint;
    // A word without a dash is a stray argument, not an option name.
    QTest::newRow("stray word") << QStringList{"help"} << int(A::Error)
                                << QStringLiteral("scopora: Unexpected argument 'help'.") + hint;
}

void tst_LmCommandLine::readsTheAction()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, text);
    // The list is given as the program receives it, with the program path first; the rows hold
    // only what follows it.
    arguments.prepend(QStringLiteral("/usr/bin/scopora"));
    // DISPLAY is set so that rows expecting Run are not turned into NoDisplay; findsTheDisplay
    // shows that an empty environment would do so.
    const LmCommandLine commandLine(arguments, environmentOf({QStringLiteral("DISPLAY=:0")}));
    QCOMPARE(int(commandLine.action()), action);
    // The usage text is long, so only its start is checked; every other action's text is compared
    // whole.
    if (commandLine.action() == LmCommandLine::Action::Help)
        QVERIFY2(commandLine.text().startsWith(text), qPrintable(commandLine.text()));
    else
        QCOMPARE(commandLine.text(), text);
}

void tst_LmCommandLine::helpNamesTheOptions()
{
    // No environment is given; help still answers, as the "help" row of findsTheDisplay shows for
    // an empty environment.
    const QString help = LmCommandLine({QStringLiteral("scopora"), QStringLiteral("--help")}).text();
    QVERIFY2(help.startsWith(QStringLiteral("Usage: scopora [options]\n")), qPrintable(help));
    QVERIFY(help.contains(QStringLiteral("-h, --help")));
    QVERIFY(help.contains(QStringLiteral("-v, --version")));
    // The toolkit's options are accepted, not offered.
    QVERIFY(!help.contains(QStringLiteral("platform")));
}

void tst_LmCommandLine::findsTheDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("action");
    using A = LmCommandLine::Action;
    const QStringList none;
    QTest::newRow("nothing") << none << none << int(A::NoDisplay);
    QTest::newRow("a desktop's other variables")
        << none << QStringList{"HOME=/home/pupil", "XDG_SESSION_TYPE=x11", "LANG=C.UTF-8"} << int(A::NoDisplay);
    // A variable that is set but empty counts as no display.
    QTest::newRow("empty DISPLAY") << none << QStringList{"DISPLAY=", "WAYLAND_DISPLAY="} << int(A::NoDisplay);
    QTest::newRow("empty QT_QPA_PLATFORM") << none << QStringList{"QT_QPA_PLATFORM="} << int(A::NoDisplay);
    QTest::newRow("DISPLAY") << none << QStringList{"DISPLAY=:0"} << int(A::Run);
    QTest::newRow("WAYLAND_DISPLAY") << none << QStringList{"WAYLAND_DISPLAY=wayland-0"} << int(A::Run);
    QTest::newRow("QT_QPA_PLATFORM") << none << QStringList{"QT_QPA_PLATFORM=offscreen"} << int(A::Run);
    // A platform or display named on the command line counts as a display even with an empty
    // environment.
    QTest::newRow("-platform") << QStringList{"-platform", "offscreen"} << none << int(A::Run);
    QTest::newRow("--platform=") << QStringList{"--platform=vnc"} << none << int(A::Run);
    QTest::newRow("-display") << QStringList{"-display", ":1"} << none << int(A::Run);
    // -style takes a value but names no display, so it does not stop NoDisplay.
    QTest::newRow("-style alone") << QStringList{"-style", "fusion"} << none << int(A::NoDisplay);
    // What needs no display still answers.
    QTest::newRow("help") << QStringList{"--help"} << none << int(A::Help);
    QTest::newRow("version") << QStringList{"-v"} << none << int(A::Version);
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << none << int(A::Error);
}

void tst_LmCommandLine::findsTheDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, action);
    // The program path goes first, as in readsTheAction.
    arguments.prepend(QStringLiteral("/usr/bin/scopora"));
    const LmCommandLine commandLine(arguments, environmentOf(environment));
    QCOMPARE(int(commandLine.action()), action);
}

void tst_LmCommandLine::noDisplayShowsHowToStart_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("hint");
    // The expected hint is the command quoted for a POSIX shell: left as it is when it has no
    // blanks, otherwise put in single quotes. A quote inside becomes '\'' (close, escaped quote,
    // reopen), so /tmp/it's/scopora becomes '/tmp/it'\''s/scopora'.
    QTest::newRow("from the path") << QStringLiteral("scopora") << QStringLiteral("scopora");
    QTest::newRow("by its path") << QStringLiteral("/opt/scopora/bin/scopora")
                                 << QStringLiteral("/opt/scopora/bin/scopora");
    QTest::newRow("a path with blanks") << QStringLiteral("/home/pupil/my build/scopora")
                                        << QStringLiteral("'/home/pupil/my build/scopora'");
    QTest::newRow("a quote in the path") << QStringLiteral("/tmp/it's/scopora")
                                         << QStringLiteral("'/tmp/it'\\''s/scopora'");
}

// One line on standard error: what is missing and the command that starts it anyway.
void tst_LmCommandLine::noDisplayShowsHowToStart()
{
    QFETCH(QString, command);
    QFETCH(QString, hint);
    // The command is the whole argument list and the environment is empty, so nothing supplies a
    // display.
    const LmCommandLine commandLine(QStringList{command}, QProcessEnvironment());
    QCOMPARE(commandLine.action(), LmCommandLine::Action::NoDisplay);
    const QString text = commandLine.text();
    QVERIFY2(text.startsWith(QStringLiteral("scopora: no display")), qPrintable(text));
    // The message ends with a ready-to-run command that starts the program under xvfb-run with a
    // 1920x1080 screen at 24-bit depth.
    QVERIFY2(text.endsWith(QStringLiteral(": xvfb-run -s '-screen 0 1920x1080x24' %1\n").arg(hint)), qPrintable(text));
    // Exactly one newline: the message is a single line ending in '\n'.
    QCOMPARE(text.count(QLatin1Char('\n')), 1);
}

void tst_LmCommandLine::programAnswersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // Help and version exit with 0; the other two cases exit with the class's own codes, each with
    // its message on standard error.
    QTest::newRow("nothing") << QStringList{} << int(LmCommandLine::kNoDisplay) << QString()
                             << QStringLiteral("scopora: no display");
    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << QStringLiteral("Scopora %1\n").arg(get__APP_VERSION()) << QString();
    QTest::newRow("--help") << QStringList{"--help"} << 0 << QStringLiteral("Usage: scopora [options]\n")
                            << QString();
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << int(LmCommandLine::kUsageError)
                                    << QString() << QStringLiteral("scopora: Unknown option 'frobnicate'.");
}

// The program itself, started as a terminal without a desktop starts it: it ends with its
// own answer instead of the toolkit's abort.
void tst_LmCommandLine::programAnswersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // Starts from the real environment and removes only the three display variables, so the child
    // sees no display even when the tests run under one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                                QStringLiteral("QT_QPA_PLATFORM")})
        environment.remove(name);
    QProcess program;
    program.setProcessEnvironment(environment);
    // The program is expected next to the test binary.
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/scopora"), arguments);
    QVERIFY2(program.waitForFinished(LmTestTime::ms(30000)), qPrintable(program.errorString()));
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // Checked with QVERIFY2 so that a wrong code prints what the program wrote to standard error.
    QVERIFY2(program.exitCode() == exitCode, qPrintable(stdErr));
    QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
    QVERIFY2(stdErr.startsWith(err), qPrintable(stdErr));
    // startsWith an empty string always passes, so an expected empty stream is checked to be
    // wholly empty.
    if (out.isEmpty())
        QCOMPARE(stdOut, QString());
    if (err.isEmpty())
        QCOMPARE(stdErr, QString());
    else
        QCOMPARE(stdErr.count(QLatin1Char('\n')), exitCode == LmCommandLine::kNoDisplay ? 1 : 2);
}

QTEST_MAIN(tst_LmCommandLine)
#include "tst_lmcommandline.moc"
