/*
 * Draws the notifications page from NotificationsState and turns presses on it into calls on that
 * state. The constructor builds the fixed header once, renders, and then starts the first load;
 * after that, each `changed` of the state and each language change schedules render(), which reads
 * the state afresh and swaps the whole body for a spinner, an error, the list or the empty text. A
 * press on a row travels back through openDetail() or dismiss(), whose effects return as another
 * `changed`. The page can be deleted while a dialog is open, so code that runs after such a wait
 * checks a guarded pointer first.
 */
#include "screens/home/notifications_screen.h"

#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/home/notif_detail_view.h"
#include "screens/home/notif_row_view.h"
#include "screens/home/notifications_state.h"
#include "theme/icons.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/list/group_header_band.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kDetailWidth = 460;

// A centred column: the pieces of the loading, error and empty states.
QWidget* centredColumn(const QList<QWidget*>& pieces, const char* objectName)
{
    auto* box = new QWidget;
    box->setObjectName(QString::fromLatin1(objectName));
    auto* column = new QVBoxLayout(box);
    column->setSpacing(12);
    column->addStretch(1);
    for (QWidget* piece : pieces) {
        // Callers create the pieces without a parent; from here the box owns them and deletes them
        // with itself.
        piece->setParent(box);
        column->addWidget(piece, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return box;
}

}  // namespace

// Labels and tool tips are left empty here because render() fills them in, which is also how a
// language change reaches them. The state is a child of the page, so it lives exactly as long as
// the page does.
NotificationsScreen::NotificationsScreen(QWidget* parent) : QWidget(parent), m_state(new NotificationsState(this))
{
    setObjectName(QStringLiteral("notificationsScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(20, 12, 12, 12);
    bar->setSpacing(8);
    // Cut with an ellipsis (whole in its tool tip) in a window too narrow for it.
    m_title = new ElidedLabel(QString(), this);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_title->setProperty("textStyle", QStringLiteral("appBarTitle"));
    bar->addWidget(m_title, 1);
    m_markAll = ui::textButton(QString(), QStringLiteral("notifMarkAllRead"), this);
    m_markAll->setIcon(icons::icon(QStringLiteral("done_all"), Token::accent));
    onPress(m_markAll, [this] { spawn(markAllRead()); });
    // The key must be the one NotificationsState::markAllRead() begins its flow with, or the
    // button would follow a flow that never runs.
    bindToFlow(m_state->flows(), NotificationsState::markAllKey(), m_markAll);
    bar->addWidget(m_markAll);
    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(QStringLiteral("notifRefresh"));
    m_refresh->setIcon(icons::icon(QStringLiteral("refresh"), Token::text));
    connect(m_refresh, &QToolButton::clicked, m_state, &NotificationsState::reload);
    bar->addWidget(m_refresh);
    outer->addLayout(bar);
    outer->addWidget(ui::horizontalDivider(this));

    // F5 stands for the pull-down of touch screens.
    auto* refreshKey = new QShortcut(QKeySequence::Refresh, this);
    // F5 works while the focus is on the page or on one of its descendants, so it does not reload
    // this page from elsewhere in the window.
    refreshKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refreshKey, &QShortcut::activated, m_state, &NotificationsState::reload);

    m_bodyLayout = new QVBoxLayout;
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_bodyLayout, 1);

    connect(m_state, &NotificationsState::changed, this, [this] { m_rerender.schedule(); });
    connect(m_state, &NotificationsState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] { m_rerender.schedule(); });
    // Rendering directly gives the page its texts and a body at once. The reload comes after the
    // connections because load() emits `changed` before its first wait, and that signal is what
    // brings up the spinner.
    render();
    m_state->reload();
}

