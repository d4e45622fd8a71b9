/*
 * Shows the connected accounts as counters, a head row and a grid of cards, and runs the dialogs
 * that act on them. A change of the state, the rights or the language leads to render, which fills
 * the fixed widgets and calls renderCards; that keeps the cards whose data are unchanged, builds
 * the others and has placeCards lay them out. Presses start coroutines, and those that open a
 * form, a dialog or a question hold a ticket from the state's FlowGuard, to which the buttons are
 * bound as well. A saved form or a finished full sync loads the state again.
 */
#include "screens/social/social_accounts_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/social/account_form_state.h"
#include "screens/social/account_form_view.h"
#include "screens/social/rules_sheet.h"
#include "screens/social/social_accounts_state.h"
#include "screens/social/social_platforms.h"
#include "screens/social/webhook_dialog.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/flow_guard.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/code_pills.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/page_frame.h"
#include "widgets/views/pill.h"
#include "widgets/views/saving_form_view.h"
#include "widgets/views/stat_cards_row.h"
#include "widgets/views/status_pills.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kFormWidth = 460;
constexpr int kWebhookWidth = 460;
constexpr int kRulesWidth = 760;
constexpr int kGap = 14;
// Below this width the add button shows its plus alone. render and resizeEvent both compare with
// it, so at 559 the button is compact and at 560 it has its label.
constexpr int kCompactWidth = 560;
// The right that the add button and the buttons on the cards depend on; without it the page is for
// reading.
const QString kManage = L("integrations.manage");

// The platform's icon on a rounded square of the accent at 12 %.
QLabel* platformBadge(const QString& platform, bool active, QWidget* parent)
{
    auto* badge = new QLabel(parent);
    badge->setObjectName(L("platformIcon"));
    badge->setFixedSize(44, 44);
    const qreal dpr = parent ? parent->devicePixelRatioF() : qApp->devicePixelRatio();
    // The pixmap is made in device pixels and then told its ratio, so the painter below works in
    // logical units and the badge stays sharp: at a ratio of 1.5 it holds 66 × 66 pixels and is
    // still drawn as 44 × 44.
    QPixmap square(QSize(44, 44) * dpr);
    square.setDevicePixelRatio(dpr);
    square.fill(Qt::transparent);
    QPainter p(&square);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::tinted(T::accent(), 0.12));
    p.drawRoundedRect(QRectF(0, 0, 44, 44), 10, 10);
    const QPixmap glyph = icons::pixmap(social::platformIcon(platform), active ? T::accent() : T::muted(), 24, dpr);
    // The glyph is 24 wide on a square of 44, so an offset of (44 - 24) / 2 = 10 centres it.
    p.drawPixmap(QPointF(10, 10), glyph);
    // Painting has to end before the pixmap is handed to the label, as a pixmap should not be
    // copied while a painter is active on it.
    p.end();
    badge->setPixmap(square);
    return badge;
}

// One counter of a card: the value in bold over its label.
QWidget* statColumn(const QString& value, const QString& label, const QString& name, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLabel* number = ui::plainLabel(value, box);
    number->setObjectName(L("statValue"));
    number->setAlignment(Qt::AlignHCenter);
    number->setFont(ui::sizedFont(number->font(), 16, QFont::Bold));
    auto* caption = new ElidedLabel(label, box);
    caption->setAlignment(Qt::AlignHCenter);
    caption->setProperty("tone", L("muted"));
    caption->setFont(ui::sizedFont(caption->font(), 11));
    column->addWidget(number);
    column->addWidget(caption);
    return box;
}

// One small outlined card button; a danger one in red.
QPushButton* cardButton(const QString& icon, const QString& label, const QString& name, QWidget* parent, bool danger = false)
{
    auto* button = new QPushButton(icons::icon(icon, danger ? QColor(kErrorRgb) : T::accent()), label, parent);
    button->setObjectName(name);
    button->setProperty("variant", L("outlined"));
    if (danger)
        button->setProperty("tone", L("danger"));
    button->setAutoDefault(false);
    button->setIconSize(QSize(16, 16));
    return button;
}

QString ownerText(const QJsonObject& account)
{
    // Anything but "user" reads as the company, a missing owner type included.
    return i18n::tr(asString(account.value(L("owner_type"))) == L("user") ? L("mkt2.sa.ownerUser") : L("mkt2.sa.ownerCompany"));
}

