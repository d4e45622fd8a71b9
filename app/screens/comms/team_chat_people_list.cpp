/*
 * Shows a list of people on one page of a stack and an empty state on the other. New data enters
 * through setUsers, which either hands the records to rows already built or resets the list, whose
 * builder makes a row from m_rows by its index. A pressed row passes its person's id to the
 * callback given at construction.
 */
#include "screens/comms/team_chat_people_list.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/comms/team_chat_person_row.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/views/load_state_view.h"

#include <QScrollBar>
#include <QStackedLayout>

namespace orvo {

PeopleList::PeopleList(std::function<void(qint64 userId)> onStartDm, QWidget* parent)
    : QWidget(parent), m_onStartDm(std::move(onStartDm))
{
    setObjectName(QStringLiteral("peopleList"));
    m_stack = new QStackedLayout(this);
    m_empty = new LoadStateView(this);
    m_empty->setObjectName(QStringLiteral("peopleEmpty"));
    m_empty->showEmpty(i18n::tr(QStringLiteral("chat.noConversations")));
    m_stack->addWidget(m_empty);
    m_list = new CardList(this);
    m_list->setObjectName(QStringLiteral("peopleRows"));
    m_stack->addWidget(m_list);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        if (m_empty->state() == LoadState::empty)
            m_empty->showEmpty(i18n::tr(QStringLiteral("chat.noConversations")));
    });
}

void PeopleList::setUsers(const ChatRecords& users)
{
    // An empty m_rows never counts as in place, so the first people to arrive go through setRows.
    bool inPlace = !m_rows.isEmpty() && users.size() == m_rows.size();
    for (qsizetype i = 0; inPlace && i < users.size(); ++i)
        inPlace = chatRecordId(users.at(i)) == chatRecordId(m_rows.at(i));
    m_rows = users;
    m_stack->setCurrentWidget(m_rows.isEmpty() ? static_cast<QWidget*>(m_empty) : m_list);
    if (inPlace) {
        for (int i = 0; i < m_rows.size(); ++i) {
            // A row not built yet has no view to update; the builder reads m_rows when it runs, so
            // it picks up the new record then.
            if (auto* row = qobject_cast<PersonRow*>(m_list->rowView(i)))
                row->setPerson(m_rows.at(i));
        }
        return;
    }
    // Read before setRows, so that the reader's position can be put back once the rows are
    // replaced.
    const int scrolled = m_list->verticalScrollBar()->value();
    m_list->setRows(int(m_rows.size()), [this](int index, QWidget* parent) -> QWidget* {
        auto* row = new PersonRow(m_rows.at(index), parent);
        // Without a way to start a conversation the rows are plain content.
        row->setActive(bool(m_onStartDm));
        // The id comes from the row's record at the time of the press, so it follows a later
        // setPerson.
        connect(row, &PersonRow::activated, this, [this, row] {
            if (m_onStartDm)
                m_onStartDm(chatRecordId(row->person()));
        });
        return row;
    });
    if (scrolled > 0)
        m_list->verticalScrollBar()->setValue(scrolled);
}

PersonRow* PeopleList::rowOf(qint64 id) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (chatRecordId(m_rows.at(i)) == id)
            return qobject_cast<PersonRow*>(m_list->rowView(i));
    }
    return nullptr;
}

}  // namespace orvo
