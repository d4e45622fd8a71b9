/*
 * Lays out the strip along the top of the window and fits its controls to the width at hand. Two
 * mechanisms work together: setWide() switches between the search field and a search button at a
 * width limit, and fitControls() then moves controls that still do not fit into the "more" menu.
 * m_stepped holds the controls moved aside; it decides what the menu lists and which button
 * carries the team chat count. Changes of state, language or size all end in fitControls(), as
 * each can alter the width needed. Most clicks leave as signals for the owner to act on.
 */
#include "screens/shell/title_bar.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/shell/choice_menu.h"
#include "screens/shell/language_switcher.h"
#include "screens/shell/theme_picker.h"
#include "screens/shell/user_avatar.h"
#include "screens/shell/window_button.h"
#include "screens/shell/window_buttons.h"
#include "services/desktop_integration.h"
#include "state/app_state.h"
#include "theme/theme.h"
#include "theme/icons.h"
#include "widgets/views/badge.h"
#include "widgets/views/clickable_row.h"
#include "widgets/ui_helpers.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace orvo {

namespace {

// The service's domain ending, after the product name.
const char* const kDomainEnding = ".am";

QLabel* brandText(const QString& text, const char* tone, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setProperty("tone", QString::fromLatin1(tone));
    label->setFont(ui::sizedFont(label->font(), 26, QFont::ExtraBold));
    return label;
}

}  // namespace

TitleBar::TitleBar(AppState& app, QWidget* parent) : QWidget(parent), m_app(app)
{
    setObjectName(QStringLiteral("titleBar"));
    setProperty("surface", QStringLiteral("sidebar"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(kHeight);
    // The window decides the width; the strip gives way rather than hold the window wide.
    setMinimumWidth(1);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 0, 0);
    row->setSpacing(0);

    m_menu = iconButton(QStringLiteral("menu"), 19, QStringLiteral("menuButton"));
    connect(m_menu, &QToolButton::clicked, this, &TitleBar::menuRequested);
    row->addWidget(m_menu);
    row->addSpacing(4);

    m_brand = new ClickableRow(this);
    m_brand->setObjectName(QStringLiteral("brandMark"));
    m_brand->setTintShape(8, 0);
    auto* brandRow = new QHBoxLayout(m_brand);
    brandRow->setContentsMargins(4, 0, 4, 0);
    brandRow->setSpacing(0);
    brandRow->addWidget(brandText(QStringLiteral("orvo"), "accent", m_brand));
    m_brandEnding = brandText(QString::fromLatin1(kDomainEnding), "success", m_brand);
    brandRow->addWidget(m_brandEnding);
    brandRow->addSpacing(6);
    m_desktopWord = ui::plainLabel(QStringLiteral("Desktop"), m_brand);
    m_desktopWord->setObjectName(QStringLiteral("desktopWord"));
    m_desktopWord->setProperty("tone", QStringLiteral("muted"));
    m_desktopWord->setFont(ui::sizedFont(m_desktopWord->font(), 11.5));
    brandRow->addWidget(m_desktopWord, 0, Qt::AlignBottom);
    brandRow->setAlignment(m_desktopWord, Qt::AlignVCenter);
    connect(m_brand, &ClickableRow::activated, this, &TitleBar::homeRequested);
    row->addWidget(m_brand);

    // This stretch and the one after the search field share the spare width; with the field hidden
    // they push the remaining controls to the right edge.
    row->addStretch(1);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("globalSearch"));
    m_search->setProperty("variant", QStringLiteral("search"));
    m_search->setFixedSize(320, 30);
    m_search->addAction(icons::icon(QStringLiteral("search"), Token::muted), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { Q_EMIT searchRequested(m_search->text()); });
    row->addWidget(m_search);
    row->addStretch(1);

    m_searchButton = iconButton(QStringLiteral("search"), 19, QStringLiteral("searchButton"));
    connect(m_searchButton, &QToolButton::clicked, this, &TitleBar::contactsRequested);
    row->addWidget(m_searchButton);

    m_theme = new ThemePicker(app, this);
    row->addWidget(m_theme);

    m_guide = iconButton(QStringLiteral("menu_book"), 19, QStringLiteral("guideButton"));
    connect(m_guide, &QToolButton::clicked, this, &TitleBar::guideRequested);
    row->addWidget(m_guide);

    m_teamChat = iconButton(QStringLiteral("forum"), 19, QStringLiteral("teamChatButton"));
    m_teamChatBadge = Badge::attachTo(m_teamChat);
    m_teamChatBadge->setObjectName(QStringLiteral("teamChatBadge"));
    connect(m_teamChat, &QToolButton::clicked, this, &TitleBar::teamChatRequested);
    row->addWidget(m_teamChat);

    m_language = new LanguageSwitcher(this);
    row->addWidget(m_language);

    m_more = iconButton(QStringLiteral("more_vert"), 19, QStringLiteral("moreButton"));
    m_moreBadge = Badge::attachTo(m_more);
    m_moreBadge->setObjectName(QStringLiteral("moreBadge"));
    // Shown by fitControls() once the strip is too narrow.
    m_more->hide();
    connect(m_more, &QToolButton::clicked, this, &TitleBar::openMoreMenu);
    row->addWidget(m_more);

    m_notifications = iconButton(QStringLiteral("notifications"), 19, QStringLiteral("notificationsButton"));
    m_notificationBadge = Badge::attachTo(m_notifications);
    m_notificationBadge->setObjectName(QStringLiteral("notificationBadge"));
    connect(m_notifications, &QToolButton::clicked, this, &TitleBar::notificationsRequested);
    row->addWidget(m_notifications);
    row->addSpacing(2);

    m_avatar = new UserAvatar(13, 10.5, this);
    m_avatar->setObjectName(QStringLiteral("titleAvatar"));
    connect(m_avatar, &UserAvatar::clicked, this, &TitleBar::settingsRequested);
    row->addWidget(m_avatar);
    row->addSpacing(8);

    m_windowButtons = new WindowButtons(this);
    row->addWidget(m_windowButtons);

    connect(&m_app, &AppState::changed, this, &TitleBar::refresh);
    connect(&DesktopIntegration::instance(), &DesktopIntegration::unreadNotificationsChanged, this, &TitleBar::refresh);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &TitleBar::retranslate);
    // These calls come after every control has been created, because each of them ends in
    // fitControls(), which touches nearly the whole strip.
    retranslate();
    refresh();
    setWide(true);
}

