// The root view before the sign-in status is known, and the sign-in screen with its dialogs.

#include "screens.h"

#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/l10n.h"
#include "orvo_app.h"
#include "platform/platform.h"
#include "platform/secure_store.h"
#include "screens/shell/login_screen.h"
#include "state/app_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

ORVO_SCREEN_PAGE("spinner", [](const QString& dir, const QString& file) {
    orvo::AppState::resetForTesting();
    orvo::OrvoApp root(orvo::AppState::instance());
    return screens::save(&root, dir, file);
});

namespace {

// Pages before this one may have signed in; the sign-in form needs no saved session.
void signedOut()
{
    orvo::test::runTask(orvo::ApiClient::instance().clearSession());
    orvo::AppState::resetForTesting();
}

// The sign-in screen against the stand-in, signed out.
std::unique_ptr<orvo::OrvoApp> loginRoot(QSize size = screens::kWindowSize)
{
    screens::signIn();  // starts the stand-in and points the client at it
    signedOut();
    screens::applyLanguage();
    orvo::test::runTask(orvo::AppState::instance().init());
    auto root = std::make_unique<orvo::OrvoApp>(orvo::AppState::instance());
    root->resize(size);
    root->show();
    QApplication::setActiveWindow(root.get());
    screens::settle();
    return root;
}

orvo::LoginScreen* loginScreen(orvo::OrvoApp& root)
{
    return root.findChild<orvo::LoginScreen*>();
}

void typeInto(QWidget* in, const char* name, const QString& text)
{
    if (auto* field = in->findChild<QLineEdit*>(QString::fromLatin1(name)))
        QTest::keyClicks(field, text);
}

// A dialog of the sign-in screen, opened by `open`, optionally filled by `fill`, then saved.
bool shootLoginDialog(const QString& dir, const QString& file, QCoro::Task<> (orvo::LoginScreen::*open)(),
                      const std::function<void(QWidget* dialog)>& fill = {})
{
    auto root = loginRoot();
    orvo::LoginScreen* screen = loginScreen(*root);
    if (!screen)
        return false;
    typeInto(screen, "email", QStringLiteral("  demo@orvo.example"));
    QCoro::Task<> task = (screen->*open)();
    screens::settle(300);
    orvo::ModalLayer* layer = orvo::ModalLayer::topmost(root.get());
    if (layer && fill) {
        fill(layer->content());
        screens::settle(700);
    }
    const bool ok = screens::save(root.get(), dir, file);
    screens::closeDialog(root.get(), std::move(task));
    return ok;
}

void fillRegistration(QWidget* dialog)
{
    typeInto(dialog, "regFirstName", QStringLiteral("Lilit"));
    typeInto(dialog, "regLastName", QStringLiteral("Avetisyan"));
    typeInto(dialog, "regCompany", QStringLiteral("Lilit Flowers"));
    typeInto(dialog, "regEmail", QStringLiteral("lilit@flowers.example"));
    typeInto(dialog, "regPhone", QStringLiteral("+37477000000"));
    typeInto(dialog, "regPassword", QStringLiteral("petals7"));
}

void pressMain(QWidget* dialog, const char* name)
{
    if (auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name))) {
        // The keyboard stays on the button pressed, as after a user's press.
        screens::focusForPicture(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

}  // namespace

ORVO_SCREEN_PAGE("login", [](const QString& dir, const QString& file) {
    auto root = loginRoot();
    return screens::save(root.get(), dir, file);
});

// The narrowest window the program allows.
ORVO_SCREEN_PAGE("login-narrow", [](const QString& dir, const QString& file) {
    const QSize narrow(360, 640);
    auto root = loginRoot(narrow);
    return screens::save(root.get(), dir, file, narrow);
});

// Sign-in pressed with nothing typed: both validators speak, nothing is sent.
ORVO_SCREEN_PAGE("login-invalid", [](const QString& dir, const QString& file) {
    auto root = loginRoot();
    if (auto* button = root->findChild<QPushButton*>(QStringLiteral("signIn")))
        QTest::mouseClick(button, Qt::LeftButton);
    return screens::save(root.get(), dir, file);
});

// A refused sign-in: the server's text in the error box, the fields as typed, the keyboard
// focus on the sign-in button.
ORVO_SCREEN_PAGE("login-error", [](const QString& dir, const QString& file) {
    auto root = loginRoot();
    typeInto(root.get(), "email", QStringLiteral("manager@orvo.example"));
    typeInto(root.get(), "password", QStringLiteral("not-my-password"));
    if (auto* button = root->findChild<QPushButton*>(QStringLiteral("signIn"))) {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(root->findChild<QLineEdit*>(QStringLiteral("password")), Qt::Key_Return);
    }
    screens::settle(800);
    if (auto* button = root->findChild<QPushButton*>(QStringLiteral("signIn")))
        button->setFocus(Qt::TabFocusReason);
    return screens::save(root.get(), dir, file);
});

// Without a keyring the screen says that the sign-in will not be remembered.
ORVO_SCREEN_PAGE("login-no-keyring", [](const QString& dir, const QString& file) {
    auto* store = dynamic_cast<orvo::platform::MemorySecureStore*>(&orvo::platform::Registry::secureStore());
    if (store)
        store->setPersists(false);
    auto root = loginRoot();
    const bool ok = screens::save(root.get(), dir, file);
    if (store)
        store->setPersists(true);
    return ok;
});

ORVO_SCREEN_PAGE("login-forgot-dialog", [](const QString& dir, const QString& file) {
    return shootLoginDialog(dir, file, &orvo::LoginScreen::forgotPassword);
});

// The forgot-password dialog after the server refused the details.
ORVO_SCREEN_PAGE("login-forgot-dialog-error", [](const QString& dir, const QString& file) {
    return shootLoginDialog(dir, file, &orvo::LoginScreen::forgotPassword, [](QWidget* dialog) {
        typeInto(dialog, "forgotFirstName", QStringLiteral("Anna"));
        typeInto(dialog, "forgotLastName", QStringLiteral("Petrosyan"));
        typeInto(dialog, "forgotPhone", QStringLiteral("+37400000000"));
        pressMain(dialog, "forgotSend");
    });
});

ORVO_SCREEN_PAGE("login-register-dialog", [](const QString& dir, const QString& file) {
    return shootLoginDialog(dir, file, &orvo::LoginScreen::registerAccount, fillRegistration);
});

// The code step, after a wrong code.
ORVO_SCREEN_PAGE("login-register-dialog-code", [](const QString& dir, const QString& file) {
    return shootLoginDialog(dir, file, &orvo::LoginScreen::registerAccount, [](QWidget* dialog) {
        fillRegistration(dialog);
        pressMain(dialog, "registrationMain");
        screens::settle(600);
        typeInto(dialog, "otpCode", QStringLiteral("111111"));
        pressMain(dialog, "registrationMain");
    });
});

// The sign-in form, in Armenian, after an e-mail was typed and the language switched to
// Russian: the same form, relabelled, with the e-mail kept.
ORVO_SCREEN_PAGE("login-language-switch", [](const QString& dir, const QString& file) {
    auto& l10n = orvo::i18n::L10n::instance();
    const QString before = l10n.lang();
    orvo::test::runTask(l10n.setLanguage(QStringLiteral("hy")));
    auto root = loginRoot();
    orvo::test::runTask(l10n.setLanguage(QStringLiteral("hy")));
    typeInto(root.get(), "email", QStringLiteral("anna@orvo.example"));
    orvo::test::runTask(l10n.setLanguage(QStringLiteral("ru")));
    const bool ok = screens::save(root.get(), dir, file);
    orvo::test::runTask(l10n.setLanguage(before));
    return ok;
});
