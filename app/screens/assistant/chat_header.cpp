/*
 * Builds the strip at the top of the chat window and turns mouse input on it into signals, leaving
 * the actions to whoever connects to them. Button clicks are passed on as requests, and a drag
 * with the left button becomes a series of dragged steps, tracked in m_pressedAt from press to
 * release. A click on the full-screen button does not change its icon here; that takes a call to
 * setFullscreen.
 */
#include "screens/assistant/chat_header.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/assistant/chat_avatar.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kDot = 7;

QToolButton* headerButton(const char* name, const QString& glyph, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(icons::icon(glyph, Token::muted));
    button->setIconSize(QSize(19, 19));
    return button;
}

// The green mark beside "Online".
class OnlineDot : public QWidget {
public:
    explicit OnlineDot(QWidget* parent) : QWidget(parent) { setFixedSize(kDot, kDot); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(kSuccessRgb));
        p.drawEllipse(QRectF(rect()));
    }
};

}  // namespace

ChatHeader::ChatHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chatHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 8, 10);
    row->setSpacing(10);
    row->addWidget(new ChatAvatar(false, 38, 20, this));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Created empty, like the online label below; relabel fills both at the end of the
    // constructor.
    m_title = new ElidedLabel(QString(), this);
    m_title->setObjectName(QStringLiteral("chatTitle"));
    m_title->setFont(ui::sizedFont(m_title->font(), 14, QFont::Bold));
    // The assistant's own name: it wraps beside the header's buttons in a narrow window.
    m_title->setTitleWrap();
    texts->addWidget(m_title);
    auto* status = new QHBoxLayout;
    status->setSpacing(5);
    status->addWidget(new OnlineDot(this), 0, Qt::AlignVCenter);
    m_online = ui::plainLabel(QString(), this);
    m_online->setObjectName(QStringLiteral("onlineLabel"));
    m_online->setProperty("tone", QStringLiteral("muted"));
    m_online->setFont(ui::sizedFont(m_online->font(), 11.5));
    status->addWidget(m_online);
    // Takes up the spare width, so the dot and its label stay together at the start of the line.
    status->addStretch(1);
    texts->addLayout(status);
    // Only the text column has a stretch factor, so extra width goes to the title and the buttons
    // stay at the far end.
    row->addLayout(texts, 1);

    m_history = headerButton("historyButton", QStringLiteral("history"), this);
    m_newChat = headerButton("newChatButton", QStringLiteral("add"), this);
    m_fullscreen = headerButton("fullscreenButton", QStringLiteral("fullscreen"), this);
    m_close = headerButton("closeButton", QStringLiteral("close"), this);
    for (QToolButton* button : {m_history, m_newChat, m_fullscreen, m_close})
        row->addWidget(button);
    connect(m_history, &QToolButton::clicked, this, &ChatHeader::historyRequested);
    connect(m_newChat, &QToolButton::clicked, this, &ChatHeader::newChatRequested);
    connect(m_fullscreen, &QToolButton::clicked, this, &ChatHeader::fullscreenToggled);
    connect(m_close, &QToolButton::clicked, this, &ChatHeader::closeRequested);

    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &ChatHeader::relabel);
    relabel();
}

void ChatHeader::relabel()
{
    m_title->setFullText(i18n::tr(QStringLiteral("ai.title")));
    m_online->setText(i18n::tr(QStringLiteral("ai.online")));
    const auto name = [](QToolButton* button, const QString& text) {
        button->setToolTip(text);
        button->setAccessibleName(text);
    };
    name(m_history, i18n::tr(QStringLiteral("ai.history")));
    name(m_newChat, i18n::tr(QStringLiteral("ai.newChat")));
    name(m_fullscreen, i18n::tr(QStringLiteral("ai.fullscreen")));
    name(m_close, i18n::tr(QStringLiteral("common.close")));
}

// Swaps the icon only; the tooltip and accessible name are the same in both states. The icon shows
// what a click would do, so it is the exit glyph while full screen.
void ChatHeader::setFullscreen(bool fullscreen)
{
    if (m_isFullscreen == fullscreen)
        return;
    m_isFullscreen = fullscreen;
    m_fullscreen->setIcon(icons::icon(fullscreen ? QStringLiteral("fullscreen_exit") : QStringLiteral("fullscreen"), Token::muted));
}

void ChatHeader::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Global coordinates, because the window may move under the pointer during the drag; positions
    // relative to the header would shift along with it and distort the steps.
    m_pressedAt = event->globalPosition();
    event->accept();
}

void ChatHeader::mouseMoveEvent(QMouseEvent* event)
{
    // A drag needs both a recorded press and the left button still down; other moves go to the
    // base class.
    if (!m_pressedAt || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPointF now = event->globalPosition();
    const QPointF delta = now - *m_pressedAt;
    // The reference point advances with each move, so a signal carries just the step since the
    // last one: a press at x = 100 followed by moves to 104 and 110 gives 4, then 6. A receiver
    // has to add them up.
    m_pressedAt = now;
    event->accept();
    if (!delta.isNull())
        Q_EMIT dragged(delta);
}

void ChatHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // The release of any button ends the drag, and later moves are ignored until the next left
    // press.
    m_pressedAt.reset();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace orvo