AlertOptions toastLook(ConfirmType type)
{
    // Errors and dangers share the error title and a success gets "done"; for other types the
    // title stays as AlertOptions has it.
    AlertOptions look;
    look.type = type;
    if (type == ConfirmType::error || type == ConfirmType::danger)
        look.title = i18n::tr(L("common.error"));
    else if (type == ConfirmType::success)
        look.title = i18n::tr(L("common.done"));
    return look;
}

}  // namespace

SocialAccountsScreen::SocialAccountsScreen(QWidget* parent) : QWidget(parent), m_state(new SocialAccountsState(this))
{
    setObjectName(L("socialAccountsScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    content->setObjectName(L("socialAccountsContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    // Built without cards or texts, like the title and the add button below. render fills them, so
    // a change of language needs no second place that sets the words.
    m_stats = new StatCardsRow({}, content);
    m_stats->setObjectName(L("socialStats"));
    column->addWidget(m_stats);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    // The page's title as its navigation entry names it, then the number of accounts.
    m_title = new ElidedLabel(QString(), content);
    m_title->setObjectName(L("pageTitle"));
    m_title->setFont(ui::sizedFont(m_title->font(), 18, QFont::Bold));
    m_title->setTitleWrap();
    head->addWidget(m_title);
    m_count = ui::plainLabel(QString(), content);
    m_count->setObjectName(L("accountCount"));
    m_count->setFont(m_title->font());
    head->addWidget(m_count);
    head->addStretch(1);
    m_add = new QPushButton(icons::icon(L("add"), QColor(kOnAccentRgb)), QString(), content);
    m_add->setObjectName(L("addAccount"));
    m_add->setAutoDefault(false);
    head->addWidget(m_add, 0, Qt::AlignVCenter);
    m_refresh = new QToolButton(content);
    m_refresh->setObjectName(L("refresh"));
    m_refresh->setIcon(icons::icon(L("refresh"), Token::muted));
    m_refresh->setAutoRaise(true);
    // A tool button takes the focus by Tab alone by default; this lets a click give it too. The
    // button also matters to the keyboard because renderCards sends the focus here when a focused
    // card goes away.
    m_refresh->setFocusPolicy(Qt::StrongFocus);
    head->addWidget(m_refresh, 0, Qt::AlignVCenter);
    column->addLayout(head);

    m_body = new QStackedLayout;
    m_loadState = new LoadStateView(content);
    m_body->addWidget(m_loadState);
    m_gridPage = new QWidget(content);
    m_gridPage->setObjectName(L("accountGrid"));
    m_grid = new QGridLayout(m_gridPage);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(kGap);
    m_grid->setVerticalSpacing(kGap);
    m_body->addWidget(m_gridPage);
    column->addLayout(m_body);
    // Takes the height the body does not need, so a few cards stay at the top of the page.
    column->addStretch(1);

    m_scroll = ui::plainScrollArea(content, this);
    m_scroll->setObjectName(L("socialAccountsScroll"));
    outer->addWidget(m_scroll);

    connectPageReload(this, m_refresh, m_loadState, this, [this] { spawn(m_state->load()); });
    onPress(m_add, [this] { spawn(openForm(std::nullopt)); });
    // The key without an id is the one openForm begins for a new account, so the button is tied to
    // that form and not to the edit of an existing account.
    bindToFlow(m_state->flows(), FlowGuard::key(u"edit"), m_add);
    connect(m_state, &SocialAccountsState::changed, this, &SocialAccountsScreen::render);
    connect(m_state, &SocialAccountsState::toast, this,
            [this](const QString& text, ConfirmType type) { spawn(showToast(text, type)); });
    connect(m_state, &SocialAccountsState::fullSyncDone, this, [this](const QString& text) { spawn(showFullSync(text, true)); });
    connect(m_state, &SocialAccountsState::fullSyncFailed, this,
            [this](const QString& text) { spawn(showFullSync(text, false)); });
    followRights(this, [this] { render(); });
    // renderCards compares accounts and rights, not words. After a change of language both are
    // still equal, and the cards would keep their old texts without the forced rebuild.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        render();
        renderCards(true);
    });
    // The first draw shows the state as it stands before the load begins, and gives the empty
    // title and buttons their texts.
    render();
    spawn(m_state->load());
}

