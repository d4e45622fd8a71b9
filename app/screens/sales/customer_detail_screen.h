#pragma once

#include "models/contacts.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QStackedLayout;
class QTabBar;
class QToolButton;

namespace orvo {

class BackButton;
class CustomerDetailState;

// Opens the contact form for `contact` over `context`; true when it saved.
using ContactEditor = std::function<QCoro::Task<bool>(QWidget* context, Contact contact)>;

// The full page of one customer: a title bar (name, edit, refresh) and seven tabs: overview,
// requests, orders, deliveries, payments, communications and activity. Everything but the
// contact id is loaded by the page itself; the tab lists load when first shown.
class CustomerDetailScreen : public QWidget {
    Q_OBJECT
public:
    explicit CustomerDetailScreen(qint64 contactId, QWidget* parent = nullptr);

    CustomerDetailState* state() const { return m_state; }
    QTabBar* tabBar() const { return m_tabs; }
    // The view of tab `index` (0 overview ... 6 activity); nullptr before the first load.
    QWidget* tabView(int index) const;

    // The contact form the edit button opens (the program's contact form unless replaced, as
    // tests do). Without one the button stays hidden.
    static void setContactEditor(ContactEditor editor);

    [[nodiscard]] QCoro::Task<> edit();

private:
    void relabel();
    void render();
    void buildTabs();

    CustomerDetailState* m_state;
    BackButton* m_back;
    QLabel* m_title;
    QToolButton* m_edit;
    QToolButton* m_refresh;
    QTabBar* m_tabs;
    QStackedLayout* m_body;
    QLabel* m_error;
    QPushButton* m_retry;
    QStackedLayout* m_pages;
    QWidget* m_pagesHost;
    QList<QWidget*> m_views;
};

// Pushes the page over the window of `context` and completes when the user goes back.
[[nodiscard]] QCoro::Task<> openCustomerDetail(QWidget* context, qint64 contactId);

}  // namespace orvo
