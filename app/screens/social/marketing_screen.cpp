/*
 * Shows the marketing posts as a table or cards under a row of counts, and runs what can be done
 * with a post: view, edit, publish, delete, generate and export. The rows, counts and type filter
 * live in one PostsState, whose signals redraw the header. Presses start coroutines that first
 * take a flow ticket by key, so a second press on the same action of the same post ends at once.
 * After a wait they test a QPointer to the screen before going on, since the screen may be gone by
 * then.
 */
#include "screens/social/marketing_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "i18n/marketing_table.h"
#include "models/json_readers.h"
#include "models/marketing.h"
#include "screens/social/post_detail.h"
#include "screens/social/post_form_state.h"
#include "screens/social/post_form_view.h"
#include "screens/social/posts_state.h"
#include "screens/social/publish_dialog.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/flow_guard.h"
#include "utils/save_bytes.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/layout/floating_corner.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/list/table_columns.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/ai_generate_modal.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/code_pills.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/saving_form_view.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/stat_cards_row.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <functional>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kFabSize = 56;
constexpr int kFabMargin = 20;
constexpr int kBadge = 36;
// The status that ends publishing: the table leaves out its publish button and the card menu its
// edit and publish entries.
const QString kPublished = L("published");
const QColor kPublishGreen = QColor(kSuccessRgb);
const QColor kDeleteRed = QColor(kErrorRgb);

QString countText(const std::optional<qint64>& count)
{
    // A count not yet known shows "…", so it can be told from a real zero, which shows "0".
    return count ? QString::number(*count) : L("…");
}

MarketingPost postOf(const QJsonObject& row)
{
    return MarketingPost::fromJson(row);
}

// The card's badge: a megaphone in the status colour on a circle of it at 12 %.
QPixmap badgeOf(const QColor& colour, qreal dpr)
{
    // Sized in device pixels: at a ratio of 2 the pixmap is 72 by 72. With the ratio set on it
    // before the painter opens, the drawing below keeps using the logical 36.
    QPixmap mark(QSize(kBadge, kBadge) * dpr);
    mark.setDevicePixelRatio(dpr);
    // A new QPixmap has undefined contents, so without this the corners outside the circle could
    // show garbage.
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::tinted(colour, 0.12));
    painter.drawEllipse(QRectF(0, 0, kBadge, kBadge));
    const int glyph = 20;
    // Centres the glyph: (36 - 20) / 2 puts it 8 from the left and the top.
    painter.drawPixmap((kBadge - glyph) / 2, (kBadge - glyph) / 2, icons::pixmap(L("campaign"), colour, glyph, dpr));
    return mark;
}

