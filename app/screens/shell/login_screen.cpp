/*
 * Lays out the sign-in page, a strip with the window buttons above a scrolling card, and keeps it
 * in step with a LoginState. Typing and presses go to the state; its changed signal runs render(),
 * which redraws whatever depends on it. Texts are set apart from that in relabel(), which runs
 * once at the end of construction and again on each language change, so the widgets are built with
 * empty labels. The two dialogs run as coroutines, and a finished registration goes back to the
 * state to sign in.
 */
#include "screens/shell/login_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "platform/platform.h"
#include "platform/window_manager.h"
#include "screens/shell/forgot_password_view.h"
#include "screens/shell/login_form_parts.h"
#include "screens/shell/login_state.h"
#include "screens/shell/registration_view.h"
#include "screens/shell/window_button.h"
#include "screens/shell/window_buttons.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/chip.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QStyle>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// The service's domain ending after the product name, as in the shell's title bar.
const char* const kDomainEnding = ".am";

// Sizes are logical: a side of 20 at a pixel ratio of 2 gives a 40 × 40 pixmap that still measures
// 20, with the radius scaled along with it.
QPixmap roundedAppIcon(int side, int radius)
{
    const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap source(QStringLiteral(":/assets/icon/orvo_icon.png"));
    QPixmap out(QSize(side, side) * dpr);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, side, side), radius, radius);
    p.setClipPath(clip);
    p.drawPixmap(QRect(0, 0, side, side), source);
    return out;
}

// Shows the translation of `key` on `label`, or hides it for no key.
void showKey(QLabel* label, const QString& key)
{
    label->setVisible(!key.isEmpty());
    if (!key.isEmpty())
        label->setText(i18n::tr(key));
}

void markInvalid(QLineEdit* field, bool invalid)
{
    // render() comes through here on every state change, so an unchanged mark skips the restyling.
    // A property never set reads as false, which leaves a fresh, valid field alone.
    if (field->property("invalid").toBool() == invalid)
        return;
    field->setProperty("invalid", invalid);
    // Style sheet rules that select on a property are not looked at again when it changes; taking
    // the style off and putting it back makes them apply.
    field->style()->unpolish(field);
    field->style()->polish(field);
}

}  // namespace

LoginScreen::LoginScreen(AppState& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_state(new LoginState(app, this))
{
    setObjectName(QStringLiteral("login"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildStrip());

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("loginContent"));
    auto* centred = new QVBoxLayout(content);
    centred->setContentsMargins(24, 24, 24, 24);
    centred->addStretch(1);
    // The card takes up to its maximum width; the space left over goes to both sides.
    auto* across = new QHBoxLayout;
    across->addStretch(1);
    // The high factor lets the card win the width over the two side stretches. With three equal
    // factors it would be held to about a third of the row even in a narrow window.
    across->addWidget(buildCard(), 1000);
    across->addStretch(1);
    centred->addLayout(across);
    centred->addStretch(1);
    QScrollArea* scroll = ui::plainScrollArea(content, this);
    scroll->setObjectName(QStringLiteral("loginScroll"));
    column->addWidget(scroll, 1);

    connect(m_state, &LoginState::changed, this, &LoginScreen::render);
    connect(m_state, &LoginState::fieldsReplaced, this, [this] {
        // The state already holds these values, so the fields take them over silently, without
        // signalling the change back.
        const QSignalBlocker emailBlock(m_email);
        const QSignalBlocker passwordBlock(m_password);
        m_email->setText(m_state->email());
        m_password->setText(m_state->password());
    });
    connect(m_state, &LoginState::tempPasswordSent, this,
            [this] { showSnackBar(this, i18n::tr(QStringLiteral("login.tempSent"))); });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &LoginScreen::relabel);
    // Gives the labels their first texts, checks the current language's chip and, through
    // render(), draws the state's starting values.
    relabel();
    // No focus proxy to the e-mail field: the screen would become a Tab stop of its own that
    // jumps back to the field. The field takes the focus when the screen is shown.
}

