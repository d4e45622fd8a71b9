/*
 * Draws one thread of the inbox list as a row that can be refilled. The constructor only builds
 * and arranges empty widgets, then hands over to setThread, which writes every value that depends
 * on the thread; a later refresh takes the same path, so new and reused rows look alike. Selection
 * is the exception: it is no widget but a flag that paintEvent reads, so a change of it has to ask
 * for a repaint. The static helpers compute the texts from the thread alone.
 */
#include "screens/comms/email_thread_row.h"

#include "i18n/i18n.h"
#include "screens/comms/email_text.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/badge.h"
#include "widgets/views/initials_avatar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kAvatarRadius = 20;
constexpr int kSelectedBar = 3;

}  // namespace

QString EmailThreadRow::secondLine(const EmailThread& thread)
{
    const QString preview = email_text::cleanPreview(thread.preview);
    // A preview made of links only is empty once cleaned, so the test is on the cleaned text;
    // otherwise the line would end in a lone dash.
    return preview.isEmpty() ? thread.senderLabel() : thread.senderLabel() + L(" — ") + preview;
}

QString EmailThreadRow::avatarLetter(const EmailThread& thread)
{
    const QString label = thread.senderLabel();
    if (label.isEmpty())
        return L("?");
    // A letter outside the basic plane is two units: both go.
    const int length = label.at(0).isHighSurrogate() && label.size() > 1 ? 2 : 1;
    // Upper-casing can lengthen the text: "ß" becomes "SS".
    return label.left(length).toUpper();
}

EmailThreadRow::EmailThreadRow(const EmailThread& thread, bool selected, bool showAccount, QWidget* parent)
    : ClickableRow(parent)
{
    setObjectName(L("threadRow"));
    setTintShape(0, 0);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 12, 10);
    row->setSpacing(12);

    m_avatar = new InitialsAvatar(QString(), this);
    m_avatar->setObjectName(L("threadAvatar"));
    // The badge sits on the avatar and takes no place in the row's layout.
    m_badge = Badge::attachTo(m_avatar);
    m_badge->setObjectName(L("threadUnread"));
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);

    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    m_subject = new ElidedLabel(QString(), this);
    m_subject->setObjectName(L("threadSubject"));
    // The subject takes the spare width and is elided when short of it; the date beside it has no
    // stretch.
    first->addWidget(m_subject, 1);
    m_date = ui::plainLabel(QString(), this);
    m_date->setObjectName(L("threadDate"));
    m_date->setProperty("tone", L("muted"));
    m_date->setFont(ui::sizedFont(m_date->font(), 11));
    first->addWidget(m_date, 0, Qt::AlignVCenter);
    text->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    m_line = new ElidedLabel(QString(), this);
    m_line->setObjectName(L("threadLine"));
    m_line->setProperty("tone", L("muted"));
    m_line->setFont(ui::sizedFont(m_line->font(), 12));
    second->addWidget(m_line, 1);
    m_account = new ElidedLabel(QString(), this);
    m_account->setObjectName(L("threadAccount"));
    m_account->setProperty("tone", L("accent"));
    m_account->setFont(ui::sizedFont(m_account->font(), 11));
    // Caps the mailbox so that a long address leaves room for the sender and preview.
    m_account->setMaximumWidth(120);
    second->addWidget(m_account, 0, Qt::AlignVCenter);
    text->addLayout(second);
    row->addLayout(text, 1);
    // Must stay last: it uses all the child widgets created above.
    setThread(thread, selected, showAccount);
}

// Sets every value again, also the ones that are hidden, since the row may have shown another
// thread before.
void EmailThreadRow::setThread(const EmailThread& thread, bool selected, bool showAccount)
{
    m_threadId = thread.threadId;
    // Only paintEvent shows the selection, so the row itself is repainted when the flag flips and
    // not on every refresh.
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
    const QString sender = thread.senderLabel();
    const QString subject = thread.subject.isEmpty() ? L("—") : thread.subject;
    setAccessibleName(sender + L(", ") + subject);
    m_avatar->setName(sender);
    const QColor colour = InitialsAvatar::colourFor(sender);
    m_avatar->setLook({avatarLetter(thread), ui::tinted(colour, 0.2), colour, 13}, kAvatarRadius);
    // The cap is applied while the count is still 64 bits wide, so a huge count arrives as 1000
    // instead of being cut down by the cast to int.
    m_badge->setCount(int(std::min<qint64>(thread.unreadCount, 1000)));
    m_subject->setFullText(subject);
    // Starts from the row's font, not the label's, so the weight set by an earlier call has no
    // influence when a thread goes from unread to read.
    m_subject->setFont(ui::sizedFont(font(), 14, thread.unreadCount > 0 ? QFont::Bold : QFont::Medium));
    m_date->setText(thread.lastMessageAt ? i18n::fmtShortDate(*thread.lastMessageAt) : QString());
    m_date->setVisible(thread.lastMessageAt.has_value());
    m_line->setFullText(secondLine(thread));
    // The mailbox's label comes before its address; with neither, the column stays hidden even
    // when showAccount is set.
    const QString mailbox = thread.accountLabel.value_or(thread.accountEmail.value_or(QString()));
    m_account->setFullText(mailbox);
    m_account->setVisible(showAccount && !mailbox.isEmpty());
}

// The tint and bar are drawn first, so what the base class paints lies on top. The painter lives
// only inside the block: it has to end before the base class may open its own on the same widget.
void EmailThreadRow::paintEvent(QPaintEvent* event)
{
    if (m_selected) {
        QPainter p(this);
        p.fillRect(rect(), ui::tinted(T::accent(), 0.10));
        p.fillRect(QRect(0, 0, kSelectedBar, height()), T::accent());
    }
    ClickableRow::paintEvent(event);
}

}  // namespace orvo
