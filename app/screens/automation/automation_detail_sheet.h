#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <memory>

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
//
// The sheet is built once the rule is there; every later answer (the runs, the fields, a saved
// action, a reload, a change of the rights) redraws only the part it changed, so the scroll
// position, the open runs and the control being typed in stay as they are.
class AutomationDetailSheet : public QWidget {
    Q_OBJECT
public:
    explicit AutomationDetailSheet(qint64 automationId, QWidget* parent = nullptr);
    ~AutomationDetailSheet() override;

    AutomationDetailState* state() const { return m_state; }
    // The AI edit chat of the rule; the rule is loaded again when it closes.
    [[nodiscard]] QCoro::Task<> openAiEdit();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Parts;

    void render();
    void relabel();
    void build();
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildCards(QWidget* parent);
    void renderHeader(const QJsonObject& rule);
    void renderTrigger(const QJsonObject& rule);
    void renderCondition(const QJsonObject& rule);
    void renderActions(const QJsonObject& rule);
    void placeHeaderButtons();

    AutomationDetailState* m_state;
    QVBoxLayout* m_column;
    std::unique_ptr<Parts> m_parts;
    bool m_started = false;
    bool m_narrow = false;  // the header's buttons go under the name
};

}  // namespace orvo
