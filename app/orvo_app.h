#pragma once

#include <QWidget>

class QStackedLayout;

namespace orvo {

class AppState;

// The root view: a waiting spinner until the sign-in status is known, then the sign-in screen or
// the shell. It follows the status and replaces its page when that changes; on a language change
// the page stays and relabels itself.
class OrvoApp : public QWidget {
    Q_OBJECT
public:
    explicit OrvoApp(AppState& state, QWidget* parent = nullptr);

    // The page on show: "spinner", "login" or "shell".
    QString currentPageName() const;

private:
    void rebuild();
    void syncTheme();

    AppState& m_state;
    QStackedLayout* m_stack;
    QWidget* m_page = nullptr;
    int m_shownStatus = -1;
};

}  // namespace orvo