// The first platforms of a post as small muted icons, each telling its name as received.
QWidget* platformIcons(const QStringList& platforms, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(L("platformIcons"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(3);
    // mid() returns the whole list when it is shorter than the limit, so no length test is needed.
    for (const QString& platform : platforms.mid(0, posts::kMostPlatformIcons)) {
        auto* icon = new QLabel(box);
        icon->setObjectName(L("platformIcon"));
        icons::bindLabel(icon, posts::platformIcon(platform), Token::muted, 14);
        icon->setToolTip(platform);
        // The label holds only a picture, so a screen reader needs the name given here.
        icon->setAccessibleName(platform);
        row->addWidget(icon);
    }
    return box;
}

}  // namespace

// Builds the header widgets, then the list that takes them, then the floating button above it, and
// connects the state last. The texts are left empty on the way, because relabel() at the end sets
// them all and is the same path a change of language takes.
MarketingScreen::MarketingScreen(QWidget* parent) : QWidget(parent), m_state(new PostsState(this))
{
    setObjectName(L("marketingScreen"));

    // Starts without cards; renderCounts() fills the row by way of relabel().
    m_cards = new StatCardsRow({});
    m_cards->setObjectName(L("postCards"));

    m_ai = new QPushButton(icons::icon(L("auto_awesome"), QColor(kSecondaryRgb)), QString());
    m_ai->setObjectName(L("aiPost"));
    m_ai->setProperty("variant", L("outlined"));
    m_export = new QPushButton(icons::icon(L("download"), Token::accent), QString());
    m_export->setObjectName(L("exportPosts"));
    m_export->setProperty("variant", L("outlined"));
    m_new = new QPushButton(icons::icon(L("add"), QColor(kOnAccentRgb)), QString());
    m_new->setObjectName(L("newPost"));
    m_type = new QToolButton;
    m_type->setObjectName(L("typeMenu"));
    m_type->setAutoRaise(true);
    // The button has no action of its own, so a click opens the menu straight away.
    m_type->setPopupMode(QToolButton::InstantPopup);
    // This one menu stays for the button's whole life; renderTypes() empties and refills it.
    m_type->setMenu(new QMenu(m_type));
    onPress(m_ai, [this] { spawn(aiGenerate()); });
    onPress(m_export, [this] { spawn(exportCsv()); });
    onPress(m_new, [this] { spawn(openForm(std::nullopt)); });
    // These keys have to match the ones begun in aiGenerate(), exportCsv() and openForm(). The
    // "edit" key without an id stands for a new post; with an id it belongs to that stored post.
    bindToFlow(m_state->flows(), FlowGuard::key(u"ai"), m_ai);
    bindToFlow(m_state->flows(), FlowGuard::key(u"export"), m_export);
    bindToFlow(m_state->flows(), FlowGuard::key(u"edit"), m_new);

    // look() supplies what depends on the language. The options set below it are given once, here,
    // since relook() passes on the result of look() alone.
    EntityListViewOptions options = look();
    options.header = m_cards;
    options.headerActions = {m_ai, m_export, m_new, m_type};
    options.tableBreakpoint = kTableWidth;
    options.striped = true;
    options.stripeOpacity = 0.5;
    options.onRefresh = [this] { spawn(m_state->reloadAll()); };
    m_list = new EntityListView(m_state->list(), std::move(options), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);

    // Not part of the layout: it floats over the list as a child of the screen, and placeFab()
    // sets its position.
    m_fab = new QPushButton(this);
    m_fab->setObjectName(L("newPostFab"));
    m_fab->setProperty("variant", L("fab"));
    m_fab->setIcon(icons::icon(L("add"), QColor(kOnAccentRgb)));
    m_fab->setIconSize(QSize(24, 24));
    m_fab->setFixedSize(kFabSize, kFabSize);
    m_fab->setAutoDefault(false);
    onPress(m_fab, [this] { spawn(openForm(std::nullopt)); });
    // Shares its key with the header's button, as both open the form of a new post and one open
    // form must count for both.
    bindToFlow(m_state->flows(), FlowGuard::key(u"edit"), m_fab);
    // The last card scrolls out from under the button.
    if (ResponsiveTable* table = m_list->table())
        floating_corner::keepEndClear(table->cards(), m_fab);

    connect(m_state, &PostsState::countsChanged, this, &MarketingScreen::renderCounts);
    connect(m_state, &PostsState::typeFilterChanged, this, &MarketingScreen::renderTypes);
    // The list draws its rows again by itself after a change of the rights; the header buttons
    // follow here.
    followRights(this, [this] { relabel(); });
    // The state renews its own texts first, then the columns and the header are made again. With
    // the screen as context the connection ends when the screen does.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        m_state->relabel();
        relook();
    });
    // Has to come after all widgets exist, since it reaches the buttons, the type menu and the
    // cards through their members.
    relabel();
}

