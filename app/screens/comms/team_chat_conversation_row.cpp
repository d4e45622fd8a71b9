/*
 * Draws one conversation as a clickable row and can show another record without being rebuilt. The
 * constructor lays out empty widgets and then calls setConversation, which fills them from the
 * JSON record and also serves later updates. relabel handles the date, whose format depends on the
 * language, and runs again when that changes. The mouse handlers work as a pair: a release notes
 * which widget has the focus, and a double click gives the focus back to it.
 */
#include "screens/comms/team_chat_conversation_row.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/comms/team_chat_presence_avatar.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/badge.h"
#include "widgets/views/initials_avatar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kAvatar = 2 * InitialsAvatar::kRadius;

QLabel* mark(const QString& icon, const char* objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    icons::bindLabel(label, icon, Token::muted, 14);
    return label;
}

}  // namespace

ConversationRow::ConversationRow(ChatRecord conversation, bool selected, QWidget* parent) : ClickableRow(parent)
{
    setObjectName(QStringLiteral("conversationRow"));
    setTintShape(0, 0);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);

    // The badge sits on the avatar's top right corner, a little above it.
    m_avatarBox = new QWidget(this);
    // The avatar is moved to (0, 4) in this box, which leaves 4 pixels above it and 6 to its right
    // for the badge.
    m_avatarBox->setFixedSize(kAvatar + 6, kAvatar + 4);
    m_badge = Badge::attachTo(m_avatarBox);
    row->addWidget(m_avatarBox, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* head = new QHBoxLayout;
    head->setSpacing(4);
    m_title = new ElidedLabel(QString(), this);
    m_title->setObjectName(QStringLiteral("conversationTitle"));
    m_title->setFont(ui::sizedFont(m_title->font(), 14, QFont::DemiBold));
    head->addWidget(m_title);
    m_pin = mark(QStringLiteral("push_pin"), "conversationPinned", this);
    head->addWidget(m_pin);
    m_mute = mark(QStringLiteral("notifications_off"), "conversationMuted", this);
    head->addWidget(m_mute);
    head->addStretch(1);
    m_day = ui::plainLabel(QString(), this);
    m_day->setObjectName(QStringLiteral("conversationDay"));
    m_day->setProperty("tone", QStringLiteral("muted"));
    m_day->setFont(ui::sizedFont(m_day->font(), 11.5));
    head->addWidget(m_day);
    texts->addLayout(head);
    m_preview = new ElidedLabel(QString(), this);
    m_preview->setObjectName(QStringLiteral("conversationPreview"));
    m_preview->setProperty("tone", QStringLiteral("muted"));
    m_preview->setFont(ui::sizedFont(m_preview->font(), 12.5));
    texts->addWidget(m_preview);
    row->addLayout(texts, 1);

    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &ConversationRow::relabel);
    setConversation(std::move(conversation), selected);
}

void ConversationRow::setConversation(ChatRecord conversation, bool selected)
{
    m_conversation = std::move(conversation);
    m_selected = selected;
    // Taken from the member, as the parameter has been moved from by now.
    const QJsonObject& c = *m_conversation;
    const QString title = chatConversationTitle(c);
    // A direct conversation's circle: the peer's initials (from the title) and presence.
    const bool direct = chatIsDirect(c);
    const QString presence = asString(c.value(QStringLiteral("peer_presence")), QStringLiteral("offline"));
    auto* presenceAvatar = qobject_cast<PresenceAvatar*>(m_avatar);
    auto* initials = qobject_cast<InitialsAvatar*>(m_avatar);
    // An avatar is kept while its kind still fits: a direct one with the same title only gets the
    // new presence, another one only the new name. The first call, a change of kind or a new title
    // in a direct conversation builds a new avatar.
    if (direct && presenceAvatar && presenceAvatar->name() == title) {
        presenceAvatar->setPresence(presence);
    } else if (!direct && initials) {
        initials->setName(title);
    } else {
        delete m_avatar;
        m_avatar = direct ? static_cast<QWidget*>(new PresenceAvatar(title, presence, m_avatarBox))
                          : static_cast<QWidget*>(new InitialsAvatar(title, m_avatarBox));
        m_avatar->setObjectName(QStringLiteral("conversationAvatar"));
        m_avatar->move(0, m_avatarBox->height() - kAvatar);
        // A child added to a parent already on screen stays hidden until shown. It is also stacked
        // above its older siblings, so the badge has to be raised over it again.
        m_avatar->show();
        m_badge->raise();
    }
    // Clamped while still 64 bits wide, so the cast to int cannot overflow: -3 becomes 0 and
    // 5000000000 becomes 1073741824 (1 << 30).
    m_badge->setCount(int(std::clamp<qint64>(asInt(c.value(QStringLiteral("unread_count"))), 0, 1 << 30)));
    m_title->setFullText(title);
    m_pin->setVisible(asBool(c.value(QStringLiteral("is_pinned"))));
    m_mute->setVisible(asBool(c.value(QStringLiteral("is_muted"))));
    m_preview->setFullText(asString(c.value(QStringLiteral("last_message_preview"))));
    setAccessibleName(title);
    relabel();
    // The tint is drawn in paintEvent from m_selected, so a change of selection needs a repaint.
    update();
}

// Without a readable date the label is emptied and hidden.
void ConversationRow::relabel()
{
    const std::optional<QDateTime> at = asDate(m_conversation->value(QStringLiteral("last_message_at")));
    m_day->setText(at ? i18n::fmtShortDate(*at) : QString());
    m_day->setVisible(at.has_value());
}

void ConversationRow::paintEvent(QPaintEvent* event)
{
    // The tint goes under whatever the base class paints. The painter lives in this block so that
    // it has ended before the base handler runs, as a widget takes only one active painter at a
    // time.
    if (m_selected) {
        QPainter p(this);
        p.fillRect(rect(), ui::tinted(T::accent(), 0.12));
    }
    ClickableRow::paintEvent(event);
}

void ConversationRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first, so the focus read afterwards reflects what the click set off.
    // The QPointer turns null if that widget is destroyed.
    ClickableRow::mouseReleaseEvent(event);
    m_focusAfterClick = QApplication::focusWidget();
}

void ConversationRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    ClickableRow::mouseDoubleClickEvent(event);
    // The second press of a double click took the keyboard back into the list: it returns to
    // where the first click's opening put it, so what is typed next reaches the composer whole.
    QWidget* now = QApplication::focusWidget();
    // Qt sends the double click in place of the second press, so the stored widget is still the
    // one noted at the first release.
    if (m_focusAfterClick && m_focusAfterClick != now && m_focusAfterClick->isVisible() && m_focusAfterClick->isEnabled())
        m_focusAfterClick->setFocus(Qt::OtherFocusReason);
}

}  // namespace orvo
