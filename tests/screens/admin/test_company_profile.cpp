// The company profile page against the stand-in: what its two saves send (trimmed or as typed,
// in order), the refusals that stop them, the about texts that could not be read, the drop-downs
// with values the lists lack, the page without the right to edit, and the logo preview.

#include "app_fixture.h"
#include "screen_window.h"
#include "task_runner.h"

#include "screens/admin/company_profile_screen.h"
#include "screens/admin/company_profile_state.h"
#include "state/app_state.h"
#include "widgets/views/expandable_card.h"
#include "widgets/views/network_image.h"
#include "widgets/views/network_image_loader.h"
#include "widgets/views/snack_bar.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace orvo;

#define L QStringLiteral

namespace {

const QString kProfile = L("/company/profile");
const QString kAbout = L("/company/about");

}  // namespace

class CompanyProfileTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<QWidget> m_window;

    CompanyProfileScreen* open(QSize size = {1100, 900})
    {
        auto* screen = test::showInWindow<CompanyProfileScreen>(m_window, size);
        (void)QTest::qWaitFor([screen] { return !screen->state()->loading(); }, 5000);
        test::controlOk(m_server, "clear-requests");
        return screen;
    }

    template <typename W>
    W* child(const char* name) const
    {
        return m_window->findChild<W*>(QString::fromLatin1(name));
    }

    void save()
    {
        auto* button = child<QPushButton>("companySave");
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, "company-reset");
        test::controlOk(m_server, "clear-requests");
        NetworkImageLoader::clearCache();
    }

    void cleanup() { m_window.reset(); }

    // Typed, the year goes trimmed (null when empty); left as it was read, it goes back as stored,
    // a number as a number.
    void foundingYear_data()
    {
        QTest::addColumn<QJsonValue>("stored");  // undefined: none was read
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QJsonValue>("sent");
        const QJsonValue none(QJsonValue::Undefined);
        QTest::newRow("empty") << none << QString() << QJsonValue(QJsonValue::Null);
        QTest::newRow("blanks") << none << L("   ") << QJsonValue(QJsonValue::Null);
        QTest::newRow("padded") << none << L(" 2015 ") << QJsonValue(L("2015"));
        QTest::newRow("a stored number untouched") << QJsonValue(2015) << L("2015") << QJsonValue(2015);
        QTest::newRow("a stored number changed") << QJsonValue(2015) << L("2016") << QJsonValue(L("2016"));
        QTest::newRow("a stored number cleared") << QJsonValue(2015) << QString() << QJsonValue(QJsonValue::Null);
    }

    void foundingYear()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QString, typed);
        QFETCH(QJsonValue, sent);
        CompanyProfileForm form;
        if (!stored.isUndefined())
            form.readAbout(QJsonObject{{L("founding_year"), stored}});
        form.foundingYear = typed;
        const QJsonObject body = QJsonDocument::fromJson(form.aboutBody().toJson()).object();
        QCOMPARE(body.value(L("founding_year")), sent);
    }

    // Name, website, industry and logo go trimmed, the knowledge base and the about texts as
    // typed, both bodies in the server's key order; the bootstrap then has the new name and logo.
    void saveSendsBothBodies()
    {
        auto* screen = open();
        CompanyProfileForm& form = screen->state()->form;
        QCOMPARE(child<QLineEdit>("companyName")->text(), L("Ararat Trading LLC"));
        child<QLineEdit>("companyName")->clear();
        QTest::keyClicks(child<QLineEdit>("companyName"), L("  Ararat Coffee  "));
        QTest::keyClicks(child<QLineEdit>("companyWebsite"), L(" "));
        child<QLineEdit>("companyLogoUrl")->clear();
        QTest::keyClicks(child<QLineEdit>("companyLogoUrl"), L(" /uploads/company/new.png "));
        child<QPlainTextEdit>("companyAiKb")->setPlainText(L("  keep my blanks  "));
        screen->aboutCard()->setExpanded(true);
        child<QPlainTextEdit>("companyValues")->setPlainText(L(" care "));
        QCOMPARE(form.valuesText, L(" care "));
        save();
        QTRY_COMPARE(test::sent(m_server, "PUT", kAbout).size(), 1);
        const QList<QJsonObject> profiles = test::sent(m_server, "PUT", kProfile);
        QCOMPARE(profiles.size(), 1);
        const QString profileText = profiles.first().value("body_text").toString();
        QCOMPARE(profileText,
                 L("{\"company_name\":\"Ararat Coffee\",\"website\":\"https://orvo.example\",\"industry\":\"Retail\","
                   "\"logo_url\":\"/uploads/company/new.png\",\"timezone\":\"Asia/Yerevan\",\"default_language\":\"hy\","
                   "\"ai_knowledge_base\":\"  keep my blanks  \"}"));
        const QString aboutText = test::sent(m_server, "PUT", kAbout).first().value("body_text").toString();
        QCOMPARE(aboutText,
                 L("{\"about_text\":\"Ararat Trading imports and services coffee equipment.\","
                   "\"mission_statement\":\"Good coffee in every office.\",\"vision_statement\":\"\","
                   "\"founding_year\":2015,\"founder_names\":\"Aram Petrosyan, Lilit Sargsyan\","
                   "\"company_history\":\"Started as a single shop on Abovyan street.\",\"values_text\":\" care \"}"));
        QTRY_COMPARE(SnackBarHost::of(screen)->text(), L("Profile updated"));
        QTRY_COMPARE(AppState::instance().bootstrap()->company.name, L("Ararat Coffee"));
        QCOMPARE(AppState::instance().bootstrap()->company.logoUrl.value_or(QString()), L("/uploads/company/new.png"));
        // The head keeps the record as loaded; the editor keeps what was typed.
        QCOMPARE(child<QLabel>("companyHeadName")->text(), L("Ararat Trading LLC"));
        QCOMPARE(child<QLineEdit>("companyName")->text(), L("  Ararat Coffee  "));
    }

    void blankNameSendsNothing()
    {
        auto* screen = open();
        child<QLineEdit>("companyName")->clear();
        QTest::keyClicks(child<QLineEdit>("companyName"), L("   "));
        save();
        QTRY_COMPARE(SnackBarHost::of(screen)->text(), L("Required"));
        QCOMPARE(test::sent(m_server, "PUT", kProfile).size(), 0);
        QCOMPARE(test::sent(m_server, "PUT", kAbout).size(), 0);
    }

    // A refused profile stops the save before the about texts; its message is shown and what was
    // typed stays.
    void refusedProfileSendsNoAbout()
    {
        auto* screen = open();
        test::plantAnswer(m_server, L("/api/v1/company/profile"),
                          {{"success", false}, {"error", "Name is taken"}, {"code", "VALIDATION_ERROR"}}, 400);
        QTest::keyClicks(child<QLineEdit>("companyIndustry"), L(" & Cafe"));
        save();
        QTRY_COMPARE(SnackBarHost::of(screen)->text(), L("Name is taken"));
        QTRY_VERIFY(!screen->state()->saving());
        QCOMPARE(test::sent(m_server, "PUT", kAbout).size(), 0);
        QCOMPARE(child<QLineEdit>("companyIndustry")->text(), L("Retail & Cafe"));
        QVERIFY(child<QPushButton>("companySave")->isEnabled());
    }

    // About texts that could not be read are never sent back (blanks would replace the stored
    // ones): their editors are off, the card says why, and Save sends the profile alone.
    void aboutLoadFailed()
    {
        test::plantAnswer(m_server, L("/api/v1/company/about"), {{"success", false}, {"error", "About is down"}}, 503);
        auto* screen = open();
        QVERIFY(!screen->state()->error());
        QCOMPARE(child<QLineEdit>("companyName")->text(), L("Ararat Trading LLC"));
        screen->aboutCard()->setExpanded(true);
        QVERIFY(!child<QPlainTextEdit>("companyAboutText")->isEnabled());
        QVERIFY(!child<QLineEdit>("companyFoundingYear")->isEnabled());
        QCOMPARE(child<QPlainTextEdit>("companyAboutText")->toPlainText(), QString());
        QCOMPARE(child<QLabel>("companyAboutError")->text(), L("About is down"));
        save();
        QTRY_COMPARE(SnackBarHost::of(screen)->text(), L("Profile updated"));
        QCOMPARE(test::sent(m_server, "PUT", kProfile).size(), 1);
        QCOMPARE(test::sent(m_server, "PUT", kAbout).size(), 0);
    }

    void profileLoadFailedShowsRetry()
    {
        test::plantAnswer(m_server, L("/api/v1/company/profile"), {{"success", false}, {"error", "Server is down"}}, 500);
        open();
        QTRY_COMPARE(child<QLabel>("errorText")->text(), L("Server is down"));
        QTest::mouseClick(child<QPushButton>("retryButton"), Qt::LeftButton);
        QTRY_VERIFY(child<QLineEdit>("companyName") && child<QLineEdit>("companyName")->isVisible());
    }

    // A time zone the list lacks is a thirteenth entry, chosen, and goes back unchanged; without
    // either value the drop-downs show and send "UTC" and "hy".
    void dropDowns_data()
    {
        QTest::addColumn<QJsonObject>("profile");
        QTest::addColumn<int>("zoneCount");
        QTest::addColumn<QString>("zoneShown");
        QTest::addColumn<QString>("languageShown");
        QTest::addColumn<QString>("zoneSent");
        QTest::addColumn<QString>("languageSent");
        QTest::newRow("seeded") << QJsonObject() << 13 << L("Asia/Yerevan") << L("Հայերեն") << L("Asia/Yerevan") << L("hy");
        QTest::newRow("missing") << QJsonObject{{"company_name", "Bare"}} << 12 << L("UTC") << L("Հայերեն") << L("UTC") << L("hy");
        QTest::newRow("other language")
            << QJsonObject{{"company_name", "Bare"}, {"timezone", "Europe/Paris"}, {"default_language", "de"}} << 12
            << L("Europe/Paris (CET)") << L("de") << L("Europe/Paris") << L("de");
    }

    void dropDowns()
    {
        QFETCH(QJsonObject, profile);
        QFETCH(int, zoneCount);
        if (!profile.isEmpty())
            test::plantAnswer(m_server, L("/api/v1/company/profile"), {{"success", true}, {"data", profile}});
        open();
        auto* zone = child<QComboBox>("companyTimezone");
        auto* language = child<QComboBox>("companyLanguage");
        QCOMPARE(zone->count(), zoneCount);
        QTEST(zone->currentText(), "zoneShown");
        QTEST(language->currentText(), "languageShown");
        save();
        QTRY_COMPARE(test::sent(m_server, "PUT", kAbout).size(), 1);
        const QJsonObject body = test::sent(m_server, "PUT", kProfile).first().value("body").toObject();
        QTEST(body.value("timezone").toString(), "zoneSent");
        QTEST(body.value("default_language").toString(), "languageSent");
    }

    // A user who may read but not edit: every editor off, no Save, the subscription still shown.
    void readOnly()
    {
        QVERIFY(test::resetInEnglish(m_server, L("companyview@orvo.example"), L("companyview1234")));
        auto* screen = open();
        QVERIFY(!screen->state()->error());
        for (const char* name : {"companyName", "companyWebsite", "companyIndustry", "companyLogoUrl"})
            QVERIFY2(!child<QLineEdit>(name)->isEnabled(), name);
        QVERIFY(!child<QComboBox>("companyTimezone")->isEnabled());
        QVERIFY(!child<QPlainTextEdit>("companyAiKb")->isEnabled());
        screen->aboutCard()->setExpanded(true);
        QVERIFY(!child<QPlainTextEdit>("companyHistory")->isEnabled());
        QVERIFY(!child<QPushButton>("companySave")->isVisible());
        QCOMPARE(child<QLabel>("companyPlan")->text(), L("business"));
        QCOMPARE(child<QLabel>("companySlug")->text(), L("ararat-trading"));
        QVERIFY(child<QWidget>("companySubscriptionCard")->isVisible());
    }

    // The plan and status fall back to "free" and the raw "trial"; the head line reads the status
    // when there is no plan.
    void subscriptionFallbacks()
    {
        test::plantAnswer(m_server, L("/api/v1/company/profile"),
                          {{"success", true}, {"data", QJsonObject{{"company_name", "Bare"}, {"company_slug", "bare"},
                                                                   {"subscription_status", "active"}}}});
        open();
        QCOMPARE(child<QLabel>("companyHeadLine")->text(), L("bare · active"));
        QCOMPARE(child<QLabel>("companyPlan")->text(), L("free"));
        QCOMPARE(child<QLabel>("companyCreated")->text(), L("—"));
    }

    // The preview fetches the address exactly as typed: the stored server path is no full address
    // and shows the broken-image state without a request; typing a full address quickly asks for
    // the image once, after the pause; an address that is no image shows the broken-image state;
    // emptying the field hides the preview at once.
    void logoPreview()
    {
        auto* screen = open({1100, 900});
        QCOMPARE(screen->state()->form.logoUrl, L("/uploads/company/logo.png"));
        QTRY_COMPARE(screen->logoPreview()->loader()->status(), NetworkImageLoader::Status::failed);
        const auto imageRequests = [this] {
            int asked = 0;
            for (const QJsonObject& request : test::requestLog(m_server))
                asked += request.value("path").toString().startsWith(L("/uploads/company/")) ? 1 : 0;
            return asked;
        };
        QCOMPARE(imageRequests(), 0);

        auto* field = child<QLineEdit>("companyLogoUrl");
        field->clear();
        const QString typed = m_server.origin() + L("/uploads/company/a-rather-long-logo-name-typed-quickly.png");
        QTest::keyClicks(field, typed);
        QTRY_COMPARE(screen->logoPreview()->source(), typed);
        QTRY_COMPARE(screen->logoPreview()->loader()->status(), NetworkImageLoader::Status::loaded);
        QCOMPARE(imageRequests(), 1);
        QCOMPARE(test::requestsTo(m_server, L("/uploads/company/a-rather-long-logo-name-typed-quickly.png")).size(), 1);

        field->clear();
        QTest::keyClicks(field, m_server.origin() + L("/uploads/company/logo.txt"));
        QTRY_COMPARE(screen->logoPreview()->source(), m_server.origin() + L("/uploads/company/logo.txt"));
        QTRY_COMPARE(screen->logoPreview()->loader()->status(), NetworkImageLoader::Status::failed);

        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QVERIFY(!child<QWidget>("companyLogoRow")->isVisible());
    }
};

QTEST_MAIN(CompanyProfileTest)
#include "test_company_profile.moc"
