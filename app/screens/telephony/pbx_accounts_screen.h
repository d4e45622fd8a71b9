#pragma once

#include "screens/telephony/pbx_accounts_state.h"
#include "widgets/list/json_rows_model.h"
#include "widgets/list/table_card.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace orvo {

class BackButton;
class ElidedLabel;
class LoadStateView;
class ResponsiveTable;

// The administration page of the company's PBX accounts and the AI rules of their calls, pushed as
// a full page over the current one with its own title bar and back button (the shell's page header
// is not shown): the accounts with their webhook address (copied), connection state, AI and last
// event as a table, or as cards below 760 pixels; the rules as cards. Adding, editing and deleting
// take "integrations.manage"; without it the webhook address shows its secret masked. The refresh
// button and F5 load it again.
//
//     QCoro::Task<> shown = pushOwnHeaderPage(this, [](PushedPage&) -> QWidget* { return new PbxAccountsScreen; });
//     co_await std::move(shown);   // the user went back
class PbxAccountsScreen : public QWidget {
    Q_OBJECT
public:
    explicit PbxAccountsScreen(QWidget* parent = nullptr);

    PbxAccountsState* state() const { return m_state; }
    ResponsiveTable* table() const { return m_table; }
    QPushButton* addAccountButton() const { return m_addAccount; }
    QPushButton* newRuleButton() const { return m_newRule; }

    // The address the page shows for `account`: whole for a manager, its secret masked otherwise.
    static QString shownWebhookUrl(const QJsonObject& account, bool manage);

    [[nodiscard]] QCoro::Task<> openAccountForm(std::optional<QJsonObject> account);
    [[nodiscard]] QCoro::Task<> openRuleForm(std::optional<QJsonObject> rule);
    [[nodiscard]] QCoro::Task<> confirmDeleteAccount(QJsonObject account);
    [[nodiscard]] QCoro::Task<> confirmDeleteRule(QJsonObject rule);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void relabel();
    void renderRights();
    void renderRules();
    QList<TableColumnDef> columns() const;
    QWidget* accountCard(const QJsonObject& account, QWidget* parent);
    QWidget* webhookBox(const QJsonObject& account, QWidget* parent, qreal fontSize);
    QWidget* ruleCard(const QJsonObject& rule, QWidget* parent);
    void openMenu(const QJsonObject& account, QPoint at);

    PbxAccountsState* m_state;
    bool m_manage = false;
    BackButton* m_back;
    ElidedLabel* m_title;
    QToolButton* m_refresh;
    QStackedLayout* m_stack;
    LoadStateView* m_loadState;
    // The header, the accounts and the rules scroll as one page.
    QScrollArea* m_scroll;
    QWidget* m_content;
    QBoxLayout* m_head;
    QLabel* m_subtitle;
    QPushButton* m_addAccount;
    TableCard m_accounts;
    ResponsiveTable* m_table;
    // The rules' title and their New Rule button: side by side, or the button under the title
    // when the page is narrow.
    QBoxLayout* m_rulesHead;
    QLabel* m_rulesTitle;
    QPushButton* m_newRule;
    QWidget* m_rulesBox;
    QVBoxLayout* m_rulesList;
};

}  // namespace orvo