void NotificationsScreen::render()
{
    // Two separate counts: the badge count goes into the title, where 3 adds " (3)" and 0 adds
    // nothing, while the unread count decides whether the button shows.
    const int unread = m_state->unreadCount();
    const int badge = m_state->badgeCount();
    QString title = i18n::tr(QStringLiteral("nav.notifications"));
    if (badge > 0)
        title += QStringLiteral(" (%1)").arg(badge);
    m_title->setFullText(title);
    // fitHeader() takes the button's text from this tool tip and measures the title too, so both
    // must be set before it is called.
    m_markAll->setToolTip(i18n::tr(QStringLiteral("notif.markAllRead")));
    m_markAll->setAccessibleName(m_markAll->toolTip());
    m_markAll->setVisible(unread > 0);
    fitHeader();
    m_refresh->setToolTip(i18n::tr(QStringLiteral("common.refresh")));

    // What the rebuild must keep: the scroll position and the focused row.
    int scrolled = m_list ? m_list->verticalScrollBar()->value() : 0;
    std::optional<NotifRow> focused;
    // The focus may sit on a row or on a direct child of one, such as its delete button; both
    // count as focus on that row. The row's data is copied because its view is about to be
    // replaced.
    QWidget* keep = focusToKeep(this);
    if (auto* row = qobject_cast<NotifRowView*>(keep))
        focused = row->row();
    else if (keep && qobject_cast<NotifRowView*>(keep->parentWidget()))
        focused = static_cast<NotifRowView*>(keep->parentWidget())->row();

    // Reset before the body is chosen, so that list() is null in every state but the list;
    // buildList() sets it again.
    m_list = nullptr;
    QWidget* next = nullptr;
    // The order decides what wins. Loading hides rows that are already there, and an error hides
    // rows kept from an earlier load, since a failed load leaves them in the state.
    if (m_state->loading()) {
        auto* spinner = new Spinner(nullptr);
        spinner->setObjectName(QStringLiteral("notifSpinner"));
        next = centredColumn({spinner}, "notifLoading");
    } else if (const std::optional<QString>& error = m_state->error()) {
        auto* message = ui::plainLabel(*error, nullptr);
        message->setObjectName(QStringLiteral("notifError"));
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignCenter);
        setStyleProperty(message, "tone", QStringLiteral("danger"));
        auto* retry = new QPushButton(i18n::tr(QStringLiteral("common.retry")));
        retry->setObjectName(QStringLiteral("notifRetry"));
        connect(retry, &QPushButton::clicked, m_state, &NotificationsState::reload);
        next = centredColumn({message, retry}, "notifErrorState");
    } else if (!m_state->rows().isEmpty()) {
        next = buildList();
    } else {
        auto* icon = new QLabel;
        icons::bindLabel(icon, QStringLiteral("notifications_off"), Token::muted, 48);
        auto* text = ui::plainLabel(i18n::tr(QStringLiteral("notif.none")), nullptr);
        text->setObjectName(QStringLiteral("notifEmpty"));
        text->setProperty("tone", QStringLiteral("muted"));
        next = centredColumn({icon, text}, "notifEmptyState");
    }
    ui::replaceWidget(m_bodyLayout, m_body, next);

    // A scroll bar clamps its value to its current range, so the rows are built before the old
    // position is put back: 900 set against a range of 0 to 300 would end up at 300.
    if (m_list && (scrolled > 0 || focused)) {
        m_list->buildAll();
        m_list->verticalScrollBar()->setValue(scrolled);
        // Items are matched by identity and not by index, as rows may have moved or gone since the
        // last render. Without a remembered row the loop does not run, and if the item has gone no
        // row is focused here.
        for (int i = 0; focused && i < m_list->rowCount(); ++i) {
            auto* row = qobject_cast<NotifRowView*>(m_list->rowView(i));
            if (row && row->row().sameItem(*focused)) {
                ModalLayer::focusAfterRebuild(this, row);
                break;
            }
        }
    }
}

void NotificationsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitHeader();
}

void NotificationsScreen::fitHeader()
{
    const QString text = m_markAll->toolTip();
    // 8 * 2 and 20 + 12 repeat the spacing and side margins set on the bar in the constructor and
    // must change with them. The fixed parts add up to 88: with a title of 200, a refresh button
    // of 32, an icon of 16 and a text of 110 the header needs 446, so a page 440 wide drops the
    // text. Measuring the tool tip and not the button's current text gives the same answer whether
    // or not the text is showing.
    const int full = m_title->sizeHint().width() + m_refresh->sizeHint().width() + 8 * 2 + 20 + 12 +
                     m_markAll->iconSize().width() + 24 + m_markAll->fontMetrics().horizontalAdvance(text) + 16;
    const QString shown = full > width() ? QString() : text;
    if (m_markAll->text() != shown)
        m_markAll->setText(shown);
}