void SocialAccountsScreen::render()
{
    const bool manage = AppState::instance().can(kManage);
    const AccountStats& s = m_state->stats();
    m_stats->setCards({{i18n::tr(L("soc.total")), QString::number(s.total), L("groups"), T::accent()},
                       {i18n::tr(L("soc.connected")), QString::number(s.connected), L("link"), QColor(kSuccessRgb)},
                       {i18n::tr(L("soc.followers")), QString::number(s.followers), L("people"), QColor(kSecondaryRgb)},
                       {i18n::tr(L("soc.posts")), QString::number(s.posts), L("article"), QColor(kWarningRgb)}});
    m_title->setFullText(i18n::tr(L("nav.marketing.social")));
    m_count->setText(L("· ") + QString::number(m_state->accounts().size()));
    // In a narrow window the button is its plus alone, so that the title keeps its room.
    ui::nameButton(m_add, i18n::tr(L("act.newAccount")), width() < kCompactWidth);
    m_add->setVisible(manage);
    m_refresh->setToolTip(i18n::tr(L("common.refresh")));
    m_refresh->setAccessibleName(i18n::tr(L("common.refresh")));
    // An error hides even accounts that are already loaded. The loading notice appears only while
    // there are none, so a reload leaves the grid in view instead of flashing a notice over it.
    if (m_state->error()) {
        m_loadState->showError(*m_state->error());
        m_body->setCurrentWidget(m_loadState);
    } else if (m_state->loading() && m_state->accounts().isEmpty()) {
        m_loadState->showLoading();
        m_body->setCurrentWidget(m_loadState);
    } else if (m_state->accounts().isEmpty()) {
        m_loadState->showEmpty(i18n::tr(L("common.noData")));
        m_body->setCurrentWidget(m_loadState);
    } else {
        m_body->setCurrentWidget(m_gridPage);
    }
    // Called whichever page is on top, so the cards follow the account list even while a notice
    // hides them, and are ready when the grid comes back.
    renderCards(false);
}

void SocialAccountsScreen::renderCards(bool rebuildAll)
{
    const bool manage = AppState::instance().can(kManage);
    const QList<QJsonObject>& accounts = m_state->accounts();
    // A card whose account and rights are unchanged stays as it is, with the keyboard on it.
    QList<ShownCard> old = std::move(m_shown);
    // A moved-from list is valid but its content is not promised, so it is cleared before the new
    // cards are added in the order of the accounts.
    m_shown.clear();
    for (const QJsonObject& account : accounts) {
        // Looks for an old card that can be used again. With A, B and C drawn and A, a changed B
        // and D arriving, A is moved over, the changed B and D are built anew, and the old B and C
        // are left in the list for removal.
        const auto same = std::find_if(old.begin(), old.end(), [&](const ShownCard& c) {
            return !rebuildAll && c.widget && c.account == account && c.manage == manage;
        });
        ShownCard shown;
        if (same != old.end()) {
            // Copied before the erase, which makes the iterator invalid. Taking the entry out also
            // means that one widget cannot serve two equal accounts, and that what is left
            // afterwards is exactly what has to go.
            shown = *same;
            old.erase(same);
        } else {
            shown = {card(account, manage), account, manage};
        }
        m_shown.append(shown);
    }
    // The focus is looked up while the old cards are still visible, because hiding the one that
    // holds it would already have moved it.
    QWidget* keep = focusToKeep(this);
    for (const ShownCard& gone : old) {
        if (!gone.widget)
            continue;
        if (keep && gone.widget->isAncestorOf(keep))
            ModalLayer::focusAfterRebuild(this, m_refresh);
        // The card is still in the grid at this point; placeCards takes it out and does not put it
        // back. Until the event loop deletes it, it stays hidden and has no name to be found by.
        gone.widget->hide();
        gone.widget->setObjectName(QString());
        gone.widget->deleteLater();
    }
    // Must come before placeCards, which divides by m_columns and therefore needs it to be at
    // least 1.
    m_columns = social::accountColumns(width());
    placeCards();
}

