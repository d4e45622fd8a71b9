#pragma once

// The dialog that follows one execution of a change batch: every item of the batch with its
// status, and the summary once the answer is in. It never closes by itself; closing it early does
// not stop the execution.

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace orvo {

class ExecRun;

class ExecDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 520;

    explicit ExecDialog(ExecRun* run, QWidget* parent = nullptr);

private:
    void render();

    QPointer<ExecRun> m_run;
    QVBoxLayout* m_rows;
    QLabel* m_summary;
};

// Shows the dialog for `run` over the window of `context` (a click beside it does not close it);
// completes when the user has closed it.
[[nodiscard]] QCoro::Task<> showExecDialog(QWidget* context, QPointer<ExecRun> run);

}  // namespace orvo
