#pragma once

#include <QWidget>

class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace orvo {

// A row of chips that scrolls sideways when it is narrower than its chips. An arrow at each end
// that has more chips shows that it scrolls (and scrolls it a step); the wheel scrolls it too,
// and a chip that takes the keyboard focus is scrolled into view.
class ChipStrip : public QWidget {
    Q_OBJECT
public:
    explicit ChipStrip(QWidget* parent = nullptr);

    // The chips, in order (a chip is made a child of the strip's row).
    void setChips(const QList<QPushButton*>& chips);
    QScrollArea* area() const { return m_area; }
    QToolButton* backButton() const { return m_back; }
    QToolButton* forwardButton() const { return m_forward; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrollBy(int dx);
    void updateArrows();

    QScrollArea* m_area;
    QWidget* m_row;
    QHBoxLayout* m_chips;
    QToolButton* m_back;
    QToolButton* m_forward;
};

}  // namespace orvo
