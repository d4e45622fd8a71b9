/*
 * Shows a searchable, filtered list of companies, as table rows or cards, and lets the user import
 * them as leads. The widgets hold no data of their own: a press or choice goes to m_state, whose
 * changed signal then refills the filter boxes, repaints the table and updates the card buttons.
 * The first show starts the loading of the filter choices. Imports from a row, a card or the
 * detail view all run through importOne(), which tells the result in the snack bar. Callbacks and
 * coroutines hold the screen by QPointer, since they can outlive it.
 */
#include "screens/contacts/cdb_companies_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/contacts/cdb_companies_state.h"
#include "screens/contacts/cdb_company_detail.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/list/bulk_action_button.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/table_columns.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/wrap_button.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// The size hint follows a fixed minimum of 14 characters instead of the longest item, so one long
// category or city name can't force the row wide.
QComboBox* filterBox(const QString& name, QWidget* parent)
{
    auto* box = new ElidedComboBox(parent);
    box->setObjectName(name);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(14);
    return box;
}

}  // namespace

// The order matters: the filter boxes must exist before look() hands m_filters to the list view
// and before renderFilters() fills them.
CdbCompaniesScreen::CdbCompaniesScreen(QWidget* parent) : QWidget(parent), m_state(new CdbCompaniesState(this))
{
    setObjectName(L("cdbCompaniesScreen"));
    m_filters = new QWidget;
    m_filters->setObjectName(L("cdbFilters"));
    auto* row = new QHBoxLayout(m_filters);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_category = filterBox(L("categoryFilter"), m_filters);
    m_city = filterBox(L("cityFilter"), m_filters);
    row->addWidget(m_category, 1);
    row->addWidget(m_city, 1);
    // activated comes only from the user's choice, not from setCurrentIndex(), so refilling a box
    // doesn't start a new query. The item is read before the state is told, because the state's
    // changed signal rebuilds this box at once.
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_category->itemData(index);
        // The "all" entry carries no data, so its QVariant is invalid and the filter is cleared.
        m_state->chooseCategory(id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
    });
    connect(m_city, &QComboBox::activated, this, [this](int index) {
        // Cities have no id; the item text is the filter value, and index 0 is the "all" entry.
        m_state->chooseCity(index > 0 ? std::optional<QString>(m_city->itemText(index)) : std::nullopt);
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_view = new EntityListView(m_state->list(), look(), this);
    column->addWidget(m_view);
    // No choices are loaded yet, so this first call hides the filter row until the state reports
    // some.
    renderFilters();
    connect(m_state, &CdbCompaniesState::changed, this, [this] {
        renderFilters();
        // The import buttons of the table are painted from the state: repaint them.
        if (ResponsiveTable* table = m_view->table()) {
            // An item view paints its cells in its viewport, so the update has to go there and not
            // to the view itself.
            for (QAbstractItemView* pane : table->findChildren<QAbstractItemView*>())
                pane->viewport()->update();
        }
    });
    // The options hold texts already translated, so a language change needs a new set.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        m_view->setOptions(look());
        renderFilters();
    });
}

EntityListViewOptions CdbCompaniesScreen::look()
{
    QPointer<CdbCompaniesScreen> self(this);
    EntityListViewOptions look;
    look.title = i18n::tr(L("nav.contacts.import_leads"));
    look.header = m_filters;  // the same widget every time: the view keeps it
    const auto importAction = [self](const QJsonObject& row) -> QList<CellAction> {
        const qint64 id = asInt(row.value(L("id")));
        // Busy is read when the action list is built and captured with it. A busy row keeps its
        // icon in the muted colour, but a press on it does nothing.
        const bool busy = self && self->m_state->importing(id);
        CellAction create{L("person_add"), i18n::tr(L("cdb.createLead")),
                          [self, id, busy](const QJsonObject&, QPoint) {
                              if (self && !busy)
                                  spawn(self->importOne(id));
                          },
                          busy ? std::optional<QColor>(T::muted()) : std::optional<QColor>(T::accent())};
        return {create};
    };
    TableColumnDef actions = columns::actions(importAction, 1);
    actions.label = i18n::tr(L("common.actions"));
    look.columns = {columns::text(i18n::tr(L("common.name")), [](const QJsonObject& row) { return cdb::nameOf(row); }),
                    columns::text(i18n::tr(L("cdb.category")), L("category_name")),
                    columns::text(i18n::tr(L("contacts.city")), L("city")),
                    columns::text(i18n::tr(L("cdb.mobile")),
                                  [](const QJsonObject& row) { return cdb::phonesOf(row).value(0); }),
                    actions};
    look.rowBuilder = [self](const QJsonObject& row, QWidget* parent) -> QWidget* {
        // The builder returns a plain widget even when the screen is gone, so its caller never
        // gets a null pointer from it.
        return self ? self->buildCard(row, parent) : new QWidget(parent);
    };
    look.onRowTap = [self](const QJsonObject& row) {
        if (self)
            spawn(self->openDetail(row));
    };
    // The ids and the callback passed in are left unused, because importSelected() in the state
    // reads the selection and clears it itself.
    look.bulkActionsBuilder = [self](QWidget* bar, const SelectedIds&, std::function<void()>) -> QWidget* {
        QPushButton* button = bulkActionButton(L("download"), i18n::tr(L("cdb.importSelected")), false, bar);
        button->setObjectName(L("importSelected"));
        button->setEnabled(self && !self->m_state->bulkImporting());
        onPress(button, [self] {
            if (self)
                spawn(self->importSelected());
        });
        return button;
    };
    return look;
}

