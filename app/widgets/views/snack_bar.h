#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace orvo {

struct SnackBarOptions {
    int durationMs = 4000;
    int width = 0;     // 0: as wide as the text needs, up to 560
    int maxLines = 2;  // longer texts are cut with an ellipsis
    QString actionLabel;
    std::function<void()> onAction;  // runs when the action is pressed (the bar then closes)
    bool showCloseButton = false;     // a small close button, for messages that stay until closed
};

// The snack bar of a window: a short message floating at the bottom centre, over every page and
// dialog of that window. It belongs to the window, not to the page that raised it, so it stays for
// its whole duration when that page closes. A new message replaces the one shown.
class SnackBarHost : public QFrame {
    Q_OBJECT
public:
    // The host of the window that `anyWidget` lies in, made on first use.
    static SnackBarHost* of(QWidget* anyWidget);

    void showMessage(const QString& text, const SnackBarOptions& options = {});
    void dismiss();

    bool isShowing() const { return isVisible(); }
    QString text() const { return m_text; }
    int remainingMs() const { return m_timer.isActive() ? m_timer.remainingTime() : 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SnackBarHost(QWidget* window);
    void place();

    QPointer<QWidget> m_window;
    QLabel* m_label;
    QPushButton* m_action;
    QToolButton* m_close;
    QTimer m_timer;
    QString m_text;
    SnackBarOptions m_options;
};

// Shows `text` in the snack bar of the window that `from` lies in.
void showSnackBar(QWidget* from, const QString& text, const SnackBarOptions& options = {});

// `text` cut to at most `maxLines` lines of `width` in `font`, the last one ending in "…" when
// anything was left out.
QString elideToLines(const QString& text, const QFont& font, int width, int maxLines);

}  // namespace orvo
