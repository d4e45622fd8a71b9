/*
 * Builds the settings page as one disposable widget tree and puts a fresh tree in its place after
 * the settings state, the app state or the language reports a change. The controls keep no lasting
 * state: a press goes to SettingsState, AppState or L10n, and the next rebuild reads the new
 * values back from them. render() carries the scroll offset and the keyboard focus across the
 * swap, finding the focused control again by its object name. Slow actions run as spawned
 * coroutines, and code that touches the page after a wait checks a QPointer first.
 */
#include "screens/home/settings_screen.h"

#include "api/api_client.h"
#include "config/server_config.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/home/company_form_sheet.h"
#include "screens/home/settings_state.h"
#include "screens/shell/sign_out.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/spinner.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

const QString kVersionLine = QStringLiteral("ORVO App 1.1.0");

// The text is looked up once, when the label is made, so a language change reaches it through the
// page's rebuild.
QLabel* heading(const QString& key, QWidget* parent)
{
    auto* label = ui::plainLabel(i18n::tr(key), parent);
    label->setProperty("textStyle", QStringLiteral("dialogTitle"));
    return label;
}

// A card-coloured section holding rows.
QVBoxLayout* section(QVBoxLayout* column, const QString& key, const char* objectName, QWidget* parent)
{
    column->addSpacing(8);
    column->addWidget(heading(key, parent));
    auto* card = new QWidget(parent);
    card->setObjectName(QString::fromLatin1(objectName));
    card->setProperty("surface", QStringLiteral("card"));
    // Asks Qt to paint the style sheet's background for this bare container, which has no paint
    // code of its own.
    card->setAttribute(Qt::WA_StyledBackground);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(4, 4, 4, 4);
    rows->setSpacing(0);
    column->addWidget(card);
    // The caller gets the layout inside the card, not the card itself, so the rows it adds land on
    // the card's surface.
    return rows;
}

