#pragma once

#include <QPushButton>
#include <QString>

namespace orvo {

class Spinner;

// A push button that, while its action runs, shows a progress ring in place of its label and
// cannot be pressed. It keeps its width either way, so the row it stands in does not jump. Short
// of room (a long "Save changes" in the narrowest dialog) it cuts its label with an ellipsis and
// shows it whole as its tool tip.
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    explicit BusyButton(const QString& text = {}, int ringDiameter = 16, QWidget* parent = nullptr);

    // The label shown while not busy.
    void setLabel(const QString& text);
    QString label() const { return m_label; }
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    Spinner* ring() const { return m_ring; }
    // Whether the label is cut at the current width.
    bool isCut() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeRing();

    QString m_label;
    Spinner* m_ring;
    bool m_busy = false;
    QSize m_busyHint;
    QSize m_busyMinimum;
    bool m_hadFocus = false;
};

}  // namespace orvo