// Makes the list's texts, columns and callbacks afresh in the current language. The constructor
// uses it to build the list and relook() to relabel it, so it must not depend on m_list.
EntityListViewOptions MarketingScreen::look()
{
    EntityListViewOptions o;
    o.title = i18n::tr(L("nav.marketing.posts"));
    o.emptyText = i18n::tr(L("marketing.none"));
    // The callbacks go to the list and can be held beyond this call, so they keep a guarded
    // pointer that turns null once the screen is destroyed.
    QPointer<MarketingScreen> self(this);
    // Shared by the view button and the platform icons. The click position is part of the action's
    // signature and is not needed here.
    const auto detail = [self](const QJsonObject& row, QPoint) {
        if (self)
            spawn(self->showDetail(postOf(row)));
    };
    // The row's buttons are read from the rights when the row is drawn (the list draws its rows
    // again after a change of the rights).
    const auto actionsOf = [self, detail](const QJsonObject& row) {
        const PostRights rights = PostRights::current();
        // Viewing needs no right, so this entry is present for every row. With both rights and an
        // unpublished post the row has four: view, edit, publish, delete.
        QList<CellAction> actions{{L("visibility"), i18n::tr(L("common.view")), detail, T::accent()}};
        if (rights.edit) {
            actions.append({L("edit"), i18n::tr(L("common.edit")), [self](const QJsonObject& r, QPoint) {
                                if (self)
                                    spawn(self->openForm(postOf(r)));
                            }, T::accent()});
            // Compares the row's raw status code, not its translated label, so the test holds in
            // every language.
            if (asString(row.value(L("status"))) != kPublished) {
                actions.append({L("send"), i18n::tr(L("act.publish")), [self](const QJsonObject& r, QPoint) {
                                    if (self)
                                        spawn(self->publish(postOf(r)));
                                }, kPublishGreen});
            }
        }
        if (rights.remove) {
            actions.append({L("delete_outline"), i18n::tr(L("common.delete")), [self](const QJsonObject& r, QPoint) {
                                if (self)
                                    spawn(self->remove(postOf(r)));
                            }, kDeleteRed});
        }
        return actions;
    };
    // The platforms cell reads from the state and not from the screen, so it guards that pointer
    // separately.
    const QPointer<PostsState> state(m_state);
    TableColumnDef title;
    title.label = i18n::tr(L("tasks.title"));
    title.cell = [](const QJsonObject& r) {
        return TableCell::clamped(asString(r.value(L("title"))), posts::kTitleChars, posts::kTitleChars);
    };
    TableColumnDef type = columns::text(i18n::tr(L("common.type")), [](const QJsonObject& r) { return codeLabel(CodeKind::PostType, postOf(r).postType); },
                                        columns::Tone::muted);
    TableColumnDef status;
    status.label = i18n::tr(L("common.status"));
    status.cell = [](const QJsonObject& r) {
        const QString value = postOf(r).status;
        return TableCell::pillOf(posts::statusLabel(value), posts::statusColour(value));
    };
    TableColumnDef platforms;
    platforms.label = i18n::tr(L("post.platforms"));
    platforms.cell = [state, detail](const QJsonObject& r) {
        // The platforms are looked up in the state by the row's id. A post without them, or a
        // state already gone, leaves the cell empty.
        TableCell cell;
        if (!state)
            return cell;
        // Icons that tell their platform's name; a tap on one opens the post like the row.
        for (const QString& name : state->platformsOf(asInt(r.value(L("id")))).mid(0, posts::kMostPlatformIcons))
            cell.actions.append({posts::platformIcon(name), name, detail, std::nullopt});
        return cell;
    };
    TableColumnDef scheduled = columns::text(i18n::tr(L("post.scheduled")), [](const QJsonObject& r) {
        const MarketingPost post = postOf(r);
        // The planned time wins in this column: a post planned for the 5th and published on the
        // 6th shows the 5th. The card's subtitle prefers the publication instead.
        const std::optional<QDateTime> when = post.scheduledAt ? post.scheduledAt : post.publishedAt;
        return when ? i18n::fmtShortDate(*when) : L("—");
    });
    TableColumnDef date = columns::text(i18n::tr(L("common.date")), [](const QJsonObject& r) {
        const std::optional<QDateTime> when = postOf(r).createdAt;
        return when ? i18n::fmtShortDate(*when) : L("—");
    }, columns::Tone::muted);
    TableColumnDef actionColumn = columns::actions(actionsOf, 4);
    actionColumn.label = i18n::tr(L("common.actions"));
    // The shares add up to 16; the title has 4 of them, twice as many as each other column.
    o.columns = {title.withShare(4), type.withShare(2), status.withShare(2), platforms.withShare(2),
                 scheduled.withShare(2), date.withShare(2), actionColumn.withShare(2)};
    // Gives an empty widget when the screen is gone, so the list gets a widget back in either
    // case.
    o.rowBuilder = [self](const QJsonObject& row, QWidget* parent) -> QWidget* {
        return self ? self->card(row, parent) : new QWidget(parent);
    };
    o.onRowTap = [self](const QJsonObject& row) {
        if (self)
            spawn(self->showDetail(postOf(row)));
    };
    return o;
}

