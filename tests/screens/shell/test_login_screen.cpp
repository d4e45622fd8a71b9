// The sign-in screen against the stand-in: validation, the busy state, refusals, the forgotten
// password and registration by one-time code, and the keyring notice.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/shell/forgot_password_view.h"
#include "screens/shell/login_api.h"
#include "screens/shell/login_screen.h"
#include "screens/shell/login_state.h"
#include "screens/shell/registration_state.h"
#include "screens/shell/registration_view.h"
#include "state/app_state.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/spinner.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <QtTest>

using namespace orvo;

namespace {

const QString kLoginPath = QStringLiteral("/api/v1/auth/login");
const QString kForgotPath = QStringLiteral("/api/v1/auth/forgot-password");
const QString kSendOtpPath = QStringLiteral("/api/v1/register/send-otp");
const QString kVerifyPath = QStringLiteral("/api/v1/register/verify");
const QString kPingPath = QStringLiteral("/api/v1/app/ping");

QJsonObject bodyOf(const QJsonObject& entry)
{
    return entry.value(QStringLiteral("body")).toObject();
}

// Searches the whole subtree by object name and by type, so a widget of the right name but another
// type also counts as missing. A base class will do: the tests fetch "signIn" both as QPushButton
// and as BusyButton. The warning puts the missing name in the output before the test trips over
// the null.
template <typename W>
W* child(QWidget* in, const char* name)
{
    W* found = in->findChild<W*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// Replaces what the field holds, a prefilled value included, by real key events, so that length
// limits and edit handlers act as they do for a user. The field must exist under that name, as the
// result is used unchecked. The keys go straight to the field, which needs no focus for this.
void typeInto(QWidget* root, const char* name, const QString& text)
{
    auto* field = child<QLineEdit>(root, name);
    field->clear();
    QTest::keyClicks(field, text);
}

}  // namespace

class LoginScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Replaced by every init. The keyring tests reach through it to make the secure store claim
    // that it does or does not keep tokens.
    test::Fakes m_fakes;
    // Owns everything on show: the screen is its child, so resetting the window also deletes the
    // screen.
    std::unique_ptr<QWidget> m_window;
    // Not an owner. It dangles once m_window is reset, so it has to be cleared or pointed at a new
    // screen right after.
    LoginScreen* m_screen = nullptr;

    // A request the stand-in logs after everything the test caused before it: once it is in the
    // log, so is all that was sent before.
    QList<QJsonObject> logAfterMarker(const QString& path)
    {
        // Proves that something was not sent. There is no event to wait for when nothing happens,
        // so a ping is run to its end first, and only then is the log read for the path asked
        // about.
        test::runTask(ApiClient::instance().get(QStringLiteral("/app/ping"), std::nullopt, false));
        return test::requestsTo(m_server, path);
    }

