// The settings page: the server check's texts, the company form's save, the page's sections by
// permission, the appearance marks, the desktop switches and a language switch.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "config/server_config.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/home/company_form_sheet.h"
#include "screens/home/settings_screen.h"
#include "screens/home/settings_state.h"
#include "services/desktop_integration.h"
#include "state/app_state.h"
#include "theme/theme.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/snack_bar.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QToolButton>
#include <QtTest>

using namespace orvo;

// Drives the settings page and its company form against one development server, checking both what
// the user sees and what the server receives. Before each test and each data row, init() resets
// the app, signs in and clears the server's request log, so a test can count requests and plant
// answers without leftovers. Asynchronous work is started by a direct call or by a simulated
// click, then run to its end by test::runTask or awaited by a QTRY_ macro before widgets are read
// by object name through child(). Effects on the host, such as launch at login and stored
// preferences, land in m_fakes.
class SettingsScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Assigned anew by init(). Tests use it both ways: they set launchAtLogin before or during a
    // test and read back what the app wrote to launchAtLogin and preferences.
    test::Fakes m_fakes;

    // Searches all descendants and gives null when the name or the type does not match. Callers
    // use the result at once, so the warning names the missing widget before a null pointer ends
    // the run. Look a widget up again after a state change, as a rebuild of the page can replace
    // it.
    template <typename W>
    static W* child(QWidget* in, const char* name)
    {
        auto* found = in->findChild<W*>(QString::fromLatin1(name));
        if (!found)
            qWarning("no child %s", name);
        return found;
    }