// Builds one post's card for the narrow layout. Rights and platforms are read while building, so a
// card shows their state at that moment and has to be built again to follow a change.
QWidget* MarketingScreen::card(const QJsonObject& row, QWidget* parent)
{
    const MarketingPost post = postOf(row);
    const PostRights rights = PostRights::current();
    auto* tile = new ClickableRow(parent);
    tile->setObjectName(L("postCard"));
    tile->setAccessibleName(post.title);
    auto* line = new QHBoxLayout(tile);
    line->setContentsMargins(12, 8, 6, 8);
    line->setSpacing(10);
    auto* badge = new QLabel(tile);
    badge->setObjectName(L("postBadge"));
    badge->setFixedSize(kBadge, kBadge);
    // Drawn for the pixel ratio the screen has now, which keeps the badge sharp on a scaled
    // display.
    badge->setPixmap(badgeOf(posts::statusColour(post.status), devicePixelRatioF()));
    line->addWidget(badge, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* head = new QHBoxLayout;
    head->setSpacing(0);
    auto* title = new ElidedLabel(post.title, tile);
    title->setObjectName(L("postCardTitle"));
    title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
    head->addWidget(title, 1);
    const QStringList platforms = m_state->platformsOf(post.id);
    // Skipped without platforms, as the icon box would still take its left margin from the title.
    if (!platforms.isEmpty())
        head->addWidget(platformIcons(platforms, tile));
    texts->addLayout(head);
    // The most advanced date wins: publication, then plan, then creation. A post published on the
    // 6th after a plan for the 5th shows the 6th; with none of the three the date part is an empty
    // text.
    const std::optional<QDateTime> when =
        post.publishedAt ? post.publishedAt : post.scheduledAt ? post.scheduledAt : post.createdAt;
    auto* subtitle = new ElidedLabel(SubtitleParts()
                                         .own(posts::statusLabel(post.status))
                                         .own(when ? i18n::fmtShortDate(*when) : QString())
                                         .outside(post.creatorName),
                                     tile);
    subtitle->setObjectName(L("postCardSubtitle"));
    subtitle->setProperty("tone", L("muted"));
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);

    // The same conditions as in openCardMenu(), so a card gets no menu button when its menu would
    // be empty. Change both together.
    const bool editable = rights.edit && post.status != kPublished;
    if (editable || rights.remove) {
        auto* more = new QToolButton(tile);
        more->setObjectName(L("postCardMenu"));
        more->setIcon(icons::icon(L("more_vert"), Token::muted));
        more->setAutoRaise(true);
        // Takes the focus by click as well as by Tab.
        more->setFocusPolicy(Qt::StrongFocus);
        more->setToolTip(i18n::tr(L("common.actions")));
        // The title is added so that a screen reader can tell the menu buttons of different cards
        // apart.
        more->setAccessibleName(i18n::tr(L("common.actions")) + L(" ") + post.title);
        // The row is captured by value, so the menu works on the data the card was drawn from. It
        // opens at the button's lower left corner.
        connect(more, &QToolButton::clicked, this, [this, more, row] { openCardMenu(row, more->mapToGlobal(QPoint(0, more->height()))); });
        line->addWidget(more, 0, Qt::AlignVCenter);
    }
    connect(tile, &ClickableRow::activated, this, [this, post] { spawn(showDetail(post)); });
    return tile;
}

