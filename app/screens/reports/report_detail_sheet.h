#pragma once

#include <QCoroTask>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace orvo {

class ElidedLabel;
class LoadingBar;
class LoadStateView;
class ReportDetailState;

// One saved report in a sheet 90 % of the window high: its name and description with the
// header's buttons (refresh, AI edit and schedules by right, share, delete by right, close), the
// line of the last run, and the run's blocks; a thin bar over the blocks while a refresh runs.
// It reads the report and runs it when first shown.
class ReportDetailSheet : public QWidget {
    Q_OBJECT
public:
    explicit ReportDetailSheet(qint64 reportId, QWidget* parent = nullptr);

    ReportDetailState* state() const { return m_state; }
    // The AI edit chat of the report; the report is read and run again when it closes.
    [[nodiscard]] QCoro::Task<> openAiEdit();
    // The schedules sheet of the report; nothing reloads when it closes.
    [[nodiscard]] QCoro::Task<> openSchedules();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void renderBlocks();
    void renderRights();
    void relabel();
    void placeButtons();

    ReportDetailState* m_state;
    QHBoxLayout* m_topLine;
    QHBoxLayout* m_underLine;
    ElidedLabel* m_name;
    ElidedLabel* m_description;
    QWidget* m_buttons;
    QToolButton* m_refresh;
    QToolButton* m_aiEdit;
    QToolButton* m_schedules;
    QToolButton* m_share;
    QToolButton* m_delete;
    QToolButton* m_close;
    QLabel* m_runLine;
    QStackedWidget* m_body;
    LoadStateView* m_loadState;
    QScrollArea* m_scroll;
    LoadingBar* m_bar;
    QVBoxLayout* m_blocksColumn;
    QWidget* m_blocks = nullptr;
    bool m_started = false;
    bool m_narrow = false;
};

}  // namespace orvo