private Q_SLOTS:
    // Runs once before the tests; when it fails, Qt Test runs none of them, so a server that did
    // not start gives one clear error.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        m_fakes = test::resetApp(m_server);
        QVERIFY(test::signInAt(m_server));
        // Has to come after the sign-in, so that the requests made by signing in are not counted
        // as the test's own.
        m_server.control("clear-requests");
        // The tests compare English texts, and languageSwitchRelabelsAtOnce() leaves Russian
        // behind, so the language is set each time.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    void serverCheck_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("with a version") << QJsonObject{{"success", true}, {"api_version", "2.4"}} << QString::fromUtf8("Connected ✓  (API v2.4)");
        // An answer without api_version still counts as success; "?" takes the place of the
        // number.
        QTest::newRow("without a version") << QJsonObject{{"success", true}} << QString::fromUtf8("Connected ✓  (API v?)");
    }
    void serverCheck()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, text);
        test::plantAnswer(m_server, QStringLiteral("/api/v1/app/ping"), answer);
        SettingsState state;
        // A QCoro task starts running when it is called and returns at its first suspension, so
        // testing() is already true on the next line, before the event loop has turned.
        QCoro::Task<> checking = state.testConnection();
        QVERIFY(state.testing());
        test::runTask(std::move(checking));
        // value_or makes a missing result an empty string, which fails the comparison instead of
        // throwing.
        QCOMPARE(state.testResult().value_or(QString()), text);
        QVERIFY(state.testSucceeded());
        QVERIFY(!state.testing());
    }

    void unreachableServerFails()
    {
        // Finds an address where nothing listens: the system picks a free port, the port is read
        // while the probe still listens, and closing it makes a later connection fail at once with
        // a refusal instead of a slow timeout.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        config::setServerOriginForTesting(QStringLiteral("http://127.0.0.1:%1").arg(port));
        test::runTask(ApiClient::instance().init());
        auto window = test::makeWindow();
        // The window is the parent and deletes the screen with itself. No layout places the
        // screen, so its geometry is set by hand.
        auto* screen = new SettingsScreen(window.get());
        screen->setGeometry(window->rect());
        screen->show();
        QCOMPARE(child<QLabel>(screen, "settingsServerAddress")->text(), QStringLiteral("http://127.0.0.1:%1").arg(port));
        QTest::mouseClick(child<QToolButton>(screen, "settingsTestServer"), Qt::LeftButton);
        // The result label appears only after the check has ended. Plain findChild is polled here
        // because child() would print a warning on every miss.
        QTRY_VERIFY(screen->findChild<QLabel*>("settingsTestResult"));
        auto* result = child<QLabel>(screen, "settingsTestResult");
        QCOMPARE(result->text(), QStringLiteral("Failed: Cannot reach server: Connection refused"));
        QCOMPARE(result->property("tone").toString(), QStringLiteral("danger"));
        // A failed check must leave the button usable for another try.
        QVERIFY(child<QToolButton>(screen, "settingsTestServer")->isEnabled());
    }

    void companyFormSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("sent");
        // Three spaces are trimmed to nothing, so the save is refused before a request is made.
        QTest::newRow("blank name") << "   " << false;
        QTest::newRow("a name") << "  Ararat Trade " << true;
    }
    void companyFormSave()
    {
        QFETCH(QString, name);
        QFETCH(bool, sent);
        // Seeds two values that are not strings: the number 5 is read as the text "5", the null as
        // an empty field.
        CompanyFormState form(QJsonObject{{"company_name", "Old"}, {"website", 5}, {"industry", QJsonValue::Null}});
        QCOMPARE(form.website, QStringLiteral("5"));
        QCOMPARE(form.industry, QString());
        form.name = name;
        form.website = QStringLiteral(" https://ararat.example ");
        QSignalSpy messages(&form, &CompanyFormState::message);
        const bool saved = test::runTask(form.save());
        QCOMPARE(saved, sent);
        test::runTask(ApiClient::instance().ping());  // marks the end of what the save sent
        const QList<QJsonObject> puts = test::requestsTo(m_server, QStringLiteral("/api/v1/company/profile"));
        QCOMPARE(puts.size(), sent ? 1 : 0);
        if (!sent) {
            QCOMPARE(messages.size(), 1);
            // The first index picks the emission, the second its argument.
            QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Company name: Required"));
            return;
        }
        // All three keys, trimmed, the empty one included.
        QCOMPARE(puts.first().value("body").toObject(),
                 (QJsonObject{{"company_name", "Ararat Trade"}, {"website", "https://ararat.example"}, {"industry", ""}}));
        // Reads the profile back, which shows that the server stored the trimmed name and did not
        // merely receive it.
        const QJsonObject stored = test::runTask(ApiClient::instance().get(QStringLiteral("/company/profile")));
        QCOMPARE(stored.value("data").toObject().value("company_name").toString(), QStringLiteral("Ararat Trade"));
    }

    void refusedSaveKeepsTheForm()
    {
        auto window = test::makeWindow();
        // Plants the refusal before the form exists; its error text is what the snack bar must
        // show later.
        m_server.control("fail-next", {{"status", 400}, {"path", "/company/profile"},
                                       {"body", QJsonObject{{"success", false}, {"error", "Name taken"}}}});
        auto* form = new CompanyFormSheet(QJsonObject{{"company_name", "Old"}}, window.get());
        form->show();
        auto* name = child<QLineEdit>(form, "companyName");
        name->clear();
        QTest::keyClicks(name, QStringLiteral("New name"));
        // Holds the answer back for 200 ms, so the save is still under way when the button and the
        // spinner are read straight after the click. It names the same path as the planted
        // failure, so the one save meets both.
        m_server.control("delay-next", {{"ms", 200}, {"path", "/company/profile"}});
        QTest::mouseClick(child<QPushButton>(form, "companySave"), Qt::LeftButton);
        // While it saves the button waits and a spinner turns.
        QVERIFY(!child<QPushButton>(form, "companySave")->isEnabled());
        QVERIFY(child<QWidget>(form, "companySaving")->isVisible());
        // The message marks the end of the save; the checks after it rely on that to find the
        // spinner gone and the button enabled again.
        QTRY_COMPARE(SnackBarHost::of(window.get())->text(), QStringLiteral("Name taken"));
        QVERIFY(!child<QWidget>(form, "companySaving")->isVisible());
        QCOMPARE(name->text(), QStringLiteral("New name"));
        QVERIFY(child<QPushButton>(form, "companySave")->isEnabled());
    }

    void companyEditOpensWithTheProfile()
    {
        QJsonObject seeded{{"company_name", "Seeded Co"}, {"website", "https://seeded.example"}, {"industry", "Retail"}};
        // Gives the profile known values for the second opening to show.
        test::runTask(ApiClient::instance().put(QStringLiteral("/company/profile"), seeded));
        auto window = test::makeWindow();
        auto* screen = new SettingsScreen(window.get());
        screen->setGeometry(window->rect());
        screen->show();
        // A failing read still opens the form, empty.
        m_server.control("fail-next", {{"status", 500}, {"path", "/company/profile"}});
        // editCompany() does not finish while its sheet is open, so the task is kept and the test
        // goes on. Passing it to runTask here would wait for a sheet that nobody closes.
        QCoro::Task<> editing = screen->editCompany();
        QTRY_VERIFY(ModalLayer::topmost(window.get()));
        auto* form = ModalLayer::topmost(window.get())->findChild<CompanyFormSheet*>();
        QVERIFY(form);
        QCOMPARE(child<QLineEdit>(form, "companyName")->text(), QString());
        // Closing without a value is the cancel path. It lets the first task end, which must
        // happen before the form is opened again.
        ModalLayer::topmost(window.get())->closeWithoutValue();
        test::runTask(std::move(editing));

        // The planted failure was used up by the first read, so this one gets the seeded profile.
        QCoro::Task<> again = screen->editCompany();
        QTRY_VERIFY(ModalLayer::topmost(window.get()));
        form = ModalLayer::topmost(window.get())->findChild<CompanyFormSheet*>();
        QCOMPARE(child<QLineEdit>(form, "companyName")->text(), QStringLiteral("Seeded Co"));
        QCOMPARE(child<QLineEdit>(form, "companyIndustry")->text(), QStringLiteral("Retail"));
        auto* name = child<QLineEdit>(form, "companyName");
        // The field already holds "Seeded Co", and typed keys would be added to that text.
        name->clear();
        QTest::keyClicks(name, QStringLiteral("Renamed Co"));
        QTest::mouseClick(child<QPushButton>(form, "companySave"), Qt::LeftButton);
        test::runTask(std::move(again));
        QCOMPARE(SnackBarHost::of(window.get())->text(), QStringLiteral("Profile updated"));
        // The account card follows the saved name once the bootstrap record is read again.
        QTRY_COMPARE(child<QLabel>(screen, "settingsEditCompanyTitle")->text(), QStringLiteral("Renamed Co"));
    }

    void companySectionByPermission_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("shown");
        QTest::newRow("author") << "demo@orvo.example" << "demo1234" << true;
        QTest::newRow("manager without company.edit") << "manager@orvo.example" << "manager1234" << false;
    }
    void companySectionByPermission()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, shown);
        // Replaces the session made by init() with the row's account.
        QVERIFY(test::resetAndSignIn(m_server, email, password));
        SettingsScreen screen;
        // Uses findChild directly, since a missing section is the expected outcome for the manager
        // and no cause for a warning.
        QCOMPARE(screen.findChild<QWidget*>("settingsCompany") != nullptr, shown);
        QCOMPARE(child<QLabel>(&screen, "settingsUserName")->text(), AppState::instance().bootstrap()->user.fullName());
        QCOMPARE(child<QLabel>(&screen, "settingsVersion")->text(), QStringLiteral("ORVO App 1.1.0"));
        // A refused save is the server's too.
        CompanyFormState form(QJsonObject{{"company_name", "X"}});
        QSignalSpy messages(&form, &CompanyFormState::message);
        // The form is built without the page, so the manager's save is tried even though the
        // section is hidden. It must return false with one message, while the author's returns
        // true with none.
        QCOMPARE(test::runTask(form.save()), shown);
        QCOMPARE(messages.size(), shown ? 0 : 1);
    }

    void appearanceMarks_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << "light" << false;
        QTest::newRow("dark") << "dark" << true;
        // Adds a row for each further theme, so a new one is covered without a change here.
        // "light" and "dark" are skipped because they have rows above.
        for (const AppThemeDef& def : appThemes()) {
            if (def.name != u"light" && def.name != u"dark") {
                QTest::newRow(qPrintable(def.name)) << def.name << !def.isLight;
            }
        }
    }
    void appearanceMarks()
    {
        QFETCH(QString, theme);
        QFETCH(bool, dark);
        // Set before the screen is built, so the marks are checked as first drawn. A dark theme
        // with another name must still mark the "Dark" row.
        test::runTask(AppState::instance().setTheme(theme));
        SettingsScreen screen;
        auto mark = [&screen](const char* name) { return screen.findChild<QLabel*>(QString::fromLatin1(name) + QStringLiteral("Mark")); };
        // The marked row's radio is drawn in the accent colour: its icon differs from the other's.
        QVERIFY(mark("settingsThemeDark") && mark("settingsThemeLight"));
        QCOMPARE(screen.findChild<QWidget*>("settingsThemeDark")->property("selected").toBool(), dark);
        QCOMPARE(screen.findChild<QWidget*>("settingsThemeLight")->property("selected").toBool(), !dark);
        // "Dark" always asks for the theme "dark", "Light" for "light".
        QTest::keyClick(screen.findChild<QWidget*>("settingsThemeDark"), Qt::Key_Return);
        QTRY_COMPARE(AppState::instance().themeName(), QStringLiteral("dark"));
        QTest::keyClick(screen.findChild<QWidget*>("settingsThemeLight"), Qt::Key_Return);
        QTRY_COMPARE(AppState::instance().themeName(), QStringLiteral("light"));
    }

    void launchSwitchShowsWhatTheHostReports_data()
    {
        QTest::addColumn<bool>("hostFails");
        QTest::addColumn<bool>("shown");
        QTest::newRow("host takes it") << false << true;
        QTest::newRow("host cannot") << true << false;
    }
    void launchSwitchShowsWhatTheHostReports()
    {
        QFETCH(bool, hostFails);
        QFETCH(bool, shown);
        m_fakes.launchAtLogin->enabled = false;
        auto window = test::makeWindow();
        auto* screen = new SettingsScreen(window.get());
        screen->setGeometry(window->rect());
        screen->show();
        QVERIFY(!child<QCheckBox>(screen, "settingsLaunchAtStartup")->isChecked());
        // Set only after the first check, so both rows start from a switch that is off.
        m_fakes.launchAtLogin->fails = hostFails;
        test::runTask(screen->state().setLaunchAtStartup(true));
        // The state follows the host's report, not the request: true was asked for, yet with a
        // failing host it stays false.
        QCOMPARE(screen->state().launchAtStartup(), shown);
        QTRY_COMPARE(child<QCheckBox>(screen, "settingsLaunchAtStartup")->isChecked(), shown);
        QCOMPARE(m_fakes.launchAtLogin->enabled, shown);
    }

    void launchSwitchStartsFromTheHost()
    {
        // Must precede the screen, which reads the host's setting at its start; the answer may
        // come later, hence the waiting checks.
        m_fakes.launchAtLogin->enabled = true;
        SettingsScreen screen;
        QTRY_VERIFY(screen.state().launchAtStartup());
        QTRY_VERIFY(child<QCheckBox>(&screen, "settingsLaunchAtStartup")->isChecked());
    }

    void notificationSwitch()
    {
        SettingsScreen screen;
        auto* box = child<QCheckBox>(&screen, "settingsNotifications");
        QCOMPARE(box->isChecked(), DesktopIntegration::instance().notificationsEnabled());
        // The row toggles it from the keyboard.
        QTest::keyClick(child<QWidget>(&screen, "settingsNotificationsRow"), Qt::Key_Space);
        // One toggle has to end at off, so the test relies on the reset leaving notifications on.
        QTRY_VERIFY(!DesktopIntegration::instance().notificationsEnabled());
        QCOMPARE(m_fakes.preferences->value("orvo_desktop_notifications").toBool(), false);
        // Looked up again because a rebuild may have replaced the widget behind `box`.
        QTRY_VERIFY(!child<QCheckBox>(&screen, "settingsNotifications")->isChecked());
    }

    void languageSwitchRelabelsAtOnce()
    {
        auto window = test::makeWindow();
        auto* screen = new SettingsScreen(window.get());
        screen->setGeometry(window->rect());
        screen->show();
        QCOMPARE(child<QLabel>(screen, "pageTitle")->text(), QStringLiteral("Settings"));
        QVERIFY(child<QWidget>(screen, "settingsLang_en")->property("selected").toBool());
        QWidget* russian = child<QWidget>(screen, "settingsLang_ru");
        // Focus is placed on the row first, so the last check can tell whether the relabelling
        // kept it there.
        russian->setFocus();
        QTest::keyClick(russian, Qt::Key_Return);
        QTRY_COMPARE(i18n::L10n::instance().lang(), QStringLiteral("ru"));
        QTRY_COMPARE(child<QLabel>(screen, "pageTitle")->text(), QString::fromUtf8("Настройки"));
        // tr() runs after the switch and gives the Russian text, so a label left from the English
        // page would fail.
        QCOMPARE(child<QLabel>(screen, "settingsNotificationsTitle")->text(), i18n::tr(QStringLiteral("settings.desktopNotifs")));
        QVERIFY(child<QWidget>(screen, "settingsLang_ru")->property("selected").toBool());
        QVERIFY(!child<QWidget>(screen, "settingsLang_en")->property("selected").toBool());
        // The keyboard stays where it was.
        TRY_FOCUS(child<QWidget>(screen, "settingsLang_ru"));
    }

    // A rebuild keeps the keyboard where it is: on the page's own control, or outside the page.
    void rebuildKeepsTheFocus()
    {
        auto window = test::makeWindow();
        auto* outside = new QPushButton(QStringLiteral("elsewhere"), window.get());
        auto* screen = new SettingsScreen(window.get());
        // Starts 40 pixels down, which leaves a strip at the top of the window for the outside
        // button.
        screen->setGeometry(0, 40, 900, 660);
        screen->show();
        outside->show();
        // Focus passes through the page before it leaves, so a rebuild that wrongly returned to
        // the last control used on the page would be caught.
        child<QWidget>(screen, "settingsThemeLight")->setFocus();
        outside->setFocus();
        screen->state().setNotifications(false);
        QTRY_VERIFY(!child<QCheckBox>(screen, "settingsNotifications")->isChecked());
        TRY_FOCUS(outside);

        // The second half has the focus inside the page; the control is found by name again
        // afterwards, since the rebuild may have made a new one.
        child<QWidget>(screen, "settingsThemeLight")->setFocus();
        screen->state().setNotifications(true);
        QTRY_VERIFY(child<QCheckBox>(screen, "settingsNotifications")->isChecked());
        TRY_FOCUS(child<QWidget>(screen, "settingsThemeLight"));
    }

    void cancelledSignOutKeepsTheUser()
    {
        auto window = test::makeWindow();
        auto* screen = new SettingsScreen(window.get());
        screen->setGeometry(window->rect());
        screen->show();
        QTest::mouseClick(child<QPushButton>(screen, "settingsSignOut"), Qt::LeftButton);
        QTRY_VERIFY(ModalLayer::topmost(window.get()));
        QTest::keyClick(ModalLayer::topmost(window.get()), Qt::Key_Escape);
        // Waits for the dialog to go before the status is read, so the answer to it has been
        // taken.
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        QCOMPARE(AppState::instance().status(), AuthStatus::signedIn);
    }
};

// Supplies main() with an application object. The .moc include below is needed because a Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(SettingsScreenTest)
#include "test_settings_screen.moc"
