#pragma once

#include <QWidget>

namespace orvo {

class WinBtn;

// Minimise, maximise or restore, and close. Close asks the window to close; the desktop
// integration turns that into hiding it, so the program keeps running in the tray.
class WindowButtons : public QWidget {
    Q_OBJECT
public:
    explicit WindowButtons(QWidget* parent = nullptr);

    WinBtn* minimiseButton() const { return m_minimise; }
    WinBtn* maximiseButton() const { return m_maximise; }
    WinBtn* closeButton() const { return m_close; }

private:
    WinBtn* m_minimise;
    WinBtn* m_maximise;
    WinBtn* m_close;
};

}  // namespace orvo
