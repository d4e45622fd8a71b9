#pragma once

#include <QPoint>
#include <QWidget>

namespace orvo::runner {

// The program's one window: no native title bar (the library draws its own), resizable from its
// edges, and with a close that the library may intercept.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    void setPreventClose(bool prevent) { m_preventClose = prevent; }
    bool preventClose() const { return m_preventClose; }

    void addDragArea(QWidget* area);

Q_SIGNALS:
    void closeRequested();
    void stateChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Qt::Edges edgesAt(const QPoint& pos) const;
    void updateEdgeCursor(Qt::Edges edges);
    bool handleDragAreaEvent(QWidget* area, QEvent* event);

    QWidget* m_content = nullptr;
    bool m_preventClose = false;
    bool m_edgeCursor = false;
    // Used only when the window system cannot move the window itself.
    bool m_manualDrag = false;
    QPoint m_dragOffset;
};

}  // namespace orvo::runner
