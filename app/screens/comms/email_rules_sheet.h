#pragma once

// The AI rules of one mailbox, in a dialog: the title with the mailbox's name, "New Rule" for a
// manager, one card per rule (name, "Disabled" when off, instructions; edit and delete for a
// manager), and Close. The rule form opens over it and saves from inside its own dialog; every
// change that went through reloads the list.

#include "screens/comms/email_rules_state.h"
#include "utils/flow_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

#include <optional>

class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace orvo {

class LoadStateView;

class EmailRulesSheet : public QWidget {
    Q_OBJECT
public:
    EmailRulesSheet(qint64 accountId, QString accountLabel, bool canManage, QWidget* parent = nullptr);

    EmailRulesState* state() const { return m_state; }
    QPushButton* newButton() const { return m_new; }
    QPushButton* closeButton() const { return m_close; }

    [[nodiscard]] QCoro::Task<> openForm(std::optional<QJsonObject> rule);
    [[nodiscard]] QCoro::Task<> confirmDelete(qint64 id);

private:
    void render();
    QWidget* ruleCard(const QJsonObject& rule);

    EmailRulesState* m_state;
    FlowGuard m_flows;  // a rule's form, a rule's delete
    QPushButton* m_new = nullptr;
    QPushButton* m_close;
    QStackedLayout* m_stack;
    LoadStateView* m_loadState;
    QWidget* m_list;
    QVBoxLayout* m_cards;
};

// Opens the rules of a mailbox over the window of `context`.
[[nodiscard]] QCoro::Task<> showEmailRules(QWidget* context, qint64 accountId, QString accountLabel, bool canManage);

}  // namespace orvo
