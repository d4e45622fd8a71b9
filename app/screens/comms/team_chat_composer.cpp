/*
 * Builds the area where a chat message is written: a typing notice, a banner for the message being
 * answered or edited, chips for pending files and contacts, and a row with the buttons and the
 * text field. The owner pushes state in through the setters, and the widget hands work back
 * through the callbacks in ChatPaneActions and the composerEdited signal. It sends nothing itself
 * and does not clear the field. Most setters end in refreshButtons(), which derives the look of
 * the buttons from the stored state. On each resize placeField() decides whether the field fits in
 * the button row or needs its own line.
 */
#include "screens/comms/team_chat_composer.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/comms/team_chat_emoji_grid.h"
#include "screens/comms/team_chat_message_parts.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/layout/floating_corner.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/send_button.h"
#include "widgets/views/spinner.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kSendSize = 40;
constexpr int kSendIconSize = 20;
constexpr int kSendGap = 6;
constexpr int kFieldLeast = 40;
// Pixels the placeholder must have to spare before the field may stay in the button row; used in
// placeField().
constexpr int kRoomSlack = 4;
const QColor kContactInk(0x16, 0x65, 0x34);
const QColor kContactFill(0xDC, 0xFC, 0xE7);

// A pending item: its icon, its name and a delete mark.
class PendingChip : public QWidget {
public:
    // Only builds the chip. The owner connects removeButton() and decides whether it is enabled,
    // so the chip does not know what it stands for beyond its colours.
    PendingChip(const QString& icon, const QString& text, bool contact, QWidget* parent)
        : QWidget(parent), m_contact(contact)
    {
        setObjectName(contact ? QStringLiteral("chatPendingContact") : QStringLiteral("chatPendingAttachment"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 2, 2, 2);
        row->setSpacing(6);
        // A contact's chip keeps its green on every theme; a file's follows the theme's text.
        auto* glyph = new QLabel(this);
        if (contact)
            glyph->setPixmap(icons::pixmap(icon, kContactInk, 16));
        else
            icons::bindLabel(glyph, icon, Token::text, 16);
        row->addWidget(glyph);
        auto* label = new ElidedLabel(text, this);
        label->setObjectName(QStringLiteral("chatPendingText"));
        // A long file name is cut short at this width instead of stretching the chip across the
        // row.
        label->setMaximumWidth(220);
        if (contact)
            setChatInk(label, kContactInk);
        row->addWidget(label);
        m_remove = new QToolButton(this);
        m_remove->setObjectName(QStringLiteral("chatPendingRemove"));
        m_remove->setIcon(contact ? icons::icon(QStringLiteral("close"), kContactInk) : icons::icon(QStringLiteral("close"), Token::text));
        m_remove->setIconSize(QSize(14, 14));
        m_remove->setToolTip(i18n::tr(QStringLiteral("common.delete")));
        // Several chips can stand side by side with the same delete mark, so the item's name is
        // added to tell them apart for a screen reader.
        m_remove->setAccessibleName(m_remove->toolTip() + QLatin1Char(' ') + text);
        row->addWidget(m_remove);
    }
    QToolButton* removeButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_contact ? kContactFill : T::field());
        // A radius of half the height gives fully round ends: a chip 24 pixels high gets corners
        // of 12.
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }

private:
    bool m_contact;
    QToolButton* m_remove;
};

// Sets no tooltip or accessible name; relabel() does that for the buttons made here, so that a
// language change reaches them. The icon size is a default that the caller may change, as the
// banner's close button does.
QToolButton* composerButton(const QString& icon, const char* objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setIcon(icons::icon(icon, Token::muted));
    button->setIconSize(QSize(22, 22));
    return button;
}

}  // namespace