void SocialAccountsScreen::placeCards()
{
    // Deleting a layout item leaves its widget alone, so the cards survive being taken out and are
    // added again below. Cards that were just built have no parent yet and get one from the grid.
    while (m_grid->count() > 0)
        delete m_grid->takeAt(0);
    // A grid keeps its column stretch after the items are gone. Without the reset to 0, the second
    // column would go on taking half of the width once the cards stand in one column.
    for (int c = 0; c < 2; ++c)
        m_grid->setColumnStretch(c, c < m_columns ? 1 : 0);
    // Fills row by row: with two columns, card 3 goes to row 1, column 1; with one column it goes
    // to row 3, column 0.
    for (int i = 0; i < m_shown.size(); ++i)
        m_grid->addWidget(m_shown.at(i).widget, i / m_columns, i % m_columns);
}

void SocialAccountsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The button's text serves as the record of its present form: an empty text counts as compact.
    // The button is therefore renamed when the width crosses the limit, not at each step of a
    // drag.
    const bool compact = width() < kCompactWidth;
    if (compact != m_add->text().isEmpty())
        ui::nameButton(m_add, i18n::tr(L("act.newAccount")), compact);
    const int columns = social::accountColumns(width());
    // The cards are laid out again only when the number of columns changes. They are moved and not
    // rebuilt, so their focus and their buttons' state are not lost to a resize.
    if (columns != m_columns) {
        m_columns = columns;
        placeCards();
    }
}

