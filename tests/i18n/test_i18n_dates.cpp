// The four date formatters: local time, the CLDR skeletons in each language, and a language
// switch taking effect at once.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/date_data.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"

#include <QtTest>

#include <ctime>

using namespace orvo;
using namespace orvo::i18n;

namespace {
// 10:07 UTC on 5 March 2025; 14:07 in Yerevan (UTC+4 all year).
QDateTime morningUtc() { return QDateTime(QDate(2025, 3, 5), QTime(10, 7), Qt::UTC); }
// 22:30 UTC is already the next day in Yerevan.
QDateTime lateUtc() { return QDateTime(QDate(2025, 3, 5), QTime(22, 30), Qt::UTC); }
// The forms of the locale data (Russian separates the year's abbreviation with a narrow
// no-break space).
const QString hyDate = QStringLiteral("5 մրտ, 2025 թ.");
const QString hyShort = QStringLiteral("5 մրտ");
const QString ruDate = QStringLiteral("5 мар. 2025\u202fг.");
const QString ruShort = QStringLiteral("5 мар.");
}  // namespace

class I18nDatesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        qputenv("TZ", "Asia/Yerevan");
        tzset();
        for (const auto& language : languages())
            QVERIFY(DateData::load(language.code));
    }
    void init() { test::resetApp(); }

    void forms_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("dateTime");
        QTest::addColumn<QString>("shortDate");
        QTest::addColumn<QString>("shortDateTime");
        QTest::newRow("en") << "en" << morningUtc() << "Mar 5, 2025" << "Mar 5, 2025 14:07" << "Mar 5" << "Mar 5 14:07";
        QTest::newRow("en, next local day") << "en" << lateUtc() << "Mar 6, 2025" << "Mar 6, 2025 02:30" << "Mar 6" << "Mar 6 02:30";
        QTest::newRow("hy") << "hy" << morningUtc() << hyDate << hyDate + " 14:07" << hyShort << hyShort + " 14:07";
        // Armenian hours have no leading zero.
        QTest::newRow("hy, next local day") << "hy" << lateUtc() << QStringLiteral("6 մրտ, 2025 թ.")
                                            << QStringLiteral("6 մրտ, 2025 թ. 2:30") << QStringLiteral("6 մրտ")
                                            << QStringLiteral("6 մրտ 2:30");
        QTest::newRow("ru") << "ru" << morningUtc() << ruDate << ruDate + " 14:07" << ruShort << ruShort + " 14:07";
        // A moment given with an offset is shown in local time too.
        QTest::newRow("offset moment") << "en" << QDateTime(QDate(2025, 3, 5), QTime(6, 7), Qt::OffsetFromUTC, -4 * 3600)
                                       << "Mar 5, 2025" << "Mar 5, 2025 14:07" << "Mar 5" << "Mar 5 14:07";
    }
    void forms()
    {
        QFETCH(QString, lang);
        QFETCH(QDateTime, moment);
        QFETCH(QString, date);
        QFETCH(QString, dateTime);
        QFETCH(QString, shortDate);
        QFETCH(QString, shortDateTime);
        test::runTask(L10n::instance().setLanguage(lang));
        QCOMPARE(fmtDate(moment), date);
        QCOMPARE(fmtDateTime(moment), dateTime);
        QCOMPARE(fmtShortDate(moment), shortDate);
        QCOMPARE(fmtShortDateTime(moment), shortDateTime);
    }

    void languageSwitchAppliesAtOnce()
    {
        test::runTask(L10n::instance().setLanguage(QStringLiteral("en")));
        const QString english = fmtDate(morningUtc());
        test::runTask(L10n::instance().setLanguage(QStringLiteral("ru")));
        QCOMPARE(fmtDate(morningUtc()), ruDate);
        QVERIFY(fmtDate(morningUtc()) != english);
        test::runTask(L10n::instance().setLanguage(QStringLiteral("en")));
        QCOMPARE(fmtDate(morningUtc()), english);
    }

    void invalidMomentIsEmpty()
    {
        QCOMPARE(fmtDate(QDateTime()), QString());
        QCOMPARE(fmtDateTime(QDateTime()), QString());
        QCOMPARE(fmtShortDate(QDateTime()), QString());
        QCOMPARE(fmtShortDateTime(QDateTime()), QString());
    }
};

QTEST_GUILESS_MAIN(I18nDatesTest)
#include "test_i18n_dates.moc"
