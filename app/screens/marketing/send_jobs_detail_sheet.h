#pragma once

#include "screens/marketing/send_jobs_detail_state.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace orvo {

class WrapButton;
class FlowLayout;
class JobProgressBar;
class LoadStateView;
class Pill;

// One bulk-send job in the common modal sheet: its title, status and id; sender, account, author
// and creation time; the counts and the progress bar; the recipients by status; the job's error;
// the actions that fit it; and its recipients 50 a page with a status selector. While the job is
// queued or running the sheet refreshes itself every 5 s. Each part is rebuilt only when its own
// data changed, so the scroll position and the focused control stay through a refresh.
class JobDetailSheet : public QWidget {
    Q_OBJECT
public:
    explicit JobDetailSheet(JobSheetDef def, realtime::Clock* clock = nullptr, QWidget* parent = nullptr);

    JobDetailSheetState* state() const { return m_state; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildJobPart(QVBoxLayout* column);
    void buildRecipientsPart(QVBoxLayout* column);
    void renderJob();
    void renderMeta(const QJsonObject& job);
    void renderBreakdown();
    void renderActions();
    void renderRecipients();
    void relabel();
    WrapButton* actionButton(send_jobs::JobAction action, QWidget* parent);

    JobDetailSheetState* m_state;
    QStackedWidget* m_stack;
    LoadStateView* m_jobLoad;
    QWidget* m_content;

    QHBoxLayout* m_headerLine = nullptr;
    QHBoxLayout* m_badgeLine = nullptr;
    QWidget* m_badges = nullptr;
    bool m_narrow = false;
    QLabel* m_title = nullptr;
    QWidget* m_pillSlot = nullptr;
    Pill* m_pill = nullptr;
    QLabel* m_id = nullptr;
    QGridLayout* m_meta = nullptr;
    QList<QPair<QString, QString>> m_metaShown;
    QLabel* m_counts = nullptr;
    QLabel* m_percent = nullptr;
    JobProgressBar* m_bar = nullptr;
    QWidget* m_breakdownBox = nullptr;
    FlowLayout* m_breakdownFlow = nullptr;
    QList<QPair<QString, qint64>> m_breakdownShown;
    bool m_breakdownRendered = false;
    QLabel* m_errorBox = nullptr;
    QWidget* m_actionsBox = nullptr;
    FlowLayout* m_actionsFlow = nullptr;
    QList<QPair<send_jobs::JobAction, WrapButton*>> m_actionButtons;

    QLabel* m_recipientsTitle = nullptr;
    QComboBox* m_statusBox = nullptr;
    LoadStateView* m_recipientsLoad = nullptr;
    QWidget* m_recipientRows = nullptr;
    QVBoxLayout* m_recipientColumn = nullptr;
    QWidget* m_pager = nullptr;
    QToolButton* m_previous = nullptr;
    QLabel* m_pageLabel = nullptr;
    QToolButton* m_next = nullptr;
};

}  // namespace orvo
