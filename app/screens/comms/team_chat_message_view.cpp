#include "screens/comms/team_chat_message_view.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/comms/team_chat_message_parts.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/snack_bar.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orvo {

namespace {

const QColor kSenderInk(0x93, 0xC5, 0xFD);
const QColor kOwnAccent(0xBF, 0xDB, 0xFE);

ChatInk inkFor(bool own)
{
    if (own)
        return {QColor(kOnAccentRgb), ui::tinted(QColor(kOnAccentRgb), 0.75), kOwnAccent};
    return {T::text(), T::muted(), T::accent()};
}

// A line, the local date in small muted type, and a line.
class DaySeparator : public QWidget {
public:
    DaySeparator(const QDate& day, QWidget* parent) : QWidget(parent), m_text(i18n::fmtShortDate(QDateTime(day, QTime(12, 0))))
    {
        setObjectName(QStringLiteral("chatDaySeparator"));
        setFont(ui::sizedFont(font(), 12));
        setAccessibleName(m_text);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(m_text) + 80, fontMetrics().height() + 12}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int textWidth = fontMetrics().horizontalAdvance(m_text);
        const int middle = height() / 2;
        const int gap = 10;
        const int left = (width() - textWidth) / 2 - gap;
        p.setPen(T::border());
        p.drawLine(0, middle, std::max(0, left), middle);
        p.drawLine(std::min(width(), left + textWidth + 2 * gap), middle, width(), middle);
        p.setPen(T::muted());
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

// The quote of the answered message: an accent bar, the sender in bold and the text on at most
// two lines.
class QuoteBlock : public QWidget {
public:
    QuoteBlock(QString name, QString body, const ChatInk& ink, QWidget* parent)
        : QWidget(parent), m_name(std::move(name)), m_body(std::move(body)), m_ink(ink)
    {
        setObjectName(QStringLiteral("chatQuote"));
        m_nameFont = ui::sizedFont(font(), 12.5, QFont::Bold);
        m_bodyFont = ui::sizedFont(font(), 12.5);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setToolTip(m_body);
    }
    QString name() const { return m_name; }
    QString body() const { return m_body; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const QFontMetrics body(m_bodyFont);
        const int textWidth = std::max(1, width - kInset - kPad);
        const QRect bounds = body.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, m_body);
        const int lines = std::clamp(bounds.height() / std::max(1, body.lineSpacing()), 1, 2);
        return 2 * kPad + QFontMetrics(m_nameFont).height() + 2 + lines * body.lineSpacing();
    }
    QSize sizeHint() const override
    {
        const int text = std::max(QFontMetrics(m_nameFont).horizontalAdvance(m_name), QFontMetrics(m_bodyFont).horizontalAdvance(m_body));
        const int width = std::min(ChatMessageView::kBubbleMaxWidth - 24, text + kInset + kPad);
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return {60, heightForWidth(60)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::tinted(m_ink.text, 0.06));
        p.drawRoundedRect(QRectF(rect()), 6, 6);
        p.setBrush(m_ink.accent);
        p.drawRoundedRect(QRectF(0, 0, 3, height()), 1.5, 1.5);
        const int textWidth = std::max(1, width() - kInset - kPad);
        p.setFont(m_nameFont);
        p.setPen(m_ink.accent);
        const QFontMetrics name(m_nameFont);
        p.drawText(QRect(kInset, kPad, textWidth, name.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   name.elidedText(m_name, Qt::ElideRight, textWidth));
        p.setFont(m_bodyFont);
        p.setPen(m_ink.muted);
        const QRect body(kInset, kPad + name.height() + 2, textWidth, height() - kPad * 2 - name.height() - 2);
        p.drawText(body, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, elideToLines(m_body, m_bodyFont, textWidth, 2));
    }

private:
    static constexpr int kInset = 11;
    static constexpr int kPad = 6;
    QString m_name;
    QString m_body;
    ChatInk m_ink;
    QFont m_nameFont;
    QFont m_bodyFont;
};

// The bubble: its rounded surface, and the message's menu on a right click or a long press.
class Bubble : public QWidget {
public:
    Bubble(bool own, ChatMessageView* row) : QWidget(row), m_row(row), m_own(own)
    {
        setObjectName(QStringLiteral("chatBubble"));
        setMaximumWidth(ChatMessageView::kBubbleMaxWidth);
        m_press.setSingleShot(true);
        m_press.setInterval(ChatMessageView::kLongPressMs);
        connect(&m_press, &QTimer::timeout, this, [this] { m_row->openMenu(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_own ? T::accentDark() : T::cardHover());
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        event->accept();
        m_row->openMenu();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_press.start();
        QWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        m_press.stop();
        QWidget::mouseReleaseEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        m_press.stop();
        QWidget::mouseMoveEvent(event);
    }

private:
    ChatMessageView* m_row;
    bool m_own;
    QTimer m_press;
};

// The text of a message: as wide as its longest line needs, up to the bubble's width, and
// wrapped below that.
class BubbleText : public QLabel {
public:
    BubbleText(const QString& text, QWidget* parent) : QLabel(parent)
    {
        setObjectName(QStringLiteral("chatBody"));
        setTextFormat(Qt::PlainText);
        setText(text);
        setWordWrap(true);
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, fontMetrics().horizontalAdvance(line));
        m_natural = widest + 2;
    }
    QSize sizeHint() const override
    {
        const int width = std::min(m_natural, ChatMessageView::kBubbleMaxWidth - 24);
        return {width, heightForWidth(width)};
    }

private:
    int m_natural = 0;
};

QLabel* smallLabel(const QString& text, const QColor& colour, qreal px, const char* objectName, QWidget* parent)
{
    auto* label = ui::plainLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setFont(ui::sizedFont(label->font(), px));
    setChatInk(label, colour);
    return label;
}

}  // namespace

ChatMessageView::ChatMessageView(ChatRecord message, std::optional<QDate> day, std::shared_ptr<const ChatRowContext> context,
                                 QWidget* parent)
    : QWidget(parent), m_message(std::move(message)), m_context(std::move(context))
{
    setObjectName(QStringLiteral("chatMessage"));
    const QJsonObject& m = *m_message;
    m_own = asInt(m.value(QStringLiteral("sender_id"))) == m_context->myUserId;
    m_deleted = asBool(m.value(QStringLiteral("is_deleted")));
    const bool edited = asBool(m.value(QStringLiteral("is_edited")));
    const ChatInk ink = inkFor(m_own);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(14, 4, 14, 4);
    m_column->setSpacing(6);
    setDaySeparator(day);

    auto* bubble = new Bubble(m_own, this);
    m_bubble = bubble;
    auto* inside = new QVBoxLayout(bubble);
    inside->setContentsMargins(12, 8, 12, 8);
    inside->setSpacing(4);

    if (!m_own && !m_deleted) {
        auto* sender = new ElidedLabel(chatPersonName(m), bubble);
        sender->setObjectName(QStringLiteral("chatSender"));
        sender->setFont(ui::sizedFont(sender->font(), 12.5, QFont::Bold));
        setChatInk(sender, kSenderInk);
        inside->addWidget(sender);
    }
    const qint64 replyTo = asInt(m.value(QStringLiteral("reply_to_id")));
    if (replyTo >= 1 && !m_deleted && m_context->findMessage) {
        if (const QJsonObject* quoted = m_context->findMessage(replyTo)) {
            const QString body = asString(quoted->value(QStringLiteral("body")), QStringLiteral("…"));
            inside->addWidget(new QuoteBlock(chatPersonName(*quoted), body, ink, bubble));
        }
    }
    if (m_deleted) {
        auto* text = smallLabel(i18n::tr(QStringLiteral("chat.deletedMessage")), ink.muted, 14, "chatDeleted", bubble);
        QFont italic = text->font();
        italic.setItalic(true);
        text->setFont(italic);
        inside->addWidget(text);
    } else {
        const QString body = asString(m.value(QStringLiteral("body")));
        if (!body.isEmpty()) {
            auto* text = new BubbleText(body, bubble);
            setChatInk(text, ink.text);
            inside->addWidget(text);
        }
        for (const QJsonObject& attachment : chatObjectsOf(m.value(QStringLiteral("attachments"))))
            inside->addWidget(chatAttachmentView(attachment, ink, m_context->save, bubble), 0, Qt::AlignLeft);
        for (const QJsonObject& share : chatObjectsOf(m.value(QStringLiteral("shares"))))
            inside->addWidget(chatShareCard(share, ink, bubble));
    }

    QStringList time;
    if (const std::optional<QDateTime> at = asDate(m.value(QStringLiteral("created_at"))))
        time << i18n::fmtShortDateTime(*at);
    if (edited && !m_deleted)
        time << i18n::tr(QStringLiteral("chat.edited"));
    auto* timeLine = smallLabel(time.join(QStringLiteral(" · ")), ink.muted, 11, "chatTime", bubble);
    inside->addWidget(timeLine, 0, m_own ? Qt::AlignRight : Qt::AlignLeft);

    if (!m_deleted) {
        const QList<ChatReaction> reactions = aggregateChatReactions(m, m_context->myUserId);
        if (!reactions.isEmpty()) {
            auto* chips = new QWidget(bubble);
            chips->setObjectName(QStringLiteral("chatReactions"));
            auto* flow = new FlowLayout(chips, 4, 4);
            flow->setContentsMargins(0, 2, 0, 0);
            for (const ChatReaction& reaction : reactions) {
                auto* chip = new ChatReactionChip(reaction.emoji, reaction.count, reaction.mine, ink, chips);
                const ChatRecord record = m_message;
                const std::shared_ptr<const ChatRowContext> shared = m_context;
                const QString emoji = reaction.emoji;
                connect(chip, &QAbstractButton::clicked, chip, [record, shared, emoji] {
                    if (shared->react)
                        shared->react(record, emoji);
                });
                flow->addWidget(chip);
            }
            inside->addWidget(chips);
        }
    }

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    if (m_own)
        line->addStretch(1);
    line->addWidget(bubble, 0);
    if (!m_own)
        line->addStretch(1);
    m_column->addLayout(line);
}

void ChatMessageView::setDaySeparator(std::optional<QDate> day)
{
    if (day == m_day && (m_separator != nullptr) == day.has_value())
        return;
    m_day = day;
    if (m_separator) {
        m_column->removeWidget(m_separator);
        m_separator->hide();
        m_separator->deleteLater();
        m_separator = nullptr;
    }
    if (day) {
        m_separator = new DaySeparator(*day, this);
        m_column->insertWidget(0, m_separator);
    }
}

void ChatMessageView::openMenu()
{
    if (!m_deleted && m_context->openMenu)
        m_context->openMenu(m_message);
}

}  // namespace orvo
