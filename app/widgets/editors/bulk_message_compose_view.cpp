/*
 * Builds the composing form once and from then on only brings it into step with BulkMessageState.
 * Input runs one way: switches, the template box, chips, format buttons and bound text fields call
 * the state. The state's changed signal then leads to render(), which shows or hides blocks, syncs
 * the fields and refreshes chips, counter, preview and Send button. Because render() writes to the
 * same widgets that report input, the two switches are set with their signals blocked, and the
 * text goes through syncField(). Once the phase is no longer compose, render() does nothing.
 */
#include "widgets/editors/bulk_message_compose_view.h"

#include "i18n/i18n.h"
#include "i18n/contacts_table.h"
#include "theme/theme.h"
#include "theme/icons.h"
#include "utils/spawn.h"
#include "widgets/views/chip.h"
#include "widgets/views/flow_layout.h"
#include "widgets/editors/bulk_message_audience_view.h"
#include "widgets/editors/bulk_message_campaign_view.h"
#include "widgets/editors/bulk_message_choice_box.h"
#include "widgets/editors/bulk_message_controls.h"
#include "widgets/editors/bulk_message_state.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/segmented_switch.h"
#include "widgets/views/snack_bar.h"
#include "widgets/ui_helpers.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

using i18n::contacts2::tr2;

namespace {

// The most lines of stripped text renderPreview() shows; longer text is cut by elideToLines().
constexpr int kPreviewLines = 8;

// The formatting buttons: tooltip (the same in every language), icon, and the tags put around
// the selection.
struct FormatDef {
    const char* tooltip;
    const char* icon;
    const char* open;
    const char* close;
};

// The list entries carry line feeds of their own and one pair of item tags, so a selection "a"
// becomes a list tag, a line with the single item a, and the closing list tag on a third line. A
// selection of several lines is still put into one item.
constexpr FormatDef kFormats[] = {
    {"Bold", "format_bold", "<b>", "</b>"},
    {"Italic", "format_italic", "<i>", "</i>"},
    {"Underline", "format_underlined", "<u>", "</u>"},
    {"Strikethrough", "strikethrough_s", "<s>", "</s>"},
    {"Bullet list", "format_list_bulleted", "<ul>\n<li>", "</li>\n</ul>"},
    {"Numbered list", "format_list_numbered", "<ol>\n<li>", "</li>\n</ol>"},
    {"Link", "link", "<a href=\"https://\">", "</a>"},
};

// `lines` lines of the input's own font, with room for its frame and padding.
void showLines(QPlainTextEdit* edit, int lines)
{
    // The font may come from the style sheet, which is applied only on polishing; measured
    // earlier, the line height could belong to another font.
    edit->ensurePolished();
    // Frame and document margin count twice, for top and bottom. With a frame width of 1, a margin
    // of 4 and a line spacing of 16, six lines give 2 + 8 + 14 = 24 and a fixed height of 6 * 16 +
    // 24 = 120.
    const int frame = 2 * edit->frameWidth() + int(2 * edit->document()->documentMargin()) + 14;
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines + frame);
}

// Puts a caption over `field` and returns the block holding both, so that render() can show or
// hide them together. The field may be made without a parent: the block takes it over and deletes
// it with itself. The block's layout is a QVBoxLayout, which the constructor relies on when it
// adds more rows below the field.
QWidget* labelled(const QString& label, QWidget* field, QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(bulkui::caption(label, block));
    field->setParent(block);
    column->addWidget(field);
    return block;
}

}  // namespace

