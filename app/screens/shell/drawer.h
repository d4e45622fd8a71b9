#pragma once

#include <QPointer>
#include <QWidget>

namespace orvo {

class Sidebar;

// The narrow window's sidebar: a 250-wide panel over the left of the shell with a dimming barrier
// over the rest. Escape or a click on the barrier closes it; while open the keyboard stays in it.
class Drawer : public QWidget {
    Q_OBJECT
public:
    // Covers `area` (following its size); holds `sidebar` from now on.
    Drawer(Sidebar* sidebar, QWidget* area);

    static constexpr int kWidth = 250;

    Sidebar* sidebar() const { return m_sidebar; }
    bool isOpen() const { return isVisible(); }
    void open();
    void close();

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void place();

    Sidebar* m_sidebar;
    QPointer<QWidget> m_focusBefore;
};

}  // namespace orvo
