/*
 * Shows one customer under a title bar, with a tab bar and a body that switches between spinner,
 * error text and tab pages. The state loads the data and signals each change; render() reads the
 * state anew and picks the body page, and buildTabs() creates the seven views once a customer is
 * there. Refresh, retry and a saved edit all lead back to the state's reload, which drops the
 * views and has them built again. Tab keys, tab bar and views are matched by index only.
 */
#include "screens/sales/customer_detail_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/contacts/contact_form_screen.h"
#include "screens/sales/communications_tab.h"
#include "screens/sales/customer_detail_state.h"
#include "screens/sales/customer_detail_tabs.h"
#include "screens/sales/customer_page_parts.h"
#include "screens/shell/pushed_pages.h"
#include "state/app_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/back_button.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/page_flow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

#define L QStringLiteral

// One editor is shared by all pages of the program. Being a local static, it is created on first
// use, so setContactEditor() may be called at any time before or after a page exists.
ContactEditor& contactEditor()
{
    static ContactEditor editor = [](QWidget* context, Contact contact) {
        return openContactForm(context, std::move(contact));
    };
    return editor;
}

// The order is binding: relabel() finds a tab's key by its index, and buildTabs() lists the views
// in the same order. Keys are stored instead of texts, so they can be translated again after a
// language change.
const char* const kTabKeys[] = {"cust.overview",           "nav.customers.requests",     "nav.customers.orders",
                                "nav.customers.deliveries", "nav.customers.transactions", "cust.communications",
                                "nav.company.activity"};

}  // namespace

void CustomerDetailScreen::setContactEditor(ContactEditor editor)
{
    // An open page works out its edit button's visibility in render(), so it follows a change here
    // at the next state signal; edit() reads the new editor at once.
    contactEditor() = std::move(editor);
}

