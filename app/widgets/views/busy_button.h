#pragma once

#include <QPushButton>
#include <QString>

namespace orvo {

class Spinner;

// A push button that, while its action runs, shows a progress ring in place of its label and
// cannot be pressed. It keeps its width either way, so the row it stands in does not jump.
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeRing();

    QString m_label;
    Spinner* m_ring;
    bool m_busy = false;
    bool m_hadFocus = false;
};

}  // namespace orvo
