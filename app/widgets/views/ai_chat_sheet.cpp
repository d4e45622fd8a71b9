/*
 * Runs a chat in which each message asks the server to change one object, next to a preview of
 * that object. AiChatSheetState holds the turns, the busy flag and the preview and talks to the
 * server; AiChatSheet draws them and keeps no copy of the conversation. Typed text goes from
 * sendTyped to the state's send, which changes the state and then emits a signal, on which
 * renderChat or renderPreview reads the state afresh. State fields must therefore be set before
 * the signal goes out. An applied change also starts a new preview build.
 */
#include "widgets/views/ai_chat_sheet.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "i18n/automation_table.h"
#include "models/json_readers.h"
#include "theme/theme.h"
#include "theme/icons.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/spinner.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/send_button.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace orvo {

namespace {

// The widest a bubble gets, its padding of 12 on either side included.
constexpr int kBubbleMaxWidth = 420;
constexpr int kBubbleRadius = 12;
constexpr int kSendSize = 40;
// Roles as they stand in the server's history. A bubble goes to the right for this one alone, so a
// role not known here still shows, at the left.
const QString kUser = QStringLiteral("user");
const QString kAssistant = QStringLiteral("assistant");

// One turn of the conversation: the user's at the right in the accent tint, any other at the
// left on the field colour.
class ChatBubble : public QWidget {
public:
    ChatBubble(const QString& role, const QString& text, QWidget* parent)
        : QWidget(parent), m_user(role == kUser)
    {
        setObjectName(m_user ? QStringLiteral("userBubble") : QStringLiteral("otherBubble"));
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(12, 8, 12, 8);
        m_label = ui::plainLabel(text, this);
        m_label->setObjectName(QStringLiteral("bubbleText"));
        m_label->setFont(ui::sizedFont(m_label->font(), 13.5));
        m_label->setWordWrap(true);
        m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Short texts keep their own width; longer ones wrap at the bubble's widest, and every text
        // wraps in a chat narrower than that.
        int natural = 0;
        // Each line is measured by itself, since a line break in the text starts a new line in the
        // label too; the widest one decides. An empty text still gives one empty line, so the
        // result is at least 1.
        for (const QString& line : text.split(QLatin1Char('\n')))
            natural = std::max(natural, m_label->fontMetrics().horizontalAdvance(line) + 1);
        // The 24 is the left and right margin set above (12 + 12) and must change with them. A
        // widest line of 100 pixels gives 101 here and a hint 125 wide; one of 600 is held to 396,
        // which makes the hint exactly 420.
        m_natural = std::min(natural, kBubbleMaxWidth - 24);
        box->addWidget(m_label);
        setMaximumWidth(kBubbleMaxWidth);
    }

    bool isUser() const { return m_user; }
    QString text() const { return m_label->text(); }

    // As wide as the text on its lines when there is room; as narrow as its longest word.
    QSize sizeHint() const override
    {
        const QMargins m = layout()->contentsMargins();
        const int width = m_natural + m.left() + m.right();
        // The height is asked for at the text width and not at the bubble's, because the label
        // wraps inside the margins.
        return {width, m_label->heightForWidth(m_natural) + m.top() + m.bottom()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_user ? T::accent() : T::border(), 1));
        p.setBrush(m_user ? ui::tinted(T::accent(), 0.18) : T::field());
        // The one-pixel pen is centred on the path, so the half-pixel inset puts the outline on
        // whole pixels and keeps it from being clipped at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kBubbleRadius, kBubbleRadius);
    }

private:
    bool m_user;
    QLabel* m_label;
    int m_natural = 0;
};

// The sheet's two tabs; with the keyboard focus the current tab is ringed (the style sheet
// cannot tell a focused tab bar from another).
class SheetTabs : public QTabBar {
public:
    explicit SheetTabs(QWidget* parent) : QTabBar(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The tabs are painted first so that the ring lies on top of them. A bar without tabs has
        // the current index -1 and gets no ring.
        QTabBar::paintEvent(event);
        if (!hasFocus() || currentIndex() < 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(T::accent(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(tabRect(currentIndex())).adjusted(3, 3, -3, -3), 6, 6);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QTabBar::focusInEvent(event);
        // The ring depends on the focus, so a repaint is asked for on every change of it; without
        // this and its counterpart below, a ring could be missing or linger.
        update();
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QTabBar::focusOutEvent(event);
        update();
    }
};

QToolButton* iconButton(const QString& glyph, int size, const QString& toolTip, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icons::icon(glyph, Token::muted));
    button->setIconSize(QSize(size, size));
    button->setToolTip(toolTip);
    // The button shows no text, so the tool tip is also what a screen reader has to announce.
    button->setAccessibleName(toolTip);
    return button;
}

}  // namespace