void MarketingScreen::openCardMenu(const QJsonObject& row, QPoint at)
{
    const MarketingPost post = postOf(row);
    // Read again rather than taken from the card, because the rights may have changed since it was
    // drawn.
    const PostRights rights = PostRights::current();
    auto* menu = new QMenu(this);
    menu->setObjectName(L("postCardMenuPopup"));
    // popup() returns at once, so nobody here can delete the menu afterwards; it goes when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (rights.edit && post.status != kPublished) {
        QAction* edit = menu->addAction(icons::icon(L("edit"), Token::accent), i18n::tr(L("common.edit")));
        edit->setObjectName(L("editPost"));
        onPress(edit, this, [this, post] { spawn(openForm(post)); });
        // The post's id is part of the key, so a form open for one post does not count for the
        // entries of another. It has to equal the key that openForm() begins.
        bindToFlow(m_state->flows(), FlowGuard::key(u"edit", post.id), edit);
        QAction* send = menu->addAction(icons::icon(L("send"), kPublishGreen), i18n::tr(L("act.publish")));
        send->setObjectName(L("publishPost"));
        onPress(send, this, [this, post] { spawn(publish(post)); });
        bindToFlow(m_state->flows(), FlowGuard::key(u"publish", post.id), send);
    }
    if (rights.remove) {
        QAction* del = menu->addAction(icons::icon(L("delete_outline"), kDeleteRed), i18n::tr(L("common.delete")));
        del->setObjectName(L("deletePost"));
        onPress(del, this, [this, post] { spawn(remove(post)); });
        bindToFlow(m_state->flows(), FlowGuard::key(u"delete", post.id), del);
    }
    // Reached when the rights changed after the card was drawn. The menu was not shown and will
    // not close, so WA_DeleteOnClose would not free it.
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(at);
}

// Renews the list's texts and columns from look(), then the header, which the list options do not
// cover. Rows, filter and flows stay as they are.
void MarketingScreen::relook()
{
    m_list->relabelFrom(look());
    relabel();
}

// Sets all that depends on the language or the rights outside the list. It can run any number of
// times, as it replaces texts and visibility without adding to them.
void MarketingScreen::relabel()
{
    const PostRights rights = PostRights::current();
    m_ai->setText(i18n::trM(L("mkt2.aiBtn")));
    m_export->setText(i18n::tr(L("common.export")));
    m_new->setText(i18n::trM(L("mkt2.createPost")));
    m_type->setToolTip(i18n::tr(L("common.type")));
    m_type->setAccessibleName(i18n::tr(L("common.type")));
    m_fab->setToolTip(i18n::trM(L("mkt2.createPost")));
    m_fab->setAccessibleName(i18n::trM(L("mkt2.createPost")));
    // The three ways to make a post share the create right; export and the type filter stay
    // visible without it.
    m_ai->setVisible(rights.create);
    m_new->setVisible(rights.create);
    m_fab->setVisible(rights.create);
    renderTypes();
    renderCounts();
}

void MarketingScreen::renderTypes()
{
    const std::optional<QString>& chosen = m_state->typeFilter();
    // The accent colour tells that a filter is on even while the menu is closed.
    m_type->setIcon(icons::icon(L("filter_list"), chosen ? Token::accent : Token::muted));
    QMenu* menu = m_type->menu();
    menu->clear();
    auto* group = new QActionGroup(menu);
    const auto entry = [this, menu, group, &chosen](const QString& text, const std::optional<QString>& value) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        // Two empty optionals compare equal, so "All", whose value is empty, is ticked when no
        // type is chosen.
        action->setChecked(chosen == value);
        action->setObjectName(L("type_") + value.value_or(L("all")));
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, value] { m_state->setTypeFilter(value); });
    };
    entry(i18n::tr(L("common.all")), std::nullopt);
    for (const QString& type : posts::types())
        entry(codeLabel(CodeKind::PostType, type), type);
}

void MarketingScreen::renderCounts()
{
    // The cards are replaced as a whole, labels included, so this one method serves new counts as
    // well as a new language. Counts still missing show as "…".
    const PostCounts& c = m_state->counts();
    m_cards->setCards({{i18n::tr(L("posts.total")), countText(c.total), L("dynamic_feed"), T::accent()},
                       {i18n::tr(L("stat.published")), countText(c.published), L("check_circle"), QColor(kSuccessRgb)},
                       {i18n::tr(L("stat.scheduled")), countText(c.scheduled), L("schedule"), QColor(kWarningRgb)},
                       {i18n::tr(L("stat.drafts")), countText(c.draft), L("sticky_note_2"), QColor(0x9E9E9E)}});
}

void MarketingScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The button is outside the layout, so a new size would leave it at its old spot without this
    // call.
    placeFab();
}

void MarketingScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeFab();
    // The counts start with the first rows; neither waits for the other.
    if (!m_statsAsked) {
        // Set before the request starts, so hiding and showing the screen does not ask again, even
        // while the first answer is still awaited.
        m_statsAsked = true;
        spawn(m_state->loadStats());
    }
}

void MarketingScreen::placeFab()
{
    // Above the assistant's launcher when the page ends in the window's corner.
    const int bottom = std::max(kFabMargin, floating_corner::bottomClearance(this));
    // On a screen of 800 by 600 with no clearance, bottom is 20 and the button lands at 724, 524.
    // A clearance of 90 replaces the margin, is not added to it, and moves the button up to 454.
    m_fab->move(width() - m_fab->width() - kFabMargin, height() - m_fab->height() - bottom);
    // The list covers the same area as a sibling, so the button has to be kept on top of it.
    m_fab->raise();
}

void MarketingScreen::showMessage(const QString& text)
{
    // A coroutine can end after the user moved to another page; its message is then dropped and
    // does not appear over something else.
    if (isVisible())
        showSnackBar(this, text);
}

// Shows the post and, when the dialog answers "edit", goes on to the form. The post is taken by
// value because the coroutine outlives the caller's row.
QCoro::Task<> MarketingScreen::showDetail(MarketingPost post)
{
    FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"detail", post.id));
    if (!flow)
        co_return;
    QPointer<MarketingScreen> self(this);
    const bool canEdit = PostRights::current().edit;
    auto shown = showPostDetail(this, post, canEdit);
    const std::optional<QString> result = co_await std::move(shown);
    // A dialog closed without an answer gives an empty optional, which also differs from "edit"
    // and ends here.
    if (!self || result != L("edit"))
        co_return;
    // Gives up the detail key before the form is awaited; otherwise it would stay taken until the
    // form closes.
    flow.end();
    QCoro::Task<> edit = openForm(post);
    co_await std::move(edit);
}

QCoro::Task<> MarketingScreen::openForm(std::optional<MarketingPost> post)
{
    // Held until the form closes: one form of a post at a time, however often Edit is pressed.
    const FlowTicket flow = m_state->flows()->begin(post ? FlowGuard::key(u"edit", post->id) : FlowGuard::key(u"edit"));
    if (!flow)
        co_return;
    QPointer<MarketingScreen> self(this);
    std::optional<QJsonObject> detail;
    if (post) {
        // A stored post is read again before editing. An empty answer does not stop the form: it
        // is passed on as it is, next to the post from the row.
        QCoro::Task<std::optional<QJsonObject>> read = PostsState::readPost(post->id);
        detail = co_await std::move(read);
        if (!self)
            co_return;
    }
    // The user may have left the page during the read, and a form must not open over another page.
    if (!isVisible())
        co_return;
    // Captures copies, so the builder does not depend on this coroutine's locals.
    ModalBuilder builder = [post, detail](ModalLayer&) -> QWidget* {
        return new PostFormView(new PostFormState(post, detail));
    };
    std::function<QCoro::Task<>()> afterSave = [this] { return m_state->reload(); };
    auto shown = showSavingFormThen(this, std::move(builder), {PostFormView::kWidth}, std::move(afterSave));
    co_await std::move(shown);
}

QCoro::Task<> MarketingScreen::publish(MarketingPost post)
{
    // From the read of the accounts to the publication's answer: a second press is ignored.
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"publish", post.id));
    if (!flow)
        co_return;
    QPointer<MarketingScreen> self(this);
    QCoro::Task<QList<QJsonObject>> load = PostsState::loadActiveAccounts();
    const QList<QJsonObject> accounts = co_await std::move(load);
    if (!self || !isVisible())
        co_return;
    // Without an active account there is nothing to choose from, so a message takes the place of
    // the dialog.
    if (accounts.isEmpty()) {
        showMessage(i18n::tr(L("common.noData")));
        co_return;
    }
    ModalBuilder builder = [accounts](ModalLayer&) -> QWidget* { return new PublishDialog(accounts); };
    ModalOptions options;
    options.maxWidth = PublishDialog::kListWidth + 60;
    options.showCloseButton = false;
    auto shown = showAppModal<QList<qint64>>(this, std::move(builder), options);
    const std::optional<QList<qint64>> chosen = co_await std::move(shown);
    // Empty means the dialog was dismissed; an empty list means it was accepted with nothing
    // chosen. Neither sends a request.
    if (!self || !chosen || chosen->isEmpty())
        co_return;
    QCoro::Task<std::optional<QString>> call = m_state->publish(post.id, *chosen);
    const std::optional<QString> refusal = co_await std::move(call);
    // The call answers with a text when it was refused and with nothing on success, so success
    // shows no message here.
    if (self && refusal)
        showMessage(*refusal);
}

