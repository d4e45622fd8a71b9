#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace orvo {

class AutomationDetailState;

// A read-only summary of a rule: name, description, trigger, condition (compact), and one line
// per action. The AI edit chat shows it as its preview.
QWidget* automationPreview(const QJsonObject& rule, QWidget* parent = nullptr);

// One automation rule in a modal sheet: a header with the name, status and the actions the user
// may take, then four cards (trigger with the schedule editor, condition with the field mapper,
// the actions' message editors, recent runs). It loads the rule when first shown.
class AutomationDetailSheet : public QWidget {
    Q_OBJECT
public:
    explicit AutomationDetailSheet(qint64 automationId, QWidget* parent = nullptr);

    AutomationDetailState* state() const { return m_state; }
    // The AI edit chat of the rule; the rule is loaded again when it closes.
    [[nodiscard]] QCoro::Task<> openAiEdit();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    QWidget* header(const QJsonObject& rule, QWidget* parent);
    QWidget* cards(const QJsonObject& rule, QWidget* parent);

    AutomationDetailState* m_state;
    QVBoxLayout* m_column;
    QWidget* m_body = nullptr;
    bool m_started = false;
    bool m_narrow = false;  // the header's buttons go under the name
};

}  // namespace orvo
