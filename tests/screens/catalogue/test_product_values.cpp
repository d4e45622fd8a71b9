// The values the product screens share: picture addresses, decimal texts and stock status words.

#include "app_fixture.h"

#include "api/api_client.h"
#include "config/server_config.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "task_runner.h"
#include "screens/catalogue/product_values.h"

#include <QtTest>

#include <limits>

using namespace orvo;

// Runs table-driven checks of three conversions: a picture reference to an address, a number to
// decimal text, and a stock status to a word. Qt Test calls a `_data` slot first, then the slot of
// the same name once per row, with init() before each run. Neither the client's origin nor the
// language is passed as plain text to the functions under test: they live in process-wide
// instances, so a test must set them before it calls.
class ProductValuesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        test::resetApp();
        // The origin is set before the client is reset and initialised, so that the client comes
        // up with it. The expected addresses in imageUrl_data spell out this same origin.
        config::setServerOriginForTesting(QStringLiteral("http://127.0.0.1:8123"));
        ApiClient::resetForTesting();
        test::runTask(ApiClient::instance().init());
    }

    void imageUrl_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("url");  // empty: no address at all
        QTest::newRow("server path") << "/uploads/products/4.jpg" << "http://127.0.0.1:8123/uploads/products/4.jpg";
        QTest::newRow("path without a slash gets one") << "uploads/products/4.jpg"
                                                       << "http://127.0.0.1:8123/uploads/products/4.jpg";
        QTest::newRow("absolute address unchanged") << "https://cdn.example.org/p/4.jpg?s=96"
                                                    << "https://cdn.example.org/p/4.jpg?s=96";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blank") << "   " << "";
    }
    void imageUrl()
    {
        QFETCH(QString, reference);
        QFETCH(QString, url);
        const std::optional<QUrl> got = productImageUrl(ApiClient::instance(), reference);
        // An empty "url" column expects no value at all. The return also keeps such rows away from
        // the dereferences below.
        if (url.isEmpty()) {
            QVERIFY(!got);
            return;
        }
        QVERIFY(got);
        QCOMPARE(got->toString(), url);
        // Comparing the host as well shows that the address was parsed into its parts, not merely
        // that its text matches.
        QCOMPARE(got->host(), QUrl(url).host());
    }

    void decimal_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole number gets a fraction") << 1500.0 << "1500.0";
        QTest::newRow("fraction kept") << 12.5 << "12.5";
        QTest::newRow("shortest round trip") << 0.1 << "0.1";
        // In binary, 0.1 + 0.2 is not the double nearest to 0.3, so the text needs 17 digits to
        // read back as the same number. Rounding it to "0.3" would fail here.
        QTest::newRow("sum with binary noise") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("negative") << -80.25 << "-80.25";
        QTest::newRow("large, no exponent") << 1e21 << "1000000000000000000000.0";
        QTest::newRow("small, no exponent") << 1e-7 << "0.0000001";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0.0";
    }
    void decimal()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(decimalText(value), text);
    }

    void largestDecimalFits()
    {
        const QString text = decimalText(std::numeric_limits<double>::max());
        QVERIFY(text.endsWith(QStringLiteral(".0")));
        // The largest double is about 1.8e308, which takes 309 digits before the point; ".0"
        // brings the text to 311.
        QCOMPARE(text.size(), 311);
        QCOMPARE(text.toDouble(), std::numeric_limits<double>::max());
    }

    void stockStatus_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("in stock") << "en" << "in_stock" << "In stock";
        QTest::newRow("low stock") << "en" << "low_stock" << "Low stock";
        QTest::newRow("out of stock, Russian") << "ru" << "out_of_stock" << "Нет в наличии";
        // Another value shows its untranslated key, in every language.
        QTest::newRow("unknown shows its key") << "en" << "preorder" << "stock.preorder";
        QTest::newRow("unknown shows its key, Armenian") << "hy" << "discontinued" << "stock.discontinued";
        // An empty status must not be treated as an unknown one, which would show the bare prefix
        // "stock.".
        QTest::newRow("empty stays empty") << "en" << "" << "";
    }
    void stockStatus()
    {
        QFETCH(QString, language);
        QFETCH(QString, status);
        QFETCH(QString, text);
        // stockStatusText takes no language argument, so the shared instance has to be switched
        // before the call.
        test::runTask(i18n::L10n::instance().setLanguage(language));
        QCOMPARE(stockStatusText(status), text);
    }
};

QTEST_MAIN(ProductValuesTest)
#include "test_product_values.moc"