    // Returns the content widget of the topmost dialog over the window, or null when none is open.
    // Callers poll it after a click, and look up the dialog's fields inside the result.
    QWidget* dialogContent()
    {
        ModalLayer* layer = ModalLayer::topmost(m_window.get());
        return layer ? layer->content() : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // The order matters: the app is reset before the language and state are loaded, and the screen
    // is built last so that it starts from that state. A check that fails here makes Qt Test skip
    // the test function itself.
    void init()
    {
        m_fakes = test::resetApp(m_server);
        // Many tests compare against literal English text, and some switch to Russian, so the
        // language is set anew each time.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        test::runTask(AppState::instance().init());
        QCOMPARE(AppState::instance().status(), AuthStatus::signedOut);
        // Comes after the start-up calls so that the counts in the tests cover only requests the
        // test itself caused.
        m_server.control(QStringLiteral("clear-requests"));
        m_window = test::makeWindow({900, 760});
        m_screen = new LoginScreen(AppState::instance(), m_window.get());
        m_screen->resize(m_window->size());
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        // Deletes the screen with the window, before the next init resets the app state the screen
        // refers to.
        m_window.reset();
        m_screen = nullptr;
    }

    // A new user with the keyboard alone: the focus starts in the e-mail field, Tab goes through
    // the form in reading order, Enter in the e-mail field moves on and Enter in the password
    // signs in.
    void keyboardAloneSignsIn()
    {
        // Keyboard focus is only given to widgets of the active window, so being exposed, which is
        // what init waits for, is not enough here.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        TRY_FOCUS(static_cast<QWidget*>(child<QLineEdit>(m_screen, "email")));
        // One round of Tab: every stop is a control that shows its focus (no scroll area).
        QStringList order;
        // Records the focused control, then presses Tab, until the focus is back at "email". The
        // body must run first, because the round also starts at "email". The limit of 30 stops a
        // round that never returns, and the comparison below then shows where it went.
        do {
            order.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } while (QApplication::focusWidget()->objectName() != QLatin1String("email") && order.size() < 30);
        // The eye inside the password field is a stop of its own between the password and the
        // sign-in button, and the window buttons come last. A control added to the form needs its
        // place in this list.
        QCOMPARE(order, (QStringList{QStringLiteral("email"), QStringLiteral("password"), QStringLiteral("showPassword"), QStringLiteral("signIn"),
                                     QStringLiteral("register"), QStringLiteral("forgot"), QStringLiteral("lang-hy"),
                                     QStringLiteral("lang-en"), QStringLiteral("lang-ru"), QStringLiteral("winMinimise"),
                                     QStringLiteral("winMaximise"), QStringLiteral("winClose")}));
        child<QLineEdit>(m_screen, "email")->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(QApplication::focusWidget(), test::kDemoEmail);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("password"));
        QTest::keyClicks(QApplication::focusWidget(), test::kDemoPassword);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Signing in needs an answer from the server, so the status is polled instead of read
        // once.
        QTRY_COMPARE(AppState::instance().status(), AuthStatus::signedIn);
    }

