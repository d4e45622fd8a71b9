#pragma once

#include <QPixmap>
#include <QWidget>

namespace orvo {

// A picture of a window's old look laid over the window and faded out, so that a theme change
// cross-fades instead of flashing. It ignores the mouse and deletes itself when the fade ends.
class ThemeFadeOverlay : public QWidget {
    Q_OBJECT
public:
    // Lays `snapshot` over `window` and starts the fade; any fade still running on that window
    // is replaced (the snapshot already shows it).
    static ThemeFadeOverlay* start(QWidget* window, const QPixmap& snapshot, int durationMs);

    qreal opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ThemeFadeOverlay(QWidget* window, const QPixmap& snapshot);

    QPixmap m_snapshot;
    qreal m_opacity = 1.0;
};

}  // namespace orvo
