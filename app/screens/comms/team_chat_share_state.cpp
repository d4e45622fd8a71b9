/*
 * Builds each contact search from the chosen type and the typed text, and keeps the picked records
 * in a list of their own. Answers and failures replace the listed contacts alone, so a pick
 * outlives both.
 */
#include "screens/comms/team_chat_share_state.h"

#include "utils/spawn.h"

namespace orvo {

namespace {

// Takes the address of the type because the base class is constructed before m_typeFilter is. The
// query reads it when it runs, so it carries the type of that moment; it must not run before the
// member is initialised.
PickerSearchOptions shareSearch(const int* type)
{
    PickerSearchOptions options;
    options.path = QStringLiteral("/team-chat/contacts");
    options.debounceMs = 350;
    options.query = [type](const QString& text) {
        QueryMap query;
        if (*type == 1)
            query.insert(QStringLiteral("contact_type"), QStringLiteral("customer"));
        else if (*type == 2)
            query.insert(QStringLiteral("contact_type"), QStringLiteral("lead"));
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty())
            query.insert(QStringLiteral("search"), trimmed);
        query.insert(QStringLiteral("limit"), QString::number(ShareContactsState::kLimit));
        return query;
    };
    return options;
}

}  // namespace

ShareContactsState::ShareContactsState(ChatRecords initialSelection, QObject* parent)
    : PickerSearch(shareSearch(&m_typeFilter), parent)
{
    for (const ChatRecord& contact : initialSelection) {
        // Null records and repeated ids are left out: ids 4, 4, 7 become 4, 7.
        if (contact && !isPicked(chatRecordId(contact)))
            m_picked << contact;
    }
}

void ShareContactsState::setTypeFilter(int type)
{
    m_typeFilter = type;
    spawn(search(text()));
}

bool ShareContactsState::isPicked(qint64 id) const
{
    return std::any_of(m_picked.begin(), m_picked.end(), [id](const ChatRecord& c) { return chatRecordId(c) == id; });
}

void ShareContactsState::toggle(const ChatRecord& contact)
{
    if (!contact)
        return;
    const qint64 id = chatRecordId(contact);
    // Matched by id, since a later answer may bring another record for the same contact.
    const auto it = std::find_if(m_picked.begin(), m_picked.end(), [id](const ChatRecord& c) { return chatRecordId(c) == id; });
    if (it != m_picked.end())
        m_picked.erase(it);
    else
        m_picked << contact;
    Q_EMIT pickedChanged();
}

void ShareContactsState::takeAnswer(const QJsonObject& answer)
{
    m_contacts = chatRecordsOf(answer);
}

void ShareContactsState::takeFailure()
{
    m_contacts.clear();
}

}  // namespace orvo