QToolButton* TitleBar::iconButton(const QString& icon, int size, const QString& objectName)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setIcon(icons::icon(icon, Token::muted));
    button->setIconSize(QSize(size, size));
    return button;
}

QWidget* TitleBar::firstControl() const
{
    return m_menu;
}

QWidget* TitleBar::lastControl() const
{
    return m_windowButtons->closeButton();
}

void TitleBar::retranslate()
{
    m_search->setPlaceholderText(i18n::tr(QStringLiteral("shell.searchHint")));
    m_guide->setToolTip(i18n::tr(QStringLiteral("common.guide")));
    m_teamChat->setToolTip(i18n::tr(QStringLiteral("nav.comms.team_chat")));
    m_more->setToolTip(i18n::tr(QStringLiteral("shell.more")));
    // The new texts may be wider or narrower than the old ones.
    fitControls();
}

int TitleBar::notificationCount() const
{
    // A count from the desktop integration wins whenever there is one, even 0. Until then the
    // counter in the record serves, and without a record the count is 0.
    if (const std::optional<int> counted = DesktopIntegration::instance().unreadNotifications())
        return *counted;
    const auto& record = m_app.bootstrap();
    if (!record)
        return 0;
    return static_cast<int>(asInt(record->counters.value(QStringLiteral("unread_notifications"))));
}

void TitleBar::refresh()
{
    const auto& record = m_app.bootstrap();
    m_avatar->setInitials(record ? record->user.initials() : QStringLiteral("?"));
    m_guide->setVisible(m_app.can(QStringLiteral("guide.view")));
    const int n = notificationCount();
    // A count of 0 gives the badge an empty text.
    m_notificationBadge->setText(n > 0 ? QString::number(n) : QString());
    // The guide's permission may have come or gone with the new record, so the fit is worked out
    // again.
    fitControls();
}

void TitleBar::setTeamChatUnread(int count)
{
    // The whole count, never capped; on the "more" button while team chat is in its menu.
    m_teamChatBadge->setText(count > 0 ? QString::number(count) : QString());
    // Set here as well as in fitControls(), as a new count can arrive without any change of
    // layout.
    m_moreBadge->setText(m_stepped.contains(m_teamChat) ? m_teamChatBadge->text() : QString());
}

void TitleBar::setWide(bool wide)
{
    // Stored before the fit below, which reads it to decide whether the search button belongs in
    // the strip.
    m_wide = wide;
    m_search->setVisible(wide);
    m_desktopWord->setVisible(wide);
    m_searchButton->setVisible(!wide);
    fitControls();
}