    // The two links stand side by side when the card has room for both, one above the other
    // when it has not; neither is ever cut.
    void linksSideBySideWhenThereIsRoom_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("wide, English") << 900 << "en" << true;
        QTest::newRow("narrow, Russian") << 360 << "ru" << false;
    }
    // The window made by init is 900 wide and English, so each row builds its own after setting
    // the language. The longer Russian texts in a window of 360 force the links apart, and English
    // at 900 leaves them on one line.
    void linksSideBySideWhenThereIsRoom()
    {
        QFETCH(int, width);
        QFETCH(QString, language);
        QFETCH(bool, sideBySide);
        test::runTask(i18n::L10n::instance().setLanguage(language));
        m_window.reset();
        m_window = test::makeWindow({width, 760});
        m_screen = new LoginScreen(AppState::instance(), m_window.get());
        m_screen->resize(m_window->size());
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        auto* registration = child<QPushButton>(m_screen, "register");
        auto* forgot = child<QPushButton>(m_screen, "forgot");
        // Equal tops mean one line. It is a lambda called inside the polling check, so the
        // geometry is read again on each try, until the layout has settled.
        const auto sameLine = [&] { return registration->geometry().top() == forgot->geometry().top(); };
        QTRY_COMPARE(sameLine(), sideBySide);
        // A link at least as wide as its size hint has room for its whole text; this is checked in
        // both arrangements.
        for (const QPushButton* link : {registration, forgot})
            QVERIFY2(link->width() >= link->sizeHint().width(), qPrintable(link->text()));
    }

    // Needs neither screen nor server: it calls the two functions that build request bodies.
    // Blanks around every checked value are dropped except in the password, where they may be
    // meant: " Ann Co " becomes "Ann Co", but " secret " stays as it is.
    void bodiesKeepTheInterfaceOrder()
    {
        const RegistrationDetails details{QStringLiteral(" Ann "), QStringLiteral(" Lee "), QStringLiteral(" ann@x.am "),
                                          QStringLiteral(" Ann Co "), QStringLiteral(" secret "), QStringLiteral(" +37411 ")};
        const OrderedJsonObject payload = registrationPayload(details);
        // The order is checked on the ordered object itself. QJsonObject sorts its keys, so after
        // toObject only the values can still be compared.
        QCOMPARE(payload.keys(), (QStringList{QStringLiteral("first_name"), QStringLiteral("last_name"), QStringLiteral("email"),
                                             QStringLiteral("company_name"), QStringLiteral("password"), QStringLiteral("phone")}));
        const QJsonObject values = payload.toObject();
        QCOMPARE(values.value(QStringLiteral("email")).toString(), QStringLiteral("ann@x.am"));
        QCOMPARE(values.value(QStringLiteral("company_name")).toString(), QStringLiteral("Ann Co"));
        QCOMPARE(values.value(QStringLiteral("password")).toString(), QStringLiteral(" secret "));
        const OrderedJsonObject forgot = forgotPasswordBody({QStringLiteral(" a@b "), QStringLiteral("A "), QStringLiteral(" B"), QStringLiteral(" 1 ")});
        QCOMPARE(forgot.keys(), (QStringList{QStringLiteral("email"), QStringLiteral("first_name"), QStringLiteral("last_name"),
                                            QStringLiteral("phone")}));
        QCOMPARE(forgot.toObject().value(QStringLiteral("phone")).toString(), QStringLiteral("1"));
    }

    // An empty error column means that line must be hidden. The last two rows show the differing
    // treatment of the fields: three blanks count as a password, while the e-mail loses the blanks
    // and the tab around it.
    void submitValidatesBeforeSending_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("emailError");
        QTest::addColumn<QString>("passwordError");
        QTest::addColumn<QString>("sentEmail");  // empty: nothing sent
        QTest::newRow("no @") << "demo.orvo.example" << "demo1234" << "Enter your email" << "" << "";
        QTest::newRow("empty password") << "demo@orvo.example" << "" << "" << "Enter your password" << "";
        QTest::newRow("both wrong") << "" << "" << "Enter your email" << "Enter your password" << "";
        QTest::newRow("blank password is sent") << "demo@orvo.example" << "   " << "" << "" << "demo@orvo.example";
        QTest::newRow("e-mail trimmed") << "  demo@orvo.example \t" << " demo1234 " << "" << "" << "demo@orvo.example";
    }

    void submitValidatesBeforeSending()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, emailError);
        QFETCH(QString, passwordError);
        QFETCH(QString, sentEmail);
        typeInto(m_screen, "email", email);
        typeInto(m_screen, "password", password);
        QTest::keyClick(child<QLineEdit>(m_screen, "password"), Qt::Key_Return);
        auto* emailLine = child<QLabel>(m_screen, "emailError");
        auto* passwordLine = child<QLabel>(m_screen, "passwordError");
        // A hidden line is read as an empty string, so one comparison covers both whether the
        // message shows and what it says, and text left in a hidden label does not matter.
        QCOMPARE(emailLine->isVisible() ? emailLine->text() : QString(), emailError);
        QCOMPARE(passwordLine->isVisible() ? passwordLine->text() : QString(), passwordError);
        if (sentEmail.isEmpty()) {
            // A refused form must not become busy at all, so this is checked at once, without
            // waiting.
            QVERIFY(!m_screen->state().isBusy());
            QCOMPARE(logAfterMarker(kLoginPath).size(), 0);
            return;
        }
        // The screen turns busy within the key press, so no longer being busy means the request
        // has been answered and is in the log. Whether the sign-in succeeded is left open: only
        // the body counts here.
        QTRY_VERIFY(!m_screen->state().isBusy());
        const QList<QJsonObject> sent = test::requestsTo(m_server, kLoginPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(bodyOf(sent.first()).value(QStringLiteral("email")).toString(), sentEmail);
        // Compared with the text as typed: for " demo1234 " both blanks have to arrive.
        QCOMPARE(bodyOf(sent.first()).value(QStringLiteral("password")).toString(), password);
    }

    // A validator's message follows the language chosen after it was shown.
    void validatorMessageFollowsTheLanguage()
    {
        // Both fields are still empty, so the click only brings up the validators' messages and
        // sends nothing.
        QTest::mouseClick(child<QPushButton>(m_screen, "signIn"), Qt::LeftButton);
        auto* line = child<QLabel>(m_screen, "emailError");
        QCOMPARE(line->text(), QStringLiteral("Enter your email"));
        QTest::mouseClick(child<QPushButton>(m_screen, "lang-ru"), Qt::LeftButton);
        QTRY_COMPARE(i18n::L10n::instance().lang(), QStringLiteral("ru"));
        QCOMPARE(line->text(), i18n::tr(QStringLiteral("login.enterEmail")));
        // The line above would also pass if the Russian lookup fell back to the English text, so
        // that case is ruled out separately.
        QVERIFY(line->text() != QStringLiteral("Enter your email"));
        QVERIFY(child<QPushButton>(m_screen, "lang-ru")->isChecked());
        QVERIFY(!child<QPushButton>(m_screen, "lang-en")->isChecked());
    }

    // While a sign-in runs: the button shows the ring, the links are off and Enter sends nothing
    // more; a refusal then shows the server's text and leaves both fields as they were.
    void busyThenRefused()
    {
        // Holds the answer back for 400 ms, so that the checks of the busy state run while the
        // request is still open. It has to be set before the click.
        test::controlOk(m_server, QStringLiteral("delay-next"), {{QStringLiteral("ms"), 400}, {QStringLiteral("path"), kLoginPath}});
        typeInto(m_screen, "email", QStringLiteral("manager@orvo.example"));
        typeInto(m_screen, "password", QStringLiteral("wrong one"));
        auto* button = child<BusyButton>(m_screen, "signIn");
        QTest::mouseClick(button, Qt::LeftButton);
        // Read directly after the click, without polling: the screen must be busy before control
        // returns to the event loop, or a quick second press could send again.
        QVERIFY(m_screen->state().isBusy());
        QVERIFY(!button->isEnabled());
        QVERIFY(button->ring()->isVisible());
        QVERIFY(button->text().isEmpty());
        QVERIFY(!child<QPushButton>(m_screen, "register")->isEnabled());
        QVERIFY(!child<QPushButton>(m_screen, "forgot")->isEnabled());
        // The password field can still receive keys while busy, so Enter is the way a second
        // request could slip out. The count of one below shows that it was ignored.
        QTest::keyClick(child<QLineEdit>(m_screen, "password"), Qt::Key_Return);
        QTRY_VERIFY(!m_screen->state().isBusy());
        QCOMPARE(test::requestsTo(m_server, kLoginPath).size(), 1);
        auto* error = child<QLabel>(m_screen, "error");
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Invalid email or password"));
        // The text comes from the server and has to be shown literally, never read as markup.
        QCOMPARE(error->textFormat(), Qt::PlainText);
        QCOMPARE(child<QLineEdit>(m_screen, "email")->text(), QStringLiteral("manager@orvo.example"));
        QCOMPARE(child<QLineEdit>(m_screen, "password")->text(), QStringLiteral("wrong one"));
        QVERIFY(button->isEnabled());
        QVERIFY(!button->ring()->isVisible());
        QCOMPARE(button->text(), QStringLiteral("Sign in"));
        QVERIFY(child<QPushButton>(m_screen, "register")->isEnabled());
        QCOMPARE(AppState::instance().status(), AuthStatus::signedOut);
    }

    void transportFailureIsShownInTheBox()
    {
        // The planted answer carries tags in its error text. QLabel::text returns the same string
        // in either format, so it is the check of textFormat that proves the tags are displayed
        // and not applied.
        test::controlOk(m_server, QStringLiteral("fail-next"),
                        {{QStringLiteral("path"), kLoginPath}, {QStringLiteral("status"), 500},
                         {QStringLiteral("body"), QJsonObject{{QStringLiteral("success"), false},
                                                              {QStringLiteral("error"), QStringLiteral("<b>Down</b> for maintenance")}}}});
        typeInto(m_screen, "email", test::kDemoEmail);
        typeInto(m_screen, "password", test::kDemoPassword);
        QTest::mouseClick(child<QPushButton>(m_screen, "signIn"), Qt::LeftButton);
        auto* error = child<QLabel>(m_screen, "error");
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("<b>Down</b> for maintenance"));
        QCOMPARE(error->textFormat(), Qt::PlainText);
    }

    void eyeButtonShowsAndHidesThePassword()
    {
        auto* password = child<QLineEdit>(m_screen, "password");
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        // Looked up inside the field, not the screen, which also proves that the eye is a child of
        // the field, as the geometry check at the end requires.
        auto* eye = password->findChild<QToolButton*>(QStringLiteral("showPassword"));
        QVERIFY(eye);
        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(password->echoMode(), QLineEdit::Normal);

        // From the keyboard: Tab from the password reaches the eye, Space toggles, Tab goes on
        // to the sign-in button.
        m_window->activateWindow();
        password->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(password->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        TRY_FOCUS(static_cast<QWidget*>(eye));
        // The click before left the text readable, so one Space must bring back the hidden mode.
        QTest::keyClick(eye, Qt::Key_Space);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QTest::keyClick(eye, Qt::Key_Tab);
        TRY_FOCUS(static_cast<QWidget*>(child<QPushButton>(m_screen, "signIn")));
        // The eye sits inside the field, clear of the typed text.
        QVERIFY(password->rect().contains(eye->geometry()));
        // The right text margin must be at least the eye's width, or long input would run
        // underneath it.
        QVERIFY(password->textMargins().right() >= eye->width());
    }

    void keyringNoticeOnlyWhenTokensAreNotKept_data()
    {
        QTest::addColumn<bool>("persists");
        QTest::newRow("keyring") << true;
        QTest::newRow("memory only") << false;
    }

    void keyringNoticeOnlyWhenTokensAreNotKept()
    {
        QFETCH(bool, persists);
        // Set before a second screen is built; the one from init was created with the store's
        // earlier setting.
        m_fakes.secureStore->setPersists(persists);
        // Lives on the stack although the window is its parent. It is destroyed at the end of the
        // test and leaves the parent's list of children then, so the window does not delete it
        // again in cleanup.
        LoginScreen screen(AppState::instance(), m_window.get());
        screen.show();
        auto* notice = child<QLabel>(&screen, "notRemembered");
        QCOMPARE(notice->isVisible(), !persists);
        // The text is set in both rows, even where the notice stays hidden.
        QCOMPARE(notice->text(), i18n::tr(QStringLiteral("login.notRemembered")));
    }

    void forgotPasswordSendsTheDetailsAndReports()
    {
        typeInto(m_screen, "email", QStringLiteral("  demo@orvo.example "));
        QTest::mouseClick(child<QPushButton>(m_screen, "forgot"), Qt::LeftButton);
        QWidget* dialog = nullptr;
        // The extra parentheses hold an assignment: each poll stores the current content, and the
        // check passes once it is not null.
        QTRY_VERIFY((dialog = dialogContent()));
        // The dialog takes over the e-mail typed on the sign-in screen, without the blanks around
        // it.
        QCOMPARE(child<QLineEdit>(dialog, "forgotEmail")->text(), QStringLiteral("demo@orvo.example"));

        // Wrong details: the server's refusal in red, the dialog stays with what was typed.
        typeInto(dialog, "forgotFirstName", QStringLiteral(" Anna "));
        typeInto(dialog, "forgotLastName", QStringLiteral("Petrosyan"));
        typeInto(dialog, "forgotPhone", QStringLiteral("+37400000000"));
        QTest::mouseClick(child<QPushButton>(dialog, "forgotSend"), Qt::LeftButton);
        auto* error = child<QLabel>(dialog, "forgotError");
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("No account matches these details"));
        QCOMPARE(child<QLineEdit>(dialog, "forgotPhone")->text(), QStringLiteral("+37400000000"));
        QVERIFY(child<QPushButton>(dialog, "forgotSend")->isEnabled());

        // Enter in a field sends, as the send button does.
        typeInto(dialog, "forgotPhone", QStringLiteral(" +37491000001 "));
        QTest::keyClick(child<QLineEdit>(dialog, "forgotPhone"), Qt::Key_Return);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        const QList<QJsonObject> sent = test::requestsTo(m_server, kForgotPath);
        // One request was refused and one accepted; the last one is the one examined.
        QCOMPARE(sent.size(), 2);
        const QJsonObject body = bodyOf(sent.last());
        QCOMPARE(body.value(QStringLiteral("email")).toString(), QStringLiteral("demo@orvo.example"));
        QCOMPARE(body.value(QStringLiteral("first_name")).toString(), QStringLiteral("Anna"));
        QCOMPARE(body.value(QStringLiteral("phone")).toString(), QStringLiteral("+37491000001"));
        // The dialog is gone by now, so the message appears on the screen behind it.
        QTRY_COMPARE(SnackBarHost::of(m_screen)->text(), QStringLiteral("Temporary password sent by SMS"));
    }

    // Cancel stays usable during the request; the answer still reaches the screen.
    void forgotPasswordCancelledWhileSending()
    {
        QTest::mouseClick(child<QPushButton>(m_screen, "forgot"), Qt::LeftButton);
        QWidget* dialog = nullptr;
        QTRY_VERIFY((dialog = dialogContent()));
        typeInto(dialog, "forgotEmail", test::kDemoEmail);
        typeInto(dialog, "forgotFirstName", QStringLiteral("Anna"));
        typeInto(dialog, "forgotLastName", QStringLiteral("Petrosyan"));
        typeInto(dialog, "forgotPhone", QStringLiteral("+37491000001"));
        // Set just before sending, so that the 300 ms leave time to press Cancel while the request
        // runs.
        test::controlOk(m_server, QStringLiteral("delay-next"), {{QStringLiteral("ms"), 300}, {QStringLiteral("path"), kForgotPath}});
        QTest::mouseClick(child<QPushButton>(dialog, "forgotSend"), Qt::LeftButton);
        auto* cancel = child<QPushButton>(dialog, "forgotCancel");
        QVERIFY(!child<QPushButton>(dialog, "forgotSend")->isEnabled());
        QVERIFY(cancel->isEnabled());
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        // Closing the dialog must not drop the running request: its result is reported by the
        // screen, which outlives the dialog.
        QTRY_COMPARE(SnackBarHost::of(m_screen)->text(), QStringLiteral("Temporary password sent by SMS"));
    }

    // Step 0 by "sms", a resend by "email" with the same details, the newest verification id
    // with the code; a wrong code is refused; then the new account is signed in.
    void registrationThenSignedIn()
    {
        QTest::mouseClick(child<QPushButton>(m_screen, "register"), Qt::LeftButton);
        QWidget* dialog = nullptr;
        QTRY_VERIFY((dialog = dialogContent()));
        // The layer's content is the view itself, so the cast gives access to the step and the
        // verification id, which the widgets do not show.
        auto* view = qobject_cast<RegistrationView*>(dialog);
        QVERIFY(view);
        typeInto(dialog, "regFirstName", QStringLiteral("Lilit "));
        typeInto(dialog, "regLastName", QStringLiteral("Avetisyan"));
        typeInto(dialog, "regCompany", QStringLiteral(" Lilit Flowers"));
        typeInto(dialog, "regEmail", QStringLiteral(" lilit@flowers.example "));
        typeInto(dialog, "regPhone", QStringLiteral("+37477000000"));
        typeInto(dialog, "regPassword", QStringLiteral(" petals7 "));
        // The same button serves both steps, and its label changes from "Sign up" to "Verify" with
        // the step. The pointer therefore stays good after the step changes.
        auto* main = child<BusyButton>(dialog, "registrationMain");
        QCOMPARE(main->label(), QStringLiteral("Sign up"));
        QTest::mouseClick(main, Qt::LeftButton);
        QTRY_COMPARE(view->state().step(), 1);
        QCOMPARE(view->title(), QStringLiteral("Verification code"));
        QCOMPARE(main->label(), QStringLiteral("Verify"));
        QCOMPARE(child<QLabel>(dialog, "otpMessage")->text(), QStringLiteral("We sent a 6-digit code to +37477000000"));
        // The fallback of -1 stands for no id, so that the wait below has a plain number to
        // compare with.
        const qint64 firstId = view->state().verificationId().value_or(-1);

        TRY_FOCUS(static_cast<QWidget*>(child<QLineEdit>(dialog, "otpCode")));
        QTest::mouseClick(child<QPushButton>(dialog, "otpResendEmail"), Qt::LeftButton);
        // Waits for both: the new id shows that the resend was answered, and not being busy shows
        // that the next action will be accepted.
        QTRY_VERIFY(view->state().verificationId() != firstId && !view->state().isBusy());
        child<QLineEdit>(dialog, "otpCode")->setFocus();
        const qint64 newestId = *view->state().verificationId();
        const QList<QJsonObject> sends = test::requestsTo(m_server, kSendOtpPath);
        QCOMPARE(sends.size(), 2);
        QCOMPARE(bodyOf(sends[0]).value(QStringLiteral("channel")).toString(), QStringLiteral("sms"));
        QCOMPARE(bodyOf(sends[1]).value(QStringLiteral("channel")).toString(), QStringLiteral("email"));
        QJsonObject first = bodyOf(sends[0]);
        QJsonObject second = bodyOf(sends[1]);
        // With the channel taken out, the two bodies must be equal, which proves that the resend
        // repeats all the details and not just some of them.
        first.remove(QStringLiteral("channel"));
        second.remove(QStringLiteral("channel"));
        QCOMPARE(first, second);
        QCOMPARE(first.value(QStringLiteral("email")).toString(), QStringLiteral("lilit@flowers.example"));
        QCOMPARE(first.value(QStringLiteral("password")).toString(), QStringLiteral(" petals7 "));

        // Longer than six cannot be typed, blanks around the code are not sent; a wrong code is
        // refused and the dialog stays.
        auto* code = child<QLineEdit>(dialog, "otpCode");
        TRY_FOCUS(static_cast<QWidget*>(code));
        // The blank counts towards the six characters: " 1234567" is cut to " 12345". What is sent
        // is trimmed afterwards, so the server gets the five digits "12345" and refuses them.
        QTest::keyClicks(code, QStringLiteral(" 1234567"));
        QCOMPARE(code->text(), QStringLiteral(" 12345"));
        QTest::keyClick(code, Qt::Key_Return);
        auto* error = child<QLabel>(dialog, "registrationError");
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Invalid or expired code"));
        QCOMPARE(view->state().step(), 1);
        QCOMPARE(bodyOf(test::requestsTo(m_server, kVerifyPath).first()).value(QStringLiteral("otp")).toString(),
                 QStringLiteral("12345"));

        code->clear();
        QTest::keyClicks(code, QStringLiteral("123456"));
        QTest::mouseClick(main, Qt::LeftButton);
        QTRY_COMPARE(AppState::instance().status(), AuthStatus::signedIn);
        const QList<QJsonObject> verifies = test::requestsTo(m_server, kVerifyPath);
        QCOMPARE(verifies.size(), 2);
        const QJsonObject verify = bodyOf(verifies.last());
        // Each send gives a new id, and the code must go out with the one from the resend. An id
        // kept from the first send would fail here.
        QCOMPARE(verify.value(QStringLiteral("verificationId")).toInteger(), newestId);
        QCOMPARE(verify.value(QStringLiteral("otp")).toString(), QStringLiteral("123456"));
        QVERIFY(!verify.contains(QStringLiteral("channel")));
        // Verifying does not sign in by itself: one ordinary login follows, with the e-mail and
        // password kept from the first step, the password still with its blanks.
        const QList<QJsonObject> logins = test::requestsTo(m_server, kLoginPath);
        QCOMPARE(logins.size(), 1);
        QCOMPARE(bodyOf(logins.first()).value(QStringLiteral("email")).toString(), QStringLiteral("lilit@flowers.example"));
        QCOMPARE(bodyOf(logins.first()).value(QStringLiteral("password")).toString(), QStringLiteral(" petals7 "));
        // Not polled: the dialog has to be closed by the time the status reads signed in.
        QVERIFY(!ModalLayer::topmost(m_window.get()));
    }

    void registrationRefusalKeepsStepAndDetails()
    {
        QTest::mouseClick(child<QPushButton>(m_screen, "register"), Qt::LeftButton);
        QWidget* dialog = nullptr;
        QTRY_VERIFY((dialog = dialogContent()));
        auto* view = qobject_cast<RegistrationView*>(dialog);
        // This address already has an account, so it is the server that refuses. The one-letter
        // names and the phone "1" get through the form.
        typeInto(dialog, "regEmail", test::kDemoEmail);
        typeInto(dialog, "regFirstName", QStringLiteral("A"));
        typeInto(dialog, "regLastName", QStringLiteral("B"));
        typeInto(dialog, "regCompany", QStringLiteral("C"));
        typeInto(dialog, "regPhone", QStringLiteral("1"));
        typeInto(dialog, "regPassword", QStringLiteral("abcdef"));
        QTest::mouseClick(child<QPushButton>(dialog, "registrationMain"), Qt::LeftButton);
        auto* error = child<QLabel>(dialog, "registrationError");
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("An account with this email already exists"));
        // A refused send must not lead to the code field, since there is no code to enter, and the
        // details stay there to be corrected.
        QCOMPARE(view->state().step(), 0);
        QCOMPARE(child<QLineEdit>(dialog, "regEmail")->text(), test::kDemoEmail);
        // Cancel closes; no click outside does.
        QTest::mouseClick(child<QPushButton>(dialog, "registrationCancel"), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
    }

    void stepOneShowsTheHintWithoutAServerMessage()
    {
        // The planted answer has an id but no message, so the view has to use its own hint. The
        // form is left empty, because the answer no longer depends on what is sent.
        test::plantAnswer(m_server, kSendOtpPath, {{QStringLiteral("success"), true}, {QStringLiteral("verificationId"), 77}});
        QTest::mouseClick(child<QPushButton>(m_screen, "register"), Qt::LeftButton);
        QWidget* dialog = nullptr;
        QTRY_VERIFY((dialog = dialogContent()));
        auto* view = qobject_cast<RegistrationView*>(dialog);
        QTest::mouseClick(child<QPushButton>(dialog, "registrationMain"), Qt::LeftButton);
        QTRY_COMPARE(view->state().step(), 1);
        QCOMPARE(view->state().verificationId(), std::optional<qint64>(77));
        QCOMPARE(child<QLabel>(dialog, "otpMessage")->text(), QStringLiteral("Enter the 6-digit code you received by SMS"));
        // Escape pressed inside the code field has to reach the dialog and close it.
        QTest::keyClick(child<QLineEdit>(dialog, "otpCode"), Qt::Key_Escape);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
    }
};

// Supplies a main that creates the QApplication the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(LoginScreenTest)
#include "test_login_screen.moc"
