/*
 * Shows one template read-only, built once in the constructor from its JSON. The parts are
 * appended to m_column from top to bottom, so the order of the statements is the order on screen:
 * lines() appends the form it returns, while heading() leaves the placing to its caller. Parts
 * without content are left out or show a dash or a note. Afterwards only the HTML part of an
 * e-mail changes, when toggleSource() flips m_source and renderHtml() redraws it.
 */
#include "screens/marketing/template_view_sheet.h"

#include "i18n/i18n.h"
#include "i18n/marketing_table.h"
#include "models/json_readers.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/pill.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kLabelWidth = 150;
constexpr int kBoxMaxHeight = 320;

// `parent` may be null for a text on its way into box(), where a layout then gives it its parent.
QLabel* selectableText(const QString& text, const QString& name, qreal size, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setObjectName(name);
    label->setFont(ui::sizedFont(label->font(), size));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A bordered box on the field colour around `content`; it scrolls past `maxHeight` (0: never).
QWidget* box(QWidget* content, const QString& name, int maxHeight, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setProperty("surface", L("field"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 10, 12, 10);
    // Without a limit the content sits straight in the frame and the box grows with it.
    if (maxHeight <= 0) {
        content->setParent(frame);
        column->addWidget(content);
        return frame;
    }
    // The inset is split around the scroll area: 2 outside and 10 or 8 inside add up to the same
    // 12 and 10 as above, while the scroll bar stays near the border.
    column->setContentsMargins(2, 2, 2, 2);
    auto* inner = new QWidget;
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(10, 8, 10, 8);
    innerColumn->addWidget(content);
    QScrollArea* scroll = ui::plainScrollArea(inner, frame);
    // For example, "htmlBox" gives "htmlBoxScroll".
    scroll->setObjectName(name + L("Scroll"));
    scroll->setMaximumHeight(maxHeight);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll);
    return frame;
}

}  // namespace

