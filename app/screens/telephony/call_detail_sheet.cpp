/*
 * Shows one call in a modal sheet: its facts, recording, transcript, analysis and a row of
 * actions. The constructor builds the facts once and puts an empty holder in place for each of the
 * other parts, which renderRights() fills and refills as the user's rights change. CallDetailState
 * owns the data and does the work; its change signal comes back to renderBusy(), which updates the
 * busy marks. Layout follows in fitAnalysisRows() and fitButtons(), run on each resize and after
 * each pass over the rights. User actions run as coroutines that take a flow ticket first and
 * check that the sheet still exists after waiting.
 */
#include "screens/telephony/call_detail_sheet.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/telephony/call_task_form.h"
#include "screens/telephony/call_texts.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/flow_guard.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/input_hold.h"
#include "widgets/views/code_pills.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/icon_button.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/pill.h"
#include "widgets/views/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kFactWidth = 150;
constexpr int kSideInsets = 20;
constexpr int kAiLabelWidth = 130;
// Below this width a label of the analysis stands over its value.
constexpr int kNarrowSheet = 420;

bool can(const char* permission)
{
    return AppState::instance().can(QString::fromLatin1(permission));
}

// An empty value is drawn as a dash, so callers such as facts() can pass an empty string for
// something unknown.
QString orDash(const QString& text)
{
    return text.isEmpty() ? L("—") : text;
}

// A holder for one part of the sheet that is made anew in place.
QWidget* slotHolder(QVBoxLayout* column, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* inner = new QVBoxLayout(holder);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    column->addWidget(holder);
    return holder;
}

// Puts the next widget in the holder, where null means the part has nothing to show. The holder is
// then hidden, because a box layout leaves out hidden widgets together with their spacing; an
// empty visible holder would leave a gap in the body. The cast relies on the QVBoxLayout that
// slotHolder() gave the holder.
void fill(QWidget* holder, QWidget*& slot, QWidget* next)
{
    ui::replaceWidget(static_cast<QBoxLayout*>(holder->layout()), slot, next);
    holder->setVisible(next != nullptr);
}

QLabel* heading(const QString& text, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setFont(ui::sizedFont(label->font(), 15, QFont::Bold));
    label->setWordWrap(true);
    return label;
}

// The caption of a fact: upper-cased, small, bold, muted.
QLabel* factCaption(const QString& text, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text.toUpper(), parent);
    QFont font = ui::sizedFont(label->font(), 10.5, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    label->setFont(font);
    setStyleProperty(label, "tone", L("muted"));
    return label;
}

// A caption over a view, 150 wide (or its caption's width) or as wide as the sheet.
QWidget* captioned(const QString& caption, QWidget* view, bool full, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel* title = factCaption(caption, cell);
    column->addWidget(title);
    view->setParent(cell);
    // Left alignment keeps the view at its own width, which suits a pill or a short value. A view
    // that has to fill the line must clear the alignment afterwards, as recording() does.
    column->addWidget(view, 0, Qt::AlignLeft);
    // A caption longer than the column (Armenian's is) widens its own fact rather than being cut.
    if (!full)
        cell->setFixedWidth(std::max(kFactWidth, title->sizeHint().width()));
    return cell;
}

QWidget* fact(const QString& caption, const QString& value, bool mono, QWidget* parent)
{
    auto* text = new ElidedLabel(orDash(value));
    text->setObjectName(L("factValue"));
    text->setFont(mono ? ui::monoFont(text->font(), 13.5) : ui::sizedFont(text->font(), 13.5));
    // The value keeps this limit even where captioned() widens the cell: a caption 180 wide gives
    // a cell of 180 with a value of at most 150, and a caption 90 wide gives a cell of 150.
    text->setMaximumWidth(kFactWidth);
    return captioned(caption, text, false, parent);
}

QLabel* selectableText(const QString& text, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFont(ui::sizedFont(label->font(), 13));
    return label;
}

QPushButton* actionButton(const QString& name, const QString& icon, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setProperty("variant", L("outlined"));
    button->setIcon(icons::icon(icon, Token::text));
    return button;
}

}  // namespace