// ---- AiChatSheetState -------------------------------------------------------------------------

AiChatSheetState::AiChatSheetState(AiChatSheetOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options))
{
}

// The preview may sit in the sheet's layout or may not have been placed yet. The guarded pointer
// covers both: it is null if the widget tree has already deleted the view, and a view deleted here
// takes itself out of its parent.
AiChatSheetState::~AiChatSheetState()
{
    delete m_preview.data();
}

void AiChatSheetState::start()
{
    spawn(loadHistory());
    spawn(refreshPreview());
}

// The catch block only sets a flag, so that success and failure both pass the check that this
// object still exists before a member is touched. An answer whose "data" is missing or is no array
// counts as loaded and leaves an empty conversation.
QCoro::Task<> AiChatSheetState::loadHistory()
{
    QPointer<AiChatSheetState> self(this);
    const QString path = m_options.historyPath;
    QJsonObject answer;
    bool loaded = true;
    try {
        auto request = ApiClient::instance().get(path);
        answer = co_await std::move(request);
    } catch (...) {
        // Without its history the conversation starts empty; nothing is said.
        loaded = false;
    }
    if (!self)
        co_return;
    if (!loaded) {
        Q_EMIT historyLoaded(false);
        co_return;
    }
    QList<AiChatTurn> turns;
    // Elements that are not objects are skipped. With "data" holding an assistant turn, the number
    // 5 and a user turn "hi", two turns result: the first with updatedText in place of its
    // content, the second with "hi".
    for (const QJsonValue& element : answer.value(QStringLiteral("data")).toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject turn = element.toObject();
        const QString role = asString(turn.value(QStringLiteral("role")), kUser);
        // The server's own wording of what it changed is never shown.
        const QString text = role == kAssistant ? m_options.updatedText : asString(turn.value(QStringLiteral("content")));
        turns.append({role, text});
    }
    m_turns = std::move(turns);
    Q_EMIT turnsChanged();
    Q_EMIT historyLoaded(true);
}

// Each call starts a build of its own, even while another runs. If build 2 begins before build 1
// ends, build 1 deletes its view and returns without touching the loading flag, so the spinner
// stays until build 2 is done.
QCoro::Task<> AiChatSheetState::refreshPreview()
{
    const LoadTicket build = m_previewBuilds.begin();
    m_previewLoading = true;
    Q_EMIT previewChanged();

    // A copy in the coroutine's own frame keeps the callable, and whatever it captured, alive
    // until the build has ended. With no builder set, both view and error stay empty and the page
    // shows just its refresh button.
    const AiPreviewBuilder builder = m_options.previewBuilder;
    QWidget* view = nullptr;
    QString error;
    try {
        if (builder) {
            auto building = builder();
            view = co_await std::move(building);
        }
    } catch (const ApiException& e) {
        error = e.error();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = i18n::tr(QStringLiteral("common.error"));
    }
    // Only the newest build is shown; an older one that ends later is dropped.
    if (!build) {
        delete view;
        co_return;
    }
    setPreview(view, error);
    m_previewLoading = false;
    Q_EMIT previewChanged();
}

// Takes ownership of the view. A failed build passes null, which deletes the earlier preview as
// well, so a stale one is not left beside the error. Deleting the old view also clears the sheet's
// guarded m_previewShown, on which renderPreview relies.
void AiChatSheetState::setPreview(QWidget* view, QString error)
{
    if (m_preview != view)
        delete m_preview.data();
    m_preview = view;
    m_previewError = view ? QString() : std::move(error);
}

