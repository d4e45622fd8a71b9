/*
 * Shows the custom-field definitions of one entity type in a card whose body has four pages:
 * spinner, error, empty note and table. The first show starts the state's load; its changed()
 * signal leads to render(), which picks the page, and then to fitTable(), which sets the heights.
 * A change of language goes through relabel(), which sets the texts, builds the columns with their
 * row callbacks anew and renders again. Activity and delete requests run through the state, while
 * the dialog saves by itself and the section hands it a reload for afterwards.
 */
#include "widgets/custom_fields/custom_fields_inline.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/custom_fields/custom_field_columns.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/custom_fields/custom_field_kind_names.h"
#include "widgets/custom_fields/custom_fields_inline_dialog.h"
#include "widgets/custom_fields/custom_fields_inline_state.h"
#include "widgets/list/json_rows_model.h"
#include "widgets/list/responsive_table_delegate.h"
#include "widgets/list/responsive_table_pane.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/spinner.h"
#include "widgets/views/title_row_layout.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace orvo {

namespace {
constexpr int kDialogWidth = 520;
// What the label, key and kind columns get together at the least.
constexpr int kFlexibleRoom = 400;

// The values are the indexes of the pages in m_body, so the constructor must add the pages in this
// order: spinner 0, error 1, empty note 2, table 3. A page added in between would make render()
// show the wrong one.
enum Page { loadingPage, errorPage, emptyPage, tablePage };

// Used for the key and the kind, which are plain words and no status, hence the pill without its
// dot.
TableCell chipCell(const QString& text, QColor colour)
{
    TableCell cell = TableCell::pillOf(text, colour);
    cell.pillDot = false;
    return cell;
}
}  // namespace

// The values are matched to the struct's members by position. Eight of them are strings, so two in
// the wrong order would still compile and show up as a wrong text or icon.
CustomFieldsInlineOptions CustomFieldsInlineOptions::customers(bool canEdit)
{
    return {QStringLiteral("customer"),
            QStringLiteral("cfx.customerTitle"),
            QStringLiteral("cfx.customerDesc"),
            QStringLiteral("people_outline"),
            QStringLiteral("cfx.showInCustomerList"),
            QStringLiteral("cfx.labelPlaceholderCustomer"),
            QStringLiteral("cfx.keyPlaceholderCustomer"),
            QStringLiteral("cfx.deleteConfirmCustomer"),
            canEdit};
}

// Same positions as in customers(). The entity type given here is also what the state sends as the
// filter of its load.
CustomFieldsInlineOptions CustomFieldsInlineOptions::products(bool canEdit)
{
    return {QStringLiteral("product"),
            QStringLiteral("cfx.productTitle"),
            QStringLiteral("cfx.productDesc"),
            QStringLiteral("inventory_2"),
            QStringLiteral("cfx.showInProductList"),
            QStringLiteral("cfx.labelPlaceholderProduct"),
            QStringLiteral("cfx.keyPlaceholderProduct"),
            QStringLiteral("cfx.deleteConfirmProduct"),
            canEdit};
}