// The state is created before the body because facts() and the part builders read from it. As a
// child of the sheet it dies with the sheet, which is why the coroutines below test the sheet
// before they touch the state again.
CallDetailSheet::CallDetailSheet(CallItem call, QJsonObject record, std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), m_state(new CallDetailState(std::move(call), std::move(record), std::move(onChanged), this))
{
    setObjectName(L("callDetailSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kSideInsets, 14, kSideInsets, 0);
    outer->setSpacing(12);
    auto* header = new DialogHeader(i18n::tr(L("calls.detailsTitle")), this);
    header->setObjectName(L("callDetailHeader"));
    outer->addWidget(header);
    outer->addWidget(ui::horizontalDivider(this));

    auto* body = new QWidget;
    body->setObjectName(L("callDetailBody"));
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 4, 0, 20);
    m_body->setSpacing(16);
    m_body->addWidget(facts());
    // The holders fix the order of the parts. A part that is remade, or appears later, lands in
    // its own holder and cannot end up below the actions.
    QWidget* recordingHolder = slotHolder(m_body, body);
    QWidget* transcriptHolder = slotHolder(m_body, body);
    QWidget* analysisHolder = slotHolder(m_body, body);
    m_body->addSpacing(2);
    m_body->addWidget(ui::horizontalDivider(body));
    QWidget* actionsHolder = slotHolder(m_body, body);
    m_body->addStretch(1);
    m_scroll = ui::plainScrollArea(body, this);
    m_scroll->setObjectName(L("callDetailScroll"));
    outer->addWidget(m_scroll, 1);

    // renderRights() finds the holders by these names among the sheet's descendants, so the names
    // must be set, and the body must already be inside the scroll area, before its first call. A
    // holder that is not found would be dereferenced as null in fill().
    recordingHolder->setObjectName(L("recordingPart"));
    transcriptHolder->setObjectName(L("transcriptPart"));
    analysisHolder->setObjectName(L("analysisPart"));
    actionsHolder->setObjectName(L("actionsPart"));

    // A change of the state refreshes the busy marks alone; the parts are not remade here, so an
    // open editor keeps its cursor.
    connect(m_state, &CallDetailState::changed, this, &CallDetailSheet::renderBusy);
    connect(m_state, &CallDetailState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    followRights(this, [this] { renderRights(); });
    renderRights();
}

// Turns the rights a part depends on into a short string and compares it with the string the part
// was last built for. A builder that starts to depend on another right needs that right in its
// shape as well, otherwise the part stays as it was when the right changes.
void CallDetailSheet::renderRights()
{
    // Each part's shape: what it offers by right. Only a part whose shape changed is made anew,
    // so the others keep their scroll, their input and the keyboard.
    const auto update = [](QString& shown, const QString& shape, QWidget* holder, QWidget*& slot, auto make) {
        // A part whose builder returned null has no slot, so it is tried again on every pass even
        // with an unchanged shape. This also gets each part built the first time.
        if (shape == shown && slot)
            return;
        shown = shape;
        fill(holder, slot, make());
    };
    const QString recordingShape = can("calls.download") ? L("d") : L("-");
    update(m_recordingShape, recordingShape, findChild<QWidget*>(L("recordingPart")), m_recording, [this] { return recording(); });
    const QString transcriptShape = can("calls.transcript.edit") ? L("e") : L("-");
    update(m_transcriptShape, transcriptShape, findChild<QWidget*>(L("transcriptPart")), m_transcript,
           [this] { return transcript(); });
    const QString analysisShape = can("calls.create_task") ? L("t") : L("-");
    update(m_analysisShape, analysisShape, findChild<QWidget*>(L("analysisPart")), m_analysis, [this] { return analysis(); });
    QString actionsShape;
    // One digit per right, in this order: a user who may link contacts and delete calls, but has
    // neither of the other two rights, gets "1001".
    for (const char* right : {"calls.link_contact", "calls.ai.reprocess", "calls.create_task", "calls.delete"})
        actionsShape += can(right) ? QLatin1Char('1') : QLatin1Char('0');
    update(m_actionsShape, actionsShape, findChild<QWidget*>(L("actionsPart")), m_actions, [this] { return actions(); });
    // Remade buttons start idle and with full labels, and new analysis rows start side by side.
    // These three calls therefore have to come after the parts are filled.
    renderBusy();
    fitAnalysisRows();
    fitButtons();
}

void CallDetailSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitAnalysisRows();
    fitButtons();
}

// Wide, a row of the analysis is its label in a column of its own beside the value; narrow, the
// label stands over the value.
void CallDetailSheet::fitAnalysisRows()
{
    const bool narrow = width() < kNarrowSheet;
    // Rows and labels are found by the names analysis() gives them. Each row must contain an
    // "aiLabel", since the result is used without a null test.
    const QList<QWidget*> rows = findChildren<QWidget*>(L("aiRow"));
    // One column for every label: 130 wide, wider for a longer label, at most 40 % of the sheet.
    int column = kAiLabelWidth;
    for (QWidget* row : rows) {
        const QLabel* label = row->findChild<QLabel*>(L("aiLabel"));
        column = std::max(column, label->fontMetrics().horizontalAdvance(label->text()) + 4);
    }
    // In a sheet 600 wide the cap is 240, so a longest label of 200 gives a column of 204, while
    // one of 80 leaves it at 130. At 440 wide the cap is 176 and the 200 label wraps. Side by side
    // the cap never undercuts the 130, as it is already 168 at the narrowest such width.
    column = std::min(column, width() * 2 / 5);
    for (QWidget* row : rows) {
        auto* line = static_cast<QBoxLayout*>(row->layout());
        line->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        line->setSpacing(narrow ? 2 : 8);
        auto* label = row->findChild<QLabel*>(L("aiLabel"));
        if (narrow) {
            // Going narrow has to undo setFixedWidth(), which sets both the minimum and the
            // maximum; resetting one of them would keep the label pinned to its old column.
            label->setMinimumWidth(0);
            label->setMaximumWidth(QWIDGETSIZE_MAX);
        } else {
            label->setFixedWidth(column);
        }
    }
}

// A row of buttons keeps its labels while the widest of them fits the sheet, else its short
// labels (where its buttons have them) while those fit; otherwise every button of the row shows
// its icon alone. The whole label is always the tool tip.
void CallDetailSheet::fitButtons()
{
    // The sheet's width less its insets and a scroll bar: the scroll area may not have been laid
    // out yet.
    const int room = width() - kSideInsets * 2 - m_scroll->verticalScrollBar()->sizeHint().width();
    // The transcript's Save button shares its line with the heading.
    const int besideHeading = m_transcriptHeading ? m_transcriptHeading->minimumSizeHint().width() + 8 : 0;
    // Each row decides for itself, so long action labels do not cost the recording buttons their
    // text. Buttons are measured one by one against the room, not as a sum.
    for (QList<NamedButton>* row : {&m_recordingButtons, &m_transcriptButtons, &m_actionButtons}) {
        // The builders append their buttons each time a part is made and do not clear the list.
        // Buttons destroyed with an earlier version of the part read as null here and are dropped
        // before anything is measured.
        row->removeIf([](const NamedButton& b) { return b.button.isNull(); });
        const int rowRoom = row == &m_transcriptButtons ? room - besideHeading : room;
        // A button without a short text keeps its full one in the brief round. The transcript and
        // action rows have no short texts, so for them the brief round fails just as the first did
        // and they go straight to icons.
        const auto shown = [](const NamedButton& b, bool brief) { return brief && !b.shortText.isEmpty() ? b.shortText : b.text; };
        const auto allFit = [&](bool brief) {
            return std::all_of(row->cbegin(), row->cend(), [&](const NamedButton& b) {
                return b.button->fontMetrics().horizontalAdvance(shown(b, brief)) + b.button->iconSize().width() + 64 <= rowRoom;
            });
        };
        // With a room of 260 and icons 16 wide, a label of 190 needs 270 and does not fit. If the
        // short labels are at most 60 wide they need 140, so the row shows those. Had they failed
        // too, both flags would be false and the labels empty.
        const bool whole = allFit(false);
        const bool brief = !whole && allFit(true);
        for (const NamedButton& b : *row) {
            const QString label = whole || brief ? shown(b, brief) : QString();
            if (auto* busy = qobject_cast<BusyButton*>(b.button.data())) {
                busy->setLabel(label);
            } else {
                b.button->setText(label);
            }
            b.button->setToolTip(b.text);
            // With the icon alone there is no text left for assistive tools to read, so the full
            // label is kept as the accessible name in every case.
            b.button->setAccessibleName(b.text);
        }
    }
}

// Brings the buttons in line with the state, and is safe to repeat at any time. Either button may
// be absent: play is made only for a call with a recording, and save only with the right to edit
// the transcript.
void CallDetailSheet::renderBusy()
{
    if (m_play)
        m_play->setBusy(m_state->fetchingRecording());
    if (m_saveTranscript)
        m_saveTranscript->setBusy(m_state->savingTranscript());
    // Saving the transcript holds the input of the whole sheet, while fetching a recording just
    // marks its button. The call is made with false as well, which is what ends the hold.
    holdInput(this, m_state->savingTranscript());
}

// Read once from the call when the sheet is built; no later pass renews these values. The cells
// flow, so their number per line follows the width of the sheet.
QWidget* CallDetailSheet::facts()
{
    const CallItem& call = m_state->call();
    auto* box = new QWidget;
    box->setObjectName(L("callFacts"));
    auto* flow = new FlowLayout(box, 14, 16);
    flow->addWidget(fact(i18n::tr(L("calls.contact")), call.contactName.isEmpty() ? i18n::tr(L("call.unknown")) : call.contactName,
                         false, box));
    flow->addWidget(fact(i18n::tr(L("calls.phone")), call.otherParty(), true, box));
    // Any direction other than "inbound" is labelled as an outbound call, including an empty or
    // unknown one.
    flow->addWidget(fact(i18n::tr(L("calls.direction")),
                         i18n::tr(call.direction == u"inbound" ? L("calls.inboundCall") : L("calls.outboundCall")), false, box));
    auto* status = new Pill(codePillStyle(CodeKind::CallStatus, call.callStatus));
    status->setObjectName(L("statusPill"));
    flow->addWidget(captioned(i18n::tr(L("common.status")), status, false, box));
    // A call without a creation time passes an empty string, which fact() turns into the dash. The
    // missing account label below works the same way.
    flow->addWidget(fact(i18n::tr(L("calls.start")), call.createdAt ? i18n::fmtDateTime(*call.createdAt) : QString(), false, box));
    flow->addWidget(fact(i18n::tr(L("calls.wait")), calls::waitText(call.waitSeconds), false, box));
    flow->addWidget(fact(i18n::tr(L("calls.duration")), calls::durationText(call), false, box));
    flow->addWidget(fact(i18n::tr(L("calls.pbxAccount")), call.pbxLabel.value_or(QString()), false, box));
    return box;
}

// Always returns a cell: without a recording it holds a muted note in place of the buttons.
// Playing needs no right of its own here, while the download button depends on the right that
// makes up this part's shape.
QWidget* CallDetailSheet::recording()
{
    auto* row = new QWidget;
    row->setObjectName(L("recordingRow"));
    if (!m_state->hasRecording()) {
        QLabel* none = ui::plainLabel(i18n::tr(L("calls.noRecording")), row);
        none->setObjectName(L("noRecording"));
        none->setFont(ui::sizedFont(none->font(), 13.5));
        setStyleProperty(none, "tone", L("muted"));
        auto* line = new QVBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(none);
        return captioned(i18n::tr(L("calls.recording")), row, true, nullptr);
    }
    auto* flow = new FlowLayout(row, 8, 8);
    m_play = new BusyButton(i18n::tr(L("calls.playRecording")), 14, row);
    m_play->setObjectName(L("playRecording"));
    m_play->setProperty("variant", L("outlined"));
    m_play->setProperty("tint", L("blue"));
    m_play->setIcon(icons::icon(L("play_arrow"), QColor(0x3B82F6)));
    flow->addWidget(m_play);
    m_recordingButtons.append({m_play.data(), i18n::tr(L("calls.playRecording")), i18n::tr(L("calls.play"))});
    onPress(m_play, [this] { spawn(m_state->playRecording()); });
    if (can("calls.download")) {
        QPushButton* download = actionButton(L("downloadRecording"), L("download"), i18n::tr(L("calls.downloadRecording")), row);
        download->setProperty("tint", L("blue"));
        download->setIcon(icons::icon(L("download"), QColor(0x3B82F6)));
        flow->addWidget(download);
        m_recordingButtons.append({download, i18n::tr(L("calls.downloadRecording")), i18n::tr(L("common.download"))});
        onPress(download, [this] { spawn(m_state->downloadRecording()); });
    }
    QWidget* cell = captioned(i18n::tr(L("calls.recording")), row, true, nullptr);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Clears the left alignment set by captioned(), so that the row gets the full width of the
    // cell. Left-aligned it would stay at its hinted width, and the flow layout could not spread
    // its buttons over the line.
    static_cast<QVBoxLayout*>(cell->layout())->setAlignment(row, Qt::Alignment());
    return cell;
}

QWidget* CallDetailSheet::transcript()
{
    const bool mayEdit = can("calls.transcript.edit");
    const QString text = m_state->transcript();
    // An empty transcript gives no part to a user who can only read, but an editor to one who may
    // edit, so that a text can be written from nothing.
    if (text.isEmpty() && !mayEdit)
        return nullptr;
    auto* part = new QWidget;
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* line = new QHBoxLayout;
    m_transcriptHeading = heading(i18n::tr(L("calls.transcript")), part);
    line->addWidget(m_transcriptHeading, 1);
    if (mayEdit) {
        m_saveTranscript = new BusyButton(i18n::tr(L("common.save")), 12, part);
        m_saveTranscript->setObjectName(L("saveTranscript"));
        m_saveTranscript->setProperty("variant", L("text"));
        m_saveTranscript->setIcon(icons::icon(L("save"), Token::accent));
        onPress(m_saveTranscript, [this] { spawn(m_state->saveTranscript()); });
        line->addWidget(m_saveTranscript);
        m_transcriptButtons.append({m_saveTranscript.data(), i18n::tr(L("common.save"))});
    }
    column->addLayout(line);
    if (mayEdit) {
        // Filled from the draft and not from the stored transcript: each edit is written to the
        // draft below, so unsaved typing survives when the part is remade after a change of
        // rights.
        auto* editor = new QPlainTextEdit(m_state->transcriptDraft(), part);
        editor->setObjectName(L("transcriptEditor"));
        // Tab moves on to the next control instead of entering a tab character, so the keyboard
        // cannot get stuck in the editor.
        editor->setTabChangesFocus(true);
        editor->setFont(ui::sizedFont(editor->font(), 13));
        const int lineHeight = editor->fontMetrics().lineSpacing();
        editor->setMinimumHeight(lineHeight * 3 + 18);
        // The editor takes between three and eight lines plus 18 for its frame: with a line
        // spacing of 16 that is 66 to 146. A longer text scrolls inside it.
        editor->setMaximumHeight(lineHeight * 8 + 18);
        // Connected after the text is set, so filling the editor does not count as an edit.
        connect(editor, &QPlainTextEdit::textChanged, this, [this, editor] { m_state->setTranscriptDraft(editor->toPlainText()); });
        column->addWidget(editor);
        m_editor = editor;
    } else {
        QLabel* shown = selectableText(text, part);
        shown->setObjectName(L("transcriptText"));
        setStyleProperty(shown, "tone", L("muted"));
        column->addWidget(shown);
    }
    return part;
}

// Has three outcomes: no part when there is neither an object nor text, a plain text block when
// there is text alone, and otherwise rows, topics and proposed actions from the object. An object
// wins over the text when both exist.
QWidget* CallDetailSheet::analysis()
{
    const QJsonObject ai = m_state->analysis();
    const QString plain = m_state->analysisText();
    if (ai.isEmpty() && plain.isEmpty())
        return nullptr;
    auto* part = new QWidget;
    part->setObjectName(L("aiAnalysis"));
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(heading(i18n::tr(L("calls.aiAnalysis")), part));
    if (ai.isEmpty()) {
        // Not an object: the analysis as the text it is.
        QLabel* text = selectableText(plain, part);
        text->setObjectName(L("aiPlainText"));
        setStyleProperty(text, "tone", L("muted"));
        column->addWidget(text);
        return part;
    }
    for (const auto& [label, value] : CallDetailState::analysisRows(ai)) {
        auto* row = new QWidget(part);
        row->setObjectName(L("aiRow"));
        auto* line = new QBoxLayout(QBoxLayout::LeftToRight, row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        QLabel* name = ui::plainLabel(label, row);
        name->setObjectName(L("aiLabel"));
        name->setFont(ui::sizedFont(name->font(), 12.5));
        // The label must be able to wrap, since fitAnalysisRows() may give it a column narrower
        // than its text.
        name->setWordWrap(true);
        name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setStyleProperty(name, "tone", L("muted"));
        line->addWidget(name, 0, Qt::AlignTop);
        QLabel* shown = selectableText(value, row);
        shown->setObjectName(L("aiValue"));
        line->addWidget(shown, 1);
        column->addWidget(row);
    }
    const QStringList topics = CallDetailState::topicsOf(ai);
    if (!topics.isEmpty()) {
        auto* box = new QWidget(part);
        box->setObjectName(L("aiTopics"));
        auto* flow = new FlowLayout(box, 6, 6);
        for (const QString& topic : topics) {
            auto* pill = new Pill(topic, Token::accent, true, box);
            pill->setElides(true);
            flow->addWidget(pill);
        }
        column->addWidget(box);
    }
    const QList<CallActionItem> items = CallDetailState::actionItemsOf(ai);
    if (!items.isEmpty()) {
        column->addSpacing(2);
        QLabel* itemsHeading = heading(i18n::tr(L("calls.aiActions")), part);
        itemsHeading->setFont(ui::sizedFont(itemsHeading->font(), 13.5, QFont::Bold));
        column->addWidget(itemsHeading);
        // The one right this part depends on, and so the one in its shape: gaining or losing it
        // remakes the analysis with or without the task buttons.
        const bool mayCreate = can("calls.create_task");
        for (const CallActionItem& item : items)
            column->addWidget(actionItem(item, mayCreate, part));
    }
    return part;
}

QWidget* CallDetailSheet::actionItem(const CallActionItem& item, bool mayCreateTask, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(L("aiActionItem"));
    card->setProperty("surface", L("field"));
    card->setAttribute(Qt::WA_StyledBackground);
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(12, 8, 8, 8);
    line->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = ui::plainLabel(item.title, card);
    title->setObjectName(L("aiActionTitle"));
    title->setWordWrap(true);
    title->setFont(ui::sizedFont(title->font(), 13.5, QFont::DemiBold));
    texts->addWidget(title);
    if (!item.subtitle.isEmpty()) {
        QLabel* subtitle = ui::plainLabel(elideToLines(item.subtitle, card->font(), 400, 2), card);
        subtitle->setObjectName(L("aiActionSubtitle"));
        subtitle->setWordWrap(true);
        subtitle->setFont(ui::sizedFont(subtitle->font(), 12.5));
        setStyleProperty(subtitle, "tone", L("muted"));
        texts->addWidget(subtitle);
    }
    line->addLayout(texts, 1);
    if (mayCreateTask) {
        QToolButton* add = iconToolButton(icons::icon(L("add_task"), Token::accent), 20, L("aiActionTask"), card,
                                          i18n::tr(L("act.createTask")));
        // The draft is prepared when the card is built and copied into the handler, so a press
        // does not depend on the item, which lives just as long as the loop in analysis().
        const CallTaskDraft draft = m_state->taskDraft(item.draft.title, item.draft.description, item.draft.priority);
        onPress(add, [this, draft] { spawn(createTask(draft)); });
        line->addWidget(add, 0, Qt::AlignVCenter);
    }
    return card;
}

QWidget* CallDetailSheet::actions()
{
    auto* row = new QWidget;
    row->setObjectName(L("callActions"));
    auto* flow = new FlowLayout(row, 8, 8);
    // Ties a button to a flow key and registers it for fitButtons(). The key has to be the one the
    // matching coroutine passes to begin(), or the button would follow a flow that never runs.
    const auto add = [this, flow](QPushButton* button, const QString& text, QStringView action) {
        bindToFlow(m_state->flows(), FlowGuard::key(action), button);
        flow->addWidget(button);
        m_actionButtons.append({button, text});
    };
    if (can("calls.link_contact")) {
        QPushButton* link = actionButton(L("linkContact"), L("person_add"), i18n::tr(L("act.linkContact")), row);
        onPress(link, [this] { spawn(linkContact()); });
        // The label is read back while the button still carries its full text. Later fitButtons()
        // may have emptied it, and this stored copy is what it restores from.
        add(link, link->text(), u"link");
    }
    if (can("calls.ai.reprocess")) {
        QPushButton* again = actionButton(L("reprocessAi"), L("autorenew"), i18n::tr(L("calls.reprocessAi")), row);
        onPress(again, [this] { spawn(reprocess({L("transcribe"), L("analyze")})); });
        add(again, again->text(), u"reprocess");
        QPushButton* fetch = actionButton(L("redownload"), L("cloud_download"), i18n::tr(L("calls.redownload")), row);
        // Differs from the button above by fetching the recording again before the two other
        // steps. Both use the "reprocess" key, so one of them running counts for the other too.
        onPress(fetch, [this] { spawn(reprocess({L("download"), L("transcribe"), L("analyze")})); });
        add(fetch, fetch->text(), u"reprocess");
    }
    if (can("calls.create_task")) {
        auto* task = new QPushButton(i18n::tr(L("act.createTask")), row);
        task->setObjectName(L("createTask"));
        task->setIcon(icons::icon(L("add"), QColor(kOnAccentRgb)));
        onPress(task, [this] { spawn(createTask(m_state->taskDraft())); });
        add(task, task->text(), u"task");
    }
    if (can("calls.delete")) {
        QPushButton* remove = actionButton(L("deleteCall"), L("delete_outline"), i18n::tr(L("common.delete")), row);
        setStyleProperty(remove, "tone", L("danger"));
        remove->setIcon(icons::icon(L("delete_outline"), QColor(kErrorRgb)));
        onPress(remove, [this] { spawn(deleteCall()); });
        add(remove, remove->text(), u"delete");
    }
    // Without any of the rights there is no button, and null makes fill() hide the holder. The
    // flow layout belongs to the row and is freed with it.
    if (flow->count() == 0) {
        delete row;
        return nullptr;
    }
    return row;
}

// The ticket lives as long as the coroutine, so the key stays taken through both the choice of a
// contact and the linking. A second press in that time gets an empty ticket and returns at once.
QCoro::Task<> CallDetailSheet::linkContact()
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"link"));
    if (!flow)
        co_return;
    QPointer<CallDetailSheet> self(this);
    QCoro::Task<std::optional<PickedContact>> picking = pickContact(this);
    const std::optional<PickedContact> picked = co_await std::move(picking);
    // The sheet may have been closed while the picker was open, and m_state would be gone with it,
    // so self is tested before the state is used. Leaving the picker without a choice ends here
    // too.
    if (!self || !picked)
        co_return;
    QCoro::Task<> linking = m_state->linkContact(*picked);
    co_await std::move(linking);
}