CustomerDetailScreen::CustomerDetailScreen(qint64 contactId, QWidget* parent)
    : QWidget(parent), m_state(new CustomerDetailState(contactId, this))
{
    setObjectName(L("customerDetailScreen"));
    setProperty("surface", L("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(8);
    m_back = new BackButton(this);
    bar->addWidget(m_back);
    m_title = ui::plainLabel(QString(), this);
    m_title->setObjectName(L("customerTitle"));
    m_title->setProperty("textStyle", L("appBarTitle"));
    // The ignored width hint keeps a long customer name from forcing the window wider; the label
    // takes whatever the buttons leave.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(m_title, 1);
    m_edit = customer_page::iconButton(L("edit"), L("customerEdit"), this);
    bar->addWidget(m_edit);
    m_refresh = customer_page::iconButton(L("refresh"), L("customerRefresh"), this);
    bar->addWidget(m_refresh);
    column->addLayout(bar);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(L("customerTabs"));
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setDrawBase(false);
    for (const char* key : kTabKeys)
        m_tabs->addTab(i18n::tr(QString::fromLatin1(key)));
    column->addWidget(m_tabs);

    auto* bodyHost = new QWidget(this);
    m_body = new QStackedLayout(bodyHost);
    // The order in which pages join this stack fixes the numbers render() uses: 0 spinner, 1
    // error, 2 tab pages.
    m_body->addWidget(customer_page::centredSpinner(bodyHost));
    auto* errorBox = new QWidget(bodyHost);
    auto* errorLayout = new QVBoxLayout(errorBox);
    errorLayout->addStretch(1);
    m_error = ui::plainLabel(QString(), errorBox);
    m_error->setObjectName(L("customerError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    errorLayout->addWidget(m_error);
    m_retry = new QPushButton(errorBox);
    m_retry->setObjectName(L("customerRetry"));
    errorLayout->addWidget(m_retry, 0, Qt::AlignHCenter);
    errorLayout->addStretch(1);
    m_body->addWidget(errorBox);
    m_pagesHost = new QWidget(bodyHost);
    m_pages = new QStackedLayout(m_pagesHost);
    m_body->addWidget(m_pagesHost);
    // The narrow window holds the tab shown, not the widest of the seven.
    ui::sizeStackToCurrentPage(m_body);
    column->addWidget(bodyHost, 1);

    connect(m_back, &BackButton::backRequested, this, [this] { closePage(this); });
    connect(m_refresh, &QToolButton::clicked, m_state, &CustomerDetailState::reload);
    connect(m_retry, &QPushButton::clicked, m_state, &CustomerDetailState::reload);
    onPress(m_edit, [this] { spawn(edit()); });
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // The tab bar has its tabs from the start, but the page stack is empty until the first
        // load. A change in that time is skipped here and picked up by buildTabs(), which reads
        // the bar's current index.
        if (index >= 0 && index < m_pages->count())
            m_pages->setCurrentIndex(index);
    });
    connect(m_state, &CustomerDetailState::changed, this, &CustomerDetailScreen::render);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &CustomerDetailScreen::relabel);
    // The texts and the first picture are set before loading starts, and the signals are connected
    // before that, so the change announced by reload() already reaches render().
    relabel();
    render();
    m_state->reload();
}

QWidget* CustomerDetailScreen::tabView(int index) const
{
    // The list is empty during a reload too, so callers must expect nullptr then as well as for an
    // index out of range.
    return index >= 0 && index < m_views.size() ? m_views.at(index) : nullptr;
}

void CustomerDetailScreen::relabel()
{
    m_edit->setToolTip(i18n::tr(L("common.edit")));
    m_edit->setAccessibleName(i18n::tr(L("common.edit")));
    m_refresh->setToolTip(i18n::tr(L("common.refresh")));
    m_refresh->setAccessibleName(i18n::tr(L("common.refresh")));
    m_retry->setText(i18n::tr(L("common.retry")));
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->setTabText(i, i18n::tr(QString::fromLatin1(kTabKeys[i])));
}

// Safe to call repeatedly: it derives everything from the state. Loading is tested first, then the
// error, and only then are tabs built. The state keeps its last customer during a reload, so title
// and tab bar stay in place while the spinner shows.
void CustomerDetailScreen::render()
{
    const std::optional<Contact>& customer = m_state->customer();
    m_title->setText(customer ? customer->fullName() : QString());
    m_edit->setVisible(customer && contactEditor() && AppState::instance().can(L("customers.edit")));
    m_tabs->setVisible(customer.has_value());
    if (m_state->loading()) {
        // A reload drops the tab views; they are made anew from its answers.
        for (QWidget* view : std::as_const(m_views))
            view->deleteLater();
        m_views.clear();
        m_body->setCurrentIndex(0);
        return;
    }
    if (m_state->error()) {
        m_error->setText(*m_state->error());
        m_body->setCurrentIndex(1);
        return;
    }
    buildTabs();
    m_body->setCurrentIndex(2);
}

void CustomerDetailScreen::buildTabs()
{
    // Views that already exist are kept, so a further render() without a reload does not reset
    // what the user has open. The customer test also covers the dereference below.
    if (!m_views.isEmpty() || !m_state->customer())
        return;
    const qint64 id = m_state->contactId();
    // Seven views for the seven entries of kTabKeys, in the same order; a tab added to one must be
    // added to the other. The four record tabs differ only in their endpoint.
    m_views = {new CustomerOverviewTab(*m_state->customer(), m_state->summary(), m_state->definitions(), m_pagesHost),
               customerRecordTab(L("/customer-interactions/requests"), id, m_pagesHost),
               customerRecordTab(L("/customer-interactions/orders"), id, m_pagesHost),
               customerRecordTab(L("/customer-interactions/deliveries"), id, m_pagesHost),
               customerRecordTab(L("/customer-interactions/transactions"), id, m_pagesHost),
               new CommunicationsTab(id, m_pagesHost),
               customerActivityTab(id, m_pagesHost)};
    for (QWidget* view : std::as_const(m_views))
        m_pages->addWidget(view);
    // A reload keeps the tab the user was on.
    m_pages->setCurrentIndex(qMax(0, m_tabs->currentIndex()));
    ui::sizeStackToCurrentPage(m_pages);
}

QCoro::Task<> CustomerDetailScreen::edit()
{
    // The conditions are tested again because edit() is public and can be called without the
    // button, for instance before the customer has loaded.
    if (!m_state->customer() || !contactEditor())
        co_return;
    QPointer<CustomerDetailScreen> self(this);
    QCoro::Task<bool> form = contactEditor()(this, *m_state->customer());
    const bool saved = co_await std::move(form);
    // The page may be closed while the form is open, hence the guarded pointer. A form left
    // without saving causes no reload, so the tabs stay as they are.
    if (self && saved)
        m_state->reload();
}

QCoro::Task<> openCustomerDetail(QWidget* context, qint64 contactId)
{
    // The id is captured by value, so the builder does not depend on this function's frame. The
    // page needs nothing from the pushed page it is given, as its own back button closes it.
    PageBuilder build = [contactId](PushedPage&) -> QWidget* { return new CustomerDetailScreen(contactId); };
    QCoro::Task<> shown = pushOwnHeaderPage(context, std::move(build));
    co_await std::move(shown);
}

}  // namespace orvo