QWidget* SocialAccountsScreen::card(const QJsonObject& account, bool manage)
{
    const qint64 id = asInt(account.value(L("id")));
    const QString platform = asString(account.value(L("platform")));
    auto* tile = new QWidget;
    tile->setObjectName(L("accountCard"));
    tile->setProperty("accountId", id);
    tile->setProperty("surface", L("card"));
    tile->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    // An account that is not active gets its icon in the muted colour, on the same tinted square.
    top->addWidget(platformBadge(platform, asBool(account.value(L("is_active"))), tile), 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* title = new ElidedLabel(social::accountTitle(account), tile);
    title->setObjectName(L("accountName"));
    title->setFont(ui::sizedFont(title->font(), 15, QFont::Bold));
    names->addWidget(title);
    auto* sub = new ElidedLabel(social::platformLabel(platform) + L(" · ") + ownerText(account), tile);
    sub->setObjectName(L("accountPlatform"));
    sub->setProperty("tone", L("muted"));
    sub->setFont(ui::sizedFont(sub->font(), 12));
    // The network and who sees the account are the program's words: a narrow card wraps them.
    sub->setMaxLines(4);
    names->addWidget(sub);
    top->addLayout(names, 1);
    // Both a missing status and an empty one end as "pending": the fallback covers the first, the
    // isEmpty test below the second.
    const QString status = asString(account.value(L("connection_status")), L("pending"));
    auto* chip = new Pill(codePillStyle(CodeKind::ChannelConnection, status.isEmpty() ? L("pending") : status), tile);
    chip->setObjectName(L("accountStatus"));
    top->addWidget(chip, 0, Qt::AlignTop);
    column->addLayout(top);

    if (const QString failure = asString(account.value(L("last_error_message"))); !failure.isEmpty()) {
        QLabel* line = ui::plainLabel(L("⚠ ") + failure, tile);
        line->setObjectName(L("accountError"));
        line->setWordWrap(true);
        line->setProperty("tone", L("danger"));
        line->setFont(ui::sizedFont(line->font(), 12));
        column->addWidget(line);
    }
    column->addWidget(ui::horizontalDivider(tile));
    auto* counters = new QHBoxLayout;
    counters->setSpacing(6);
    counters->addWidget(statColumn(QString::number(asInt(account.value(L("followers_count")))), i18n::tr(L("mkt2.sa.followers")),
                                   L("followersCount"), tile), 1);
    counters->addWidget(statColumn(QString::number(asInt(account.value(L("following_count")))), i18n::tr(L("mkt2.sa.following")),
                                   L("followingCount"), tile), 1);
    counters->addWidget(statColumn(QString::number(asInt(account.value(L("posts_count")))), i18n::tr(L("mkt2.sa.posts")),
                                   L("postsCount"), tile), 1);
    column->addLayout(counters);
    // An account without a last sync gets no line at all. The time is turned into local time
    // before it is formatted.
    if (const std::optional<QDateTime> synced = social::lastSync(account)) {
        QLabel* line = ui::plainLabel(i18n::tr(L("mkt2.sa.lastSync")) + L(": ") + i18n::fmtShortDateTime(synced->toLocalTime()), tile);
        line->setObjectName(L("accountLastSync"));
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignHCenter);
        line->setProperty("tone", L("muted"));
        line->setFont(ui::sizedFont(line->font(), 12));
        column->addWidget(line);
    }
    // Cards of one row are one height: the room left over goes above the buttons.
    column->addStretch(1);
    // Without the right the card ends here and has no buttons. This is why renderCards compares
    // the manage flag too: gaining or losing the right has to rebuild the card.
    if (!manage)
        return tile;

    auto* buttons = new QWidget(tile);
    buttons->setObjectName(L("accountButtons"));
    auto* flow = new FlowLayout(buttons, 6, 6);
    flow->setContentsMargins(0, 4, 0, 0);
    FlowGuard* flows = m_state->flows();
    // Each button is held off while its own flow on this account runs (the cards are drawn again
    // after every reload, so a new button starts as its flow stands).
    const auto addButton = [flows, id, flow, buttons](QPushButton* button, QStringView action) {
        bindToFlow(flows, FlowGuard::key(action, id), button);
        flow->addWidget(button);
    };
    QPushButton* test = cardButton(L("sensors"), i18n::tr(L("sa.test")), L("testAccount"), buttons);
    onPress(test, [this, id] { spawn(m_state->runAction(id, L("test"))); });
    addButton(test, u"test");
    QPushButton* sync = cardButton(L("sync"), i18n::tr(L("sa.sync")), L("syncAccount"), buttons);
    onPress(sync, [this, id] { spawn(m_state->runAction(id, L("sync"))); });
    addButton(sync, u"sync");
    // A full sync and the webhook details are offered for this platform alone; cards of other
    // platforms go straight on to the rules.
    if (platform == L("facebook")) {
        QPushButton* full = cardButton(L("cloud_download"), i18n::tr(L("mkt2.sa.fullSync")), L("fullSync"), buttons);
        onPress(full, [this, id] { spawn(m_state->fullSync(id)); });
        addButton(full, u"full-sync");
        QPushButton* hook = cardButton(L("link"), i18n::tr(L("mkt2.sa.webhookInfo")), L("webhookInfo"), buttons);
        onPress(hook, [this, id] { spawn(showWebhookInfo(id)); });
        addButton(hook, u"webhook");
    }
    QPushButton* rules = cardButton(L("smart_toy"), i18n::tr(L("mkt2.sa.rules")), L("accountRules"), buttons);
    // The handler keeps a copy of the account. A changed account gets a new card, so the copy
    // matches what the card shows.
    onPress(rules, [this, account] { spawn(openRules(account)); });
    addButton(rules, u"rules");
    QPushButton* edit = cardButton(L("edit"), i18n::tr(L("common.edit")), L("editAccount"), buttons);
    onPress(edit, [this, account] { spawn(openForm(account)); });
    addButton(edit, u"edit");
    QPushButton* remove = cardButton(L("delete_outline"), i18n::tr(L("common.delete")), L("deleteAccount"), buttons, true);
    onPress(remove, [this, account] { spawn(confirmDelete(account)); });
    addButton(remove, u"delete");
    column->addWidget(buttons);
    return tile;
}

QCoro::Task<> SocialAccountsScreen::showToast(QString text, ConfirmType type)
{
    // A message that arrives while the page is hidden is dropped, not kept for later, so no alert
    // appears over another page. The text is taken by value because the coroutine still needs it
    // after it is suspended.
    if (!isVisible())
        co_return;
    QCoro::Task<> shown = showAppAlert(this, text, toastLook(type));
    co_await std::move(shown);
}

QCoro::Task<> SocialAccountsScreen::showFullSync(QString text, bool done)
{
    if (!isVisible())
        co_return;
    // The page can be destroyed while the alert is open. The guarded pointer is then null, and
    // m_state is not touched after the wait.
    QPointer<SocialAccountsScreen> self(this);
    AlertOptions look;
    look.type = done ? ConfirmType::success : ConfirmType::error;
    look.title = i18n::tr(done ? L("mkt2.sa.fullSyncDone") : L("mkt2.sa.fullSyncFail"));
    QCoro::Task<> shown = showAppAlert(this, text, look);
    co_await std::move(shown);
    // The reload starts once the alert is closed, and a failed sync starts none.
    if (self && done)
        spawn(m_state->load());
}

