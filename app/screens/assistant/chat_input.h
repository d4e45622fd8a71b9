#pragma once

#include <QPlainTextEdit>

namespace orvo {

// The message input: one to four lines high (it grows with its text and scrolls beyond four).
// Enter sends; Shift+Enter starts a new line.
class ChatInput : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 4;

    explicit ChatInput(QWidget* parent = nullptr);

    // The lines the text takes at the current width, and those of them shown (at most kMaxLines).
    int textLines() const;
    int shownLines() const;
    // Takes the height of shownLines() (after a change of the text made with signals blocked).
    void fitHeight();

Q_SIGNALS:
    void submitted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
};

}  // namespace orvo