QWidget* LoginScreen::buildStrip()
{
    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("loginStrip"));
    m_strip->setProperty("surface", QStringLiteral("sidebar"));
    m_strip->setAttribute(Qt::WA_StyledBackground);
    m_strip->setFixedHeight(kStripHeight);
    auto* row = new QHBoxLayout(m_strip);
    row->setContentsMargins(12, 0, 0, 0);
    row->setSpacing(0);
    auto* mark = new QLabel(m_strip);
    mark->setObjectName(QStringLiteral("brandIcon"));
    mark->setPixmap(roundedAppIcon(20, 5));
    mark->setFixedSize(20, 20);
    row->addWidget(mark);
    row->addStretch(1);
    m_windowButtons = new WindowButtons(m_strip);
    // Compact: the strip is lower than the shell's title bar.
    for (WinBtn* button : {m_windowButtons->minimiseButton(), m_windowButtons->maximiseButton(),
                           m_windowButtons->closeButton()})
        button->setFixedSize(40, kStripHeight);
    row->addWidget(m_windowButtons);
    return m_strip;
}

QLabel* LoginScreen::fieldLabel(QWidget* parent)
{
    auto* label = ui::plainLabel(QString(), parent);
    label->setFont(ui::sizedFont(label->font(), 12.5, QFont::DemiBold));
    return label;
}

