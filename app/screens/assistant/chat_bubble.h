#pragma once

#include <QWidget>

class QVBoxLayout;

namespace orvo {

// The bubble of one message. The user's is filled with the accent colour and has its small
// corner at the bottom right; the assistant's is on the field colour with a border and its small
// corner at the bottom left; the typing bubble has four round corners. Its content goes in
// column() with 12 × 9 of inner space.
class ChatBubble : public QWidget {
    Q_OBJECT
public:
    enum class Kind { user, assistant, typing };

    explicit ChatBubble(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    QVBoxLayout* m_column;
};

}  // namespace orvo
