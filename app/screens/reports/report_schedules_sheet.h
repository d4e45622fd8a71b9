#pragma once

#include <QJsonObject>
#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace orvo {

class LoadStateView;
class ReportSchedulesState;
class WrapCheckBox;

// The mailing schedules of one report in a sheet: the schedules (a spinner until the first list
// comes, each with its delete button), and under a divider the form that adds one (frequency,
// hour, weekday or day of month, the recipients ticked among the company's users, Add). A load
// redraws the entries and, when the users changed, the recipients; the form keeps its values.
class ReportSchedulesSheet : public QWidget {
    Q_OBJECT
public:
    explicit ReportSchedulesSheet(qint64 reportId, QWidget* parent = nullptr);

    ReportSchedulesState* state() const { return m_state; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void renderSchedules();
    void renderUsers();
    void renderForm();
    void fillCombos();
    QWidget* entry(const QJsonObject& schedule, QWidget* parent);

    ReportSchedulesState* m_state;
    LoadStateView* m_loading;
    QLabel* m_none;
    QScrollArea* m_entriesScroll;
    QVBoxLayout* m_entriesColumn;
    QWidget* m_entries = nullptr;
    QComboBox* m_frequency;
    QComboBox* m_hour;
    QWidget* m_weekdayField;
    QComboBox* m_weekday;
    QWidget* m_monthDayField;
    QComboBox* m_monthDay;
    QScrollArea* m_usersScroll;
    QVBoxLayout* m_usersColumn;
    QWidget* m_usersList = nullptr;
    QList<WrapCheckBox*> m_ticks;
    QList<QJsonObject> m_usersShown;
    QPushButton* m_add;
    bool m_started = false;
};

}  // namespace orvo
