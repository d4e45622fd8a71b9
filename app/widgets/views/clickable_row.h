#pragma once

#include <QWidget>

namespace orvo {

// A row that acts like a button: a click, Enter or Space activates it; it tints its background
// while hovered or focused and shows the pointing hand. Subclasses draw their content on top
// (calling paintEvent of this class first) or hold child widgets. An activation is its page's
// flow (page_flow.h): while another press of the page is being answered the row takes none.
class ClickableRow : public QWidget {
    Q_OBJECT
public:
    explicit ClickableRow(QWidget* parent = nullptr);

    // The corner radius of the tint and its inset from the row's edges.
    void setTintShape(int radius, int inset);
    // An inactive row is plain content: no tint, no pointing hand, no focus, no activation.
    void setActive(bool active);
    bool isActive() const { return m_active; }
    // Activates the row as a press would (nothing while its page's flow runs).
    void activate();

Q_SIGNALS:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_radius = 8;
    int m_inset = 0;
    bool m_active = true;
    bool m_doubleClicked = false;
};

}  // namespace orvo