// The column's order is typing notice, banner, files, contacts, button row. The first four start
// hidden and take no room until their setter has something to show. placeField() relies on the
// button row being in this column when it puts the field above it.
ChatComposer::ChatComposer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chatComposer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 6, 12, 10);
    column->setSpacing(6);

    m_typing = new QWidget(this);
    m_typing->setObjectName(QStringLiteral("chatTyping"));
    auto* typingRow = new QHBoxLayout(m_typing);
    typingRow->setContentsMargins(4, 0, 0, 0);
    typingRow->setSpacing(8);
    typingRow->addWidget(new Spinner(m_typing, 12));
    m_typingText = ui::plainLabel(QString(), m_typing);
    m_typingText->setObjectName(QStringLiteral("chatTypingText"));
    m_typingText->setProperty("tone", QStringLiteral("muted"));
    QFont italic = ui::sizedFont(m_typingText->font(), 12.5);
    italic.setItalic(true);
    m_typingText->setFont(italic);
    m_typingText->setWordWrap(true);
    typingRow->addWidget(m_typingText, 1);
    m_typing->hide();
    column->addWidget(m_typing);

    m_banner = new QWidget(this);
    m_banner->setObjectName(QStringLiteral("chatBanner"));
    m_banner->setAttribute(Qt::WA_StyledBackground);
    m_banner->setProperty("surface", QStringLiteral("field"));
    auto* bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(10, 4, 4, 4);
    bannerRow->setSpacing(8);
    m_bannerIcon = new QLabel(m_banner);
    m_bannerIcon->setObjectName(QStringLiteral("chatBannerIcon"));
    bannerRow->addWidget(m_bannerIcon);
    m_bannerText = new ElidedLabel(QString(), m_banner);
    m_bannerText->setObjectName(QStringLiteral("chatBannerText"));
    bannerRow->addWidget(m_bannerText, 1);
    m_bannerClose = composerButton(QStringLiteral("close"), "chatBannerClose", m_banner);
    m_bannerClose->setIconSize(QSize(18, 18));
    // Looks the callback up at the click, not now, so actions given later through setActions()
    // work without connecting again. The other buttons do the same.
    connect(m_bannerClose, &QToolButton::clicked, this, [this] {
        if (m_actions.cancelCompose)
            m_actions.cancelCompose();
    });
    bannerRow->addWidget(m_bannerClose);
    m_banner->hide();
    column->addWidget(m_banner);

    m_attachments = new QWidget(this);
    m_attachments->setObjectName(QStringLiteral("chatPendingAttachments"));
    // The layout installs itself on the widget passed to it, which is why the next line can reach
    // it through layout() and nothing needs to keep the pointer.
    new FlowLayout(m_attachments, 6, 6);
    m_attachments->layout()->setContentsMargins(0, 0, 0, 0);
    m_attachments->hide();
    column->addWidget(m_attachments);
    m_contacts = new QWidget(this);
    m_contacts->setObjectName(QStringLiteral("chatPendingContacts"));
    new FlowLayout(m_contacts, 6, 6);
    m_contacts->layout()->setContentsMargins(0, 0, 0, 0);
    m_contacts->hide();
    column->addWidget(m_contacts);

    auto* row = new QHBoxLayout;
    // Both layouts are kept because placeField() later moves the field between them.
    m_row = row;
    m_column = column;
    row->setSpacing(2);
    m_attach = composerButton(QStringLiteral("attach_file"), "chatAttach", this);
    connect(m_attach, &QToolButton::clicked, this, [this] {
        if (m_actions.attach)
            m_actions.attach();
    });
    // While files go up, a small spinner stands where the clip was.
    m_attachSpinner = new Spinner(m_attach, 18);
    // The spinner lies on top of the attach button, so it lets mouse events through to it.
    m_attachSpinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_attachSpinner->hide();
    row->addWidget(m_attach);
    m_emoji = composerButton(QStringLiteral("sentiment_satisfied_alt"), "chatEmojiButton", this);
    connect(m_emoji, &QToolButton::clicked, this, &ChatComposer::openEmoji);
    row->addWidget(m_emoji);
    m_share = composerButton(QStringLiteral("person_add_alt"), "chatShare", this);
    connect(m_share, &QToolButton::clicked, this, [this] {
        if (m_actions.shareContacts)
            m_actions.shareContacts();
    });
    row->addWidget(m_share);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("chatField"));
    m_field->installEventFilter(this);
    // Cursor and selection count as part of the composer's content, so moving the cursor reports
    // an edit too. One keystroke can therefore send composerEdited more than once, and receivers
    // have to cope with repeats.
    const auto edited = [this] { Q_EMIT composerEdited(composer()); };
    connect(m_field, &QLineEdit::textEdited, this, edited);
    connect(m_field, &QLineEdit::cursorPositionChanged, this, edited);
    connect(m_field, &QLineEdit::selectionChanged, this, edited);
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (m_actions.send)
            m_actions.send();
    });
    // The row never holds the window wide for the field's hint: short of room the field moves
    // onto a line of its own (placeField).
    m_field->setMinimumWidth(kFieldLeast);
    row->addWidget(m_field, 1);
    m_send = new SendButton(kSendSize, kSendIconSize, this);
    m_send->setObjectName(QStringLiteral("chatSend"));
    connect(m_send, &QAbstractButton::clicked, this, [this] {
        if (m_actions.send)
            m_actions.send();
    });
    row->addSpacing(kSendGap);
    row->addWidget(m_send);
    column->addLayout(row);
    // The send button keeps clear of the assistant's launcher when the composer ends in the
    // window's corner.
    floating_corner::keepRowClear(this, row, m_field);

    // relabel() covers the fixed texts. The send button's text depends on whether a message is
    // being edited, so refreshButtons() has to run as well.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        relabel();
        refreshButtons();
    });
    relabel();
    refreshButtons();
}