// Adds the blocks in the order they stand on the form, including those that exclude each other,
// such as the plain and the HTML block; render() decides which are visible. `state` is kept as a
// plain pointer and not owned here, so it has to outlive the view.
BulkMessageComposeView::BulkMessageComposeView(BulkMessageState* state, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("bulkCompose"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_audience = new BulkMessageAudienceView(state, this);
    column->addWidget(m_audience);

    m_subject = new QLineEdit;
    m_subject->setObjectName(QStringLiteral("subjectField"));
    m_subjectBlock = labelled(i18n::tr(QStringLiteral("bulk.subject")), m_subject, this);
    column->addWidget(m_subjectBlock);
    bulkui::bindField(m_subject, m_state, BulkField::subject);

    // ---- template ----
    m_templateSwitch = new SegmentedSwitch({tr2(QStringLiteral("c2.writeManually")), tr2(QStringLiteral("c2.chooseTemplate"))}, this);
    m_templateSwitch->setObjectName(QStringLiteral("templateSwitch"));
    m_templateSwitch->setIconNames({QStringLiteral("edit"), QStringLiteral("description")});
    m_templateSwitch->setFillsWidth(true);
    column->addWidget(m_templateSwitch);
    // Index 1 is the second label, the choice of a template; render() maps the flag back to the
    // same index, so the order of the labels and both places belong together.
    connect(m_templateSwitch, &SegmentedSwitch::currentChanged, this, [this](int index) { m_state->setUseTemplate(index == 1); });

    m_template = new BulkChoiceBox;
    m_template->setObjectName(QStringLiteral("templateCombo"));
    m_template->setPlaceholderText(i18n::tr(QStringLiteral("bulk.template")));
    m_templateBlock = labelled(i18n::tr(QStringLiteral("bulk.template")), m_template, this);
    column->addWidget(m_templateBlock);
    connect(m_template, &BulkChoiceBox::chosen, m_state, &BulkMessageState::chooseTemplate);
    m_noTemplates = bulkui::noticeBox(tr2(QStringLiteral("c2.noTemplates")), false, this);
    m_noTemplates->setObjectName(QStringLiteral("noTemplates"));
    column->addWidget(m_noTemplates);

    // ---- placeholders ----
    // The caption and the chips wrap onto more lines in a narrow dialog.
    m_chipsHost = new QWidget(this);
    m_chipsHost->setObjectName(QStringLiteral("placeholderChips"));
    m_chips = new FlowLayout(m_chipsHost, 6, 6);
    m_chips->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chipsHost);

    // ---- e-mail: text or HTML, and the formatting buttons ----
    m_emailControls = new QWidget(this);
    auto* email = new QVBoxLayout(m_emailControls);
    email->setContentsMargins(0, 0, 0, 0);
    email->setSpacing(8);
    m_htmlSwitch = new SegmentedSwitch({tr2(QStringLiteral("c2.textMode")), QStringLiteral("HTML")}, m_emailControls);
    m_htmlSwitch->setObjectName(QStringLiteral("htmlSwitch"));
    m_htmlSwitch->setFillsWidth(true);
    email->addWidget(m_htmlSwitch);
    connect(m_htmlSwitch, &SegmentedSwitch::currentChanged, this, [this](int index) { m_state->setHtmlMode(index == 1); });
    email->addWidget(makeHtmlToolbar());
    column->addWidget(m_emailControls);

    // ---- the plain body (SMS, Viber, e-mail as text) ----
    m_body = new QPlainTextEdit;
    m_body->setObjectName(QStringLiteral("bodyField"));
    // Tab moves on to the next control instead of putting a tab character into the message.
    m_body->setTabChangesFocus(true);
    m_plainBlock = labelled(i18n::tr(QStringLiteral("bulk.message")), m_body, this);
    auto* notes = new QHBoxLayout;
    notes->setSpacing(8);
    m_note = bulkui::caption(QString(), m_plainBlock);
    m_note->setObjectName(QStringLiteral("smsNote"));
    notes->addWidget(m_note, 1);
    m_counter = bulkui::caption(QString(), m_plainBlock);
    m_counter->setObjectName(QStringLiteral("bodyCounter"));
    notes->addWidget(m_counter);
    // QLayout itself has no addLayout(), hence the cast to the box layout labelled() made. The
    // note takes the spare width and the counter stands at the right.
    qobject_cast<QVBoxLayout*>(m_plainBlock->layout())->addLayout(notes);
    column->addWidget(m_plainBlock);
    // The limit is passed as a function and asked for at each edit, so a limit that changes with
    // the state applies without binding the field again. The HTML field below is bound without
    // one.
    bulkui::bindField(m_body, m_state, BulkField::body, [this] { return m_state->bodyLimit(); });

    // ---- the HTML source and its preview ----
    m_html = new QPlainTextEdit;
    m_html->setObjectName(QStringLiteral("htmlField"));
    m_html->setTabChangesFocus(true);
    m_html->setPlaceholderText(QStringLiteral("<p>…</p>"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_html->setFont(ui::sizedFont(mono, 12.5));
    m_htmlBlock = labelled(tr2(QStringLiteral("c2.htmlSource")), m_html, this);
    m_preview = new QFrame(m_htmlBlock);
    m_preview->setObjectName(QStringLiteral("htmlPreview"));
    m_preview->setProperty("surface", QStringLiteral("field"));
    auto* preview = new QVBoxLayout(m_preview);
    preview->setContentsMargins(12, 10, 12, 10);
    preview->setSpacing(4);
    preview->addWidget(bulkui::caption(tr2(QStringLiteral("c2.previewLabel")), m_preview));
    m_previewText = ui::plainLabel(QString(), m_preview);
    m_previewText->setObjectName(QStringLiteral("htmlPreviewText"));
    // The label's own text width is ignored, so a long preview cannot widen the form; the text is
    // cut to the width the label gets, not the other way round.
    m_previewText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    preview->addWidget(m_previewText);
    m_htmlBlock->layout()->addWidget(m_preview);
    column->addWidget(m_htmlBlock);
    bulkui::bindField(m_html, m_state, BulkField::html);
    // Called after setFont(), as the height is worked out from the font in use. The HTML field
    // keeps these 8 lines, while the plain body gets its height in render().
    showLines(m_html, 8);

    m_campaign = new BulkMessageCampaignView(state, this);
    column->addWidget(m_campaign);

    m_send = new QPushButton(icons::icon(QStringLiteral("send"), QColor(kOnAccentRgb)), QString(), this);
    m_send->setObjectName(QStringLiteral("sendButton"));
    // In a dialog an auto-default button could be pressed by Enter in a one-line field such as the
    // subject, which would send the message by accident.
    m_send->setAutoDefault(false);
    column->addWidget(m_send);
    onPress(m_send, [this] { spawn(m_state->send()); });

    // The child views exist by now, as render() goes through all of them. The direct call
    // afterwards fills the form for the first time, without waiting for a change.
    connect(m_state, &BulkMessageState::changed, this, &BulkMessageComposeView::render);
    render();
}

// Makes one button for each entry of kFormats. It uses m_emailControls as the parent, so that
// widget has to exist before the call.
QWidget* BulkMessageComposeView::makeHtmlToolbar()
{
    auto* bar = new QFrame(m_emailControls);
    bar->setObjectName(QStringLiteral("htmlToolbar"));
    bar->setProperty("surface", QStringLiteral("field"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(0);
    for (const FormatDef& format : kFormats) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QStringLiteral("format_") + QLatin1String(format.icon));
        button->setIcon(icons::icon(QLatin1String(format.icon), Token::text));
        button->setIconSize(QSize(16, 16));
        button->setToolTip(QLatin1String(format.tooltip));
        button->setAccessibleName(QLatin1String(format.tooltip));
        row->addWidget(button);
        // Copied into strings that the lambda holds by value, as the click comes long after the
        // loop has ended.
        const QString open = QString::fromUtf8(format.open);
        const QString close = QString::fromUtf8(format.close);
        connect(button, &QToolButton::clicked, this, [this, open, close] {
            // The state wraps the selection it holds for the HTML field, which bindField() keeps
            // up to date. The click may have taken the focus, so it is handed back for typing to
            // go on.
            m_state->wrapHtml(open, close);
            m_html->setFocus();
        });
    }
    row->addStretch(1);
    return bar;
}

// The HTML field counts only when both conditions hold: the HTML mode can stay on in the state
// while the message is not an e-mail, and then the plain body is the field in use.
QWidget* BulkMessageComposeView::messageField() const
{
    return m_state->isEmail() && m_state->htmlMode() ? static_cast<QWidget*>(m_html) : m_body;
}

void BulkMessageComposeView::render()
{
    // Past the form the sheet shows another view; this one is on its way out.
    if (m_state->phase() != BulkPhase::compose)
        return;
    m_audience->render();
    const bool email = m_state->isEmail();

    m_subjectBlock->setVisible(email);
    // Fields are synced even while their block is hidden, so they hold the right text when it is
    // shown again.
    bulkui::syncField(m_subject, m_state->field(BulkField::subject));

    {
        // Setting the index here only mirrors the state; with signals on, currentChanged could
        // send the same choice back as if the user had made it.
        const QSignalBlocker blocker(m_templateSwitch);
        m_templateSwitch->setCurrentIndex(m_state->useTemplate() ? 1 : 0);
    }
    const QList<bulk::ChoiceEntry> templates = m_state->templateChoices();
    // With templates in use, either the box or the notice shows: the box when there are entries,
    // the notice when there are none. When writing by hand both are hidden.
    m_templateBlock->setVisible(m_state->useTemplate() && !templates.isEmpty());
    m_noTemplates->setVisible(m_state->useTemplate() && templates.isEmpty());
    // An empty choice in the state means that no template is chosen. It is passed on as nullopt,
    // so the box shows no entry.
    m_template->setChoices(templates, m_state->templateChoice().isEmpty() ? std::nullopt
                                                                           : std::optional(m_state->templateChoice()));

    renderChips();

    // One flag drives both message blocks, so exactly one of them is visible. The mode switch
    // below shows the stored mode, even while the controls around it are hidden for a message that
    // is not an e-mail.
    const bool html = email && m_state->htmlMode();
    m_emailControls->setVisible(email);
    {
        const QSignalBlocker blocker(m_htmlSwitch);
        m_htmlSwitch->setCurrentIndex(m_state->htmlMode() ? 1 : 0);
    }
    m_plainBlock->setVisible(!html);
    m_htmlBlock->setVisible(html);
    const int lines = email ? 6 : 5;
    // m_bodyLines starts at 0, so the first pass always sets the height; later ones do so only
    // when the message changes between e-mail (6 lines) and the other channels (5).
    if (lines != m_bodyLines) {
        m_bodyLines = lines;
        showLines(m_body, lines);
    }
    bulkui::syncField(m_body, m_state->field(BulkField::body));
    const int limit = m_state->bodyLimit();
    m_counter->setVisible(limit > 0);
    // size() counts UTF-16 units, the same measure bindField() compares with the limit, so an
    // emoji outside the basic plane counts as 2. A text of 120 units with a limit of 1000 reads
    // "120/1000"; a limit of 0 means none, and the counter is hidden.
    m_counter->setText(QString::number(m_state->text(BulkField::body).size()) + QLatin1Char('/') + QString::number(limit));
    const QString note = m_state->smsNote();
    m_note->setVisible(!note.isEmpty());
    m_note->setText(note);
    bulkui::syncField(m_html, m_state->field(BulkField::html));
    renderPreview();

    m_campaign->render();

    m_send->setText(m_state->sendLabel());
    m_send->setEnabled(m_state->canSend());
}

// Makes the caption and chips again only when the list of placeholders differs. This saves work on
// each keystroke and, while the list stays the same, keeps a clicked chip alive when its own
// insertion leads back here through the changed signal.
void BulkMessageComposeView::renderChips()
{
    const QStringList placeholders = m_state->placeholders();
    // The count matters on the first call: an empty list equals the empty m_chipsShown, yet the
    // caption has still to be made. Afterwards the layout holds at least the caption.
    if (placeholders == m_chipsShown && m_chips->count() > 0)
        return;
    m_chipsShown = placeholders;
    // takeAt() hands the item over to the caller, and deleting a layout item does not delete its
    // widget, so both are deleted here.
    while (QLayoutItem* item = m_chips->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QLabel* caption = bulkui::caption(tr2(QStringLiteral("c2.placeholdersLabel")), m_chipsHost);
    caption->setWordWrap(false);  // the flow moves it whole
    m_chips->addWidget(caption);
    for (const QString& placeholder : placeholders) {
        auto* chip = new Chip(placeholder, m_chipsHost);
        // The first and last characters are dropped for the object name: "{name}" gives
        // "placeholder_name". A placeholder therefore needs at least two characters, as chopped()
        // must not be asked to remove more than there is.
        chip->setObjectName(QStringLiteral("placeholder_") + placeholder.mid(1).chopped(1));
        m_chips->addWidget(chip);
        connect(chip, &Chip::clicked, this, [this, placeholder] {
            m_state->insertPlaceholder(placeholder);
            // Typing goes on where the placeholder went in.
            (m_state->isEmail() && m_state->htmlMode() ? m_html : m_body)->setFocus();
        });
    }
    // The flow aligns its items at the top: the caption takes the chips' height to stand level.
    if (m_chips->count() > 1) {
        // Item 0 is the caption and item 1 the first chip, whose height stands for the others.
        // Without placeholders there is no item 1, hence the count check.
        caption->setMinimumHeight(m_chips->itemAt(1)->widget()->sizeHint().height());
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

// Shows the HTML source as plain text, cut to kPreviewLines at the present width. It runs after
// state changes and after resizing, since either can move the place of the cut.
void BulkMessageComposeView::renderPreview()
{
    const QString source = m_state->text(BulkField::html);
    // Visibility depends on the source, not on the stripped text: blank source hides the box,
    // while source made only of tags keeps it.
    m_preview->setVisible(!source.trimmed().isEmpty());
    QString text = bulk::stripHtml(source);
    // Line feeds stay line breaks when the preview is cut to its lines.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // Before the first layout the label has no useful width, so up to 40 pixels the width is taken
    // from the view instead, but never below 200: a view of 480 gives 440, one of 220 gives 200.
    const int available = m_previewText->width() > 40 ? m_previewText->width() : std::max(200, width() - 40);
    m_previewText->setText(elideToLines(text, m_previewText->font(), available, kPreviewLines));
}

void BulkMessageComposeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The cut was made for the old width, and a resize alone brings no change of the state that
    // would renew it.
    renderPreview();
}

}  // namespace orvo