// Builds the whole form top to bottom, then connects it and sets the keyboard order. The spacing
// of the layout is 0, so each gap is added by hand and can differ.
QWidget* LoginScreen::buildCard()
{
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("loginCard"));
    card->setProperty("surface", QStringLiteral("card"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setMaximumWidth(kCardMaxWidth);
    card->setMinimumWidth(260);
    // The card may grow in width, but never in height beyond what its contents ask for; the
    // stretches above and below take up the rest.
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto* form = new QVBoxLayout(card);
    form->setContentsMargins(28, 28, 28, 28);
    form->setSpacing(0);

    auto* brand = new QHBoxLayout;
    brand->setSpacing(0);
    brand->addStretch(1);
    auto* name = ui::plainLabel(QStringLiteral("orvo"), card);
    name->setObjectName(QStringLiteral("brandName"));
    name->setProperty("tone", QStringLiteral("accent"));
    name->setFont(ui::sizedFont(name->font(), 34, QFont::ExtraBold));
    auto* ending = ui::plainLabel(QString::fromLatin1(kDomainEnding), card);
    ending->setObjectName(QStringLiteral("brandEnding"));
    ending->setProperty("tone", QStringLiteral("success"));
    ending->setFont(name->font());
    brand->addWidget(name);
    brand->addWidget(ending);
    brand->addStretch(1);
    form->addLayout(brand);
    form->addSpacing(4);

    m_subtitle = ui::plainLabel(QString(), card);
    m_subtitle->setObjectName(QStringLiteral("subtitle"));
    m_subtitle->setProperty("tone", QStringLiteral("muted"));
    m_subtitle->setAlignment(Qt::AlignHCenter);
    m_subtitle->setWordWrap(true);
    form->addWidget(m_subtitle);
    form->addSpacing(22);

    m_emailLabel = fieldLabel(card);
    m_emailLabel->setObjectName(QStringLiteral("emailLabel"));
    m_email = new QLineEdit(card);
    m_email->setObjectName(QStringLiteral("email"));
    m_email->addAction(icons::icon(QStringLiteral("email"), Token::muted), QLineEdit::LeadingPosition);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_emailLabel->setBuddy(m_email);
    m_emailError = login_form::errorText(card, QStringLiteral("emailError"));
    form->addWidget(m_emailLabel);
    form->addSpacing(6);
    form->addWidget(m_email);
    form->addWidget(m_emailError);
    form->addSpacing(14);

    m_passwordLabel = fieldLabel(card);
    m_passwordLabel->setObjectName(QStringLiteral("passwordLabel"));
    m_password = new QLineEdit(card);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->addAction(icons::icon(QStringLiteral("lock"), Token::muted), QLineEdit::LeadingPosition);
    m_eye = login_form::trailingButton(m_password, QStringLiteral("showPassword"));
    m_passwordLabel->setBuddy(m_password);
    m_passwordError = login_form::errorText(card, QStringLiteral("passwordError"));
    form->addWidget(m_passwordLabel);
    form->addSpacing(6);
    form->addWidget(m_password);
    form->addWidget(m_passwordError);
    form->addSpacing(14);

    // Holds the error of the sign-in as a whole; an error about one field has its own line under
    // that field.
    m_error = ui::plainLabel(QString(), card);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setProperty("surface", QStringLiteral("errorTint"));
    m_error->setWordWrap(true);
    m_error->hide();
    form->addWidget(m_error);
    // The gap is a widget because a layout's plain spacing cannot be hidden: it comes and goes
    // with the error, leaving no hole when there is none.
    m_errorGap = new QWidget(card);
    m_errorGap->setFixedHeight(12);
    m_errorGap->hide();
    form->addWidget(m_errorGap);

    m_signIn = new BusyButton(QString(), 20, card);
    m_signIn->setObjectName(QStringLiteral("signIn"));
    m_signIn->setAutoDefault(false);
    form->addSpacing(4);
    form->addWidget(m_signIn);
    form->addSpacing(10);

    // A plain QBoxLayout, because fitLinks() turns it between a row and a column.
    auto* links = new QBoxLayout(QBoxLayout::LeftToRight);
    m_links = links;
    links->setSpacing(8);
    m_register = ui::textButton(QString(), QStringLiteral("register"), card);
    m_forgot = ui::textButton(QString(), QStringLiteral("forgot"), card);
    for (QPushButton* link : {m_register, m_forgot})
        link->setFont(ui::sizedFont(link->font(), 12.5));
    links->addWidget(m_register);
    links->addStretch(1);
    links->addWidget(m_forgot);
    form->addLayout(links);
    // Installed on the card once both links and their layout exist, since the filter leads to
    // fitLinks(), which uses all three.
    card->installEventFilter(this);
    form->addSpacing(12);

    auto* languages = new QHBoxLayout;
    languages->setSpacing(6);
    languages->addStretch(1);
    for (const i18n::Language& language : i18n::languages()) {
        auto* chip = new Chip(language.nativeName, card);
        // The name also carries the language code: relabel() finds the chip to check by comparing
        // it with "lang-" and the current language.
        chip->setObjectName(QStringLiteral("lang-") + language.code);
        chip->setCheckable(true);
        chip->setFont(ui::sizedFont(chip->font(), 12));
        // The press handler runs after the loop is over, so it captures a copy of the code.
        const QString code = language.code;
        onPress(chip, [this, code] {
            spawn(i18n::L10n::instance().setLanguage(code));
            // A click on the chip already chosen would uncheck it; the language stays.
            relabel();
        });
        languages->addWidget(chip);
        m_languages.append(chip);
    }
    languages->addStretch(1);
    form->addLayout(languages);

    m_notRemembered = ui::plainLabel(QString(), card);
    m_notRemembered->setObjectName(QStringLiteral("notRemembered"));
    m_notRemembered->setProperty("tone", QStringLiteral("warning"));
    m_notRemembered->setFont(ui::sizedFont(m_notRemembered->font(), 12));
    m_notRemembered->setAlignment(Qt::AlignHCenter);
    m_notRemembered->setWordWrap(true);
    form->addSpacing(12);
    form->addWidget(m_notRemembered);

    // Each edit reaches the state at once. Text set from code does not emit textEdited, which is
    // why submit() reads the fields again.
    connect(m_email, &QLineEdit::textEdited, m_state, &LoginState::setEmail);
    connect(m_password, &QLineEdit::textEdited, m_state, &LoginState::setPassword);
    // Enter in the e-mail field moves on to the password, as Tab does.
    connect(m_email, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(Qt::TabFocusReason); });
    // Enter in the password and the button's click take the same path, so both get the checks in
    // submit().
    connect(m_password, &QLineEdit::returnPressed, this, &LoginScreen::submit);
    connect(m_signIn, &QPushButton::clicked, this, &LoginScreen::submit);
    connect(m_eye, &QToolButton::clicked, m_state, &LoginState::toggleShowPassword);
    onPress(m_register, [this] { spawn(registerAccount()); });
    onPress(m_forgot, [this] { spawn(forgotPassword()); });

    // The keyboard's order is the reading order: fields, button, links, languages.
    QWidget* previous = m_email;
    // setTabOrder() only places one widget after another, so the chain is built link by link, each
    // call relying on the one before it.
    for (QWidget* next : QList<QWidget*>{m_password, m_eye, m_signIn, m_register, m_forgot}) {
        setTabOrder(previous, next);
        previous = next;
    }
    for (QPushButton* chip : std::as_const(m_languages)) {
        setTabOrder(previous, chip);
        previous = chip;
    }
    return card;
}

void LoginScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Done on each show and not once at construction, so the strip becomes the drag area again
    // when the screen returns. There may be no window manager, and then the step is skipped.
    if (auto* wm = platform::Registry::windowManager())
        wm->setDragArea(m_strip);
    // focusWidget() remembers the child that last had the focus here. A screen shown again
    // therefore keeps, say, the password field, and only one without such a child starts at the
    // e-mail.
    if (!focusWidget())
        m_email->setFocus(Qt::OtherFocusReason);
}

bool LoginScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The links are measured against the card's row once the card has its width: the screen's
    // own resize comes before its layout has given the card its new size.
    if (event->type() == QEvent::Resize && m_register && watched == m_register->parentWidget())
        fitLinks();
    return QWidget::eventFilter(watched, event);
}

void LoginScreen::fitLinks()
{
    // Side by side when both fit the card's row, else one above the other (long translations,
    // narrow windows), so that neither is cut.
    const QWidget* row = m_register->parentWidget();
    const QMargins margins = row->layout()->contentsMargins();
    const int room = row->width() - margins.left() - margins.right();
    // Both links, the layout's spacing and 16 to spare. In a card 400 wide the margins of 28 leave
    // 344: links of 150 and 140 need 314 and stay side by side, while 200 and 140 need 364 and are
    // stacked.
    const int needed = m_register->sizeHint().width() + m_forgot->sizeHint().width() + m_links->spacing() + 16;
    const auto direction = needed <= room ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Runs on every resize of the card, so the layout is touched only when the direction really
    // flips.
    if (m_links->direction() == direction)
        return;
    m_links->setDirection(direction);
    // Centred only while stacked; going back to a row clears the alignment, so the stretch pushes
    // the links to the two ends again.
    m_links->setAlignment(m_register, direction == QBoxLayout::TopToBottom ? Qt::AlignHCenter : Qt::Alignment());
    m_links->setAlignment(m_forgot, direction == QBoxLayout::TopToBottom ? Qt::AlignHCenter : Qt::Alignment());
}

void LoginScreen::relabel()
{
    m_subtitle->setText(i18n::tr(QStringLiteral("login.subtitle")));
    m_emailLabel->setText(i18n::tr(QStringLiteral("login.email")));
    m_passwordLabel->setText(i18n::tr(QStringLiteral("login.password")));
    m_signIn->setLabel(i18n::tr(QStringLiteral("login.signIn")));
    m_register->setText(i18n::tr(QStringLiteral("login.register")));
    m_forgot->setText(i18n::tr(QStringLiteral("login.forgot")));
    // Comes after the links have their new texts, because their width in the new language decides
    // whether they still fit in a row.
    fitLinks();
    m_notRemembered->setText(i18n::tr(QStringLiteral("login.notRemembered")));
    const QString lang = i18n::L10n::instance().lang();
    for (QPushButton* chip : std::as_const(m_languages))
        chip->setChecked(chip->objectName() == QStringLiteral("lang-") + lang);
    // The eye's tooltip and the field errors are translated in render(), so they need a redraw too
    // after a language change.
    render();
}

