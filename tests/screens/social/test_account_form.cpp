// The channel account form: the checks in table order, the body it sends (trimmed, empty
// credentials left out, the extra configuration of Viber Business, a stored platform the table
// lacks), the stored credentials it reads, masked secrets, a platform change, and a save the
// server refuses, against the stand-in.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "screens/social/account_form_state.h"
#include "screens/social/account_form_view.h"
#include "screens/social/social_platforms.h"
#include "i18n/l10n.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/expandable_card.h"
#include "widgets/views/saving_form_view.h"

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// Goes through the serialized bytes, so the checks see the JSON as it would be sent. QJsonObject
// sorts its keys by name, so key order has to be checked on the OrderedJsonObject itself.
QJsonObject parsed(const OrderedJsonObject& body)
{
    return QJsonDocument::fromJson(body.toJson()).object();
}

QJsonObject record(const char* platform, qint64 id = 9)
{
    return {{"id", id}, {"platform", QString::fromLatin1(platform)}, {"account_name", "Stored"}};
}

// Every line the program prints while `work` runs.
QStringList printedDuring(const std::function<void()>& work)
{
    // Qt takes the message handler as a plain function pointer, and only a lambda without captures
    // converts to one. The static pointer is how the handler reaches the local list.
    static QStringList* lines = nullptr;
    QStringList captured;
    lines = &captured;
    // Messages are collected instead of being passed on to the previous handler. Only what goes
    // through Qt's logging arrives here, such as qDebug and qWarning.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (lines)
            lines->append(text);
    });
    work();
    // The old handler comes back before the pointer is cleared, so later messages go to it and
    // nothing is appended to a local list that is about to be returned.
    qInstallMessageHandler(previous);
    lines = nullptr;
    return captured;
}

}  // namespace

// Rules of the data alone are tested on a bare AccountFormState; whatever needs widgets, focus or
// the dialog goes through openForm. One server serves the whole class, and init() resets it before
// each test and each data row.
class AccountFormTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Owns the window the dialog is shown over. Views and layers are held by the tests as raw
    // pointers, so none of them may be used after this is reset or openForm is called again.
    std::unique_ptr<QWidget> m_window;

    // The form in a dialog over the window, for `account` (a new one without).
    AccountFormView* openForm(std::optional<QJsonObject> account)
    {
        // Assigning here also destroys the window of an earlier openForm call in the same test.
        m_window = test::makeWindow({900, 800});
        // The account is captured by value because the builder is moved into a coroutine and must
        // not depend on this function's argument.
        ModalBuilder builder = [account](ModalLayer& dialog) -> QWidget* {
            auto* form = new AccountFormState(account);
            auto* view = new AccountFormView(form);
            dialog.setInitialFocus(view->firstField());
            // Only a stored account has credentials to read. The load starts while the dialog is
            // being built, so a test can find the form still loading right after openForm returns.
            if (form->isEdit())
                spawn(form->loadCredentials());
            return view;
        };
        // The window and builder are parameters, not captures: a coroutine copies its parameters
        // into its own frame, while captures stay in the lambda object, a temporary that is gone
        // once this statement ends. The coroutine stays suspended while the dialog is open, and
        // spawn lets openForm carry on.
        spawn([](QWidget* window, ModalBuilder b) -> QCoro::Task<> {
            auto shown = showSavingForm(window, std::move(b));
            co_await std::move(shown);
        }(m_window.get(), std::move(builder)));
        // Without a dialog, or without a form in it, the result is null, so callers check the
        // pointer before using it.
        ModalLayer* layer = test::awaitDialog(m_window.get());
        return layer ? layer->findChild<AccountFormView*>() : nullptr;
    }

