/*
 * Builds the widgets of the customer page's tabs from data that is already loaded. The overview
 * stacks cards, each made by a small function of the anonymous namespace, and takes most of their
 * texts from the pure functions of customer_detail_state.h, so that wording is decided there and
 * layout here. The record and activity tabs share one list factory, which limits an endpoint to
 * the customer's id, and one row layout. The overview connects to no signal: it shows the data it
 * was built with, and new data needs a new widget.
 */
#include "screens/sales/customer_detail_tabs.h"

#include "i18n/i18n.h"
#include "screens/sales/customer_detail_state.h"
#include "screens/sales/customer_page_parts.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/custom_fields/custom_fields_view.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/chip.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/status_pills.h"
#include "widgets/plain_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Shorthand for string literals only, not for variables. It is defined after the includes so that
// it cannot rewrite a name in a header.
#define L QStringLiteral

// The cards of the overview all start here and so share the "surface" property; the object name
// tells them apart.
QFrame* card(const QString& objectName, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setProperty("surface", L("card"));
    return frame;
}

// The size and weight are applied to the label's own font, so the font it starts with is the base.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = ui::plainLabel(text, parent);
    label->setFont(ui::sizedFont(label->font(), 15, QFont::DemiBold));
    return label;
}

// The texts come in the order of overviewChips, and the flow layout wraps them onto more lines
// when the tab is narrow.
QWidget* chipsOf(const Contact& customer, QWidget* parent)
{
    auto* wrap = new QWidget(parent);
    wrap->setObjectName(L("overviewChips"));
    auto* flow = new FlowLayout(wrap, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& text : overviewChips(customer)) {
        // Qt button texts read an ampersand as a shortcut mark, so the text goes through
        // literalAmpersands before it reaches the chip.
        auto* chip = new Chip(ui::literalAmpersands(text), wrap);
        // These chips only inform: they stay out of the Tab order, and the next line lets mouse
        // events pass to the widget below.
        chip->setFocusPolicy(Qt::NoFocus);
        chip->setAttribute(Qt::WA_TransparentForMouseEvents);
        flow->addWidget(chip);
    }
    return wrap;
}

QWidget* financialCard(const QJsonObject& summary, QWidget* parent)
{
    // Colours go by position, so reordering financialFigures would recolour the figures. Indexes 0
    // to 2 use this list; index 3, the fourth figure, is past its end and takes the accent, which
    // is asked of the theme at each build rather than kept in the static list.
    static const QList<QColor> colours{QColor(kWarningRgb), QColor(kSuccessRgb), QColor(kSecondaryRgb)};
    QFrame* frame = card(L("financialCard"), parent);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 14, 16, 14);
    column->addWidget(heading(i18n::tr(L("cust.financial")), frame));
    auto* figures = new QWidget(frame);
    auto* flow = new FlowLayout(figures, 28, 10);
    flow->setContentsMargins(0, 0, 0, 0);
    const QList<LabelledValue> values = financialFigures(summary);
    for (int i = 0; i < values.size(); ++i) {
        // Label and value sit in a widget of their own so that the flow layout moves them to the
        // next line as a pair.
        auto* figure = new QWidget(figures);
        auto* lines = new QVBoxLayout(figure);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        QLabel* label = customer_page::mutedLabel(values[i].label, figure, true);
        auto* value = ui::plainLabel(values[i].value, figure);
        value->setObjectName(L("financialValue"));
        value->setFont(ui::sizedFont(value->font(), 16, QFont::Bold));
        // The palette is copied, changed and set back, because the label returns it read-only.
        QPalette palette = value->palette();
        palette.setColor(QPalette::WindowText, i < colours.size() ? colours[i] : T::accent());
        value->setPalette(palette);
        lines->addWidget(label);
        lines->addWidget(value);
        flow->addWidget(figure);
    }
    column->addWidget(figures);
    return frame;
}

// The caller passes only a non-empty list; an empty one would still give a framed, blank card.
QWidget* infoCard(const QList<InfoRow>& rows, QWidget* parent)
{
    QFrame* frame = card(L("infoCard"), parent);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    for (const InfoRow& row : rows) {
        auto* line = new QHBoxLayout;
        line->setSpacing(10);
        auto* icon = new QLabel(frame);
        icon->setPixmap(icons::pixmap(row.icon, T::muted(), 18));
        // Top alignment keeps the icon beside the caption when the value wraps to several lines.
        line->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        QLabel* label = customer_page::mutedLabel(row.label, frame, true);
        auto* value = ui::plainLabel(row.value, frame);
        value->setObjectName(L("infoValue"));
        value->setWordWrap(true);
        // Lets the user select a value, such as a phone number, with the mouse and copy it.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texts->addWidget(label);
        texts->addWidget(value);
        line->addLayout(texts, 1);
        column->addLayout(line);
    }
    return frame;
}