// Reads everything afresh from the state and keeps nothing of its own, so it may run at any time
// and as often as needed.
void LoginScreen::render()
{
    const bool busy = m_state->isBusy();
    m_signIn->setBusy(busy);
    // While a sign-in is running neither dialog can be opened.
    m_register->setEnabled(!busy);
    m_forgot->setEnabled(!busy);
    const bool shown = m_state->showPassword();
    m_password->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    // A crossed-out eye while the password shows, a plain eye while it is hidden.
    m_eye->setIcon(icons::icon(shown ? QStringLiteral("visibility_off") : QStringLiteral("visibility"), Token::muted));
    m_eye->setToolTip(i18n::tr(QStringLiteral("login.password")));
    // The state gives keys, not finished texts, for the field errors, so an error on show changes
    // language with the rest. An empty key means the field has no error.
    showKey(m_emailError, m_state->emailErrorKey());
    showKey(m_passwordError, m_state->passwordErrorKey());
    markInvalid(m_email, !m_state->emailErrorKey().isEmpty());
    markInvalid(m_password, !m_state->passwordErrorKey().isEmpty());
    m_error->setVisible(m_state->errorText().has_value());
    m_errorGap->setVisible(m_state->errorText().has_value());
    if (m_state->errorText())
        m_error->setText(*m_state->errorText());
    // Shown only where the sign-in cannot be remembered; the text itself is set in relabel().
    m_notRemembered->setVisible(!LoginState::remembersSignIn());
}

void LoginScreen::submit()
{
    // Enter in the password field still arrives here while a request is running, so the busy check
    // cannot be left to the button.
    if (m_state->isBusy())
        return;
    // Takes what the fields show right now, including text that got there without typing and so
    // never reached the state through textEdited.
    m_state->setEmail(m_email->text());
    m_state->setPassword(m_password->text());
    // On a refusal the focus goes to the first field with an error, the e-mail before the
    // password. With no field error it stays where it was.
    if (!m_state->submit()) {
        if (!m_state->emailErrorKey().isEmpty())
            m_email->setFocus(Qt::OtherFocusReason);
        else if (!m_state->passwordErrorKey().isEmpty())
            m_password->setFocus(Qt::OtherFocusReason);
    }
}

QCoro::Task<> LoginScreen::forgotPassword()
{
    // The dialog gets a guarded pointer, so it can tell when this screen and its state are gone.
    QPointer<LoginState> state(m_state);
    // Whatever is in the e-mail field, even if unfinished, is carried over so that it need not be
    // typed again.
    const QString email = m_email->text();
    ModalBuilder builder = [state, email](ModalLayer&) -> QWidget* { return new ForgotPasswordView(state, email); };
    ModalOptions options;
    options.maxWidth = ForgotPasswordView::kWidth;
    options.showCloseButton = false;
    options.isDismissible = true;
    auto shown = showAppModalAny(this, builder, options);
    // Nothing of the screen is used after this wait, so no check is needed that it still exists.
    co_await std::move(shown);
}

QCoro::Task<> LoginScreen::registerAccount()
{
    // The screen may be destroyed while the dialog is open, and the coroutine would still resume
    // afterwards. This pointer is then null, and m_state must not be touched.
    QPointer<LoginScreen> self(this);
    ModalBuilder builder = [](ModalLayer&) -> QWidget* { return new RegistrationView; };
    ModalOptions options;
    options.maxWidth = RegistrationView::kWidth;
    options.showCloseButton = false;
    options.isDismissible = false;
    auto shown = showAppModal<RegisteredAccount>(this, builder, options);
    // Empty when the dialog closed without a registered account; the form then stays as it was.
    const std::optional<RegisteredAccount> account = co_await std::move(shown);
    if (!self || !account)
        co_return;
    // Signs in with the details just registered, so the user does not have to enter them a second
    // time.
    m_state->signInRegistered(account->email, account->password);
}

}  // namespace orvo
