#pragma once

#include "screens/comms/email_accounts_state.h"
#include "widgets/list/json_rows_model.h"
#include "widgets/list/table_card.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QStackedLayout;
class QToolButton;

namespace orvo {

class BackButton;
class ElidedLabel;
class LoadStateView;
class ResponsiveTable;

// The administration page of the company's mailboxes, pushed as a full page over the current
// one with its own title bar and back button (the shell's page header is not shown): the
// accounts with their connection state and AI processing as a table, or as cards in a narrow
// window; adding, editing, a connection test, deleting, each mailbox's AI rules and the way to
// the inbox, each as the user's rights allow. The refresh button and F5 load it again.
//
//     QCoro::Task<> shown = pushOwnHeaderPage(this, [](PushedPage&) -> QWidget* { return new EmailAccountsScreen; });
//     co_await std::move(shown);   // the user went back
class EmailAccountsScreen : public QWidget {
    Q_OBJECT
public:
    explicit EmailAccountsScreen(QWidget* parent = nullptr);

    EmailAccountsState* state() const { return m_state; }
    ResponsiveTable* table() const { return m_table; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* inboxButton() const { return m_inbox; }

    // Opens the account form for `account` (its record is loaded first), or for a new account.
    [[nodiscard]] QCoro::Task<> openForm(std::optional<QJsonObject> account);
    [[nodiscard]] QCoro::Task<> runTest(QJsonObject account);
    [[nodiscard]] QCoro::Task<> confirmDelete(QJsonObject account);
    [[nodiscard]] QCoro::Task<> openRules(QJsonObject account);
    [[nodiscard]] QCoro::Task<> openInbox();
    // The entries of a card's menu ("edit", "rules", "test", "delete"), as the rights allow.
    static QStringList menuEntries(const EmailAccountRights& rights);
    // Runs a card menu entry for `account`.
    void runEntry(const QString& entry, const QJsonObject& account);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void relabel();
    void renderRights();
    QList<TableColumnDef> columns() const;
    QWidget* accountCard(const QJsonObject& account, QWidget* parent);
    void openMenu(const QJsonObject& account, QPoint at);

    EmailAccountsState* m_state;
    EmailAccountRights m_rights;
    BackButton* m_back;
    ElidedLabel* m_title;
    QToolButton* m_refresh;
    QStackedLayout* m_stack;
    LoadStateView* m_loadState;
    QWidget* m_content;
    QBoxLayout* m_head;
    QLabel* m_subtitle;
    QPushButton* m_inbox;
    QPushButton* m_add;
    TableCard m_list;
    ResponsiveTable* m_table;
};

}  // namespace orvo