QCoro::Task<> SocialAccountsScreen::openForm(std::optional<QJsonObject> account)
{
    // Taken before the record is read, so the ticket covers the wait for the reading as well as
    // the open form, and a second press on the same account cannot open a second form.
    const FlowTicket flow = m_state->flows()->begin(account ? FlowGuard::key(u"edit", asInt(account->value(L("id")))) : FlowGuard::key(u"edit"));
    if (!flow)
        co_return;
    QPointer<SocialAccountsScreen> self(this);
    std::optional<QJsonObject> record;
    if (account) {
        // The form gets the record read now, not the copy the card was drawn from. A new account
        // skips this step and leaves the record empty, which makes the form start as a new one.
        QCoro::Task<QJsonObject> read = m_state->readRecord(*account);
        record = co_await std::move(read);
        if (!self)
            co_return;
    }
    ModalBuilder builder = [record](ModalLayer& dialog) -> QWidget* {
        auto* form = new AccountFormState(record);
        auto* view = new AccountFormView(form);
        dialog.setInitialFocus(view->firstField());
        // Not awaited: the dialog gets its view at once and the credentials arrive while it is
        // open. A new account has none to load.
        if (form->isEdit())
            spawn(form->loadCredentials());
        return view;
    };
    SavingDialogOptions options;
    options.maxWidth = kFormWidth;
    auto shown = showSavingForm(this, std::move(builder), options);
    const std::optional<QJsonObject> saved = co_await std::move(shown);
    // An empty result means that nothing was saved, and the list stays as it is.
    if (self && saved)
        spawn(m_state->load());
}

QCoro::Task<> SocialAccountsScreen::showWebhookInfo(qint64 id)
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"webhook", id));
    if (!flow)
        co_return;
    QPointer<SocialAccountsScreen> self(this);
    QCoro::Task<WebhookInfo> read = m_state->readWebhookInfo(id);
    const WebhookInfo info = co_await std::move(read);
    // Besides the page being destroyed, the user may have left it during the reading; a dialog
    // should not then open over whatever is shown instead.
    if (!self || !isVisible())
        co_return;
    ModalBuilder builder = [info](ModalLayer&) -> QWidget* { return new WebhookDialog(info); };
    ModalOptions options;
    options.maxWidth = kWebhookWidth;
    options.showCloseButton = false;
    auto shown = showAppModal<bool>(this, std::move(builder), options);
    co_await std::move(shown);
}

QCoro::Task<> SocialAccountsScreen::openRules(QJsonObject account)
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"rules", asInt(account.value(L("id")))));
    if (!flow)
        co_return;
    // The id and the name are copied out, so the builder needs neither this page nor the account.
    // The sheet loads its own rules, and the cards show none of them, so no reload follows when it
    // closes.
    const qint64 id = asInt(account.value(L("id")));
    const QString name = social::accountDisplayName(account);
    ModalBuilder builder = [id, name](ModalLayer&) -> QWidget* { return new RulesSheet(id, name); };
    ModalOptions options;
    options.fillHeight = true;
    options.maxWidth = kRulesWidth;
    auto shown = showAppModal<bool>(this, std::move(builder), options);
    co_await std::move(shown);
}

QCoro::Task<> SocialAccountsScreen::confirmDelete(QJsonObject account)
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"delete", asInt(account.value(L("id")))));
    if (!flow)
        co_return;
    QPointer<SocialAccountsScreen> self(this);
    ConfirmOptions options;
    options.title = i18n::tr(L("common.deleteQuestion"));
    options.type = ConfirmType::danger;
    QCoro::Task<bool> asked = showAppConfirm(this, social::accountDisplayName(account), i18n::tr(L("common.delete")),
                                             i18n::tr(L("common.cancel")), options);
    const bool confirmed = co_await std::move(asked);
    // Nothing is removed unless the answer was yes and the page still exists, since m_state is
    // reached through it.
    if (!self || !confirmed)
        co_return;
    // The removal is awaited here and not spawned, so the ticket is held until it ends and the
    // same account cannot be asked about or removed twice at once.
    QCoro::Task<> removing = m_state->remove(asInt(account.value(L("id"))));
    co_await std::move(removing);
}

}  // namespace orvo
