// The Linux implementations of the platform services.

#include "app_fixture.h"
#include "task_runner.h"

#include "linux/autostart_xdg.h"
#include "linux/preferences_qsettings.h"
#include "linux/secure_store_keychain.h"
#include "linux/simple_services.h"
#include "main_window.h"
#include "platform/platform.h"
#include "register_services.h"
#include "single_instance.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvo;

// Exercises the Linux platform services through the interfaces the rest of the program uses. The
// window tests build a real main window, register the services on it and then work through the
// window manager taken from the registry. The others construct one service directly, over a
// temporary directory or the system clipboard, and check what it returns together with what it
// leaves behind. The registry is shared by all the tests, so it is emptied before and after each
// one.
class RunnerLinuxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The runner registers its own services here, in place of the fakes.
    void init()
    {
        test::resetApp();
        // Comes after resetApp, so that no service registered there survives into the test.
        platform::Registry::reset();
    }
    // Its window must go while the application still exists.
    void cleanup() { platform::Registry::reset(); }

    void registrationOrder()
    {
        QTemporaryDir home;
        // Must be set before the services are registered, so that configuration looked up through
        // this variable lands in the temporary directory and not in the user's own.
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        auto* window = new runner::MainWindow;
        runner::registerPlatformServices(window);
        using S = platform::Service;
        // The list comparison is exact: a missing, extra or swapped service fails it, so a change
        // to the order of registration has to be repeated here.
        const QList<S> expected{S::fileDialogs, S::notifications, S::packageInfo, S::clipboardImages,
                                S::screenInfo, S::preferences, S::tray, S::windowManager,
                                S::secureStore, S::launchAtLogin, S::clipboardText};
        QCOMPARE(platform::Registry::registrationOrder(), expected);
        QVERIFY(platform::Registry::windowManager());
        QVERIFY(platform::Registry::tray());
    }

    void windowHonoursMinimumSizeAndOptions()
    {
        auto* window = new runner::MainWindow;
        runner::registerPlatformServices(window);
        auto* wm = platform::Registry::windowManager();
        bool shown = false;
        platform::WindowOptions options;
        // The callback captures locals by reference, so it has to run before this function
        // returns; the QTRY_VERIFY below turns the event loop until it has.
        wm->waitUntilReadyToShow(options, [&] {
            wm->show();
            shown = true;
        });
        QVERIFY(!shown);  // never synchronous: start-up goes on first
        QTRY_VERIFY(shown);
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(window->windowTitle(), QStringLiteral("ORVO"));
        QCOMPARE(window->minimumSize(), QSize(360, 600));
        // Deliberately below the 360 x 600 minimum: Qt clamps the request, so 100 x 100 must come
        // out no smaller than the minimum on both sides.
        window->resize(100, 100);
        QVERIFY(window->width() >= 360);
        QVERIFY(window->height() >= 600);
    }

    void closeIsInterceptedWhilePrevented()
    {
        auto* window = new runner::MainWindow;
        runner::registerPlatformServices(window);
        auto* wm = platform::Registry::windowManager();
        wm->show();
        QSignalSpy requested(wm, &platform::WindowManager::closeRequested);
        wm->setPreventClose(true);
        // QWidget::close returns false when the close event was ignored, which is how the refusal
        // shows here.
        QVERIFY(!window->close());
        QCOMPARE(requested.count(), 1);
        // Comparing with a filled optional also fails on an empty one, so "state unknown" does not
        // pass for visible.
        QCOMPARE(wm->isVisible(), std::optional<bool>(true));
        wm->setPreventClose(false);
        QVERIFY(window->close());
        // Still 1: the close that went through must not ask again, so the signal belongs to
        // refused closes only.
        QCOMPARE(requested.count(), 1);
    }

    void dragAreaDoubleClickTogglesMaximised()
    {
        auto* window = new runner::MainWindow;
        runner::registerPlatformServices(window);
        auto* wm = platform::Registry::windowManager();
        auto* root = new QWidget;
        auto* strip = new QWidget(root);
        strip->setGeometry(0, 0, 400, 40);
        wm->setContent(root);
        // The strip is a child of the content, not the window itself, so the double clicks below
        // reach the window manager only through this registration.
        wm->setDragArea(strip);
        window->resize(800, 700);
        wm->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(wm->isMaximized(), std::optional<bool>(false));
        // The point is in the strip's own coordinates, inside its 400 x 40 area. The state is then
        // polled, because the window system may apply it later.
        QTest::mouseDClick(strip, Qt::LeftButton, {}, QPoint(100, 20));
        QTRY_COMPARE(wm->isMaximized(), std::optional<bool>(true));
        QTest::mouseDClick(strip, Qt::LeftButton, {}, QPoint(100, 20));
        QTRY_COMPARE(wm->isMaximized(), std::optional<bool>(false));
    }

    void keychainWithoutKeyringKeepsTokensInMemory()
    {
        // No session bus: the keyring is out of reach, as on a bare server or a fresh CI box.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvo-test-bus");
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("prefs.ini"));
        // Gives the secure store a preference store to reach through the registry, so that a token
        // saved there would show up in this file.
        platform::Registry::registerPreferences(std::make_unique<runner::QSettingsPreferenceStore>(ini));

        runner::KeychainSecureStore store(QStringLiteral("ORVO-test"));
        QVERIFY(test::runTask(store.write(QStringLiteral("orvo_token"), QStringLiteral("secret-token-123"))));
        // The write above reported success although the keyring could not be reached; this
        // confirms that the memory fallback took it.
        QVERIFY(store.usingMemory());
        QCOMPARE(test::runTask(store.read(QStringLiteral("orvo_token"))), std::optional<QString>(QStringLiteral("secret-token-123")));
        QVERIFY(test::runTask(store.remove(QStringLiteral("orvo_token"))));
        // A removed token reads as an empty optional, which is different from a stored empty
        // string.
        QCOMPARE(test::runTask(store.read(QStringLiteral("orvo_token"))), std::optional<QString>());

        // Nothing secret reached the preference file.
        platform::Registry::reset();
        // Read only after the registry reset, since QSettings may hold changes back until it is
        // synced or destroyed.
        QFile file(ini);
        if (file.open(QIODevice::ReadOnly))
            QVERIFY(!file.readAll().contains("secret-token-123"));
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    void preferencesRoundTrip()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("prefs.ini"));
        {
            // The inner scope destroys this store before the file is opened again, so the values
            // below come from disk and not from a live object.
            runner::QSettingsPreferenceStore store(ini);
            store.setValue(QStringLiteral("orvo_lang"), QStringLiteral("ru"));
            store.setValue(QStringLiteral("orvo_last_toasted_notification_id"), 42);
            store.setValue(QStringLiteral("orvo_theme_name"), QStringLiteral("nord"));
            store.remove(QStringLiteral("orvo_theme_name"));
        }
        runner::QSettingsPreferenceStore reopened(ini);
        QCOMPARE(reopened.value(QStringLiteral("orvo_lang")).toString(), QStringLiteral("ru"));
        QCOMPARE(reopened.value(QStringLiteral("orvo_last_toasted_notification_id")).toInt(), 42);
        QVERIFY(!reopened.contains(QStringLiteral("orvo_theme_name")));
    }

    // The text clipboard is the system's: what it writes others read, and what others put
    // there it reads; a picture on the clipboard reads as no text.
    void clipboardTextIsTheSystems()
    {
        runner::QtClipboardText clipboard;
        clipboard.writeText(QStringLiteral("Բարև, +374 91 000001"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Բարև, +374 91 000001"));
        QGuiApplication::clipboard()->setText(QStringLiteral("copied elsewhere"));
        QCOMPARE(clipboard.readText(), QStringLiteral("copied elsewhere"));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QGuiApplication::clipboard()->setImage(image);
        QCOMPARE(clipboard.readText(), QString());
        QVERIFY(runner::QtClipboardImages().readImagePng().has_value());
    }

    void autostartExecQuoting_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/orvo_app" << "\"/usr/bin/orvo_app\"";
        QTest::newRow("space") << "/opt/My Apps/orvo_app" << "\"/opt/My Apps/orvo_app\"";
        // Two layers of escaping add up: quoting the argument turns the quote into \", then the
        // desktop entry's string rules double that backslash, giving \\" in the file.
        QTest::newRow("quote") << "/opt/a\"b/orvo_app" << "\"/opt/a\\\\\"b/orvo_app\"";
        QTest::newRow("dollar and backtick") << "/opt/$x`y`/orvo" << "\"/opt/\\\\$x\\\\`y\\\\`/orvo\"";
        // The same two layers on one backslash: quoting makes it two, the string rules make it
        // four.
        QTest::newRow("backslash") << "/opt/a\\b" << "\"/opt/a\\\\\\\\b\"";
        // A single percent sign starts a field code in an Exec line, so a literal one is doubled.
        QTest::newRow("percent") << "/opt/100%/orvo" << "\"/opt/100%%/orvo\"";
        // An empty result stands for refusal; a line break would end the Exec line early and start
        // another one in the entry.
        QTest::newRow("newline refused") << "/opt/a\nb" << "";
    }
    void autostartExecQuoting()
    {
        QFETCH(QString, path);
        QFETCH(QString, exec);
        QCOMPARE(runner::XdgAutostart::execValue(path), exec);
    }

    void autostartEntryRoundTrip()
    {
        QTemporaryDir home;
        runner::XdgAutostart autostart(home.path());
        autostart.setup(QStringLiteral("ORVO"), QStringLiteral("/opt/ORVO Suite/orvo_app"));
        // setup only records the name and path; the entry counts as enabled after
        // setEnabled(true).
        QCOMPARE(autostart.isEnabled(), std::optional<bool>(false));
        QVERIFY(autostart.setEnabled(true));
        QCOMPARE(autostart.isEnabled(), std::optional<bool>(true));
        QFile entry(autostart.entryPath());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QByteArray text = entry.readAll();
        // The trailing newline in the match proves that nothing follows the quoted path. The space
        // in the path needs the quotes but no escape.
        QVERIFY(text.contains("Exec=\"/opt/ORVO Suite/orvo_app\"\n"));
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(autostart.setEnabled(false));
        QCOMPARE(autostart.isEnabled(), std::optional<bool>(false));
    }

    void autostartWithoutProgramPathFails()
    {
        QTemporaryDir home;
        runner::XdgAutostart autostart(home.path());
        // setup was not called, so there is no path to start: enabling must report failure and
        // leave no entry that counts as enabled.
        QVERIFY(!autostart.setEnabled(true));
        QCOMPARE(autostart.isEnabled(), std::optional<bool>(false));
    }

    // A second launch brings the running copy forward and ends; once the first is gone, the
    // next launch runs.
    void oneRunningCopy()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("orvo.socket"));
        auto first = std::make_unique<runner::SingleInstance>(name);
        QVERIFY(first->claim(1000));
        // Attached before the second launch, or its request could be missed.
        QSignalSpy asked(first.get(), &runner::SingleInstance::activationRequested);
        runner::SingleInstance second(name);
        QVERIFY(!second.claim(1000));
        // Both copies live in this one process, so the request arrives only once the event loop
        // turns; hence the polling.
        QTRY_COMPARE(asked.size(), 1);

        // The second copy is still alive here, so the third claim also shows that a refused copy
        // does not keep the name.
        first.reset();
        runner::SingleInstance third(name);
        QVERIFY(third.claim(1000));
    }

    // The socket of a copy that crashed is taken over.
    void staleSocketTakenOver()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("orvo.socket"));
        QFile stale(name);
        // An ordinary empty file takes the place of the leftover socket: the name exists, but
        // nobody answers on it.
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        runner::SingleInstance instance(name);
        QVERIFY(instance.claim(1000));
        QSignalSpy asked(&instance, &runner::SingleInstance::activationRequested);
        runner::SingleInstance later(name);
        // Winning the claim is not enough: the new owner must also be listening, so a later launch
        // has to be refused and its request has to arrive.
        QVERIFY(!later.claim(1000));
        QTRY_COMPARE(asked.size(), 1);
    }
};

// Creates the application object before the tests run, which the widgets and the clipboard need.
// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(RunnerLinuxTest)
#include "test_runner_linux.moc"