void TitleBar::fitControls()
{
    // Showing and hiding controls can lead to a resize of the strip, which would call this again
    // halfway through; the nested call returns at once.
    if (m_fitting)
        return;
    m_fitting = true;
    // Everything its own rules show, then aside one by one while the strip is too narrow.
    for (QWidget* w : std::as_const(m_stepped))
        w->show();
    // Each run starts from nothing moved aside, so controls come back when the strip grows as well
    // as leave when it shrinks.
    m_stepped.clear();
    m_more->hide();
    m_brandEnding->show();
    // These rules have to follow the loop above, which showed whatever was moved aside, even a
    // guide the user may no longer see.
    m_guide->setVisible(m_app.can(QStringLiteral("guide.view")));
    m_searchButton->setVisible(!m_wide);
    // The layout caches its size hint, so it is invalidated before each measurement. Hidden
    // controls take no part in the hint, which is how hiding one lowers the need.
    const auto needed = [this] {
        layout()->invalidate();
        return layout()->sizeHint().width();
    };
    if (needed() > width()) {
        // Shown before measuring again, because the button takes room itself. Suppose the strip is
        // 500 wide and needs 530: with a "more" button of 30 the need is 560, hiding a language
        // button of 40 leaves 520, a theme button of 30 leaves 490, and the loop stops there.
        m_more->show();
        // The order is the priority: the language goes first and team chat, with its unread count,
        // stays longest.
        for (QWidget* w : {static_cast<QWidget*>(m_language), static_cast<QWidget*>(m_theme), static_cast<QWidget*>(m_guide),
                           static_cast<QWidget*>(m_searchButton), static_cast<QWidget*>(m_teamChat)}) {
            if (needed() <= width())
                break;
            // A control hidden by its own rule, such as the guide without permission or the search
            // button in wide mode, must not get into the menu. isHidden() is asked because
            // isVisible() is also false for every control while the window itself is not shown.
            if (w->isHidden())
                continue;
            w->hide();
            m_stepped.append(w);
        }
        // The last resort, once the whole list has been gone through and the strip is still too
        // narrow.
        if (needed() > width())
            m_brandEnding->hide();
    }
    // The count moves to the "more" button along with team chat and is cleared from it when team
    // chat returns.
    m_moreBadge->setText(m_stepped.contains(m_teamChat) ? m_teamChatBadge->text() : QString());
    m_fitting = false;
}

void TitleBar::openMoreMenu()
{
    struct Step {
        QWidget* control;
        const char* key;
    };
    // Holds the same controls in the same order as the list in fitControls(); one added there
    // needs an entry here and a branch below, or it could not be reached while moved aside.
    const Step steps[] = {{m_language, "settings.language"}, {m_theme, "shell.theme"}, {m_guide, "common.guide"},
                          {m_searchButton, "common.search"}, {m_teamChat, "nav.comms.team_chat"}};
    QList<ChoiceEntry> entries;
    for (const Step& step : steps) {
        if (!m_stepped.contains(step.control))
            continue;
        ChoiceEntry entry;
        // The object name serves as the entry's key, and the handler below compares against it, so
        // these names must differ from one another.
        entry.key = step.control->objectName();
        entry.text = i18n::tr(QString::fromLatin1(step.key));
        entries.append(entry);
    }
    auto* menu = new ChoiceMenu(entries, ChoiceMenuLook{}, this);
    menu->setObjectName(QStringLiteral("moreMenu"));
    // The language and theme menus open under the "more" button, as their own buttons are hidden
    // at that moment. The other entries emit the same signals as a click on their buttons.
    connect(menu, &ChoiceMenu::chosen, this, [this](const QString& name) {
        if (name == m_language->objectName())
            m_language->openMenuUnder(m_more);
        else if (name == m_theme->objectName())
            m_theme->openMenuUnder(m_more);
        else if (name == m_guide->objectName())
            Q_EMIT guideRequested();
        else if (name == m_searchButton->objectName())
            Q_EMIT contactsRequested();
        else if (name == m_teamChat->objectName())
            Q_EMIT teamChatRequested();
    });
    menu->popUpUnder(m_more);
}

void TitleBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= kWideFrom;
    // setWide() ends in fitControls() itself, so either branch refits the strip. The second one
    // matters too, since the width can change without crossing the limit.
    if (wide != m_wide)
        setWide(wide);
    else
        fitControls();
}

}  // namespace orvo