QCoro::Task<> MarketingScreen::remove(MarketingPost post)
{
    // Taken before the question is asked, so a second press cannot open a second confirmation for
    // the same post.
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"delete", post.id));
    if (!flow)
        co_return;
    QPointer<MarketingScreen> self(this);
    ConfirmOptions confirm;
    confirm.title = i18n::tr(L("common.deleteQuestion"));
    confirm.type = ConfirmType::danger;
    // The post's title is the body of the question, so the user sees which post is about to go.
    QCoro::Task<bool> ask = showAppConfirm(this, post.title, i18n::tr(L("common.delete")), i18n::tr(L("common.cancel")), confirm);
    const bool confirmed = co_await std::move(ask);
    if (!self || !confirmed)
        co_return;
    QCoro::Task<std::optional<QString>> call = m_state->remove(post.id);
    const std::optional<QString> refusal = co_await std::move(call);
    if (self && refusal)
        showMessage(*refusal);
}

// Lets the user generate a post, reloads the list, then opens the new post in the form. Each step
// needs the one before it, and leaving early keeps what was already done: a post that cannot be
// read back still appears through the reload.
QCoro::Task<> MarketingScreen::aiGenerate()
{
    FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"ai"));
    if (!flow)
        co_return;
    QPointer<MarketingScreen> self(this);
    auto shown = showAiGenerateModal(this, L("/marketing-posts/generate-ai"), i18n::trM(L("mkt2.aiInfoHintPost")),
                                     L("mkt2.pcat."), L("category"), i18n::trM(L("mkt2.selectCategory")), postAiTiles(),
                                     i18n::trM(L("mkt2.aiPostTitle")));
    const std::optional<QJsonObject> answer = co_await std::move(shown);
    if (!self || !answer)
        co_return;
    showMessage(i18n::trM(L("mkt2.generated")));
    // Started without waiting, so the form does not have to wait for the list and the counts.
    spawn(m_state->reloadAll());
    const qint64 id = posts::generatedId(*answer);
    // The answer held no usable id, so there is no post to open.
    if (id <= 0)
        co_return;
    QCoro::Task<std::optional<QJsonObject>> read = PostsState::readPost(id);
    const std::optional<QJsonObject> made = co_await std::move(read);
    if (!self || !made)
        co_return;
    // Frees the "ai" key first, since the form may stay open for long. openForm() then takes the
    // "edit" key of the new post, as for a post opened from the list.
    flow.end();
    QCoro::Task<> form = openForm(MarketingPost::fromJson(*made));
    co_await std::move(form);
}

QCoro::Task<> MarketingScreen::exportCsv()
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"export"));
    if (!flow)
        co_return;
    QPointer<MarketingScreen> self(this);
    // Takes the rows the list holds at this moment. The bytes are ready before the save dialog
    // opens, so a reload in the meantime does not change the file.
    const QByteArray bytes = posts::csvBytes(m_state->list()->rows());
    const QString name = posts::csvFileName(QDate::currentDate());
    std::optional<QString> place;
    std::optional<QString> failure;
    try {
        QCoro::Task<std::optional<QString>> save = saveBytesAs(i18n::tr(L("common.export")), name, {L("CSV (*.csv)")}, bytes);
        place = co_await std::move(save);
    } catch (const std::exception& e) {
        // Kept in a local, because the screen may be gone; the message has to wait for the test
        // below.
        failure = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    // Three endings: a failure shows its text, a chosen place shows that it is done, and a
    // dismissed dialog, which leaves both empty, shows nothing.
    if (failure)
        showMessage(*failure);
    else if (place)
        showMessage(i18n::tr(L("act.done")));
}

}  // namespace orvo