// Returns the page without a parent, for render() to place, and sets m_list on the way.
QWidget* NotificationsScreen::buildList()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("notifContent"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const int unread = m_state->unreadCount();
    if (unread > 0) {
        auto* banner = new QWidget(page);
        banner->setObjectName(QStringLiteral("notifBanner"));
        banner->setProperty("surface", QStringLiteral("accentTint"));
        // Lets a plain QWidget paint the background that a style sheet gives it.
        banner->setAttribute(Qt::WA_StyledBackground);
        auto* line = new QHBoxLayout(banner);
        line->setContentsMargins(20, 10, 20, 10);
        line->setSpacing(8);
        auto* icon = new QLabel(banner);
        icons::bindLabel(icon, QStringLiteral("notification_important"), Token::accent, 18);
        line->addWidget(icon);
        auto* text = ui::plainLabel(i18n::trCount(QStringLiteral("notifp.unreadBanner"), unread), banner);
        text->setObjectName(QStringLiteral("notifBannerText"));
        text->setProperty("tone", QStringLiteral("accent"));
        text->setWordWrap(true);
        line->addWidget(text, 1);
        column->addWidget(banner);
    }

    // The rows in the order of the day groups, each with the label of its group.
    const QDateTime now = m_state->now();
    // This copy and `now` are captured by the row builder below, so a view built later still fits
    // the indexes and groups worked out here, even if the state's rows have changed by then.
    const QList<NotifRow> rows = m_state->rows();
    struct Entry {
        int row;
        bool today;
        QString label;
    };
    // The groups laid out flat, one entry for each list position. With row 0 from yesterday and
    // rows 1 and 2 from today, the entries point at rows 1, 2, 0.
    QList<Entry> entries;
    for (const NotifGroup& group : groupNotifRows(rows, now)) {
        const QString label = group.isToday ? i18n::tr(QStringLiteral("notifp.today")) : i18n::fmtDate(*rows[group.rows.first()].at);
        for (int index : group.rows)
            entries.append({index, group.isToday, label});
    }
    m_list = new CardList(page);
    m_list->setObjectName(QStringLiteral("notifList"));
    QPointer<NotificationsScreen> self(this);
    m_list->setRows(
        int(entries.size()),
        [self, entries, rows, now](int index, QWidget* parent) -> QWidget* {
            const Entry& entry = entries[index];
            auto* view = new NotifRowView(rows[entry.row], entry.today, now, parent);
            const NotifRow row = rows[entry.row];
            // The handler holds its own copy of the row, because opening it marks it read and the
            // redraw that follows replaces this view. With the view as context, the connection
            // ends when the view does.
            QObject::connect(view, &NotifRowView::activated, view, [self, row] {
                if (self)
                    spawn(self->openDetail(row));
            });
            QObject::connect(view, &NotifRowView::dismissRequested, view, [self, row] {
                if (self)
                    spawn(self->m_state->dismiss(row));
            });
            return view;
        },
        [entries](int index) { return entries[index].label; });
    // Today's band, always the first, stands out.
    if (!entries.isEmpty() && entries.first().today && !m_list->groupHeaders().isEmpty())
        m_list->groupHeaders().first()->setProperty("tone", QStringLiteral("accent"));
    column->addWidget(m_list, 1);
    return page;
}

QCoro::Task<> NotificationsScreen::openDetail(NotifRow row)
{
    QPointer<NotificationsScreen> self(this);
    // markRead() changes the state's own row, not this copy, so the copy is marked by hand before
    // the dialog receives it.
    m_state->markRead(row);
    row.isRead = true;
    const QDateTime now = m_state->now();
    ModalBuilder builder = [row, now](ModalLayer&) { return new NotifDetailView(row, now); };
    ModalOptions options;
    options.maxWidth = kDetailWidth;
    options.showCloseButton = false;  // the header has its close button
    auto shown = showAppModal<NotifDetailChoice>(this, std::move(builder), options);
    const std::optional<NotifDetailChoice> choice = co_await std::move(shown);
    if (!self)
        co_return;
    m_rerender.schedule();
    if (!choice)
        co_return;
    // A chosen status takes precedence over the link. Nothing of the page is used after this wait,
    // so no second check of `self` is needed.
    if (choice->status) {
        QCoro::Task<> setStatusTask = m_state->setStatus(row, *choice->status);
        co_await std::move(setStatusTask);
    } else if (choice->followLink) {
        m_state->followLink(row);
    }
}

// Touches no member once the wait is over, which is why it needs no guarded pointer.
QCoro::Task<> NotificationsScreen::markAllRead()
{
    QCoro::Task<> markAllReadTask = m_state->markAllRead();
    co_await std::move(markAllReadTask);
}

}  // namespace orvo
