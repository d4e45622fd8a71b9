#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace orvo {

class ActiveCallOverlayState;
class BusyButton;
class ElidedLabel;
class Pill;
class PulseDot;
struct CallEntry;

// The card of the call heard of last: a header band telling live incoming (green), live outgoing
// (blue) or ended (grey) with a close button; the caller, the number, the duration and status, the
// comment field and Save for those who may comment, "Open contact", and how many other calls wait.
// It draws its own shadow in a margin around the card.
class ActiveCallCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 380;
    static constexpr int kRadius = 14;
    static constexpr int kShadowMargin = 12;
    static constexpr int kPadding = 16;

    explicit ActiveCallCard(ActiveCallOverlayState& state, QWidget* parent = nullptr);

    // The entry shown (0: none).
    qint64 serial() const { return m_serial; }
    // Draws the shown entry again; the comment field is refilled only when another entry comes up,
    // so what is being typed, the cursor and the focus stay.
    void render();
    // Only what moves with time: the duration.
    void renderTime();

    QPlainTextEdit* commentField() const { return m_comment; }
    BusyButton* saveButton() const { return m_save; }
    QPushButton* openButton() const { return m_open; }
    QToolButton* closeButton() const { return m_close; }

Q_SIGNALS:
    void closeRequested(qint64 serial);
    void openContactRequested(qint64 serial);
    void saveRequested(qint64 serial);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitComment();

    ActiveCallOverlayState& m_state;
    qint64 m_serial = 0;
    QWidget* m_header;
    QLabel* m_icon;
    QLabel* m_title;
    PulseDot* m_dot;
    QLabel* m_headerStatus;
    QToolButton* m_close;
    QHBoxLayout* m_nameRow;
    ElidedLabel* m_name;
    Pill* m_badge;
    QLabel* m_number;
    QLabel* m_durationLabel;
    QLabel* m_duration;
    QLabel* m_statusLabel;
    QLabel* m_status;
    QLabel* m_commentLabel;
    QPlainTextEdit* m_comment;
    QPushButton* m_open;
    BusyButton* m_save;
    QWidget* m_buttons;
    QLabel* m_more;
    // 0 incoming, 1 outgoing, 2 ended: the header's colours.
    int m_tone = 0;
};

}  // namespace orvo
