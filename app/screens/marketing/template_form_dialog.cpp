/*
 * Builds the template form around a TemplateFormState and keeps the two in step. Each field starts
 * with the state's value and writes its edits back through its change signal; in the other
 * direction, the state's changed() redraws the refusals and the HTML presentation. Focus entering
 * the subject or the message tells the state where a chip inserts, and insertPlaceholder() reads
 * that back. The channel decides which widgets exist, and the pointers of the absent ones stay
 * null, so code shared by the channels has to check them.
 */
#include "screens/marketing/template_form_dialog.h"

#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "i18n/marketing_table.h"
#include "screens/marketing/template_form_state.h"
#include "screens/marketing/templates_rules.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/chip.h"
#include "widgets/views/dialog_form_parts.h"
#include "widgets/views/segmented_switch.h"
#include "widgets/views/wrap_check_box.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTextCursor>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// Takes the state as an argument because it runs while the base class is being constructed, before
// m_state is set.
SavingFormOptions formLook(const TemplateFormState& state)
{
    SavingFormOptions look;
    look.title = i18n::tr(state.isNew() ? state.channel().newTitleKey() : state.channel().editTitleKey());
    look.spacing = 8;
    return look;
}

QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setWordWrap(true);
    label->setProperty("tone", L("muted"));
    label->setFont(ui::sizedFont(label->font(), 12));
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

// The layout returned has no parent yet: the caller must add it to another layout, which then owns
// it.
QVBoxLayout* captioned(const QString& text, QWidget* field, QWidget* parent)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(caption(text, field, parent));
    column->addWidget(field);
    return column;
}

// A multi-line input between `minLines` and `maxLines` high; Tab moves on.
QPlainTextEdit* textArea(const QString& name, const QString& text, int minLines, int maxLines, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(text, parent);
    edit->setObjectName(name);
    edit->setTabChangesFocus(true);
    // The limits count lines of the font the edit has now, plus a fixed 18 pixels: 3 to 6 lines at
    // a spacing of 16 give 66 to 114. A font set afterwards does not change them.
    const int line = edit->fontMetrics().lineSpacing();
    edit->setMinimumHeight(minLines * line + 18);
    edit->setMaximumHeight(maxLines * line + 18);
    return edit;
}

void setTextKeepingSignals(QPlainTextEdit* edit, const QString& text)
{
    // setPlainText() drops the undo history and the caret position, so a text already shown is
    // left alone.
    if (edit->toPlainText() == text)
        return;
    // Text coming from the state must not return as typing: toPlainText() gives "\n" for a "\r\n"
    // that was set, so setVisual() would see a difference and mark the visual text as typed in.
    const QSignalBlocker block(edit);
    edit->setPlainText(text);
}

}  // namespace

