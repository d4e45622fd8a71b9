#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace orvo {

class CommunicationsState;

// Everything exchanged with one contact, newest first: logged communications and social
// messages, with their filters. Loads when first shown; F5 reloads (the pull-down gesture).
class CommunicationsTab : public QWidget {
    Q_OBJECT
public:
    explicit CommunicationsTab(qint64 contactId, QWidget* parent = nullptr);

    CommunicationsState* state() const { return m_state; }

    // The actions of the controls, reachable by tests.
    [[nodiscard]] QCoro::Task<> addLog();
    [[nodiscard]] QCoro::Task<> pickDay();
    [[nodiscard]] QCoro::Task<> deleteEntry(qint64 id);
    [[nodiscard]] QCoro::Task<> saveFile(QString path, QString suggestedName, QString fallback);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kStackedBelow = 720;

    void relabel();
    void render();
    void fillFilters();

    CommunicationsState* m_state;
    bool m_started = false;
    QToolButton* m_refresh;
    QPushButton* m_addLog;
    QBoxLayout* m_filters;
    QLineEdit* m_search;
    QComboBox* m_channel;
    QComboBox* m_direction;
    QPushButton* m_day;
    QToolButton* m_clearDay;
    QStackedLayout* m_body;
    QLabel* m_message;
    QScrollArea* m_scroll;
    QWidget* m_list = nullptr;
};

}  // namespace orvo
