#pragma once

#include "widgets/editors/comm_log_state.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace orvo {

class ElidedComboBox;
class FieldBox;
class Spinner;

// The form that records one communication with a contact: direction and channel, for a
// scheduled action its time and the workers to notify, subject, details and attachments. A save
// the server accepts closes the enclosing dialog with true; a failure keeps everything typed.
class CommLogSheet : public QWidget {
    Q_OBJECT
public:
    explicit CommLogSheet(qint64 contactId, QWidget* parent = nullptr);

    CommLogState* state() const { return m_state; }

    [[nodiscard]] QCoro::Task<> pickScheduledAt();
    [[nodiscard]] QCoro::Task<> pickFiles();

private:
    void render();
    void relabel();
    void renderWorkers();
    void renderFiles();

    CommLogState* m_state;
    QLabel* m_title;
    QLabel* m_directionLabel;
    QLabel* m_channelLabel;
    ElidedComboBox* m_direction;
    ElidedComboBox* m_channel;
    QWidget* m_scheduledBox;
    QLabel* m_whenLabel;
    FieldBox* m_when;
    QLabel* m_whenText;
    QCheckBox* m_notifyAll;
    QWidget* m_workersBox;
    QLabel* m_workersCaption;
    QVBoxLayout* m_workersSlot;
    QWidget* m_workers = nullptr;
    QStringList m_workersShown;  // the team the list was made for: "id:name"
    QLabel* m_subjectLabel;
    QLineEdit* m_subject;
    QLabel* m_detailsLabel;
    QPlainTextEdit* m_details;
    QPushButton* m_attach;
    QVBoxLayout* m_filesSlot;
    QWidget* m_filesView = nullptr;
    QPushButton* m_save;
    Spinner* m_saveSpinner;
};

// Opens the sheet over the window of `context`; true when the communication was saved.
[[nodiscard]] QCoro::Task<bool> openCommLogSheet(QWidget* context, qint64 contactId);

}  // namespace orvo