TemplateFormDialog::TemplateFormDialog(TemplateFormState* state, QWidget* parent)
    : SavingFormView(state, formLook(*state), parent), m_state(state)
{
    setObjectName(L("templateForm"));
    const bool email = state->channel().isEmail();
    QVBoxLayout* column = fields();

    // Each field gets its value before its signal is connected, so filling the form writes nothing
    // back to the state.
    m_name = new QLineEdit(state->name, this);
    m_name->setObjectName(L("templateName"));
    auto* category = new QLineEdit(state->category, this);
    category->setObjectName(L("templateCategory"));
    auto* pair = new QHBoxLayout;
    pair->setSpacing(10);
    QVBoxLayout* nameColumn = captioned(i18n::tr(L("common.name")) + L(" *"), m_name, this);
    QVBoxLayout* categoryColumn = captioned(i18n::tr(L("tpl.category")), category, this);
    // When one caption wraps, the two fields still stand on one line.
    nameColumn->insertStretch(0, 1);
    categoryColumn->insertStretch(0, 1);
    pair->addLayout(nameColumn, 1);
    pair->addLayout(categoryColumn, 1);
    column->addLayout(pair);
    m_nameError = orvo::refusalLine(L("templateNameError"), this);
    column->addWidget(m_nameError);

    // m_subject stays null for the other channels, and insertPlaceholder() then goes straight to
    // the message.
    if (email) {
        m_subject = new QLineEdit(state->subject, this);
        m_subject->setObjectName(L("templateSubject"));
        m_subject->installEventFilter(this);
        column->addLayout(captioned(i18n::tr(L("tpl.subject")), m_subject, this));
        connect(m_subject, &QLineEdit::textChanged, this, [this](const QString& text) { m_state->subject = text; });
    }

    column->addWidget(caption(i18n::tr(L("tpl.variables")), nullptr, this));
    auto* chips = new QWidget(this);
    chips->setObjectName(L("placeholderChips"));
    auto* flow = new FlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& placeholder : TemplateFormState::placeholders()) {
        auto* chip = new Chip(placeholder, chips);
        chip->setObjectName(L("placeholderChip"));
        chip->setFont(ui::sizedFont(chip->font(), 11.5));
        // A click leaves the caret where it was, in the field the placeholder goes into.
        chip->setFocusPolicy(Qt::TabFocus);
        connect(chip, &QPushButton::clicked, this, [this, placeholder] { insertPlaceholder(placeholder); });
        flow->addWidget(chip);
    }
    column->addWidget(chips);

    m_content = textArea(L("templateContent"), state->content, 3, 6, this);
    m_content->installEventFilter(this);
    column->addLayout(captioned(i18n::tr(L("tpl.content")), m_content, this));
    // The state is written first because the counter reads the text from there. This runs for
    // e-mail too, where renderCounter() finds no label and returns.
    connect(m_content, &QPlainTextEdit::textChanged, this, [this] {
        m_state->content = m_content->toPlainText();
        renderCounter();
    });
    if (!email) {
        m_counter = ui::plainLabel(QString(), this);
        m_counter->setObjectName(L("segmentCounter"));
        m_counter->setProperty("tone", L("muted"));
        m_counter->setFont(ui::sizedFont(m_counter->font(), 11.5));
        m_counter->setAlignment(Qt::AlignRight);
        m_counter->setWordWrap(true);
        column->addWidget(m_counter);
        renderCounter();
    } else {
        // The order of the segments is fixed by TemplateFormState::Mode, since the index is cast
        // to it: index 1 is Mode::source and must also be the second page of the stack.
        m_modeSwitch = new SegmentedSwitch({i18n::trM(L("mkt2.visual")), i18n::trM(L("mkt2.source")),
                                            i18n::trM(L("mkt2.preview"))}, this);
        m_modeSwitch->setObjectName(L("htmlModeSwitch"));
        m_modeSwitch->setFont(ui::sizedFont(m_modeSwitch->font(), 11.5));
        // The caption over the switch, so that a narrow dialog keeps the switch's whole width.
        column->addWidget(caption(i18n::tr(L("tpl.htmlBody")), m_modeSwitch, this));
        column->addWidget(m_modeSwitch, 0, Qt::AlignRight);
        m_htmlStack = new QStackedWidget(this);
        m_htmlStack->setObjectName(L("htmlStack"));
        m_visual = textArea(L("htmlVisual"), state->visual, 5, 10, m_htmlStack);
        m_source = textArea(L("htmlSource"), state->html, 5, 10, m_htmlStack);
        m_source->setFont(ui::monoFont(m_source->font(), 12));
        m_preview = ui::plainLabel(QString(), nullptr);
        m_preview->setObjectName(L("htmlPreview"));
        m_preview->setFont(ui::sizedFont(m_preview->font(), 13));
        m_preview->setWordWrap(true);
        m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_preview->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* previewFrame = new QFrame(m_htmlStack);
        previewFrame->setObjectName(L("htmlPreviewBox"));
        previewFrame->setProperty("surface", L("field"));
        auto* previewColumn = new QVBoxLayout(previewFrame);
        previewColumn->setContentsMargins(2, 2, 2, 2);
        auto* inner = new QWidget;
        auto* innerColumn = new QVBoxLayout(inner);
        innerColumn->setContentsMargins(10, 8, 10, 8);
        innerColumn->addWidget(m_preview);
        innerColumn->addStretch(1);
        QScrollArea* scroll = ui::plainScrollArea(inner, previewFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setMinimumHeight(120);
        scroll->setMaximumHeight(280);
        previewColumn->addWidget(scroll);
        m_htmlStack->addWidget(m_visual);
        m_htmlStack->addWidget(m_source);
        m_htmlStack->addWidget(previewFrame);
        column->addWidget(m_htmlStack);
        // setVisual() and not a plain write, because it also records that the text was typed in,
        // which is what lets the HTML be rebuilt from it.
        connect(m_visual, &QPlainTextEdit::textChanged, this, [this] { m_state->setVisual(m_visual->toPlainText()); });
        connect(m_source, &QPlainTextEdit::textChanged, this, [this] { m_state->html = m_source->toPlainText(); });
        connect(m_modeSwitch, &SegmentedSwitch::currentChanged, this, [this](int index) {
            m_state->setMode(TemplateFormState::Mode(index));
        });
    }

    m_variables = textArea(L("templateVariables"), state->variables, 2, 3, this);
    m_variables->setFont(ui::monoFont(m_variables->font(), 12));
    m_variables->setPlaceholderText(L("{\"first_name\": \"…\"}"));
    column->addLayout(captioned(i18n::tr(L("tpl.variablesJson")), m_variables, this));
    m_varsError = orvo::refusalLine(L("varsError"), this);
    column->addWidget(m_varsError);
    // setVariables() also clears a shown JSON error, which reaches renderRefusals() through
    // changed().
    connect(m_variables, &QPlainTextEdit::textChanged, this, [this] { m_state->setVariables(m_variables->toPlainText()); });

    m_active = new WrapCheckBox(i18n::tr(L("prod.active")), this);
    m_active->setObjectName(L("templateActive"));
    m_active->setChecked(state->active);
    column->addWidget(m_active);
    connect(m_active, &QCheckBox::toggled, this, [this](bool on) { m_state->active = on; });

    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) { m_state->name = text; });
    connect(category, &QLineEdit::textChanged, this, [this](const QString& text) { m_state->category = text; });
    connect(state, &SavingFormState::changed, this, [this] {
        renderRefusals();
        renderMode();
    });
    renderRefusals();
    renderMode();
    // With the focus here, neither the subject nor the message has had the caret yet: a chip
    // clicked right after opening appends to the message.
    m_name->setFocus();
}