// The template is kept as a member because renderHtml() reads its HTML again on each switch.
TemplateViewSheet::TemplateViewSheet(templates::Channel channel, QJsonObject tpl, bool canEdit, QWidget* parent)
    : QWidget(parent), m_channel(std::move(channel)), m_tpl(std::move(tpl))
{
    setObjectName(L("templateSheet"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(22, 20, 22, 20);
    m_column->setSpacing(8);

    // The frame's round close button sits over the top-right corner: the title keeps clear of it.
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 28, 0);
    head->setSpacing(10);
    QLabel* name = ui::plainLabel(templates::nameOf(m_tpl), this);
    name->setObjectName(L("templateTitle"));
    name->setFont(ui::sizedFont(name->font(), 16, QFont::Bold));
    name->setWordWrap(true);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    head->addWidget(name, 1);
    const bool active = templates::isActive(m_tpl);
    auto* pill = active ? new Pill(i18n::tr(L("prod.active")), QColor(kSuccessRgb), true, this)
                        : new Pill(i18n::trM(L("mkt2.inactive")), QColor(kNeutralRgb), true, this);
    pill->setObjectName(L("templateStatus"));
    head->addWidget(pill, 0, Qt::AlignTop);
    m_column->addLayout(head);

    const QString body = asString(m_tpl.value(m_channel.bodyKey()));
    // Counted for each channel, but shown in the details only for those that are not e-mail.
    const templates::SegmentCount count = templates::segments(body);
    if (m_channel.isEmail()) {
        const QString subject = asString(m_tpl.value(L("subject")));
        kv(lines(), i18n::tr(L("tpl.subject")), subject.isEmpty() ? L("—") : subject, L("viewSubject"));
        // Without HTML neither the switch nor its text is created, and the plain body below is the
        // only message text that can appear.
        if (!asString(m_tpl.value(L("body_html"))).isEmpty()) {
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            // The heading stays empty until renderHtml() fills it, as its text changes with the
            // switch.
            m_htmlHeading = heading(QString(), L("htmlHeading"));
            row->addWidget(m_htmlHeading, 1);
            m_htmlSwitch = new QPushButton(this);
            m_htmlSwitch->setObjectName(L("htmlSwitch"));
            m_htmlSwitch->setProperty("variant", L("text"));
            connect(m_htmlSwitch, &QPushButton::clicked, this, &TemplateViewSheet::toggleSource);
            row->addWidget(m_htmlSwitch);
            m_column->addLayout(row);
            m_htmlText = selectableText(QString(), L("htmlText"), 13, nullptr);
            m_column->addWidget(box(m_htmlText, L("htmlBox"), kBoxMaxHeight, this));
            // Has to come after the heading, the switch and the text are created, as it writes to
            // all three.
            renderHtml();
        }
        // An e-mail with no plain body gets no content section; the other channels keep theirs and
        // show a muted note in place of the text.
        if (!body.isEmpty()) {
            m_column->addWidget(heading(i18n::tr(L("tpl.content")), L("contentHeading")));
            m_column->addWidget(selectableText(body, L("viewContent"), 13, this));
        }
    } else {
        m_column->addWidget(heading(i18n::tr(L("tpl.content")), L("contentHeading")));
        QLabel* text = selectableText(body.isEmpty() ? i18n::trM(L("mkt2.noContent")) : body, L("viewContent"), 13, nullptr);
        if (body.isEmpty())
            text->setProperty("tone", L("muted"));
        m_column->addWidget(box(text, L("contentBox"), 0, this));
    }

    m_column->addWidget(heading(i18n::trM(L("mkt2.details")), L("detailsHeading")));
    QFormLayout* details = lines();
    const QString category = asString(m_tpl.value(L("category")));
    kv(details, i18n::tr(L("tpl.category")), category.isEmpty() ? L("—") : category, L("viewCategory"));
    // Read from the pill, so that both places show the same status.
    kv(details, i18n::tr(L("common.status")), pill->label(), L("viewStatus"));
    if (!m_channel.isEmail()) {
        kv(details, i18n::trM(L("mkt2.charCount")), QString::number(count.chars), L("viewChars"));
        kv(details, i18n::trM(L("mkt2.smsSegments")), QString::number(count.segments), L("viewSegments"));
    }
    // When asDate() finds no date the row stays, with a dash.
    const std::optional<QDateTime> created = asDate(m_tpl.value(L("created_at")));
    kv(details, i18n::trM(L("mkt2.created")), created ? i18n::fmtDate(*created) : L("—"), L("viewCreated"));

    // An empty result leaves out the heading and the box together.
    const QString variables = templates::variablesForView(m_tpl.value(L("variables")));
    if (!variables.isEmpty()) {
        m_column->addWidget(heading(i18n::tr(L("tpl.variables")), L("variablesHeading")));
        QLabel* text = selectableText(variables, L("viewVariables"), 11.5, nullptr);
        text->setFont(ui::monoFont(text->font(), 11.5));
        m_column->addWidget(box(text, L("variablesBox"), 0, this));
    }

    if (canEdit) {
        m_column->addSpacing(8);
        auto* edit = new QPushButton(icons::icon(L("edit"), QColor(kOnAccentRgb)), i18n::tr(L("common.edit")), this);
        edit->setObjectName(L("editTemplate"));
        // The sheet opens no editor itself: it closes and passes on "edit".
        connect(edit, &QPushButton::clicked, this, [this] { closeDialogWith(this, L("edit")); });
        m_column->addWidget(edit, 0, Qt::AlignRight);
    }
}

QLabel* TemplateViewSheet::heading(const QString& text, const QString& name)
{
    QLabel* label = ui::plainLabel(text, this);
    label->setObjectName(name);
    label->setFont(ui::sizedFont(label->font(), 13, QFont::Bold));
    label->setWordWrap(true);
    return label;
}

// The form lands at the current end of the column, so this must be called at the point where its
// rows belong; each call starts a new form.
QFormLayout* TemplateViewSheet::lines()
{
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(6);
    // A narrow dialog puts each label over its value.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_column->addLayout(form);
    return form;
}

void TemplateViewSheet::kv(QFormLayout* form, const QString& label, const QString& value, const QString& name)
{
    QLabel* key = ui::plainLabel(label, this);
    key->setObjectName(L("kvLabel"));
    key->setFont(ui::sizedFont(key->font(), 12));
    key->setProperty("tone", L("muted"));
    key->setWordWrap(true);
    // A longer label wraps within these 150 pixels and does not push the values aside.
    key->setMaximumWidth(kLabelWidth);
    QLabel* text = selectableText(value, name, 12.5, this);
    form->addRow(key, text);
}

void TemplateViewSheet::toggleSource()
{
    m_source = !m_source;
    renderHtml();
}

// The heading names what is shown and the button what a click leads to: with m_source false, the
// heading says preview and the button source.
void TemplateViewSheet::renderHtml()
{
    if (!m_htmlText)
        return;
    const QString html = asString(m_tpl.value(L("body_html")));
    m_htmlHeading->setText(m_source ? i18n::trM(L("mkt2.source")) : i18n::trM(L("mkt2.preview")));
    m_htmlSwitch->setText(m_source ? i18n::trM(L("mkt2.preview")) : i18n::trM(L("mkt2.source")));
    m_htmlSwitch->setIcon(icons::icon(m_source ? L("visibility") : L("code"), Token::accent));
    m_htmlText->setText(m_source ? html : templates::stripHtml(html));
    // Both fonts start from the sheet's own font and not the label's, which is still monospaced
    // when coming back from the source.
    m_htmlText->setFont(m_source ? ui::monoFont(font(), 11.5) : ui::sizedFont(font(), 13));
}

}  // namespace orvo