// m_state is built from m_options.entityType and not from the parameter, which has been moved from
// by then. This relies on m_options being declared before m_state in the class, as members are
// initialised in order of declaration.
CustomFieldsInlineSection::CustomFieldsInlineSection(CustomFieldsInlineOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_state(new CustomFieldsInlineState(m_options.entityType, this))
{
    setObjectName(QStringLiteral("cfInlineSection"));
    setProperty("surface", QStringLiteral("card"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the card surface would not be drawn.
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(8);

    // The title, with the add button beside it or, in a narrow window, under it.
    auto* header = new TitleRowLayout(nullptr, 8);
    auto* titleBox = new QWidget(this);
    auto* titleRow = new QHBoxLayout(titleBox);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(8);
    auto* icon = new QLabel(titleBox);
    icons::bindLabel(icon, m_options.icon, Token::accent, 18);
    titleRow->addWidget(icon);
    m_title = ui::plainLabel(QString(), titleBox);
    m_title->setFont(ui::sizedFont(m_title->font(), 15.5, QFont::Bold));
    m_title->setWordWrap(true);
    titleRow->addWidget(m_title, 1);
    header->addWidget(titleBox);
    // Without the right to edit there is no button and m_add stays null, which relabel() checks
    // for.
    if (m_options.canEdit) {
        m_add = new QPushButton(icons::icon(QStringLiteral("add"), QColor(kOnAccentRgb)), QString(), this);
        m_add->setObjectName(QStringLiteral("cfAddField"));
        // No definition means a new one; the row action for editing passes the row's map instead.
        onPress(m_add, [this] { spawn(openDialog(std::nullopt)); });
        header->addWidget(m_add);
    }
    column->addLayout(header);
    m_desc = ui::plainLabel(QString(), this);
    m_desc->setProperty("tone", QStringLiteral("muted"));
    m_desc->setFont(ui::sizedFont(m_desc->font(), 12.5));
    m_desc->setWordWrap(true);
    column->addWidget(m_desc);

    m_body = new QStackedWidget(this);
    auto* loading = new QWidget(m_body);
    auto* loadingRow = new QHBoxLayout(loading);
    loadingRow->addStretch(1);
    loadingRow->addWidget(new Spinner(loading, 24));
    loadingRow->addStretch(1);
    m_body->addWidget(loading);

    auto* failed = new QWidget(m_body);
    auto* failedColumn = new QVBoxLayout(failed);
    m_errorText = ui::plainLabel(QString(), failed);
    m_errorText->setObjectName(QStringLiteral("cfInlineError"));
    m_errorText->setProperty("tone", QStringLiteral("danger"));
    m_errorText->setWordWrap(true);
    failedColumn->addWidget(m_errorText);
    m_retry = ui::textButton(QString(), QStringLiteral("cfInlineRetry"), failed);
    // A retry is an ordinary load: its first changed() brings the spinner page back, and its end
    // picks the page anew.
    onPress(m_retry, [this] { spawn(m_state->load()); });
    failedColumn->addWidget(m_retry, 0, Qt::AlignLeft);
    m_body->addWidget(failed);

    m_emptyText = ui::plainLabel(QString(), m_body);
    m_emptyText->setObjectName(QStringLiteral("cfInlineEmpty"));
    m_emptyText->setProperty("tone", QStringLiteral("muted"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setMinimumHeight(60);
    m_body->addWidget(m_emptyText);

    m_model = new JsonRowsModel(this);
    m_table = new TablePane(TablePane::Role::single, m_model);
    m_table->setObjectName(QStringLiteral("cfInlineTable"));
    // The table itself never scrolls. fitTable() makes it high enough for its rows, and the scroll
    // area around it does the sideways scrolling.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setRowTaps(false);
    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("cfInlineScroll"));
    // The keyboard goes to what it holds: the area itself would be a stop that shows nothing.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The area stretches the table to its own width but not below the table's minimum width; from
    // there on it scrolls sideways.
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidget(m_table);
    ui::markScrollsSideways(m_scroll);
    m_table->setMinimumWidth(kTableWidth);
    m_body->addWidget(m_scroll);
    column->addWidget(m_body);

    connect(m_state, &CustomFieldsInlineState::changed, this, &CustomFieldsInlineSection::render);
    // The text of a failed change is dropped when the section is hidden by the time the answer
    // comes.
    connect(m_state, &CustomFieldsInlineState::message, this, [this](const QString& text) {
        if (isVisible())
            showSnackBar(this, text);
    });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &CustomFieldsInlineSection::relabel);
    // Must come last: it writes to the labels, the model and the table made above. It also
    // renders, which shows the spinner page at once because the state starts out as loading.
    relabel();
}

// A widget gets this event at each show, for instance when its tab is opened again. m_started
// keeps the later ones from loading again, and nothing is requested for a section that is never
// shown.
void CustomFieldsInlineSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        spawn(m_state->load());
    }
}

// fitTable() reads the width of the viewport, so its result has to be worked out again when the
// width changes.
void CustomFieldsInlineSection::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTable();
}

