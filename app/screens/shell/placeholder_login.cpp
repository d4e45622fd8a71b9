/*
 * Builds a centred sign-in card with e-mail, password, a hidden error line and one checkable chip
 * per language, and runs the sign-in as a coroutine. The button and Enter in the password field
 * both lead to submit(), which spawns signIn(); the button's enabled state is the busy flag the
 * two share. A chip changes the application's language, and the language's changed signal then
 * leads to relabel(), which renews the texts and the checked chip.
 */
#include "screens/shell/placeholder_login.h"

#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "state/app_state.h"
#include "utils/spawn.h"
#include "widgets/views/chip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

PlaceholderLogin::PlaceholderLogin(AppState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_email(new QLineEdit(this)), m_password(new QLineEdit(this)),
      m_button(new QPushButton(this)), m_error(new QLabel(this))
{
    setObjectName(QStringLiteral("login"));
    auto* card = new QWidget(this);
    card->setProperty("surface", QStringLiteral("card"));
    card->setFixedWidth(360);
    auto* form = new QVBoxLayout(card);
    form->setContentsMargins(24, 24, 24, 24);
    form->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("ORVO"), card);
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textStyle", QStringLiteral("appBarTitle"));
    form->addWidget(title);
    m_email->setObjectName(QStringLiteral("email"));
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setProperty("tone", QStringLiteral("danger"));
    m_error->hide();
    m_button->setObjectName(QStringLiteral("signIn"));
    form->addWidget(m_email);
    form->addWidget(m_password);
    form->addWidget(m_error);
    form->addWidget(m_button);

    auto* languages = new QHBoxLayout;
    languages->setSpacing(6);
    languages->addStretch(1);
    for (const i18n::Language& language : i18n::languages()) {
        auto* chip = new Chip(language.nativeName, card);
        // The object name doubles as the key by which relabel() finds the chip to check: code "en"
        // gives "lang-en".
        chip->setObjectName(QStringLiteral("lang-") + language.code);
        chip->setCheckable(true);
        const QString code = language.code;
        connect(chip, &QPushButton::clicked, this, [code] { spawn(i18n::L10n::instance().setLanguage(code)); });
        languages->addWidget(chip);
        m_languages.append(chip);
    }
    languages->addStretch(1);
    form->addLayout(languages);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(card, 0, Qt::AlignCenter);
    setFocusProxy(m_email);
    m_email->setFocus();
    connect(m_button, &QPushButton::clicked, this, &PlaceholderLogin::submit);
    connect(m_password, &QLineEdit::returnPressed, this, &PlaceholderLogin::submit);
    // Runs after the loop above because it also sets the checked state of the chips collected
    // there.
    relabel();
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &PlaceholderLogin::relabel);
}

void PlaceholderLogin::relabel()
{
    m_email->setPlaceholderText(i18n::tr(QStringLiteral("login.email")));
    m_password->setPlaceholderText(i18n::tr(QStringLiteral("login.password")));
    m_button->setText(i18n::tr(QStringLiteral("login.signIn")));
    const QString lang = i18n::L10n::instance().lang();
    for (QPushButton* chip : std::as_const(m_languages))
        chip->setChecked(chip->objectName() == QStringLiteral("lang-") + lang);
}

void PlaceholderLogin::submit()
{
    // Enter in the password field arrives here even while the button is disabled, so this test
    // keeps a second login from starting beside a running one.
    if (!m_button->isEnabled())
        return;
    spawn(signIn(m_email->text().trimmed(), m_password->text()));
}

// The strings are taken by value: the coroutine outlives the call in submit(), whose temporaries
// are gone once it suspends.
QCoro::Task<> PlaceholderLogin::signIn(QString email, QString password)
{
    // The form may be deleted while the login is awaited, so members are touched after the
    // co_await only when this pointer still holds.
    QPointer<PlaceholderLogin> self(this);
    m_button->setEnabled(false);
    m_error->hide();
    try {
        co_await m_state.login(email, password);
    } catch (const ApiException& e) {
        if (!self)
            co_return;
        m_error->setText(e.error());
        m_error->show();
    } catch (const std::exception&) {
        if (!self)
            co_return;
        m_error->setText(i18n::tr(QStringLiteral("common.error")));
        m_error->show();
    }
    if (self)
        m_button->setEnabled(true);
}

}  // namespace orvo