// Qt hands a resize to the widget's layout before this handler runs, so placeField() already reads
// the new geometry.
void ChatComposer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeField();
}

void ChatComposer::placeField()
{
    // The field's room in the row (from what the row gives its slot now, the room kept for the
    // launcher given back): short of its placeholder, the field takes a line of its own above the
    // buttons, and its slot in the row stays empty so the buttons keep their places.
    const int at = m_row->indexOf(m_share) + 1;
    QLayoutItem* slot = m_row->itemAt(at);
    // Before the first layout pass the row has no geometry to measure, so the field stays where it
    // is.
    if (!slot || !m_row->geometry().isValid())
        return;
    const QMargins kept = m_row->contentsMargins();
    // The part of the field that cannot hold text, such as its frame and margins. It is a
    // difference of two widths, so it comes out the same whichever line the field is on.
    const int chrome = m_field->width() - ui::lineEditTextRoom(m_field);
    // Measures the slot, not the field, so the answer does not depend on the present arrangement
    // and the field cannot flip back and forth at one width. Example: a slot of 180, row margins
    // of 0 and 40 and a chrome of 16 give 204. A placeholder 200 wide needs 204 with the slack, so
    // the field stays in the row; one pixel less and it moves up.
    const int room = slot->geometry().width() + kept.left() + kept.right() - chrome;
    // A few pixels to spare: the row's parts are placed to whole pixels.
    const bool stacked = room < m_field->fontMetrics().horizontalAdvance(m_field->placeholderText()) + kRoomSlack;
    if (stacked == m_stacked)
        return;
    m_stacked = stacked;
    if (stacked) {
        // removeWidget() only takes the field out of the layout; the widget lives on and keeps its
        // text. The stretch then takes over the same index, and the field goes into the column
        // just above the row.
        m_row->removeWidget(m_field);
        m_row->insertStretch(at, 1);
        m_column->insertWidget(m_column->indexOf(m_row), m_field);
    } else {
        m_column->removeWidget(m_field);
        // takeAt() hands the stretch item over to the caller, so it is deleted here. It has to go
        // before the field returns, or the two would share the room.
        delete m_row->takeAt(at);
        m_row->insertWidget(at, m_field, 1);
    }
}

// An action left empty disables its button, so the buttons are brought up to date straight away.
void ChatComposer::setActions(ChatPaneActions actions)
{
    m_actions = std::move(actions);
    refreshButtons();
}

