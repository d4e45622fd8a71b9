/*
 * Draws a loaded sales record as labelled rows, titled cards and status pills, or a spinner or an
 * error text in their place. The screen owns a RecordDetailState and redraws its content from it
 * on each change signal; the layout itself comes as plain data from recordDetailSections, and the
 * code here turns that data into widgets. Whether the screen sits in a dialog is settled once in
 * the constructor, and that flag then decides the frame, the margins, the height of the waiting
 * box and the closing stretch. Control runs from openRecordDetail through the factory to the
 * constructor, and from there to render and buildSections.
 */
#include "screens/sales/record_detail_view.h"

#include "screens/sales/record_form_parts.h"
#include "theme/theme.h"
#include "widgets/dialogs/dialog_hosted.h"
#include "widgets/dialogs/dialog_shell.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/spinner.h"
#include "widgets/views/status_pills.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Width of the label column in pixels. It is the same for each key-value and status row, so that
// the values of a section start at one left edge.
constexpr int kLabelColumn = 170;
// Height of the box around the spinner or the error in a dialog, which would otherwise shrink to
// the size of that small child.
constexpr int kStateBoxHeight = 120;
constexpr int kSectionGap = 12;

// A wrapping label whose text can be selected with the mouse, so that a number or an address can
// be copied from the read-only view. It is aligned to the top to keep its first line level with
// the label beside it; a caller that wants another alignment sets it afterwards, as render does
// for the error.
QLabel* valueLabel(const QString& text, QWidget* parent)
{
    auto* label = ui::plainLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Builds the layout of one row. The widgets are created with `parent` as their parent, because the
// returned layout has no owner until addRows puts it into a column.
QLayout* rowLayout(const DetailRow& row, QWidget* parent)
{
    switch (row.type) {
    case DetailRow::Type::keyValue:
    case DetailRow::Type::status: {
        // The name beside its value, or above it where the two do not fit side by side (a
        // narrow window, long Armenian names).
        auto* line = new FieldRowLayout(nullptr, 12);
        auto* label = mutedLabel(row.label, 12.5, parent);
        label->setObjectName(QStringLiteral("detailLabel"));
        label->setWordWrap(true);
        // A label longer than the column wraps downwards instead of pushing its value to the
        // right.
        label->setFixedWidth(kLabelColumn);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        line->addWidget(label, 0, Qt::AlignTop);
        if (row.type == DetailRow::Type::status) {
            // A status row without a map still gets a pill, made from an empty object, so that the
            // optional is not read while it is unset.
            line->addWidget(recordStatusPill(row.pillOf.value_or(QJsonObject()), parent), 0, Qt::AlignTop);
            line->addStretch(1);
        } else {
            auto* value = valueLabel(row.value, parent);
            value->setObjectName(QStringLiteral("detailValue"));
            line->addWidget(value, 1);
        }
        return line;
    }
    case DetailRow::Type::text: {
        auto* line = new QVBoxLayout;
        auto* text = valueLabel(row.value, parent);
        text->setObjectName(QStringLiteral("detailText"));
        line->addWidget(text);
        return line;
    }
    case DetailRow::Type::item: {
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = valueLabel(row.value, parent);
        title->setObjectName(QStringLiteral("detailItemTitle"));
        title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
        texts->addWidget(title);
        if (!row.subtitle.isEmpty()) {
            auto* subtitle = mutedLabel(row.subtitle, 12.5, parent);
            subtitle->setObjectName(QStringLiteral("detailItemSubtitle"));
            subtitle->setWordWrap(true);
            texts->addWidget(subtitle);
        }
        line->addLayout(texts, 1);
        // The pill wins over the trailing text: a row that carries both shows the pill alone, and
        // one with neither leaves the whole width to the title and subtitle.
        if (row.pillOf) {
            line->addWidget(recordStatusPill(*row.pillOf, parent), 0, Qt::AlignVCenter);
        } else if (!row.trailing.isEmpty()) {
            auto* trailing = ui::plainLabel(row.trailing, parent);
            trailing->setObjectName(QStringLiteral("detailItemTrailing"));
            trailing->setFont(ui::sizedFont(trailing->font(), 14, QFont::DemiBold));
            line->addWidget(trailing, 0, Qt::AlignVCenter);
        }
        return line;
    }
    case DetailRow::Type::divider: {
        auto* line = new QVBoxLayout;
        line->addWidget(ui::horizontalDivider(parent));
        return line;
    }
    }
    // Reached only by a type value outside the enum. An empty layout is returned rather than null,
    // since addRows adds the result without a check.
    return new QVBoxLayout;
}

void addRows(QVBoxLayout* column, const QList<DetailRow>& rows, QWidget* parent)
{
    for (const DetailRow& row : rows)
        column->addLayout(rowLayout(row, parent));
}

// A spinner or a message, centred; in a dialog in a box of a fixed height.
QWidget* centred(QWidget* child, bool fixedBox)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    child->setParent(box);
    layout->addWidget(child, 0, Qt::AlignCenter);
    if (fixedBox)
        box->setFixedHeight(kStateBoxHeight);
    return box;
}

}  // namespace

