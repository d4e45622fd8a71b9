#pragma once

#include "models/tasks.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QCheckBox;
class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace orvo {

class Chip;
class TaskFormState;

// A date-and-time box of the task form: the value or the hint, a calendar icon when empty, a
// clear button when set; a click asks for a day, then a time.
class TaskDateField : public QWidget {
    Q_OBJECT
public:
    TaskDateField(const QString& objectName, QWidget* parent = nullptr);
    void setValue(const std::optional<QDateTime>& value);
    QPushButton* pickButton() const { return m_pick; }
    QToolButton* clearButton() const { return m_clear; }

Q_SIGNALS:
    void pickRequested();
    void cleared();

private:
    QPushButton* m_pick;
    QToolButton* m_clear;
};

// The task form sheet's content: create with no task, edit with one. Closes its dialog with
// true after a successful save.
class TaskFormView : public QWidget {
    Q_OBJECT
public:
    explicit TaskFormView(std::optional<TaskItem> task, QWidget* parent = nullptr);

    TaskFormState* state() const { return m_state; }
    [[nodiscard]] QCoro::Task<> save();

    // The narrowest sheet with its choices in pairs.
    static constexpr int kPairWidth = 520;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCells();
    [[nodiscard]] QCoro::Task<> pickInto(bool due);
    void render();
    void fillChoices();

    TaskFormState* m_state;
    QGridLayout* m_grid;
    QBoxLayout* m_chipRow;
    QBoxLayout* m_buttonRow;
    QList<QWidget*> m_cells;
    int m_perRow = 0;
    QLineEdit* m_title;
    QPlainTextEdit* m_description;
    QComboBox* m_priority;
    QComboBox* m_status;
    TaskDateField* m_due;
    QComboBox* m_assignee;
    QComboBox* m_related;
    TaskDateField* m_reminder;
    Chip* m_bell;
    Chip* m_sms;
    Chip* m_email;
    QPushButton* m_cancel;
    QPushButton* m_save;
};

// Opens the form over the window of `context`; true when it saved.
[[nodiscard]] QCoro::Task<bool> showTaskForm(QWidget* context, std::optional<TaskItem> task);

}  // namespace orvo