void ChatComposer::relabel()
{
    m_attach->setToolTip(i18n::tr(QStringLiteral("chat.attach")));
    m_emoji->setToolTip(i18n::tr(QStringLiteral("chat.emoji")));
    m_share->setToolTip(i18n::tr(QStringLiteral("chat.shareContacts")));
    m_bannerClose->setToolTip(i18n::tr(QStringLiteral("common.cancel")));
    for (QToolButton* button : {m_attach, m_emoji, m_share, m_bannerClose})
        button->setAccessibleName(button->toolTip());
    m_field->setPlaceholderText(i18n::tr(QStringLiteral("chat.typeMessage")));
    m_field->setAccessibleName(m_field->placeholderText());
}

// The one place that turns actions, busy flags and edit mode into what the buttons show. Code that
// changes one of these has to call it afterwards. It can run at any time and as often as needed,
// since it sets everything anew from the stored state.
void ChatComposer::refreshButtons()
{
    m_attach->setEnabled(m_actions.attach && !m_uploading);
    m_attach->setIcon(m_uploading ? QIcon() : icons::icon(QStringLiteral("attach_file"), Token::muted));
    m_attachSpinner->setVisible(m_uploading);
    // Centres the 18 pixel spinner: on a button whose hint is 28 wide it starts at 5. The size
    // hint is used because it is known before the button has been laid out.
    m_attachSpinner->move((m_attach->sizeHint().width() - 18) / 2, (m_attach->sizeHint().height() - 18) / 2);
    m_share->setEnabled(bool(m_actions.shareContacts));
    m_send->setEnabled(m_actions.send && !m_sending);
    m_bannerClose->setEnabled(bool(m_actions.cancelCompose));
    m_send->setIconName(m_editing ? QStringLiteral("check") : QStringLiteral("send"));
    m_send->setToolTip(i18n::tr(m_editing ? QStringLiteral("common.save") : QStringLiteral("common.send")));
    m_send->setAccessibleName(m_send->toolTip());
}

// No value hides the row. An empty string is still a value and shows the row with the spinner and
// no text.
void ChatComposer::setTypingText(const std::optional<QString>& text)
{
    m_typingText->setText(text.value_or(QString()));
    m_typing->setVisible(text.has_value());
}

void ChatComposer::setTargets(const ChatRecord& replyTo, const ChatRecord& editing)
{
    m_replyTo = replyTo;
    m_editing = editing;
    // Editing wins when both are given. With neither, the banner is hidden and its old content
    // simply stays unseen.
    const ChatRecord& shown = editing ? editing : replyTo;
    m_banner->setVisible(bool(shown));
    if (shown) {
        icons::bindLabel(m_bannerIcon, editing ? QStringLiteral("edit") : QStringLiteral("reply"), Token::accent, 18);
        const QString body = asString(shown->value(QStringLiteral("body")));
        // A reply names the author before the text, as in "name: body"; an edit shows the body
        // alone.
        m_bannerText->setFullText(editing ? body : chatPersonName(*shown) + QStringLiteral(": ") + body);
    }
    refreshButtons();
}

// Chips are rebuilt only for a list that differs from the last one, so frequent calls with the
// same content leave the existing chips in place.
void ChatComposer::setPending(const ChatRecords& attachments, const ChatRecords& contacts)
{
    if (attachments != m_pendingAttachments) {
        m_pendingAttachments = attachments;
        fillChips(m_attachments, attachments, false);
    }
    if (contacts != m_pendingContacts) {
        m_pendingContacts = contacts;
        fillChips(m_contacts, contacts, true);
    }
}

