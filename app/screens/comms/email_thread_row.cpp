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
    return preview.isEmpty() ? thread.senderLabel() : thread.senderLabel() + L(" — ") + preview;
}

QString EmailThreadRow::avatarLetter(const EmailThread& thread)
{
    const QString label = thread.senderLabel();
    if (label.isEmpty())
        return L("?");
    // A letter outside the basic plane is two units: both go.
    const int length = label.at(0).isHighSurrogate() && label.size() > 1 ? 2 : 1;
    return label.left(length).toUpper();
}

EmailThreadRow::EmailThreadRow(const EmailThread& thread, bool selected, bool showAccount, QWidget* parent)
    : ClickableRow(parent), m_threadId(thread.threadId), m_selected(selected)
{
    setObjectName(L("threadRow"));
    setTintShape(0, 0);
    const QString sender = thread.senderLabel();
    const QString subject = thread.subject.isEmpty() ? L("—") : thread.subject;
    setAccessibleName(sender + L(", ") + subject);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 12, 10);
    row->setSpacing(12);

    auto* avatar = new InitialsAvatar(sender, this);
    avatar->setObjectName(L("threadAvatar"));
    const QColor colour = InitialsAvatar::colourFor(sender);
    avatar->setLook({avatarLetter(thread), ui::tinted(colour, 0.2), colour, 13}, kAvatarRadius);
    Badge* badge = Badge::attachTo(avatar, int(std::min<qint64>(thread.unreadCount, 1000)));
    badge->setObjectName(L("threadUnread"));
    row->addWidget(avatar, 0, Qt::AlignVCenter);

    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    auto* title = new ElidedLabel(subject, this);
    title->setObjectName(L("threadSubject"));
    title->setFont(ui::sizedFont(title->font(), 14, thread.unreadCount > 0 ? QFont::Bold : QFont::Medium));
    first->addWidget(title, 1);
    if (thread.lastMessageAt) {
        QLabel* date = ui::plainLabel(i18n::fmtShortDate(*thread.lastMessageAt), this);
        date->setObjectName(L("threadDate"));
        date->setProperty("tone", L("muted"));
        date->setFont(ui::sizedFont(date->font(), 11));
        first->addWidget(date, 0, Qt::AlignVCenter);
    }
    text->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    auto* line = new ElidedLabel(secondLine(thread), this);
    line->setObjectName(L("threadLine"));
    line->setProperty("tone", L("muted"));
    line->setFont(ui::sizedFont(line->font(), 12));
    second->addWidget(line, 1);
    const QString mailbox = thread.accountLabel.value_or(thread.accountEmail.value_or(QString()));
    if (showAccount && !mailbox.isEmpty()) {
        auto* account = new ElidedLabel(mailbox, this);
        account->setObjectName(L("threadAccount"));
        account->setProperty("tone", L("accent"));
        account->setFont(ui::sizedFont(account->font(), 11));
        account->setMaximumWidth(120);
        second->addWidget(account, 0, Qt::AlignVCenter);
    }
    text->addLayout(second);
    row->addLayout(text, 1);
}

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
