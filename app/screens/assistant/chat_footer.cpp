/*
 * Lays out the message input between two buttons and ties them to an AiChatOverlayState that the
 * footer refers to but does not own. Typed text goes into the state through setInput, and changes
 * in the state come back through followInput and followBusy. The send button and the input's
 * submitted signal both end in send().
 */
#include "screens/assistant/chat_footer.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/assistant/ai_chat_overlay_state.h"
#include "screens/assistant/chat_input.h"
#include "theme/icons.h"
#include "utils/spawn.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/send_button.h"

#include <QHBoxLayout>
#include <QMargins>
#include <QSignalBlocker>
#include <QToolButton>

namespace orvo {

namespace {

constexpr int kRightMargin = 12;

}  // namespace

ChatFooter::ChatFooter(AiChatOverlayState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("chatFooter"));
    auto* row = new QHBoxLayout(this);
    m_row = row;
    row->setContentsMargins(10, 10, kRightMargin, 12);
    row->setSpacing(6);
    m_attach = new QToolButton(this);
    m_attach->setObjectName(QStringLiteral("attachButton"));
    m_attach->setIcon(icons::icon(QStringLiteral("attach_file"), Token::muted));
    m_attach->setIconSize(QSize(19, 19));
    onPress(m_attach, [this] { spawn(m_state.attach()); });
    row->addWidget(m_attach, 0, Qt::AlignBottom);
    m_input = new ChatInput(this);
    connect(m_input, &QPlainTextEdit::textChanged, this, [this] { m_state.setInput(m_input->toPlainText()); });
    connect(m_input, &ChatInput::submitted, this, &ChatFooter::send);
    row->addWidget(m_input, 1, Qt::AlignBottom);
    m_send = new SendButton(38, 17, this);
    onPress(m_send, [this] { send(); });
    row->addWidget(m_send, 0, Qt::AlignBottom);

    connect(&state, &AiChatOverlayState::busyChanged, this, &ChatFooter::followBusy);
    connect(&state, &AiChatOverlayState::inputChanged, this, &ChatFooter::followInput);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &ChatFooter::relabel);
    // The signals report only later changes, so the first labels, text and enabled state are
    // fetched here.
    relabel();
    followInput();
    followBusy();
}

void ChatFooter::relabel()
{
    m_attach->setToolTip(i18n::tr(QStringLiteral("ai.attachFile")));
    m_attach->setAccessibleName(m_attach->toolTip());
    m_input->setPlaceholderText(i18n::tr(QStringLiteral("ai.inputHint")));
    m_input->setAccessibleName(m_input->placeholderText());
    m_send->setToolTip(i18n::tr(QStringLiteral("ai.send")));
    m_send->setAccessibleName(m_send->toolTip());
}

void ChatFooter::followBusy()
{
    const bool idle = !m_state.isBusy();
    m_attach->setEnabled(idle);
    m_input->setEnabled(idle);
    m_send->setEnabled(idle);
}

void ChatFooter::followInput()
{
    // Equal text is left alone, since setPlainText resets the cursor and the undo history, which
    // would disturb someone typing in the middle of a message.
    if (m_input->toPlainText() == m_state.input())
        return;
    // Keeps setPlainText from firing textChanged and writing the text back to the state. Other
    // listeners to the input miss the change too, so its height is fitted by an explicit call
    // below.
    const QSignalBlocker quiet(m_input);
    m_input->setPlainText(m_state.input());
    m_input->moveCursor(QTextCursor::End);
    m_input->fitHeight();
}

void ChatFooter::send()
{
    // Checked here as well as by disabling the widgets, so both routes into this method are
    // covered.
    if (m_state.isBusy())
        return;
    spawn(m_state.send());
}

void ChatFooter::setRightClearance(int width)
{
    const QMargins margins = m_row->contentsMargins();
    // The clearance replaces the usual margin instead of adding to it: a width of 0 gives 12, a
    // width of 70 gives 70.
    m_row->setContentsMargins(margins.left(), margins.top(), std::max(kRightMargin, width), margins.bottom());
}

void ChatFooter::focusInput()
{
    if (m_input->isEnabled() && m_input->isVisible())
        m_input->setFocus(Qt::OtherFocusReason);
}

}  // namespace orvo
