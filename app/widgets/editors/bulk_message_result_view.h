#pragma once

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace orvo {

class BulkMessageState;

// How a bulk send ended: the failure's text, or the headline with its icon, the sent / failed /
// total figures, the progress of a running e-mail job, the failed recipients; then Close.
class BulkMessageResultView : public QWidget {
    Q_OBJECT
public:
    explicit BulkMessageResultView(BulkMessageState* state, QWidget* parent = nullptr);

    // Made again from the state: the view is small and changes as a whole with each job poll.
    void render();

    // Close stays the same button through every change, so the keyboard focus stays on it.
    QPushButton* closeButton() const { return m_close; }

private:
    QWidget* makeContent();
    QWidget* makeFailures(QWidget* parent);

    BulkMessageState* m_state;
    QVBoxLayout* m_contentSlot;
    QWidget* m_content = nullptr;
    QPushButton* m_close;
};

}  // namespace orvo
