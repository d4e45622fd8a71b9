#include "screens/comms/team_chat_pane.h"

#include "api/save_server_file.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/comms/team_chat_composer.h"
#include "screens/comms/team_chat_message_view.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/spinner.h"

#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kFirstBuild = 16;
constexpr int kBuildStep = 8;
constexpr int kMaxViews = 240;

bool sameContent(const ChatRecords& a, const ChatRecords& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i) != b.at(i) && *a.at(i) != *b.at(i))
            return false;
    }
    return true;
}

}  // namespace

ChatPane::ChatPane(QWidget* parent) : QWidget(parent), m_context(std::make_shared<ChatRowContext>())
{
    setObjectName(QStringLiteral("chatPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_olderSpinner = new Spinner(this, 20);
    m_olderSpinner->setObjectName(QStringLiteral("chatOlderSpinner"));
    m_olderSpinner->hide();
    column->addWidget(m_olderSpinner, 0, Qt::AlignHCenter);

    m_list = new CardList(this);
    m_list->setObjectName(QStringLiteral("chatMessages"));
    m_list->setOpensAtEnd(true);
    m_list->setDividers(false);
    // A message costs more to make than a plain row: enough to fill the pane when it opens, then
    // a few at a time, so no frame of scrolling waits for them.
    m_list->setFirstBuild(kFirstBuild);
    m_list->setBuildStep(kBuildStep);
    // Read back over thousands of messages, the pane keeps the views near the reader only.
    m_list->setMaxViews(kMaxViews);
    column->addWidget(m_list, 1);
    // Only the reader's own scrolling asks for older pages: the list moving itself to keep the
    // place read, while the rows just put in front are not laid out yet, looks like the top.
    connect(m_list, &CardList::readerScrolled, this, &ChatPane::scrolled);
    // Enter on a message opens its menu.
    connect(m_list, &CardList::rowActivated, this, [this](int index) {
        if (TeamChatMessageView* view = messageView(index))
            view->openMenu();
    });

    column->addWidget(ui::horizontalDivider(this));
    m_composer = new ChatComposer(this);
    column->addWidget(m_composer);

    // The context the rows share reads the pane's current state and actions.
    QPointer<ChatPane> self(this);
    m_context->findMessage = [self](qint64 id) -> const QJsonObject* {
        if (!self)
            return nullptr;
        const auto it = self->m_index.constFind(id);
        return it == self->m_index.constEnd() ? nullptr : self->m_messages.at(*it).get();
    };
    m_context->save = [self](const QJsonObject& attachment) {
        if (self)
            spawn(self->saveAttachment(attachment));
    };

    // The rows read the theme's colours whenever they paint; their texts are written again.
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, [this] { m_list->viewport()->update(); });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        for (int i = m_list->firstBuilt(); i < m_list->firstBuilt() + m_list->builtCount(); ++i) {
            if (TeamChatMessageView* view = messageView(i))
                view->relabel();
        }
    });
}

ChatPane::~ChatPane() = default;

void ChatPane::setActions(ChatPaneActions actions)
{
    m_actions = std::move(actions);
    m_composer->setActions(m_actions);
    QPointer<ChatPane> self(this);
    m_context->openMenu = !m_actions.messageMenu ? decltype(m_context->openMenu)() : [self](const ChatRecord& message) {
        if (self && self->m_actions.messageMenu)
            self->m_actions.messageMenu(message);
    };
    m_context->react = !m_actions.react ? decltype(m_context->react)() : [self](const ChatRecord& message, const QString& emoji) {
        if (self && self->m_actions.react)
            self->m_actions.react(message, emoji);
    };
    rebuildKeepingPlace();
}

void ChatPane::setMyUserId(qint64 id)
{
    if (m_context->myUserId == id)
        return;
    m_context->myUserId = id;
    rebuildKeepingPlace();
}

void ChatPane::reindex()
{
    m_index.clear();
    m_index.reserve(m_messages.size());
    // Read from the end: the first record of an id is written last and stays.
    for (int i = int(m_messages.size()) - 1; i >= 0; --i)
        m_index.insert(chatRecordId(m_messages.at(i)), i);
}