// The text is taken by value because the coroutine outlives the call that started it. The busy
// flag is set before the first suspension, so a second call made meanwhile returns at once, and
// before the signal, so that renderChat already draws the waiting state.
QCoro::Task<> AiChatSheetState::send(QString text)
{
    text = text.trimmed();
    if (text.isEmpty() || m_busy)
        co_return;
    m_busy = true;
    m_turns.append({kUser, text});
    Q_EMIT turnsChanged();

    QPointer<AiChatSheetState> self(this);
    const QString path = m_options.updatePath;
    const std::optional<QJsonValue> body = QJsonValue(QJsonObject{{QStringLiteral("message"), text}});
    bool applied = false;
    std::optional<QString> refusal;
    std::exception_ptr other;
    try {
        auto request = ApiClient::instance().post(path, body);
        co_await std::move(request);
        applied = true;
    } catch (const ApiException& e) {
        refusal = QStringLiteral("⚠ ") + e.error();
    } catch (...) {
        other = std::current_exception();
    }
    if (!self)
        co_return;
    if (applied) {
        // The turn gets the caller's fixed wording, the same that loadHistory gives assistant
        // turns, so the conversation reads alike after it is loaded again.
        m_turns.append({kAssistant, m_options.updatedText});
        spawn(refreshPreview());
    } else if (refusal) {
        m_turns.append({kAssistant, *refusal});
    }
    // Reset on every outcome before the signal and before the rethrow below; otherwise the field
    // would stay disabled after a failure.
    m_busy = false;
    Q_EMIT turnsChanged();
    // A failure of another kind adds no turn; it is not this sheet's to explain.
    if (other)
        std::rethrow_exception(other);
}

// ---- AiChatSheet ------------------------------------------------------------------------------

