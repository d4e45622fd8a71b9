/*
 * Shows the saved conversations held by AiChatOverlayState and sends the user's choices back to
 * it. The panel keeps no copy of the sessions: clicks call the state, the state reports with
 * sessionsChanged, and render() draws the result. A stacked layout switches between one view for
 * loading, error and empty, and the scrolling list of entries.
 */
#include "screens/assistant/sessions_panel.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/assistant/ai_chat_overlay_state.h"
#include "screens/assistant/session_entry.h"
#include "theme/icons.h"
#include "utils/spawn.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/load_state_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

// The state is kept by reference and must outlive the panel. The widgets are created once here;
// only the entries are replaced later.
SessionsPanel::SessionsPanel(AiChatOverlayState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("sessionsPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(14, 8, 8, 8);
    top->setSpacing(8);
    auto* icon = new QLabel(this);
    icons::bindLabel(icon, QStringLiteral("history"), Token::muted, 16);
    top->addWidget(icon);
    m_title = ui::plainLabel(QString(), this);
    m_title->setObjectName(QStringLiteral("sessionsTitle"));
    m_title->setFont(ui::sizedFont(m_title->font(), 13.5, QFont::Bold));
    top->addWidget(m_title, 1);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("sessionsClose"));
    m_close->setIcon(icons::icon(QStringLiteral("close"), Token::muted));
    m_close->setIconSize(QSize(18, 18));
    // The click goes straight to the state; the panel does not hide itself.
    connect(m_close, &QToolButton::clicked, &state, &AiChatOverlayState::closeSessions);
    top->addWidget(m_close);
    column->addLayout(top);
    column->addWidget(ui::horizontalDivider(this));

    auto* body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    m_loadState = new LoadStateView(body);
    // Retrying makes the same call that opens the list. It returns a task, which spawn() takes
    // since a click handler cannot await it.
    connect(m_loadState, &LoadStateView::retryClicked, this, [this] { spawn(m_state.openSessions()); });
    m_stack->addWidget(m_loadState);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("sessionsList"));
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(8, 8, 8, 8);
    m_list->setSpacing(4);
    // This stretch stays the last item of the list and holds a short list at the top.
    m_list->addStretch(1);
    m_scroll = ui::plainScrollArea(content, body);
    m_stack->addWidget(m_scroll);
    column->addWidget(body, 1);

    connect(&state, &AiChatOverlayState::sessionsChanged, this, &SessionsPanel::render);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &SessionsPanel::relabel);
    // Has to come last, as it sets the texts and then calls render(), which uses the stack, the
    // load view and the list.
    relabel();
}

// Runs at construction and on a language change. It ends with a full render because the error and
// empty notes, the untitled fallback and the dates are turned into text when they are built.
void SessionsPanel::relabel()
{
    m_title->setText(i18n::tr(QStringLiteral("ai.history")));
    m_close->setToolTip(i18n::tr(QStringLiteral("common.close")));
    m_close->setAccessibleName(m_close->toolTip());
    render();
}

// The checks are ordered: loading wins over a failure, and a failure over an empty list, so an
// empty result is reported only when neither applies.
void SessionsPanel::render()
{
    // Deleting a widget also takes it out of its layout, so only the stretch remains. Pointers
    // obtained earlier from entries() are invalid after this.
    qDeleteAll(m_entries);
    m_entries.clear();
    if (m_state.sessionsLoading()) {
        m_loadState->showLoading();
        m_stack->setCurrentWidget(m_loadState);
        return;
    }
    if (m_state.sessionsFailed()) {
        m_loadState->showError(i18n::tr(QStringLiteral("ai.loadFailed")));
        m_stack->setCurrentWidget(m_loadState);
        return;
    }
    if (m_state.sessions().isEmpty()) {
        m_loadState->showEmpty(i18n::tr(QStringLiteral("ai.noHistory")));
        m_stack->setCurrentWidget(m_loadState);
        return;
    }
    // Null when there is no current conversation; then no entry is marked.
    const std::optional<QString> current = m_state.sessionUuid();
    for (const QJsonObject& session : m_state.sessions()) {
        const QString id = asString(session.value(QStringLiteral("session_uuid")));
        auto* entry = new SessionEntry(session, current && id == *current, m_scroll->widget());
        // The id is captured by value, because the loop's variables are gone by the time of a
        // click.
        connect(entry, &SessionEntry::activated, this, [this, id] { spawn(m_state.loadSession(id)); });
        // The number of entries so far is the insert position: three sessions go to 0, 1 and 2,
        // and the stretch moves to 3.
        m_list->insertWidget(int(m_entries.size()), entry);
        m_entries.append(entry);
    }
    m_stack->setCurrentWidget(m_scroll);
}

}  // namespace orvo
