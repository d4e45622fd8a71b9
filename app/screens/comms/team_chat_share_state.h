#pragma once

// The contact picker of team chat without widgets: the company's contacts by type (all, customers,
// leads) and search text, and the contacts picked, which stay picked whatever a later search
// lists. Searches go out 350 ms after the last change of the text, and at once on a type change;
// only the latest search's answer is shown, and a failed one shows an empty list.

#include "screens/comms/team_chat_rules.h"
#include "widgets/pickers/picker_search.h"

namespace orvo {

class ShareContactsState : public PickerSearch {
    Q_OBJECT
public:
    static constexpr int kLimit = 200;

    explicit ShareContactsState(ChatRecords initialSelection, QObject* parent = nullptr);

    // 0 all contacts, 1 customers, 2 leads.
    int typeFilter() const { return m_typeFilter; }
    // Sets the type and searches at once (also for the type already set).
    void setTypeFilter(int type);
    const ChatRecords& contacts() const { return m_contacts; }

    bool isPicked(qint64 id) const;
    // Picks the record, or unpicks its id.
    void toggle(const ChatRecord& contact);
    // The picked records in the order they were picked.
    const ChatRecords& picked() const { return m_picked; }

Q_SIGNALS:
    void pickedChanged();

protected:
    void takeAnswer(const QJsonObject& answer) override;
    void takeFailure() override;

private:
    int m_typeFilter = 0;
    ChatRecords m_contacts;
    ChatRecords m_picked;
};

}  // namespace orvo
