#pragma once

// The full-screen viewer of one picture: over a 92 % black backdrop, fitted inside the window,
// with the wheel zooming and a drag panning; a click that does not drag, the close button or
// Escape closes it. A picture that cannot be loaded shows a large broken-image icon.

#include <QCoroTask>
#include <QGraphicsView>
#include <QPoint>
#include <QString>

class QGraphicsPixmapItem;
class QToolButton;

namespace orvo {

class NetworkImageLoader;

class MediaImageViewer : public QGraphicsView {
    Q_OBJECT
public:
    explicit MediaImageViewer(const QString& address, QWidget* parent = nullptr);

    NetworkImageLoader* loader() const { return m_loader; }
    QToolButton* closeButton() const { return m_close; }
    // The picture is shown (false while it loads or when it failed).
    bool hasPicture() const;
    qreal zoom() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showLoaded();
    void fit();

    NetworkImageLoader* m_loader;
    QGraphicsPixmapItem* m_item;
    QToolButton* m_close;
    QPoint m_pressedAt;
    bool m_fitted = true;
};

// Shows the viewer over the window of `context` until it is closed.
[[nodiscard]] QCoro::Task<> openFullscreenImage(QWidget* context, QString address);

}  // namespace orvo
