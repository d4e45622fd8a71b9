#pragma once
// The AI reply rules of one channel account, as a sheet: a header with the account's name and
// "New Rule", then the rules as cards (name, a "Disabled" chip, edit and delete, the description
// and the start of the instructions). The rule dialog saves from inside; a save or a delete
// reloads the list.
#include "utils/flow_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace orvo {

class LoadStateView;
class RulesSheetState;

class RulesSheet : public QWidget {
    Q_OBJECT
public:
    RulesSheet(qint64 accountId, const QString& accountName, QWidget* parent = nullptr);

    RulesSheetState* state() const { return m_state; }
    QPushButton* newButton() const { return m_new; }

    // Opens the rule dialog for `rule` (a new rule without one); a save reloads the list.
    [[nodiscard]] QCoro::Task<> edit(std::optional<QJsonObject> rule);
    [[nodiscard]] QCoro::Task<> confirmDelete(QJsonObject rule);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    QWidget* card(const QJsonObject& rule);

    RulesSheetState* m_state;
    FlowGuard m_flows;  // a rule's form, a rule's delete
    QPushButton* m_new;
    QBoxLayout* m_head;
    QStackedLayout* m_stack;
    LoadStateView* m_loadState;
    QScrollArea* m_scroll;
    QVBoxLayout* m_cards;
    QList<QJsonObject> m_shown;
};

}  // namespace orvo
