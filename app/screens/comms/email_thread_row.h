#pragma once
// One row of the e-mail thread list: the sender's avatar with the unread count, the subject and
// date, the sender with the cleaned preview, and the mailbox while no mailbox filter is set. The
// open thread of the two-pane layout is tinted with an accent bar on its left.
#include "models/email.h"
#include "widgets/views/clickable_row.h"

class QLabel;

namespace orvo {

class Badge;
class ElidedLabel;
class InitialsAvatar;

class EmailThreadRow : public ClickableRow {
    Q_OBJECT
public:
    EmailThreadRow(const EmailThread& thread, bool selected, bool showAccount, QWidget* parent = nullptr);

    // Shows `thread` in place (the row keeps its widgets, so a focused row stays focused).
    void setThread(const EmailThread& thread, bool selected, bool showAccount);

    const QString& threadId() const { return m_threadId; }
    bool isSelected() const { return m_selected; }

    // The second line: the sender, " — " and the cleaned preview; the sender alone without one.
    static QString secondLine(const EmailThread& thread);
    // The upper-cased first character of the sender.
    static QString avatarLetter(const EmailThread& thread);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_threadId;
    bool m_selected = false;
    InitialsAvatar* m_avatar;
    Badge* m_badge;
    ElidedLabel* m_subject;
    QLabel* m_date;
    ElidedLabel* m_line;
    ElidedLabel* m_account;
};

}  // namespace orvo