private Q_SLOTS:
    // Runs once for the class. If the server does not start, Qt Test runs none of the test
    // functions.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // Qt Test calls this before every data row too, so a row does not depend on the language,
    // planted answers or saves of the row before it.
    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, "social-accounts-reset");
    }

    // Qt Test calls this after a failed test as well, so a check that returns early still gets its
    // window destroyed.
    void cleanup() { m_window.reset(); }

    // The Facebook rows fill one more key each time, and the refusal moves on to the next field:
    // App ID, App Secret, then Webhook Verify Token. That pins both which fields are required and
    // the order in which they are reported.
    void requiredFieldsInTableOrder_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QStringList>("filled");
        QTest::addColumn<QString>("refusal");  // empty: may be sent
        QTest::newRow("facebook: credentials first") << "facebook" << QStringList{} << "The \"App ID\" field is required";
        QTest::newRow("facebook: then the secret") << "facebook" << QStringList{"api_key"}
                                                   << "The \"App Secret\" field is required";
        QTest::newRow("facebook: then the additional field")
            << "facebook" << QStringList{"api_key", "api_secret"} << "The \"Webhook Verify Token\" field is required";
        QTest::newRow("facebook: complete") << "facebook" << QStringList{"api_key", "api_secret", "webhook_secret"}
                                            << QString();
        QTest::newRow("viber business: sender id") << "viber_business" << QStringList{"api_key"}
                                                   << "The \"Sender ID\" field is required";
        QTest::newRow("tiktok: client key") << "tiktok" << QStringList{} << "The \"Client Key\" field is required";
        QTest::newRow("instagram: nothing required") << "instagram" << QStringList{} << QString();
    }

    void requiredFieldsInTableOrder()
    {
        QFETCH(QString, platform);
        QFETCH(QStringList, filled);
        QFETCH(QString, refusal);
        // No stored account, so the platform can still be chosen; a stored one ignores
        // setPlatform.
        AccountFormState form(std::nullopt);
        form.setPlatform(platform);
        // The blanks around the value check that padding does not make a filled field count as
        // empty.
        for (const QString& key : filled)
            form.setFieldText(key, QStringLiteral("  value  "));
        // Overwrites whatever the loop put in this field: "x" when the row lists it, otherwise
        // three blanks. The row with only api_key and api_secret is therefore refused for blanks,
        // not for an untouched field.
        form.setFieldText(QStringLiteral("webhook_secret"), filled.contains("webhook_secret") ? "x" : "   ");
        // problem() gives no value when the form may be sent; value_or turns that into the empty
        // string the rows use.
        QCOMPARE(form.problem().value_or(QString()), refusal);
    }

    // "sent" counts only in the rows that are not refused. An empty text is a valid zero, while
    // "1,500" is refused rather than read as 1 or 1500.
    void followersText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("sent");
        QTest::newRow("blanks around a number") << " 12 " << false << 12;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("thousands separator") << "1,500" << true << 0;
        QTest::newRow("words") << "many" << true << 0;
    }

    void followersText()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(int, sent);
        // Instagram has no required fields, as the table test above shows, so the followers text
        // is the only thing here that can be refused.
        AccountFormState form(record("instagram"));
        form.followers = typed;
        QCOMPARE(form.problem().has_value(), refused);
        // In the accepted case toInt(-1) tells a real 0 from an absent or non-numeric value: the
        // "empty" row expects 0 and would get -1 if the key were left out.
        if (refused)
            QCOMPARE(*form.problem(), QStringLiteral("Followers: Invalid"));
        else
            QCOMPARE(parsed(form.body()).value("followers_count").toInt(-1), sent);
    }

    // Blank values are treated in two ways: profile texts such as the prompt keep their key and go
    // as null, while a blank credential loses its key altogether.
    void bodyIsTrimmedInKeyOrder()
    {
        AccountFormState form(std::nullopt);
        form.setPlatform(QStringLiteral("whatsapp"));
        form.name = QStringLiteral("  Shop line ");
        form.aiPrompt = QStringLiteral("   ");
        form.setFieldText(QStringLiteral("access_token"), QStringLiteral(" tok "));
        form.setFieldText(QStringLiteral("phone_number_id"), QStringLiteral(" 1048 "));
        // Blanks only, so "webhook_secret" must not appear among the keys below, though the two
        // other filled fields do.
        form.setFieldText(QStringLiteral("webhook_secret"), QStringLiteral("  "));
        const OrderedJsonObject body = form.body();
        // Compared on the ordered body, before parsing loses the order. The common keys come first
        // and the filled platform fields follow at the end.
        QCOMPARE(body.keys(), (QStringList{"platform", "account_name", "profile_url", "account_id", "followers_count",
                                           "owner_type", "ai_enabled", "ai_system_prompt", "auto_create_lead",
                                           "is_active", "base_url", "access_token", "phone_number_id"}));
        const QJsonObject sent = parsed(body);
        QCOMPARE(sent.value("account_name").toString(), QStringLiteral("Shop line"));
        // QJsonObject returns Undefined for an absent key, and isNull() is false for that. The
        // check therefore passes only when the key is present with an explicit null.
        QVERIFY(sent.value("profile_url").isNull());
        QVERIFY(sent.value("ai_system_prompt").isNull());  // blanks only
        QCOMPARE(sent.value("access_token").toString(), QStringLiteral("tok"));
        // WhatsApp's additional fields stay at the top level.
        QCOMPARE(sent.value("phone_number_id").toString(), QStringLiteral("1048"));
        // This top-level value is the API client's own address and not something typed in the
        // form.
        QCOMPARE(sent.value("base_url").toString(), ApiClient::instance().baseUrl());
        // From here on the values are the defaults of a new account, since nothing above sets
        // them.
        QCOMPARE(sent.value("owner_type").toString(), QStringLiteral("company"));
        QCOMPARE(sent.value("auto_create_lead").toBool(), true);
        QCOMPARE(sent.value("is_active").toBool(), true);
        QCOMPARE(sent.value("ai_enabled").toBool(), false);
    }

    // Here "base_url" means two things: the field typed in the form goes into "extra_config",
    // while the top-level key still carries the API client's address. Writing the field to the top
    // level would overwrite that address.
    void viberBusinessKeepsItsEndpointInExtraConfig()
    {
        AccountFormState form(std::nullopt);
        form.setPlatform(QStringLiteral("viber_business"));
        form.setFieldText(QStringLiteral("access_token"), QStringLiteral("SENDER"));
        // With no endpoint typed the key is left out altogether, not sent as an empty object.
        QVERIFY(!parsed(form.body()).contains("extra_config"));  // nothing filled
        form.setFieldText(QStringLiteral("base_url"), QStringLiteral(" https://bsp.example/v1 "));
        const QJsonObject sent = parsed(form.body());
        QCOMPARE(sent.value("extra_config").toObject(), (QJsonObject{{"base_url", "https://bsp.example/v1"}}));
        QCOMPARE(sent.value("base_url").toString(), ApiClient::instance().baseUrl());
    }

    void unknownPlatformIsSentBackUnchanged()
    {
        // "messenger" has no entry in the platform table, so the form borrows the configuration of
        // "other" for its fields while keeping the stored key for the body.
        AccountFormState form(record("messenger"));
        QCOMPARE(form.config().key, QStringLiteral("other"));
        form.setPlatform(QStringLiteral("facebook"));  // a stored account keeps its platform
        // Sending "other" here would change the stored account's platform on any save, even one
        // that edits just the name.
        QCOMPARE(parsed(form.body()).value("platform").toString(), QStringLiteral("messenger"));
        // The same record in the dialog: the list shows the fallback entry and is locked, and the
        // fields are those of "other".
        AccountFormView* view = openForm(record("messenger"));
        QVERIFY(view);
        auto* platform = view->findChild<QComboBox*>("platform");
        QCOMPARE(platform->currentText(), QStringLiteral("Other"));
        QVERIFY(!platform->isEnabled());
        QTRY_VERIFY(view->findChild<QLineEdit*>("field_api_key"));
    }

    // The endpoint may arrive as an object, as JSON text holding an object, or beside a text that
    // does not parse. In the last case the broken text is passed over and the "base_url" of the
    // credentials themselves is used.
    void credentialsFillTheFields_data()
    {
        QTest::addColumn<QJsonObject>("credentials");
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("extra config as a map") << QJsonObject{{"extra_config", QJsonObject{{"base_url", "https://a.example"}}}}
                                               << "https://a.example";
        QTest::newRow("extra config as JSON text") << QJsonObject{{"extra_config", "{\"base_url\":\"https://b.example\"}"}}
                                                   << "https://b.example";
        QTest::newRow("broken JSON text: the credentials' own value")
            << QJsonObject{{"extra_config", "{not json"}, {"base_url", "https://c.example"}} << "https://c.example";
    }

    void credentialsFillTheFields()
    {
        QFETCH(QJsonObject, credentials);
        QFETCH(QString, endpoint);
        QJsonObject stored = credentials;
        stored.insert("access_token", "SENDER-1");
        // The path carries id 4, the same id the record below is built with, so loadCredentials()
        // gets this answer.
        test::plantAnswer(m_server, "/api/v1/social-accounts/4/credentials", {{"success", true}, {"data", stored}});
        AccountFormState form(record("viber_business", 4));
        // Runs the load to its end without a view, so the fields can be compared straight away.
        test::runTask(form.loadCredentials());
        QCOMPARE(form.fieldText("base_url"), endpoint);
        QCOMPARE(form.fieldText("access_token"), QStringLiteral("SENDER-1"));
        QVERIFY(!form.loadingCredentials());
    }

    void storedCredentialsShowMaskedUntilTheirEye()
    {
        AccountFormView* view = openForm(QJsonObject{{"id", 1}, {"platform", "facebook"}});
        QVERIFY(view);
        QLineEdit* secret = nullptr;
        // Each try looks the field up again and assigns it, since it may not exist yet or may
        // still be empty while the credentials are read. When the wait ends, secret points at the
        // field that held the loaded text.
        QTRY_VERIFY((secret = view->findChild<QLineEdit*>("field_api_secret")) != nullptr
                    && secret->text() == QStringLiteral("fake-app-secret-0001"));
        QCOMPARE(secret->echoMode(), QLineEdit::Password);
        // The App ID is not treated as a secret: it shows in plain text and has no eye action.
        QCOMPARE(view->findChild<QLineEdit*>("field_api_key")->echoMode(), QLineEdit::Normal);
        QVERIFY(!view->findChild<QAction*>("field_api_keyEye"));
        auto* eye = secret->findChild<QAction*>("field_api_secretEye");
        QVERIFY(eye);
        eye->trigger();
        QCOMPARE(secret->echoMode(), QLineEdit::Normal);
        // The revealed flag lives in the form state, and the field's echo mode follows it. A
        // second trigger masks the text again.
        QVERIFY(view->state()->isRevealed("api_secret"));
        eye->trigger();
        QCOMPARE(secret->echoMode(), QLineEdit::Password);
        // A stored account: instructions start closed, the profile fields show.
        QVERIFY(!view->findChild<ExpandableCard*>("instructions")->isExpanded());
        QVERIFY(!view->findChild<QWidget*>("profileFields")->isHidden());
    }

    // A new account starts on Facebook, whose profile fields are hidden at first. Changing to
    // Instagram shows them.
    void newAccountOfAPlatformWithItsOwnProfile()
    {
        AccountFormView* view = openForm(std::nullopt);
        QVERIFY(view);
        QVERIFY(view->findChild<QWidget*>("profileFields")->isHidden());
        QVERIFY(view->findChild<ExpandableCard*>("instructions")->isExpanded());
        // hasFocus() needs an active window, which a test run may not have. Being the view's
        // firstField(), the widget openForm hands to the dialog for focus, is accepted instead.
        QVERIFY(view->findChild<QComboBox*>("platform")->hasFocus() || view->firstField() == view->findChild<QComboBox*>("platform"));
        QLineEdit* key = view->findChild<QLineEdit*>("field_api_key");
        // Typing into the widget rather than calling setFieldText checks that the edit writes
        // through to the state.
        QTest::keyClicks(key, "12345");
        QCOMPARE(view->state()->fieldText("api_key"), QStringLiteral("12345"));
        // Another platform drops what was typed, and going back does not bring it back.
        view->state()->setPlatform(QStringLiteral("instagram"));
        QVERIFY(!view->findChild<QWidget*>("profileFields")->isHidden());
        QCOMPARE(view->state()->fieldText("api_key"), QString());
        view->state()->setPlatform(QStringLiteral("facebook"));
        QCOMPARE(view->state()->fieldText("api_key"), QString());
        // The state is compared at once, but the field's text is waited for, because the widget
        // may catch up later than the state.
        QTRY_COMPARE(view->findChild<QLineEdit*>("field_api_key")->text(), QString());
    }

    // Every platform's form speaks the page's language: its name in the list, each field's caption
    // and hint, and the setup steps (a console's menu names may stay inside a sentence, a sample
    // value such as an address stands alone). In English the captions are the platforms' own.
    void setupTextsInThePagesLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("ru") << "ru";
        QTest::newRow("hy") << "hy";
    }
    void setupTextsInThePagesLanguage()
    {
        QFETCH(QString, language);
        // The language is set before the form opens, so its texts are built in that language from
        // the start.
        test::runTask(i18n::L10n::instance().setLanguage(language));
        // One letter of the script is enough for a line to pass: the Armenian range for "hy", the
        // Cyrillic block for "ru". That is what lets a product's menu name stand inside a
        // translated sentence.
        const QRegularExpression script(language == u"hy" ? QStringLiteral("[\\x{0531}-\\x{0587}]")
                                                          : QStringLiteral("[\\x{0400}-\\x{04FF}]"));
        AccountFormView* view = openForm(std::nullopt);
        QVERIFY(view);
        auto* list = view->findChild<QComboBox*>("platform");
        QStringList foreign;
        const auto check = [&](const QString& where, const QString& text) {
            // Each line is judged alone, so one untranslated step is caught even among translated
            // ones. Empty texts have no lines and add nothing to the list.
            for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                if (!script.match(line).hasMatch())
                    foreign.append(where + QStringLiteral(": ") + line);
            }
        };
        for (const social::PlatConfigDef& p : social::platforms()) {
            view->state()->setPlatform(p.key);
            QTRY_COMPARE(view->state()->platform(), p.key);
            // Platforms with a fixed name in the table are skipped; the others take their list
            // text from the translations.
            if (p.name.isEmpty())
                check(p.key, list->itemText(list->findData(p.key)));
            if (!p.instructionsKey.isEmpty()) {
                auto* steps = view->findChild<QLabel*>("instructionsText");
                QVERIFY(steps);
                check(p.key, steps->text());
            }
            for (const QList<social::PlatFieldDef>* fields : {&p.credentialFields, &p.extraFields}) {
                for (const social::PlatFieldDef& f : *fields) {
                    QLineEdit* edit = nullptr;
                    // The fields follow the platform change with a delay, so each one is waited
                    // for by its key.
                    QTRY_VERIFY((edit = view->findChild<QLineEdit*>(QStringLiteral("field_") + f.key)) != nullptr);
                    // Without a hint key the placeholder must be the sample exactly as the table
                    // has it, in whatever language the page is. Only hints with a key are checked
                    // for the script.
                    if (f.hintKey.isEmpty())
                        QCOMPARE(edit->placeholderText(), f.sample);
                    else
                        check(p.key + QLatin1Char('.') + f.key, edit->placeholderText());
                    // The caption stands in the field's row of the fields' box.
                    QWidget* row = edit;
                    // Climbs from the edit until the parent is the "platformFields" box, which
                    // leaves row at the direct child of that box holding this field. The first
                    // label inside it is the caption.
                    while (row->parentWidget() && row->parentWidget()->objectName() != u"platformFields")
                        row = row->parentWidget();
                    auto* caption = row->findChild<QLabel*>();
                    QVERIFY(caption);
                    check(p.key + QLatin1Char('.') + f.key, caption->text());
                }
            }
        }
        // Back to English before the verdict, because a failing QVERIFY2 leaves the function at
        // once.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        // The foreign lines were collected instead of failing at the first, so one run names every
        // text left to translate.
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(QLatin1Char('\n'))));
    }

    void setupTextsInEnglish()
    {
        AccountFormView* view = openForm(std::nullopt);
        QVERIFY(view);
        QCOMPARE(view->findChild<QLineEdit*>("field_api_key")->placeholderText(), QStringLiteral("e.g. 1234567890123456"));
        QCOMPARE(view->findChild<QLineEdit*>("field_api_secret")->placeholderText(), QStringLiteral("From Settings → Basic"));
        // Only the beginning is compared; the line break in it also checks that the steps stand on
        // separate lines.
        QVERIFY(view->findChild<QLabel*>("instructionsText")->text().startsWith(
            QStringLiteral("1. Go to developers.facebook.com/apps → Create App (Business type)\n2. Copy App ID")));
        view->state()->setPlatform(QStringLiteral("viber"));
        // Waiting for the new steps first means the bot token field is looked up after the
        // platform change has reached the view.
        QTRY_VERIFY(view->findChild<QLabel*>("instructionsText")->text().startsWith(QStringLiteral("1. Sign in to partners.viber.com")));
        QCOMPARE(view->findChild<QLineEdit*>("field_bot_token")->placeholderText(),
                 QStringLiteral("Bot auth token from partners.viber.com"));
        auto* list = view->findChild<QComboBox*>("platform");
        QCOMPARE(list->itemText(list->findData(QStringLiteral("other"))), QStringLiteral("Other"));
    }

    // While the stored credentials are read, Save is off and a submit (Enter) neither sends nor
    // refuses; once they are in, the save sends them.
    void saveWaitsForTheStoredCredentials()
    {
        // Must be sent before openForm, which starts the read. The 800 ms keep the form loading
        // long enough for the checks that follow.
        test::controlOk(m_server, "delay-next", {{"ms", 800}, {"path", "/social-accounts/1/credentials"}});
        AccountFormView* view = openForm(QJsonObject{{"id", 1}, {"platform", "facebook"}, {"account_name", "ORVO Armenia"}});
        QVERIFY(view);
        auto* save = view->findChild<BusyButton*>("accountSave");
        QVERIFY(view->state()->loadingCredentials());
        QVERIFY(!save->isEnabled());
        // Calls what Enter would, going round the disabled button. The empty error below shows
        // that the form did not refuse, and the empty PUT list further on shows that it did not
        // send.
        view->submit();
        QVERIFY(view->saveState()->error().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!view->state()->loadingCredentials(), 5000);
        QVERIFY(save->isEnabled());
        // Checked after the load has ended, so a submit that was merely put off until then would
        // show up here too.
        QVERIFY(test::sent(m_server, "PUT", "/social-accounts/1").isEmpty());
        save->click();
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        const QList<QJsonObject> puts = test::sent(m_server, "PUT", "/social-accounts/1");
        QCOMPARE(puts.size(), 1);
        // The secret was never typed in this test; it can only have come from the loaded
        // credentials. A save sent before they arrived would have lacked it.
        QCOMPARE(puts.first().value("body").toObject().value("api_secret").toString(), QStringLiteral("fake-app-secret-0001"));
    }

    void refusedSaveKeepsEverything()
    {
        AccountFormView* view = openForm(QJsonObject{{"id", 1}, {"platform", "facebook"}, {"account_name", "ORVO Armenia"}});
        QVERIFY(view);
        QTRY_VERIFY(view->findChild<QLineEdit*>("field_webhook_secret"));
        test::plantAnswer(m_server, "/api/v1/social-accounts/1",
                          {{"success", false}, {"error", "The App Secret was rejected"}}, 422);
        view->findChild<BusyButton*>("accountSave")->click();
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("The App Secret was rejected"));
        // A refusal must leave the dialog open with its texts, and busy must be released, or the
        // button could not be pressed again.
        QVERIFY(ModalLayer::topmost(m_window.get()));
        QCOMPARE(view->findChild<QLineEdit*>("field_api_secret")->text(), QStringLiteral("fake-app-secret-0001"));
        QVERIFY(!view->saveState()->busy());
        // The next press goes through and closes the dialog.
        view->findChild<BusyButton*>("accountSave")->click();
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        const QList<QJsonObject> puts = test::sent(m_server, "PUT", "/social-accounts/1");
        // The refused request counts as well: one from the first press and one from the second.
        QCOMPARE(puts.size(), 2);
        QCOMPARE(puts.last().value("body").toObject().value("webhook_secret").toString(), QStringLiteral("orvo_verify_771"));
    }

    void noSecretIsPrinted()
    {
        // The check macros leave a function with a plain return, so inside this lambda a failure
        // ends only the lambda. The handler is then still restored by printedDuring.
        const QStringList printed = printedDuring([this] {
            AccountFormState form(QJsonObject{{"id", 1}, {"platform", "facebook"}});
            test::runTask(form.loadCredentials());
            // Shows that the secrets really were in memory; without it the search below could pass
            // simply because nothing had been loaded.
            QCOMPARE(form.fieldText("webhook_secret"), QStringLiteral("orvo_verify_771"));
            test::plantAnswer(m_server, "/api/v1/social-accounts/1", {{"success", false}, {"error", "Refused"}}, 422);
            // The save is refused on purpose, as an error path is a likely place for a request
            // body or an answer to be logged.
            QVERIFY(!test::runTask(form.save()));
            QCOMPARE(form.error(), QStringLiteral("Refused"));
        });
        // Runs after the handler is restored, so the report of a failure goes to the test log and
        // not into the captured list.
        for (const QString& line : printed) {
            for (const char* secret : {"fake-app-secret-0001", "orvo_verify_771", "1234567890123456"})
                QVERIFY2(!line.contains(QLatin1String(secret)), qPrintable(line));
        }
    }
};

// Supplies main() with an application object, so this source builds as its own test program. The
// .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp.
QTEST_MAIN(AccountFormTest)
#include "test_account_form.moc"