// A clickable row: a leading icon, a title (and a subtitle), and a trailing icon.
ClickableRow* choiceRow(const QString& leading, const QString& title, const QString& subtitle, const QString& trailing,
                        bool trailingAccent, const QString& objectName, QWidget* parent)
{
    auto* row = new ClickableRow(parent);
    row->setObjectName(objectName);
    row->setAccessibleName(title);
    // One flag drives both the row's selected property and the colour of the trailing icon, so
    // callers pass true just for the current choice.
    row->setProperty("selected", trailingAccent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(12);
    // An empty icon name leaves the label out altogether, so the text of such a row, as in the
    // language list, starts at the left margin.
    if (!leading.isEmpty()) {
        auto* icon = new QLabel(row);
        icons::bindLabel(icon, leading, Token::muted, 20);
        line->addWidget(icon);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = ui::plainLabel(title, row);
    // The names of the children derive from the row's: settingsThemeDark gets
    // settingsThemeDarkTitle and settingsThemeDarkMark.
    titleLabel->setObjectName(objectName + QStringLiteral("Title"));
    titleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto* sub = ui::plainLabel(subtitle, row);
        sub->setProperty("tone", QStringLiteral("muted"));
        sub->setWordWrap(true);
        texts->addWidget(sub);
    }
    // The stretch gives the texts all spare width, which keeps the trailing icon at the right edge
    // and lets long titles wrap.
    line->addLayout(texts, 1);
    auto* mark = new QLabel(row);
    mark->setObjectName(objectName + QStringLiteral("Mark"));
    icons::bindLabel(mark, trailing, trailingAccent ? Token::accent : Token::muted, 20);
    line->addWidget(mark);
    return row;
}

QString radioIcon(bool on)
{
    return on ? QStringLiteral("radio_button_checked") : QStringLiteral("radio_button_unchecked");
}

// A switch with its label and hint beside it; the whole row toggles it, so that long labels can
// wrap in a narrow window.
QCheckBox* switchRow(const QString& labelKey, const QString& hintKey, bool on, const char* objectName, QVBoxLayout* rows,
                     QWidget* parent)
{
    const QString name = QString::fromLatin1(objectName);
    auto* row = new ClickableRow(parent);
    row->setObjectName(name + QStringLiteral("Row"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(10);
    auto* check = new QCheckBox(row);
    check->setObjectName(name);
    // Set before the caller receives the box and connects to toggled, so drawing the page does not
    // write the setting back.
    check->setChecked(on);
    check->setFocusPolicy(Qt::NoFocus);  // the row takes the keyboard
    check->setAccessibleName(i18n::tr(labelKey));
    // The keyboard focus sits on the row, so assistive tools need the switch's label there too.
    row->setAccessibleName(check->accessibleName());
    // Keeps the box level with the title when the title or the hint wraps to several lines.
    line->addWidget(check, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = ui::plainLabel(i18n::tr(labelKey), row);
    title->setObjectName(name + QStringLiteral("Title"));
    title->setWordWrap(true);
    texts->addWidget(title);
    auto* hint = ui::plainLabel(i18n::tr(hintKey), row);
    hint->setProperty("tone", QStringLiteral("muted"));
    hint->setWordWrap(true);
    texts->addWidget(hint);
    line->addLayout(texts, 1);
    // toggle() flips the box and emits toggled, so a press on the row and a click on the box
    // itself reach the caller through the same signal.
    QObject::connect(row, &ClickableRow::activated, check, &QCheckBox::toggle);
    rows->addWidget(row);
    return check;
}

}  // namespace

// The first render runs inside the constructor, so the page has content before any signal arrives.
SettingsScreen::SettingsScreen(QWidget* parent) : QWidget(parent), m_state(new SettingsState(this))
{
    setObjectName(QStringLiteral("settingsScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new QWidget;
    m_holder = new QVBoxLayout(page);
    m_holder->setContentsMargins(0, 0, 0, 0);
    m_scroll = ui::plainScrollArea(page, this);
    m_scroll->setObjectName(QStringLiteral("settingsScroll"));
    outer->addWidget(m_scroll);

    // All three sources feed the same deferred call, so none of them rebuilds the page from within
    // its own signal.
    connect(m_state, &SettingsState::changed, this, [this] { m_rerender.schedule(); });
    connect(&AppState::instance(), &AppState::changed, this, [this] { m_rerender.schedule(); });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] { m_rerender.schedule(); });
    render();
    // Started after the first render: the launch switch shows off, the state's default, until the
    // host answers, and a different answer redraws the page.
    spawn(m_state->readLaunchAtStartup());
}

// Replaces the whole content widget. What must survive is read from the old tree before the swap
// and applied to the new one after it.
void SettingsScreen::render()
{
    const int scrolled = m_scroll->verticalScrollBar()->value();
    QWidget* focus = focusToKeep(this);
    // The name is kept rather than the pointer, since the focused control belongs to the tree
    // about to be replaced. A control without an object name cannot be found again, so every
    // control that takes the keyboard needs a unique one that stays the same between builds.
    const QString focusName = focus ? focus->objectName() : QString();
    ui::replaceWidget(m_holder, m_content, buildContent());
    // setValue clamps to the scroll bar's current range, so an offset past the end stops at the
    // end.
    m_scroll->verticalScrollBar()->setValue(scrolled);
    if (!focusName.isEmpty()) {
        // The control may be absent from the new tree, for example the company row once the right
        // to edit it is gone; the focus is then not moved.
        if (auto* again = m_content->findChild<QWidget*>(focusName))
            ModalLayer::focusAfterRebuild(this, again);
    }
}

// Reads each value fresh from the state objects and builds the sections from top to bottom.
// Nothing here updates a widget later, so a newly added value needs a change signal that leads to
// render(), or it stays as first drawn.
QWidget* SettingsScreen::buildContent()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("settingsContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(8);
    // The handlers that reach back into the page capture this pointer and test it before use.
    QPointer<SettingsScreen> self(this);

    auto* title = ui::plainLabel(i18n::tr(QStringLiteral("nav.settings")), content);
    title->setObjectName(QStringLiteral("pageTitle"));
    title->setProperty("textStyle", QStringLiteral("appBarTitle"));
    column->addWidget(title);

    // The account card.
    const AppState& app = AppState::instance();
    // Empty while there is no bootstrap; the card then keeps its place with a blank name and no
    // lines below it.
    const std::optional<Bootstrap>& boot = app.bootstrap();
    auto* account = new QWidget(content);
    account->setObjectName(QStringLiteral("settingsAccount"));
    account->setProperty("surface", QStringLiteral("card"));
    account->setAttribute(Qt::WA_StyledBackground);
    auto* accountLine = new QHBoxLayout(account);
    accountLine->setContentsMargins(16, 14, 16, 14);
    accountLine->setSpacing(14);
    accountLine->addWidget(new InitialsAvatar(boot ? boot->user.fullName() : QString(), account), 0, Qt::AlignTop);
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    auto* name = ui::plainLabel(boot ? boot->user.fullName() : QString(), account);
    name->setObjectName(QStringLiteral("settingsUserName"));
    name->setFont(ui::sizedFont(name->font(), 16, QFont::Bold));
    name->setWordWrap(true);
    who->addWidget(name);
    // The e-mail, then the company; a blank one is skipped so that it leaves no gap in the card.
    for (const QString& line : {boot ? boot->user.email : QString(), boot ? boot->company.name : QString()}) {
        if (line.isEmpty())
            continue;
        auto* label = ui::plainLabel(line, account);
        label->setProperty("tone", QStringLiteral("muted"));
        label->setWordWrap(true);
        who->addWidget(label);
    }
    accountLine->addLayout(who, 1);
    column->addWidget(account);

    // Language.
    QVBoxLayout* languages = section(column, QStringLiteral("settings.language"), "settingsLanguages", content);
    const QString current = i18n::L10n::instance().lang();
    for (const i18n::Language& language : i18n::languages()) {
        // For the code "de" the row is named settingsLang_de. The name does not depend on the
        // language shown, so render() finds the row again after the switch.
        auto* row = choiceRow(QString(), language.nativeName, QString(), radioIcon(language.code == current), language.code == current,
                              QStringLiteral("settingsLang_") + language.code, content);
        // The loop variable refers to an entry of the list, so the handler gets its own copy of
        // the code.
        const QString code = language.code;
        // The press moves no mark by itself; a row is marked when a rebuild finds its code in
        // lang().
        connect(row, &ClickableRow::activated, this, [code] { spawn(i18n::L10n::instance().setLanguage(code)); });
        languages->addWidget(row);
    }

    // Appearance: any dark theme marks "Dark".
    QVBoxLayout* themes = section(column, QStringLiteral("settings.theme"), "settingsThemes", content);
    const bool dark = !themeByName(app.themeName()).isLight;
    // One pass for each row, the dark one first. With a light theme, dark is false: the first pass
    // compares false with true and leaves its row unmarked, the second compares false with false
    // and marks its row. Exactly one row is therefore marked.
    for (const bool forDark : {true, false}) {
        auto* row = choiceRow(forDark ? QStringLiteral("dark_mode") : QStringLiteral("light_mode"),
                              i18n::tr(forDark ? QStringLiteral("settings.themeDark") : QStringLiteral("settings.themeLight")), QString(),
                              radioIcon(dark == forDark), dark == forDark,
                              forDark ? QStringLiteral("settingsThemeDark") : QStringLiteral("settingsThemeLight"), content);
        // Captures just the flag, as the call goes to the AppState singleton and not through the
        // page.
        connect(row, &ClickableRow::activated, this, [forDark] { spawn(AppState::instance().setDarkTheme(forDark)); });
        themes->addWidget(row);
    }

    // The desktop switches.
    QVBoxLayout* desktop = section(column, QStringLiteral("settings.desktop"), "settingsDesktop", content);
    QCheckBox* notify = switchRow(QStringLiteral("settings.desktopNotifs"), QStringLiteral("settings.desktopNotifsHint"),
                                  m_state->notifications(), "settingsNotifications", desktop, content);
    // Connected straight to the setter, which ignores a value equal to the one it holds and emits
    // changed for a new one.
    connect(notify, &QCheckBox::toggled, m_state, &SettingsState::setNotifications);
    QCheckBox* launch = switchRow(QStringLiteral("settings.launchAtStartup"), QStringLiteral("settings.launchAtStartupHint"),
                                  m_state->launchAtStartup(), "settingsLaunchAtStartup", desktop, content);
    // setLaunchAtStartup is a coroutine, so a handler passes its task to spawn instead of the
    // signal calling it directly.
    connect(launch, &QCheckBox::toggled, this, [self](bool on) {
        if (self)
            spawn(self->m_state->setLaunchAtStartup(on));
    });

    // The company, for those who may edit it.
    if (app.can(QStringLiteral("company.edit"))) {
        // The permission is asked on each rebuild, so the section comes and goes as the signed-in
        // state changes.
        QVBoxLayout* company = section(column, QStringLiteral("settings.company"), "settingsCompany", content);
        // The title is the company's own name and the subtitle names the action. The false leaves
        // the row unmarked, since it opens a form and holds no choice.
        auto* row = choiceRow(QStringLiteral("business"), boot ? boot->company.name : QString(),
                              i18n::tr(QStringLiteral("settings.editCompany")), QStringLiteral("chevron_right"), false,
                              QStringLiteral("settingsEditCompany"), content);
        connect(row, &ClickableRow::activated, this, [self] {
            if (self)
                spawn(self->editCompany());
        });
        company->addWidget(row);
    }

    // The server: fixed at build, so it can only be tested.
    QVBoxLayout* server = section(column, QStringLiteral("settings.server"), "settingsServer", content);
    // A plain widget and not a ClickableRow: only the button at its end reacts, which leaves the
    // mouse free to select the address.
    auto* serverRow = new QWidget(content);
    auto* serverLine = new QHBoxLayout(serverRow);
    serverLine->setContentsMargins(12, 10, 12, 10);
    serverLine->setSpacing(12);
    auto* dns = new QLabel(serverRow);
    icons::bindLabel(dns, QStringLiteral("dns"), Token::muted, 20);
    serverLine->addWidget(dns);
    auto* serverTexts = new QVBoxLayout;
    serverTexts->setSpacing(2);
    auto* address = ui::plainLabel(ApiClient::instance().baseUrl(), serverRow);
    address->setObjectName(QStringLiteral("settingsServerAddress"));
    address->setWordWrap(true);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    serverTexts->addWidget(address);
    auto* domain = ui::plainLabel(config::webDomain(), serverRow);
    domain->setProperty("tone", QStringLiteral("muted"));
    serverTexts->addWidget(domain);
    serverLine->addLayout(serverTexts, 1);
    // While a check runs the spinner stands in the button's place. testConnection emits changed at
    // its start and at its end, and the rebuilds that follow make the exchange.
    if (m_state->testing()) {
        auto* spinner = new Spinner(serverRow, 20);
        spinner->setObjectName(QStringLiteral("settingsTesting"));
        serverLine->addWidget(spinner);
    }
    auto* test = new QToolButton(serverRow);
    test->setObjectName(QStringLiteral("settingsTestServer"));
    test->setIcon(icons::icon(QStringLiteral("wifi_tethering"), Token::accent));
    test->setToolTip(i18n::tr(QStringLiteral("settings.saveTest")));
    test->setAccessibleName(test->toolTip());
    // Disabled as well as hidden during a check, so that no second ping starts from here before
    // the first has ended.
    test->setEnabled(!m_state->testing());
    test->setVisible(!m_state->testing());
    onPress(test, [self] {
        if (self)
            spawn(self->m_state->testConnection());
    });
    serverLine->addWidget(test);
    server->addWidget(serverRow);
    // Empty before the first check and again while one runs, as testConnection clears it at the
    // start; no old result stands beside the spinner.
    if (const std::optional<QString>& result = m_state->testResult()) {
        auto* label = ui::plainLabel(*result, content);
        label->setObjectName(QStringLiteral("settingsTestResult"));
        label->setWordWrap(true);
        label->setContentsMargins(12, 0, 12, 10);
        label->setProperty("tone", m_state->testSucceeded() ? QStringLiteral("success") : QStringLiteral("danger"));
        server->addWidget(label);
    }

    // Sign out, and the version line.
    column->addSpacing(12);
    // The tone property reaches the style sheet, which cannot recolour a finished icon, so the
    // icon is made in the error colour here.
    auto* signOutButton = new QPushButton(icons::icon(QStringLiteral("logout"), QColor(kErrorRgb)),
                                          i18n::tr(QStringLiteral("settings.signOut")), content);
    signOutButton->setObjectName(QStringLiteral("settingsSignOut"));
    signOutButton->setProperty("variant", QStringLiteral("outlined"));
    signOutButton->setProperty("tone", QStringLiteral("danger"));
    onPress(signOutButton, [self] {
        if (self)
            spawn(self->signOut());
    });
    signOutButton->setMinimumWidth(200);
    column->addWidget(signOutButton, 0, Qt::AlignHCenter);
    auto* version = ui::plainLabel(kVersionLine, content);
    version->setObjectName(QStringLiteral("settingsVersion"));
    version->setAlignment(Qt::AlignCenter);
    version->setProperty("textStyle", QStringLiteral("caption"));
    version->setProperty("tone", QStringLiteral("muted"));
    column->addSpacing(8);
    column->addWidget(version);
    // Takes up the height left over, so the sections stay packed at the top of a tall window.
    column->addStretch(1);
    return content;
}

// Goes through three steps: read the profile, show the form, then announce a save and refresh. The
// page can be deleted during either wait, so self is checked after both.
QCoro::Task<> SettingsScreen::editCompany()
{
    QPointer<SettingsScreen> self(this);
    QCoro::Task<QJsonObject> loading = SettingsState::loadCompanyProfile();
    const QJsonObject profile = co_await std::move(loading);
    if (!self)
        co_return;
    // The profile is captured by value, so the builder does not depend on this coroutine's local
    // at the time the modal layer calls it.
    ModalBuilder builder = [profile](ModalLayer&) { return new CompanyFormSheet(profile); };
    ModalOptions options;
    options.showCloseButton = false;  // the form's header has its close button
    auto shown = showAppModal<bool>(this, std::move(builder), options);
    const std::optional<bool> saved = co_await std::move(shown);
    // No value means the form closed without an answer. That counts as not saved, so neither the
    // message nor the refresh follows.
    if (!self || !saved.value_or(false))
        co_return;
    showSnackBar(this, i18n::tr(QStringLiteral("settings.profileUpdated")));
    // The account card and the company row take the name from the bootstrap, so a saved name shows
    // only after the bootstrap has been read again.
    spawn(AppState::instance().refreshBootstrap());
}

// Leaves the question and the sign-out itself to confirmSignOut. Nothing of the page is touched
// after the wait, which is why no QPointer is held here.
QCoro::Task<> SettingsScreen::signOut()
{
    QCoro::Task<> confirmSignOutTask = confirmSignOut(this, AppState::instance());
    co_await std::move(confirmSignOutTask);
}

}  // namespace orvo