QWidget* ChatPane::buildRow(int index, QWidget* parent) const
{
    const QJsonObject* previous = index > 0 ? m_messages.at(index - 1).get() : nullptr;
    const ChatRecord& message = m_messages.at(index);
    return new TeamChatMessageView(message, chatDaySeparator(previous, *message), m_context, parent);
}

void ChatPane::showRows()
{
    m_list->setRows(int(m_messages.size()), [this](int index, QWidget* parent) { return buildRow(index, parent); });
}

void ChatPane::setMessages(const ChatRecords& messages, bool toEnd)
{
    if (!toEnd && sameContent(messages, m_messages)) {
        // Nothing to draw again; the rows hold the records just read.
        m_messages = messages;
        reindex();
        return;
    }
    // The message at the top of the view, and how far below the top it is.
    std::optional<qint64> anchorId;
    int anchorOffset = 0;
    if (!toEnd && !m_list->atEnd()) {
        const int row = m_list->firstVisibleRow();
        if (QWidget* view = m_list->rowView(row); view && row < m_messages.size()) {
            anchorId = chatRecordId(m_messages.at(row));
            anchorOffset = view->y() - m_list->verticalScrollBar()->value();
        }
    }
    m_messages = messages;
    reindex();
    showRows();
    if (!anchorId)
        return;
    const auto it = m_index.constFind(*anchorId);
    // The message read is no longer loaded: the reader stays at the oldest one there is.
    m_list->showRowAt(it == m_index.constEnd() ? 0 : *it, it == m_index.constEnd() ? 0 : anchorOffset);
}

void ChatPane::prependMessages(const ChatRecords& messages, int count)
{
    if (count <= 0)
        return;
    m_messages = messages;
    reindex();
    m_list->prependRows(count);
    // The row that was first gets its separator from the message now above it.
    if (auto* view = messageView(count); view && count < m_messages.size())
        view->setDaySeparator(chatDaySeparator(m_messages.at(count - 1).get(), *m_messages.at(count)));
}

void ChatPane::replaceMessage(const ChatRecords& messages, int index)
{
    if (index < 0 || index >= messages.size() || messages.size() != m_messages.size()) {
        setMessages(messages, false);
        return;
    }
    m_messages = messages;
    reindex();
    const qint64 id = chatRecordId(m_messages.at(index));
    for (int i = m_list->firstBuilt(); i < m_list->firstBuilt() + m_list->builtCount(); ++i) {
        if (i == index || asInt(m_messages.at(i)->value(QStringLiteral("reply_to_id"))) == id)
            m_list->rebuildRow(i);
    }
}

void ChatPane::rebuildKeepingPlace()
{
    if (m_messages.isEmpty())
        return;
    const int row = m_list->firstVisibleRow();
    const QWidget* view = m_list->rowView(row);
    const bool keep = view && !m_list->atEnd();
    const int offset = view ? view->y() - m_list->verticalScrollBar()->value() : 0;
    showRows();
    if (keep)
        m_list->showRowAt(row, offset);
}

void ChatPane::setLoadingOlder(bool loading)
{
    m_olderSpinner->setVisible(loading);
}

TeamChatMessageView* ChatPane::messageView(int index) const
{
    return qobject_cast<TeamChatMessageView*>(m_list->rowView(index));
}

QCoro::Task<> ChatPane::saveAttachment(QJsonObject attachment)
{
    // One save of an attachment at a time: a second press meanwhile asks for no second place.
    const FlowTicket flow = m_flows.begin(FlowGuard::key(u"save", asString(attachment.value(QStringLiteral("url")))));
    if (!flow)
        co_return;
    const QString name = asString(attachment.value(QStringLiteral("name")), QStringLiteral("file"));
    SaveServerFileOptions options;
    options.source = ServerFileSource::outsideApi;
    options.title = name;
    options.suggestedName = name;
    options.fallbackName = QStringLiteral("file");
    options.ticket = m_saves.current();
    QPointer<ChatPane> self(this);
    QCoro::Task<SavedServerFile> saving = saveServerFile(asString(attachment.value(QStringLiteral("url"))), options);
    const SavedServerFile saved = co_await std::move(saving);
    if (self && saved.failure)
        showSnackBar(self, *saved.failure);
}

}  // namespace orvo