// The order at the end matters: the signal is connected and the first render shows the spinner
// before the load starts, so a change signalled during start() already finds the slot and a
// content widget to replace.
RecordDetailScreen::RecordDetailScreen(const QString& kind, qint64 id, const QString& title, QWidget* parent)
    : QWidget(parent), m_state(new RecordDetailState(kind, id, this)), m_hosted(DialogHosted::of(this))
{
    setObjectName(QStringLiteral("recordDetail"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("recordDetailBody"));
    m_bodyLayout = new QVBoxLayout(body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    // In a dialog the shell gets the title and the body, and the body keeps zero margins. On a
    // page the screen draws its own title bar and puts the body in a scroll area with 16 pixels
    // around it.
    if (m_hosted) {
        outer->addWidget(new DialogShell(title, body, {}, nullptr, this));
    } else {
        setProperty("surface", QStringLiteral("page"));
        // A plain QWidget subclass needs this attribute to paint a background that comes from a
        // style sheet.
        setAttribute(Qt::WA_StyledBackground);
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(20, 14, 20, 14);
        auto* heading = ui::plainLabel(title, this);
        heading->setObjectName(QStringLiteral("recordDetailTitle"));
        heading->setProperty("textStyle", QStringLiteral("appBarTitle"));
        bar->addWidget(heading, 1);
        outer->addLayout(bar);
        outer->addWidget(ui::horizontalDivider(this));
        m_bodyLayout->setContentsMargins(16, 16, 16, 16);
        QScrollArea* scroll = ui::plainScrollArea(body, this);
        scroll->setObjectName(QStringLiteral("recordDetailScroll"));
        outer->addWidget(scroll, 1);
    }
    connect(m_state, &RecordDetailState::changed, this, &RecordDetailScreen::render);
    render();
    m_state->start();
}

// Builds the whole content anew from the state and swaps it for the previous one. An error is
// tested first, so it is shown even if a record is present; with neither an error nor a record the
// load counts as still running.
void RecordDetailScreen::render()
{
    QWidget* next = nullptr;
    if (const std::optional<QString>& error = m_state->error()) {
        auto* message = valueLabel(*error, nullptr);
        message->setObjectName(QStringLiteral("detailError"));
        message->setAlignment(Qt::AlignCenter);
        setStyleProperty(message, "tone", QStringLiteral("danger"));
        next = centred(message, m_hosted);
    } else if (!m_state->record()) {
        auto* spinner = new Spinner(nullptr);
        spinner->setObjectName(QStringLiteral("detailSpinner"));
        next = centred(spinner, m_hosted);
    } else {
        next = buildSections(recordDetailSections(m_state->kind(), *m_state->record()));
    }
    ui::replaceWidget(m_bodyLayout, m_content, next);
}

QWidget* RecordDetailScreen::buildSections(const QList<DetailSection>& sections)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("detailSections"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSectionGap);
    for (const DetailSection& section : sections) {
        // A section without a title is laid straight into the column, with no card, heading or
        // inner margins; this is how the generic layout's rows appear.
        if (section.title.isEmpty()) {
            auto* rows = new QVBoxLayout;
            rows->setSpacing(10);
            addRows(rows, section.rows, content);
            column->addLayout(rows);
            continue;
        }
        auto* card = new QFrame(content);
        card->setObjectName(QStringLiteral("detailSection"));
        card->setProperty("surface", QStringLiteral("card"));
        auto* rows = new QVBoxLayout(card);
        rows->setContentsMargins(16, 12, 16, 14);
        rows->setSpacing(10);
        auto* heading = mutedLabel(section.title.toUpper(), 11.5, card);
        heading->setObjectName(QStringLiteral("detailSectionTitle"));
        heading->setFont(ui::sizedFont(heading->font(), 11.5, QFont::Bold));
        rows->addWidget(heading);
        addRows(rows, section.rows, card);
        column->addWidget(card);
    }
    // On a page the stretch takes the spare height and keeps the cards at the top. A dialog is
    // fitted to its content, so there it is left out.
    if (!m_hosted)
        column->addStretch(1);
    return content;
}

// The parameters are taken by value because a coroutine may outlive its caller's arguments. The
// factory holds its own copies for the same reason.
QCoro::Task<> openRecordDetail(QWidget* context, QString kind, qint64 id, QString title)
{
    FormRouteOptions options;
    options.isDismissible = true;
    options.fitHeight = true;
    options.maxWidth = 800;
    ScreenFactory factory = [kind, id, title](QWidget* host) -> QWidget* { return new RecordDetailScreen(kind, id, title, host); };
    auto shown = openFormRouteAny(context, std::move(factory), options);
    co_await std::move(shown);
}

}  // namespace orvo