// Only takes note of the focus; the event goes on to the base class in every case. A field's flag,
// once set, stays set, because its caret position keeps its meaning while a chip or another field
// has the focus.
bool TemplateFormDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_subject) {
            m_subjectHadCaret = true;
            m_state->setInsertTarget(TemplateFormState::Target::subject);
        } else if (watched == m_content) {
            m_contentHadCaret = true;
            m_state->setInsertTarget(TemplateFormState::Target::body);
        }
    }
    return SavingFormView::eventFilter(watched, event);
}

// Puts `placeholder` over the selection or at the caret of the target field, or at the end of its
// text while that field has not had the caret. With "Hi Bob" in the message and "Bob" selected,
// the span is 3 to 6, and "{first_name}" gives "Hi {first_name}" with the caret at 15. The field's
// own change signal carries the result into the state.
void TemplateFormDialog::insertPlaceholder(const QString& placeholder)
{
    // Typed into the field as an edit of its own, so Undo takes back the chip and nothing before.
    if (m_subject && m_state->insertTarget() == TemplateFormState::Target::subject) {
        int start = -1;
        int end = -1;
        if (m_subjectHadCaret) {
            start = m_subject->hasSelectedText() ? int(m_subject->selectionStart()) : m_subject->cursorPosition();
            end = m_subject->hasSelectedText() ? int(m_subject->selectionEnd()) : start;
        }
        const auto [from, to] = TemplateFormState::insertSpan(int(m_subject->text().size()), start, end);
        // A move of the caret closes the typing before as an undo step of its own.
        m_subject->end(false);
        // With the caret already at the end the call above moves nothing, and this one does the
        // moving.
        m_subject->home(false);
        m_subject->setSelection(from, to - from);
        m_subject->insert(placeholder);
        m_subject->setFocus();
        return;
    }
    int start = -1;
    int end = -1;
    if (m_contentHadCaret) {
        const QTextCursor cursor = m_content->textCursor();
        start = cursor.selectionStart();
        end = cursor.selectionEnd();
    }
    // Cursor positions and plain text indices agree, as a line break counts as one character in
    // both.
    const auto [from, to] = TemplateFormState::insertSpan(int(m_content->toPlainText().size()), start, end);
    QTextCursor caret = m_content->textCursor();
    caret.setPosition(from);
    caret.setPosition(to, QTextCursor::KeepAnchor);
    caret.beginEditBlock();
    caret.insertText(placeholder);
    caret.endEditBlock();
    m_content->setTextCursor(caret);
    m_content->setFocus();
}

void TemplateFormDialog::renderCounter()
{
    if (!m_counter)
        return;
    const templates::SegmentCount count = templates::segments(m_state->content);
    m_counter->setText(i18n::trCount(L("bulk.chars"), count.chars) + L(" · ") + i18n::trCount(L("bulk.segments"), count.segments));
}

// The name line looks for the same key that TemplateFormState::check() refuses with; an absent
// error is passed on as an empty text.
void TemplateFormDialog::renderRefusals()
{
    showRefusal(m_nameError, m_state->refusedFields().contains(L("template_name")) ? i18n::tr(L("validate.required"))
                                                                                   : QString());
    showRefusal(m_varsError, m_state->varsError().value_or(QString()));
}

// Brings the switch, the texts and the page to the state's mode. It works only when the mode
// differs from the one last shown, so a changed() caused by a refusal leaves text, caret and undo
// history alone. m_shownMode starts at -1, which no mode has, so the first call goes through.
void TemplateFormDialog::renderMode()
{
    if (!m_htmlStack)
        return;
    const int mode = int(m_state->mode());
    if (mode == m_shownMode)
        return;
    m_shownMode = mode;
    {
        const QSignalBlocker block(m_modeSwitch);
        m_modeSwitch->setCurrentIndex(mode);
    }
    // setMode() has already converted the texts when this runs, so the page about to be shown gets
    // current text.
    setTextKeepingSignals(m_visual, m_state->visual);
    setTextKeepingSignals(m_source, m_state->html);
    m_preview->setText(templates::stripHtml(m_state->html));
    m_htmlStack->setCurrentIndex(mode);
}

}  // namespace orvo
