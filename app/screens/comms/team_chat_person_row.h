#pragma once

#include "screens/comms/team_chat_rules.h"
#include "widgets/views/clickable_row.h"

class QLabel;

namespace orvo {

class ElidedLabel;
class PresenceAvatar;

// One colleague of the people tab: the presence avatar, the full name, and the presence with the
// role. A click, Enter or Space starts (or opens) the direct conversation with them.
class PersonRow : public ClickableRow {
    Q_OBJECT
public:
    PersonRow(ChatRecord person, QWidget* parent = nullptr);

    // Shows `person` in place.
    void setPerson(ChatRecord person);
    const ChatRecord& person() const { return m_person; }

    ElidedLabel* name() const { return m_name; }
    ElidedLabel* status() const { return m_status; }
    PresenceAvatar* avatar() const { return m_avatar; }

private:
    void relabel();

    ChatRecord m_person;
    PresenceAvatar* m_avatar = nullptr;
    ElidedLabel* m_name;
    ElidedLabel* m_status;
};

}  // namespace orvo