void ChatComposer::fillChips(QWidget* row, const ChatRecords& items, bool contacts)
{
    QLayout* flow = row->layout();
    while (QLayoutItem* item = flow->takeAt(0)) {
        if (QWidget* chip = item->widget()) {
            // The rebuild can be set off by a click on a chip's own delete button, when the
            // callback leads the owner back to setPending(). Deleting the chip at once would
            // destroy the button in the middle of its signal, so it is hidden now and deleted once
            // control is back in the event loop.
            chip->hide();
            chip->deleteLater();
        }
        // The layout item is separate from the chip it held, and takeAt() leaves it to the caller.
        delete item;
    }
    for (const ChatRecord& item : items) {
        QString text;
        if (contacts) {
            text = chatContactName(*item);
        } else {
            // The label is "name", else "original_name", else the word "file", so a chip without a
            // usable name still has a text.
            text = asString(item->value(QStringLiteral("name")));
            if (text.isEmpty())
                text = asString(item->value(QStringLiteral("original_name")), QStringLiteral("file"));
        }
        auto* chip = new PendingChip(contacts ? QStringLiteral("person") : QStringLiteral("description"), text, contacts, row);
        // Read once, when the chip is made; the click handler below looks at the actions again
        // before it calls one.
        chip->removeButton()->setEnabled(contacts ? bool(m_actions.removeContact) : bool(m_actions.removeAttachment));
        const ChatRecord record = item;
        connect(chip->removeButton(), &QToolButton::clicked, this, [this, record, contacts] {
            const auto& remove = contacts ? m_actions.removeContact : m_actions.removeAttachment;
            if (remove)
                remove(record);
        });
        flow->addWidget(chip);
    }
    row->setVisible(!items.isEmpty());
}

void ChatComposer::setBusy(bool sending, bool uploading)
{
    m_sending = sending;
    m_uploading = uploading;
    refreshButtons();
}

// Takes over text and cursor from the owner. When the field already holds exactly this, nothing is
// touched, which keeps the undo history and lets an edit go to the owner and back without effect.
void ChatComposer::setComposer(const ComposerText& composer)
{
    if (this->composer() == composer)
        return;
    // Setting the text or the cursor makes the field emit signals that are wired to
    // composerEdited. Blocking them keeps the owner's own value from being reported back as a
    // user's edit.
    const QSignalBlocker block(m_field);
    m_field->setText(composer.text);
    // Without positions the cursor stays at the end, where setText() leaves it.
    if (!composer.hasSelection())
        return;
    const int length = int(composer.text.size());
    // Positions may come from a longer text, so they are cut to this one. For "hello" with start 9
    // and end 2 the anchor becomes 5 and the cursor 2; the length of -3 then selects "llo"
    // backwards, with the cursor at its front.
    const int anchor = std::clamp(composer.selectionStart, 0, length);
    const int cursor = std::clamp(composer.selectionEnd, 0, length);
    if (anchor == cursor)
        m_field->setCursorPosition(cursor);
    else
        m_field->setSelection(anchor, cursor - anchor);
}

// Without a selection both ends equal the cursor position. With one, the start is the lower
// position, so the direction it was drawn in is not kept.
ComposerText ChatComposer::composer() const
{
    ComposerText now;
    now.text = m_field->text();
    if (m_field->hasSelectedText()) {
        now.selectionStart = m_field->selectionStart();
        now.selectionEnd = m_field->selectionEnd();
    } else {
        now.selectionStart = now.selectionEnd = m_field->cursorPosition();
    }
    return now;
}

void ChatComposer::insertEmoji(const QString& emoji)
{
    const ComposerText next = insertIntoComposer(composer(), emoji);
    setComposer(next);
    // Puts the user back in the field after the picker. This focus reason keeps the cursor behind
    // the emoji, whereas focus by the Tab key would select the whole text.
    m_field->setFocus(Qt::OtherFocusReason);
    // setComposer() blocks the field's signals, so the edit has to be announced by hand.
    Q_EMIT composerEdited(next);
}

void ChatComposer::openEmoji()
{
    // The picker may still call back after the composer is gone; the guarded pointer is null by
    // then and the emoji is dropped.
    openChatEmojiPicker(m_emoji, [self = QPointer<ChatComposer>(this)](const QString& emoji) {
        if (self)
            self->insertEmoji(emoji);
    });
}

bool ChatComposer::eventFilter(QObject* watched, QEvent* event)
{
    // The pane takes the paste keys from the field: an image on the clipboard becomes an
    // attachment. Without a paste action the field pastes as usual.
    if (watched == m_field && event->type() == QEvent::KeyPress && m_actions.paste &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        // Returning true ends the key press here, so the field does not paste the clipboard's text
        // a second time. Only the keyboard shortcut is caught; other events go on to the field.
        event->accept();
        m_actions.paste();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace orvo
