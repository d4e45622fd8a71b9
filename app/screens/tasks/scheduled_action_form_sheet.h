#pragma once

#include "screens/tasks/scheduled_action_form_state.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace orvo {

class BusyButton;
class ElidedButton;
class ElidedLabel;
class FieldBox;

// The form that plans a scheduled action for a customer, or edits one: the customer (new actions
// only; a preset one can be changed), title, message, channel, time, status (edits only) and the
// workers to remind. A save the server accepts closes the enclosing dialog with true; a refusal
// keeps everything typed.
class ScheduledActionFormSheet : public QWidget {
    Q_OBJECT
public:
    ScheduledActionFormSheet(std::optional<ScheduledAction> action, std::optional<PickedContact> presetContact,
                             QWidget* parent = nullptr);

    ScheduledActionFormState* state() const { return m_state; }

    [[nodiscard]] QCoro::Task<> pickCustomer();
    [[nodiscard]] QCoro::Task<> pickSchedule();
    [[nodiscard]] QCoro::Task<> save();

private:
    void relabel();
    void render();
    void renderWorkers();

    ScheduledActionFormState* m_state;
    QLabel* m_heading;
    ElidedButton* m_customer = nullptr;
    QLabel* m_titleLabel;
    QLineEdit* m_title;
    QLabel* m_bodyLabel;
    QPlainTextEdit* m_body;
    QLabel* m_channelLabel;
    QComboBox* m_channel;
    FieldBox* m_when;
    QLabel* m_whenText;
    QLabel* m_statusLabel = nullptr;
    QComboBox* m_status = nullptr;
    QCheckBox* m_notifyAll;
    QWidget* m_workers;
    QStringList m_workersShown;  // the team the chips were made for: "id:name"
    BusyButton* m_save;
};

// Shows the form in the common modal; true once it saved, false when it was closed otherwise.
[[nodiscard]] QCoro::Task<bool> showScheduledActionForm(QWidget* context, std::optional<ScheduledAction> action,
                                                        std::optional<PickedContact> presetContact);

}  // namespace orvo