// A grid rather than separate lines, so that the values start at the same column. Line i fills row
// i: the name in column 0, at least 150 wide, and the value in column 1, which takes the spare
// width.
QWidget* engagementCard(const QList<LabelledValue>& lines, QWidget* parent)
{
    QFrame* frame = card(L("engagementCard"), parent);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    grid->setColumnMinimumWidth(0, 150);
    for (int i = 0; i < lines.size(); ++i) {
        // Long names (Armenian consents) wrap in a narrow card.
        QLabel* label = customer_page::mutedLabel(lines[i].label, frame);
        label->setWordWrap(true);
        auto* value = ui::plainLabel(lines[i].value, frame);
        value->setObjectName(L("engagementValue"));
        value->setWordWrap(true);
        grid->addWidget(label, i, 0);
        grid->addWidget(value, i, 1);
    }
    grid->setColumnStretch(1, 1);
    return frame;
}

// `trailing` may be null and `icon` empty; that part is then left out and takes no space. The
// stretch on the texts pushes the trailing widget to the right edge.
QWidget* listRow(const RecordRowText& text, QWidget* trailing, const QString& icon, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 6, 12, 6);
    line->setSpacing(10);
    if (!icon.isEmpty()) {
        auto* glyph = new QLabel(row);
        glyph->setPixmap(icons::pixmap(icon, T::muted(), 18));
        line->addWidget(glyph);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* title = new ElidedLabel(text.title, row);
    title->setObjectName(L("rowTitle"));
    auto* subtitle = new ElidedLabel(text.subtitle, row);
    subtitle->setObjectName(L("rowSubtitle"));
    subtitle->setProperty("tone", L("muted"));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    if (trailing) {
        // The pill is built without a parent, so the row adopts it here and deletes it with
        // itself.
        trailing->setParent(row);
        line->addWidget(trailing);
    }
    return row;
}

EntityListView* customerList(const QString& path, qint64 contactId, RowBuilder rows, QWidget* parent)
{
    EntityListStateOptions query;
    query.endpoint = path;
    // Kept apart from other filters as the base query, since without the contact id the list would
    // not be limited to this customer.
    query.baseQuery = {{L("contact_id"), QString::number(contactId)}};
    query.searchable = false;
    query.pageSize = 25;
    auto* state = new EntityListState(std::move(query));
    EntityListViewOptions look;
    look.rowBuilder = std::move(rows);
    return new EntityListView(state, std::move(look), parent);
}

}  // namespace

CustomerOverviewTab::CustomerOverviewTab(const Contact& customer, const std::optional<QJsonObject>& summary,
                                         const QList<CustomFieldDef>& definitions, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(L("customerOverview"));
    // Has no parent yet; it is handed to the scroll area in the last line, once its cards are in
    // place.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 4, 4, 12);
    column->setSpacing(14);
    column->addWidget(chipsOf(customer, content));
    if (summary)
        column->addWidget(financialCard(*summary, content));
    // Kept in a local so that the emptiness test and the card use the same rows.
    const QList<InfoRow> info = infoRows(customer);
    if (!info.isEmpty())
        column->addWidget(infoCard(info, content));
    const QList<LabelledValue> engagement = engagementLines(customer);
    if (!engagement.isEmpty())
        column->addWidget(engagementCard(engagement, content));
    if (!definitions.isEmpty()) {
        QFrame* fields = card(L("customFieldsCard"), content);
        auto* box = new QVBoxLayout(fields);
        box->setContentsMargins(16, 12, 16, 12);
        // The definitions decide whether this card appears, so it is shown even when the customer
        // has no values yet. The values are read from the raw record.
        box->addWidget(new CustomFieldsView(definitions, readCustomFields(customer.raw.value(L("custom_fields"))), fields));
        column->addWidget(fields);
    }
    // Takes up the spare height, so that few cards stay at the top instead of spreading out.
    column->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ui::plainScrollArea(content, this));
}

// The builder captures nothing and works from the JSON row alone. The empty icon name leaves out
// the glyph, and the status becomes the pill at the row's end.
EntityListView* customerRecordTab(const QString& path, qint64 contactId, QWidget* parent)
{
    return customerList(path, contactId, [](const QJsonObject& row, QWidget* host) -> QWidget* {
        const RecordRowText text = recordRowText(row);
        return listRow(text, statusPill(text.status), QString(), host);
    }, parent);
}

EntityListView* customerActivityTab(qint64 contactId, QWidget* parent)
{
    return customerList(L("/customer-interactions/activity-log"), contactId,
                        [](const QJsonObject& row, QWidget* host) -> QWidget* {
                            // No trailing widget: the status that the row text type can carry is
                            // not shown for activities.
                            return listRow(activityRowText(row), nullptr, L("history"), host);
                        },
                        parent);
}

}  // namespace orvo