// The columns hold their header texts already translated, so a new language needs new columns and
// not just new label texts.
void CustomFieldsInlineSection::relabel()
{
    m_title->setText(i18n::tr(m_options.titleKey));
    m_desc->setText(i18n::tr(m_options.descKey));
    if (m_add)
        m_add->setText(i18n::tr(QStringLiteral("cfx.addField")));
    m_retry->setText(i18n::tr(QStringLiteral("common.retry")));
    m_emptyText->setText(i18n::tr(QStringLiteral("cfx.noFields")));

    // The callbacks below are copied into the columns and their cells. They hold a QPointer
    // instead of `this`, so one that is called after the section is gone does nothing.
    QPointer<CustomFieldsInlineSection> self(this);
    RowAction toggle;
    QList<CellAction> actions;
    // For a user who may not edit, toggle stays an empty function and actions an empty list. The
    // columns are the same either way, so the widths below fit both cases.
    if (m_options.canEdit) {
        // Asks for the opposite of what the row shows: tapping an active row with id 7 calls
        // setActive(7, false). The row handed in is read at that moment, so a second tap reverses
        // the first.
        toggle = [self](const QJsonObject& row) {
            if (self)
                spawn(self->m_state->setActive(asInt(row.value(QStringLiteral("id"))), !cfRowActive(row)));
        };
        actions = cfRowActions([self](const QJsonObject& row) { if (self) spawn(self->openDialog(row)); },
                               [self](const QJsonObject& row) { if (self) spawn(self->confirmDelete(row)); },
                               QColor(kErrorRgb));
    }
    // The kind column keeps this copy, which stays right because a change of language builds the
    // columns again.
    const QString language = i18n::L10n::instance().lang();
    const auto header = [](const char* key) { return i18n::tr(QString::fromLatin1(key)); };
    QList<TableColumnDef> columns{
        cfColumn(header("cfx.colOrder"),
                       [](const QJsonObject& row) { return TableCell::mutedText(QString::number(asInt(row.value(QStringLiteral("sort_order"))))); }),
        cfColumn(header("cf.fieldLabel"),
                       [](const QJsonObject& row) {
                           TableCell cell(asString(row.value(QStringLiteral("field_label"))));
                           cell.bold = true;
                           // An inactive definition stays in the list and is told apart by its
                           // muted label.
                           cell.muted = !cfRowActive(row);
                           return cell;
                       }),
        cfColumn(header("cfx.colKey"),
                       [](const QJsonObject& row) { return chipCell(asString(row.value(QStringLiteral("field_name"))), T::accent()); }),
        cfColumn(header("cf.fieldType"),
                       [language](const QJsonObject& row) {
                           return chipCell(cfKindBadge(language, asString(row.value(QStringLiteral("field_type")))), T::muted());
                       }),
        cfColumn(header("cfx.colInList"), [](const QJsonObject& row) { return cfFlagCell(asBool(row.value(QStringLiteral("show_in_list")))); }),
        cfColumn(header("cfx.colRequiredShort"),
                       [](const QJsonObject& row) { return cfFlagCell(asBool(row.value(QStringLiteral("is_required")))); }),
        cfColumn(header("cfx.colReadonlyShort"),
                       [](const QJsonObject& row) { return cfReadonlyCell(asBool(row.value(QStringLiteral("is_readonly")))); }),
        cfColumn(header("cfx.colActive"), [toggle](const QJsonObject& row) { return cfActiveCell(row, toggle); }),
        cfColumn(header("cfx.colActionsShort"),
                       [actions](const QJsonObject&) {
                           TableCell cell;
                           cell.actions = actions;
                           return cell;
                       }),
    };
    // One entry per column, in the order of `columns`: above 0 is a least width in pixels, -1
    // shares the room left over, 0 fits the contents. The loop below reads an entry for each
    // column, so a column added or moved above needs the same done here.
    const int fixed[] = {46, -1, -1, 0, 74, 64, 70, 64, 92};
    // Has to come before the loop: the header sets modes and sizes by section index, and the
    // sections must exist by then.
    m_model->setColumns(columns);
    QHeaderView* head = m_table->horizontalHeader();
    QFont headerFont = head->font();
    // The header words are measured in bold, so that a fixed column is wide enough for a bold
    // heading.
    headerFont.setBold(true);
    const QFontMetrics headerMetrics(headerFont);
    int fixedTotal = 0;
    for (int i = 0; i < columns.size(); ++i) {
        if (fixed[i] > 0) {
            // The given width, or the header's text when it needs more (longer words in hy and ru).
            const int width = std::max(fixed[i], headerMetrics.horizontalAdvance(columns[i].label) + 2 * kCellPadding);
            head->setSectionResizeMode(i, QHeaderView::Fixed);
            head->resizeSection(i, width);
            // When no header needs more than its given width the sum is 46 + 74 + 64 + 70 + 64 +
            // 92 = 410. With the 400 of kFlexibleRoom the table then gets a minimum width of 810.
            fixedTotal += width;
        } else {
            head->setSectionResizeMode(i, fixed[i] < 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
        }
    }
    // Laid out 720 wide at least, and wider when the headers of the fixed columns leave the
    // label, key and kind too little room.
    m_table->setMinimumWidth(std::max(kTableWidth, fixedTotal + kFlexibleRoom));
    render();
}

// The order of the tests decides what is seen. A running load hides the rows and any earlier
// error, and an error hides rows still held from an earlier load. The empty note therefore appears
// only after a load that succeeded.
void CustomFieldsInlineSection::render()
{
    if (m_state->loading()) {
        m_body->setCurrentIndex(loadingPage);
    } else if (m_state->error()) {
        m_errorText->setText(*m_state->error());
        m_body->setCurrentIndex(errorPage);
    } else if (m_state->rows().isEmpty()) {
        m_body->setCurrentIndex(emptyPage);
    } else {
        // The model gets rows on this path alone, so behind the other pages it keeps those of the
        // last table shown.
        m_model->setRows(m_state->rows());
        m_body->setCurrentIndex(tablePage);
    }
    // Comes after the page is chosen, because the body's height depends on the current page.
    fitTable();
}

void CustomFieldsInlineSection::fitTable()
{
    // The table shows every row: it is as high as its header and rows, and only the sideways
    // scroll bar (when narrower than the table) adds to the section's height.
    const int rows = m_model->rowCount();
    // Counts on all rows having the default height. With a header of 40 and three rows of 44, for
    // example, this gives 40 + 132 + 2 = 174.
    const int height = m_table->horizontalHeader()->height() + rows * m_table->verticalHeader()->defaultSectionSize() + 2;
    m_table->setFixedHeight(height);
    const bool narrow = m_scroll->viewport()->width() < kTableWidth;
    const int bar = narrow ? m_scroll->horizontalScrollBar()->sizeHint().height() : 0;
    m_scroll->setFixedHeight(height + bar);
    // A stacked widget asks for the room of its largest page. Fixing the height to the current
    // page keeps a short note or the spinner from standing in a gap as high as a long table.
    m_body->setFixedHeight(m_body->currentIndex() == tablePage ? height + bar : m_body->currentWidget()->sizeHint().height());
}

// The definition is taken by value: the coroutine goes on after the caller's callback has
// returned, when a reference to the row could be dangling.
QCoro::Task<> CustomFieldsInlineSection::openDialog(std::optional<QJsonObject> definition)
{
    const CfInlineDialogKeys keys{m_options.labelPlaceholderKey, m_options.keyPlaceholderKey, m_options.showInListKey};
    ModalBuilder builder = definitionDialog<CustomFieldsInlineDialog>(m_options.entityType, definition, keys);
    // The dialog saves without going through the state, so this load() is how a new or edited
    // definition gets into the table.
    auto shown = showSavingFormThen(this, std::move(builder), {kDialogWidth}, [this] { return m_state->load(); });
    co_await std::move(shown);
}

QCoro::Task<> CustomFieldsInlineSection::confirmDelete(QJsonObject definition)
{
    // The section can be destroyed while the question is open. After the wait nothing of it may be
    // touched before `self` has been checked; the definition is a copy held by the coroutine and
    // stays valid.
    QPointer<CustomFieldsInlineSection> self(this);
    auto asked = confirmDefinitionDelete(this, i18n::tr(QStringLiteral("common.delete")), i18n::tr(m_options.deleteConfirmKey));
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    QCoro::Task<> removeTask = self->m_state->remove(asInt(definition.value(QStringLiteral("id"))));
    co_await std::move(removeTask);
}

}  // namespace orvo
