// The tray's quit command ends the real program (its own runner and platform services, in a
// process of its own) whatever state the window is in, closed to the tray included.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class RunnerQuitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void quitEndsTheProgram_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("window shown") << "shown";
        QTest::newRow("closed to the tray") << "hidden";
        QTest::newRow("minimised") << "minimized";
    }
    void quitEndsTheProgram()
    {
        QFETCH(QString, mode);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        // No keyring and no desktop bus: nothing of the user's session is touched, and tokens
        // (there are none: no saved session) would stay in memory.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/orvo-test-bus"));

        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(ORVO_QUIT_PROBE), {mode});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        // The probe quits as soon as the window and the tray menu are up; a program that does
        // not end by itself is the fault, and runs into this limit.
        const bool ended = program.waitForFinished(60000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        QVERIFY2(ended, "the program kept running after Quit");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(RunnerQuitTest)
#include "test_runner_quit.moc"