// Rebuilds both boxes from the state and selects the current choice again. Entry 0 is "all" and
// stays selected when no entry matches. With categories 4 and 9 and 9 chosen, 9 is added as the
// third entry, so count() - 1 selects index 2.
void CdbCompaniesScreen::renderFilters()
{
    // Clearing and refilling change the current index; the blockers keep those steps from being
    // signalled.
    const QSignalBlocker blockCategory(m_category);
    const QSignalBlocker blockCity(m_city);
    m_category->clear();
    m_category->addItem(i18n::tr(L("common.all")));
    for (const QJsonObject& category : m_state->categories()) {
        QString label = asString(category.value(L("category_name")));
        if (label.isEmpty())
            label = asString(category.value(L("name")));
        // The id goes in as item data, which is where the activated handler looks for it.
        m_category->addItem(label, asInt(category.value(L("id"))));
        if (m_state->categoryId() == asInt(category.value(L("id"))))
            m_category->setCurrentIndex(m_category->count() - 1);
    }
    m_city->clear();
    m_city->addItem(i18n::tr(L("common.all")));
    for (const QString& city : m_state->cities()) {
        m_city->addItem(city);
        if (m_state->city() == city)
            m_city->setCurrentIndex(m_city->count() - 1);
    }
    m_category->setToolTip(i18n::tr(L("cdb.category")));
    m_city->setToolTip(i18n::tr(L("contacts.city")));
    m_category->setAccessibleName(i18n::tr(L("cdb.category")));
    m_city->setAccessibleName(i18n::tr(L("contacts.city")));
    // One non-empty list is enough to show the row; it hides only when both are empty.
    m_filters->setVisible(!m_state->categories().isEmpty() || !m_state->cities().isEmpty());
}

QWidget* CdbCompaniesScreen::buildCard(const QJsonObject& row, QWidget* parent)
{
    auto* card = new ClickableRow(parent);
    card->setObjectName(L("companyCard"));
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(12);
    // The avatar gets an empty string for an absent name, so the dash that nameOf() puts in the
    // title is not taken for an initial.
    const QJsonValue name = row.value(L("name"));
    line->addWidget(new InitialsAvatar(isAbsent(name) ? QString() : asString(name), card), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ElidedLabel(cdb::nameOf(row), card);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    texts->addWidget(title);
    // At most two lines; the second ends in an ellipsis when more would follow, the whole line
    // then being the tool tip.
    auto* subtitle = new ElidedLabel(cdb::subtitleOf(row), card);
    subtitle->setMaxLines(2);
    subtitle->setProperty("tone", L("muted"));
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    const qint64 id = asInt(row.value(L("id")));
    // Its label wraps in a narrow window rather than crowding the name out.
    auto* create = new WrapButton(i18n::tr(L("cdb.createLead")), card);
    create->setObjectName(L("createLead"));
    create->setProperty("variant", L("text"));
    create->setIcon(icons::icon(L("person_add"), Token::accent));
    create->setEnabled(!m_state->importing(id));
    line->addWidget(create, 0, Qt::AlignVCenter);
    QPointer<CdbCompaniesScreen> self(this);
    onPress(create, [self, id] {
        if (self)
            spawn(self->importOne(id));
    });
    // A card can be built while its import runs, so the button is set once above and again at each
    // change. With the button as context, the connection ends when the card is deleted.
    connect(m_state, &CdbCompaniesState::changed, create, [self, create, id] {
        if (self)
            create->setEnabled(!self->m_state->importing(id));
    });
    connect(card, &ClickableRow::activated, card, [self, row] {
        if (self)
            spawn(self->openDetail(row));
    });
    return card;
}

void CdbCompaniesScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs at each show; the state ignores all calls after the first.
    m_state->open();
}

QCoro::Task<> CdbCompaniesScreen::importOne(qint64 companyId)
{
    QPointer<CdbCompaniesScreen> self(this);
    QCoro::Task<std::optional<QString>> importing = m_state->importOne(companyId);
    const std::optional<QString> message = co_await std::move(importing);
    // No message means that an import of this company was already running, so there is nothing to
    // tell.
    if (self && message)
        showSnackBar(this, *message);
}

QCoro::Task<> CdbCompaniesScreen::importSelected()
{
    QPointer<CdbCompaniesScreen> self(this);
    QCoro::Task<std::optional<QString>> importing = m_state->importSelected();
    const std::optional<QString> message = co_await std::move(importing);
    if (self && message)
        showSnackBar(this, *message);
}

// The company is taken by value because its id is read after the detail view closes, when the
// caller's row may no longer exist.
QCoro::Task<> CdbCompaniesScreen::openDetail(QJsonObject company)
{
    QPointer<CdbCompaniesScreen> self(this);
    QCoro::Task<bool> showing = showCdbCompanyDetail(this, company);
    const bool create = co_await std::move(showing);
    // False means the view was closed without asking for a lead.
    if (!self || !create)
        co_return;
    QCoro::Task<> importing = importOne(asInt(company.value(L("id"))));
    co_await std::move(importing);
}

}  // namespace orvo