// The steps are taken by value: the list built in the press handler is a temporary, and a
// reference to it would dangle once the coroutine is suspended at the question.
QCoro::Task<> CallDetailSheet::reprocess(QStringList steps)
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"reprocess"));
    if (!flow)
        co_return;
    QPointer<CallDetailSheet> self(this);
    ConfirmOptions options;
    options.title = i18n::tr(L("calls.reprocessAi"));
    QCoro::Task<bool> asking = showAppConfirm(this, i18n::tr(L("calls.reprocessConfirm")), i18n::tr(L("common.confirm")),
                                              i18n::tr(L("common.cancel")), options);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    QCoro::Task<> running = m_state->reprocess(std::move(steps));
    co_await std::move(running);
}

// Serves both the button in the actions row and the ones beside the proposed actions. They share
// the "task" key, so one task form is open at a time whichever button was pressed.
QCoro::Task<> CallDetailSheet::createTask(CallTaskDraft draft)
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"task"));
    if (!flow)
        co_return;
    QPointer<CallDetailSheet> self(this);
    QCoro::Task<bool> form = showCallTaskForm(this, m_state, std::move(draft));
    const bool created = co_await std::move(form);
    if (self && created)
        showSnackBar(this, i18n::tr(L("act.done")));
}

QCoro::Task<> CallDetailSheet::deleteCall()
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"delete"));
    if (!flow)
        co_return;
    QPointer<CallDetailSheet> self(this);
    QCoro::Task<bool> removing = m_state->deleteCall();
    const bool removed = co_await std::move(removing);
    // The sheet closes once the state reports the call as removed; on false it stays open with its
    // content untouched.
    if (self && removed)
        closeDialog(this);
}

QCoro::Task<> showCallDetail(QWidget* context, CallItem call, QJsonObject record, std::function<void()> onChanged)
{
    // The builder keeps its own copies of the call, the record and the callback, and passes copies
    // on to the sheet, so it does not depend on this function's parameters when it is run.
    ModalBuilder builder = [call, record, onChanged](ModalLayer&) -> QWidget* { return new CallDetailSheet(call, record, onChanged); };
    ModalOptions options;
    options.fillHeight = true;
    options.showCloseButton = false;  // the header has its own
    QCoro::Task<std::any> shown = showAppModalAny(context, std::move(builder), options);
    co_await std::move(shown);
}

}  // namespace orvo