AiChatSheet::AiChatSheet(AiChatSheetOptions options, QWidget* parent)
    : QWidget(parent), m_state(new AiChatSheetState(std::move(options), this))
{
    setObjectName(QStringLiteral("aiChatSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(18, 14, 10, 0);
    header->setSpacing(8);
    auto* sparkle = new QLabel(this);
    sparkle->setPixmap(icons::pixmap(QStringLiteral("auto_awesome"), QColor(kSecondaryRgb), 18));
    header->addWidget(sparkle);
    m_title = ui::plainLabel(QString(), this);
    m_title->setObjectName(QStringLiteral("sheetTitle"));
    m_title->setFont(ui::sizedFont(m_title->font(), 16, QFont::Bold));
    // The label's own text must not claim any width: it takes what the header leaves over, and
    // elideTitle cuts the title to that. A preferred width would follow the text already cut.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(m_title, 1);
    auto* close = iconButton(QStringLiteral("close"), 19, i18n::tr(QStringLiteral("common.close")),
                             QStringLiteral("closeButton"), this);
    connect(close, &QToolButton::clicked, this, [this] { closeDialog(this); });
    header->addWidget(close);
    column->addLayout(header);

    m_tabs = new SheetTabs(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->addTab(i18n::auto2::tr2(QStringLiteral("a2.aiChat")));
    m_tabs->addTab(i18n::auto2::tr2(QStringLiteral("a2.preview")));
    column->addWidget(m_tabs);
    column->addWidget(ui::horizontalDivider(this));

    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages, 1);
    // The tab index is used directly as the page index, so the pages must be added in the order of
    // the tabs: chat, then preview.
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    // ---- chat ----
    auto* chat = new QWidget(m_pages);
    auto* chatColumn = new QVBoxLayout(chat);
    chatColumn->setContentsMargins(0, 0, 0, 0);
    chatColumn->setSpacing(0);
    auto* turns = new QWidget;
    turns->setObjectName(QStringLiteral("chatTurns"));
    m_turnsColumn = new QVBoxLayout(turns);
    m_turnsColumn->setContentsMargins(16, 10, 16, 10);
    m_turnsColumn->setSpacing(6);  // 3 above and below every bubble
    m_chatScroll = ui::plainScrollArea(turns, chat);
    m_chatScroll->setObjectName(QStringLiteral("chatScroll"));
    chatColumn->addWidget(m_chatScroll, 1);

    auto* input = new QHBoxLayout;
    input->setContentsMargins(16, 6, 16, 12);
    input->setSpacing(8);
    m_field = new QLineEdit(chat);
    m_field->setObjectName(QStringLiteral("messageField"));
    m_field->setPlaceholderText(i18n::auto2::tr2(QStringLiteral("a2.aiEditHint")));
    connect(m_field, &QLineEdit::returnPressed, this, &AiChatSheet::sendTyped);
    input->addWidget(m_field, 1);
    m_send = new SendButton(kSendSize, 18, chat);
    m_send->setToolTip(i18n::auto2::tr2(QStringLiteral("a2.send")));
    m_send->setAccessibleName(m_send->toolTip());
    onPress(m_send, [this] { sendTyped(); });
    input->addWidget(m_send);
    m_sending = new QWidget(chat);
    m_sending->setObjectName(QStringLiteral("sendingSpinner"));
    // The same size as the send button, whose place it takes during a request, so the field keeps
    // its width.
    m_sending->setFixedSize(kSendSize, kSendSize);
    auto* spinnerBox = new QVBoxLayout(m_sending);
    spinnerBox->setContentsMargins(0, 0, 0, 0);
    spinnerBox->addWidget(new Spinner(m_sending, 22), 0, Qt::AlignCenter);
    input->addWidget(m_sending);
    chatColumn->addLayout(input);
    m_pages->addWidget(chat);

    // ---- preview ----
    m_previewPages = new QStackedWidget(m_pages);
    m_previewPages->setObjectName(QStringLiteral("previewPages"));
    // Must be the first page added: renderPreview shows page 0 while a build runs and page 1
    // afterwards.
    auto* loading = new QWidget(m_previewPages);
    loading->setObjectName(QStringLiteral("previewLoading"));
    auto* loadingBox = new QVBoxLayout(loading);
    loadingBox->addWidget(new Spinner(loading), 0, Qt::AlignCenter);
    m_previewPages->addWidget(loading);
    auto* previewBody = new QWidget;
    previewBody->setObjectName(QStringLiteral("previewBody"));
    m_previewColumn = new QVBoxLayout(previewBody);
    m_previewColumn->setContentsMargins(16, 16, 16, 16);
    m_previewColumn->setSpacing(8);
    auto* refresh = iconButton(QStringLiteral("refresh"), 18, i18n::tr(QStringLiteral("common.refresh")),
                               QStringLiteral("refreshButton"), previewBody);
    onPress(refresh, [this] { spawn(m_state->refreshPreview()); });
    // The button stays at position 0 and the stretch stays last; renderPreview inserts the preview
    // at position 1, between them.
    m_previewColumn->addWidget(refresh, 0, Qt::AlignRight);
    m_previewColumn->addStretch(1);
    auto* previewScroll = ui::plainScrollArea(previewBody, m_previewPages);
    previewScroll->setObjectName(QStringLiteral("previewScroll"));
    m_previewPages->addWidget(previewScroll);
    m_pages->addWidget(m_previewPages);

    elideTitle();
    connect(m_state, &AiChatSheetState::turnsChanged, this, &AiChatSheet::renderChat);
    connect(m_state, &AiChatSheetState::previewChanged, this, &AiChatSheet::renderPreview);
    renderChat();
    renderPreview();
    // Comes last because refreshPreview emits previewChanged before it first waits: the widgets
    // and connections must be in place by then.
    m_state->start();
}

// Rebuilds the whole column on each change. Taking an item out of a layout does not delete its
// widget, and deleting a row's layout does not delete the bubble in it, so both are deleted by
// hand. For spacers and rows widget() is null, and deleting null does nothing.
void AiChatSheet::renderChat()
{
    while (QLayoutItem* item = m_turnsColumn->takeAt(0)) {
        if (QLayout* row = item->layout()) {
            while (QLayoutItem* inner = row->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        }
        delete item->widget();
        delete item;
    }
    QWidget* turns = m_chatScroll->widget();
    auto* welcome = ui::plainLabel(i18n::auto2::tr2(QStringLiteral("a2.aiWelcome")), turns);
    welcome->setObjectName(QStringLiteral("welcome"));
    welcome->setProperty("tone", QStringLiteral("muted"));
    welcome->setFont(ui::sizedFont(welcome->font(), 12.5));
    welcome->setWordWrap(true);
    m_turnsColumn->addWidget(welcome);
    m_turnsColumn->addSpacing(2);  // 8 under the welcome with the spacing around it
    // A copy, so that the waiting bubble added below is only drawn and does not become a turn of
    // the conversation.
    QList<AiChatTurn> shown = m_state->turns();
    if (m_state->busy())
        shown.append({kAssistant, i18n::auto2::tr2(QStringLiteral("a2.aiThinking"))});
    for (int i = 0; i < shown.size(); ++i) {
        auto* bubble = new ChatBubble(shown.at(i).role, shown.at(i).text, turns);
        if (m_state->busy() && i == shown.size() - 1)
            bubble->setObjectName(QStringLiteral("thinkingBubble"));
        // In a row of its own, so that the bubble's text wraps to the width it is given.
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        if (bubble->isUser())
            row->addStretch(1);
        row->addWidget(bubble);
        if (!bubble->isUser())
            row->addStretch(1);
        m_turnsColumn->addLayout(row);
    }
    m_turnsColumn->addStretch(1);

    const bool busy = m_state->busy();
    // Must be read before the lines below disable the field and swap button and spinner. When a
    // request ends, the spinner is still showing, which stands for the focus the field lost. With
    // the preview tab open the spinner is not visible, so the focus is left where it is.
    const bool hadFocus = m_field->hasFocus() || m_send->hasFocus() || m_sending->isVisible();
    m_field->setEnabled(!busy);
    m_send->setVisible(!busy);
    m_sending->setVisible(busy);
    // The field lost the focus while it was disabled: it takes it back for the next request.
    if (!busy && hadFocus && isActiveWindow())
        m_field->setFocus(Qt::OtherFocusReason);
    scrollToEnd();
}

// Of the state's preview and an error text, one at most is shown. The label for an error is made
// here and belongs to the sheet; a preview belongs to the state, though it sits in this layout.
void AiChatSheet::renderPreview()
{
    m_previewPages->setCurrentIndex(m_state->previewLoading() ? 0 : 1);
    if (m_state->previewLoading())
        return;  // the last preview stays, hidden, until the build ends
    QWidget* preview = m_state->preview();
    if (!m_state->previewError().isEmpty()) {
        auto* error = ui::plainLabel(m_state->previewError(), nullptr);
        error->setObjectName(QStringLiteral("previewError"));
        error->setProperty("tone", QStringLiteral("danger"));
        error->setWordWrap(true);
        error->setContentsMargins(16, 16, 16, 16);
        preview = error;
    }
    if (preview == m_previewShown)
        return;
    // A replaced preview has already been deleted by the state, which leaves m_previewShown null,
    // so what is found here is an earlier error label.
    if (m_previewShown && m_previewShown != m_state->preview())
        delete m_previewShown.data();  // an error text of our own; a preview is the state's to delete
    m_previewShown = preview;
    if (preview)
        m_previewColumn->insertWidget(1, preview);
}

// Repeats the checks of send because the field is cleared first: text that send would turn down
// must stay in the field.
void AiChatSheet::sendTyped()
{
    const QString text = m_field->text();
    if (text.trimmed().isEmpty() || m_state->busy())
        return;
    m_field->clear();
    spawn(m_state->send(text));
}

void AiChatSheet::scrollToEnd()
{
    // After the layout has taken the new turns in: only then is the end where it will stay.
    QTimer::singleShot(0, this, [this] {
        // On the preview tab the chat is hidden and is not scrolled.
        if (!m_chatScroll->isVisible())
            return;
        // Carries out a layout still pending, so that the maximum read next counts the new turns.
        m_chatScroll->widget()->layout()->activate();
        QScrollBar* bar = m_chatScroll->verticalScrollBar();
        bar->setValue(bar->maximum());
    });
}

void AiChatSheet::elideTitle()
{
    // Starts from the full title and not from the label's text, which may already be cut; a sheet
    // that grows wider can then show more of it again.
    const QString full = m_state->options().title;
    m_title->setText(ui::elideRight(m_title->fontMetrics(), full, std::max(0, m_title->width())));
    m_title->setToolTip(full);
}

void AiChatSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elideTitle();
}

// ---- showAiChatSheet --------------------------------------------------------------------------

QCoro::Task<> showAiChatSheet(QWidget* context, AiChatSheetOptions options)
{
    ModalOptions modal;
    modal.fillHeight = true;
    modal.isDismissible = true;
    // The sheet's header has a close button of its own.
    modal.showCloseButton = false;
    // The options are captured by value, so the builder does not depend on this coroutine's
    // parameter.
    const ModalBuilder builder = [options](ModalLayer& dialog) -> QWidget* {
        auto* sheet = new AiChatSheet(options);
        // Ready to type the change: the field has the focus.
        dialog.setInitialFocus(sheet->findChild<QLineEdit*>(QStringLiteral("messageField")));
        return sheet;
    };
    auto shown = showAppModalAny(context, builder, modal);
    co_await std::move(shown);
}

}  // namespace orvo
