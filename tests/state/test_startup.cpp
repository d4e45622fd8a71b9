// Start-up sequence of the library against fake platform services.

#include "app_fixture.h"
#include "task_runner.h"

#include "config/prefs.h"
#include "i18n/date_data.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "main.h"
#include "main_global.h"
#include "orvo_app.h"
#include "state/app_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace orvo;

class StartupTest : public QObject {
    Q_OBJECT
    test::Fakes m_fakes;

private Q_SLOTS:
    void init() { m_fakes = test::resetApp(); }

    void windowOptionsAndShowOrder()
    {
        test::runTask(orvo::main());

        // Start-up went all the way to the root view although the window is not ready yet.
        QVERIFY(m_fakes.window->options.has_value());
        QCOMPARE(m_fakes.window->calls.first(), QStringLiteral("waitUntilReadyToShow"));
        QVERIFY(m_fakes.window->calls.contains(QStringLiteral("setContent")));
        QVERIFY(!m_fakes.window->calls.contains(QStringLiteral("show")));
        QVERIFY(m_fakes.window->content);

        const auto& o = *m_fakes.window->options;
        QCOMPARE(o.size, QSize(1440, 880));
        QCOMPARE(o.minimumSize, QSize(360, 600));
        QVERIFY(o.center);
        QVERIFY(o.hideTitleBar);
        QVERIFY(o.transparentBackground);
        QCOMPARE(o.title, QStringLiteral("ORVO"));

        m_fakes.window->becomeReady();
        const QStringList calls = m_fakes.window->calls;
        const auto show = calls.indexOf(QStringLiteral("show"));
        const auto focus = calls.indexOf(QStringLiteral("focus"));
        QVERIFY(show > 0);
        QVERIFY(focus > show);
    }

    void readyBeforeContentStillShows()
    {
        m_fakes.window->ready = true;  // the window is ready at once
        test::runTask(orvo::main());
        QCOMPARE(m_fakes.window->calls.mid(0, 3),
                 (QStringList{QStringLiteral("waitUntilReadyToShow"), QStringLiteral("show"), QStringLiteral("focus")}));
    }

    void dateDataAndLanguage_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing stored") << QVariant() << "hy";
        QTest::newRow("english") << QVariant(QStringLiteral("en")) << "en";
        QTest::newRow("russian") << QVariant(QStringLiteral("ru")) << "ru";
        QTest::newRow("unknown") << QVariant(QStringLiteral("fr")) << "hy";
    }
    void dateDataAndLanguage()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        if (stored.isValid())
            m_fakes.preferences->setValue(QStringLiteral("orvo_lang"), stored);
        i18n::DateData::reset();
        test::runTask(orvo::main());
        QCOMPARE(i18n::L10n::instance().lang(), expected);
        // Nothing on the sign-in form shows a date: no language's date data load before it.
        for (const auto& l : i18n::languages())
            QVERIFY2(!i18n::DateData::isLoaded(l.code), qPrintable(l.code));
        // The first date formatted loads the current language's data, and only those.
        const QDateTime moment(QDate(2025, 3, 5), QTime(10, 7));
        QVERIFY(i18n::fmtDate(moment).contains(QStringLiteral("2025")));
        for (const auto& l : i18n::languages())
            QCOMPARE(i18n::DateData::isLoaded(l.code), l.code == expected);
        // The skeletons the date formatters use resolve to real patterns in every language, each
        // language's data loaded on its first use.
        QVERIFY(i18n::DateData::load(QStringLiteral("hy")) && i18n::DateData::load(QStringLiteral("ru")));
        QVERIFY(!i18n::DateData::pattern(QStringLiteral("hy"), QStringLiteral("yMMMd")).isEmpty());
        QVERIFY(i18n::DateData::pattern(QStringLiteral("ru"), QStringLiteral("MMMd")).contains(QLatin1Char('d')));
    }

    void toolkitLocaleStaysUsEnglish()
    {
        m_fakes.preferences->setValue(QStringLiteral("orvo_lang"), QStringLiteral("ru"));
        test::runTask(orvo::main());
        QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
    }

    void rootShowsSpinnerUntilStatusKnown()
    {
        test::runTask(orvo::main());
        auto* root = qobject_cast<OrvoApp*>(m_fakes.window->content.data());
        QVERIFY(root);
        // Without a saved session the status settles as signed out.
        QTRY_COMPARE(root->currentPageName(), QStringLiteral("login"));
    }

    // A language switch relabels the page on show in place: the form keeps what was typed, and
    // every text is in the new language.
    void languageSwitchKeepsTheSignInPage()
    {
        test::runTask(orvo::main());
        auto* root = qobject_cast<OrvoApp*>(m_fakes.window->content.data());
        QVERIFY(root);
        root->resize(1000, 700);
        root->show();
        QVERIFY(QTest::qWaitForWindowActive(root));
        QTRY_COMPARE(root->currentPageName(), QStringLiteral("login"));
        QPointer<QWidget> page = root->findChild<QWidget*>(QStringLiteral("login"));
        auto* email = root->findChild<QLineEdit*>(QStringLiteral("email"));
        auto* emailLabel = root->findChild<QLabel*>(QStringLiteral("emailLabel"));
        auto* button = root->findChild<QPushButton*>(QStringLiteral("signIn"));
        QVERIFY(page && email && emailLabel && button);
        QCOMPARE(i18n::L10n::instance().lang(), QStringLiteral("hy"));
        QCOMPARE(emailLabel->text(), i18n::tr(QStringLiteral("login.email")));
        const QString armenianHint = emailLabel->text();
        QVERIFY(root->findChild<QPushButton*>(QStringLiteral("lang-hy"))->isChecked());
        QTest::keyClicks(email, QStringLiteral("anna@orvo.example"));

        for (const QString& code : {QStringLiteral("en"), QStringLiteral("ru")}) {
            auto* chip = root->findChild<QPushButton*>(QStringLiteral("lang-") + code);
            QVERIFY(chip);
            QTest::mouseClick(chip, Qt::LeftButton);
            QCOMPARE(i18n::L10n::instance().lang(), code);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(page);  // the same page, not a new one
            QCOMPARE(root->currentPageName(), QStringLiteral("login"));
            QCOMPARE(email->text(), QStringLiteral("anna@orvo.example"));
            QCOMPARE(emailLabel->text(), i18n::tr(QStringLiteral("login.email")));
            QVERIFY(emailLabel->text() != armenianHint);
            QCOMPARE(button->text(), i18n::tr(QStringLiteral("login.signIn")));
            QVERIFY(chip->isChecked());
            QVERIFY(!root->findChild<QPushButton*>(QStringLiteral("lang-hy"))->isChecked());
        }
        QCOMPARE(emailLabel->text(), QStringLiteral("Эл. почта"));
        QCOMPARE(m_fakes.preferences->value(QStringLiteral("orvo_lang")).toString(), QStringLiteral("ru"));
    }

    void missingDesktopServicesDoNotStopStartup()
    {
        platform::Registry::reset();
        // Only a window: no tray, no notifications, no keyring, no launch-at-login host.
        auto window = std::make_unique<test::FakeWindowManager>();
        auto* wm = window.get();
        platform::Registry::registerWindowManager(std::move(window));
        test::runTask(orvo::main());
        QVERIFY(wm->content);
        wm->becomeReady();
        QVERIFY(wm->visible);
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
