#pragma once

#include <QToolButton>

namespace orvo {

// The back button of a screen that can stand as a page or be shown as a dialog (openFormRoute).
// As a page it is an arrow and emits backRequested() for whoever shows the page. Inside a dialog
// it is drawn as a close button (×) and asks the dialog to close, a request the hosted screen may
// refuse (unsaved input), just as the DialogShell's close button does.
class BackButton : public QToolButton {
    Q_OBJECT
public:
    explicit BackButton(QWidget* parent = nullptr);

    // Drawn as ×: the button lies in a screen shown by openFormRoute.
    bool closesDialog() const { return m_closesDialog; }

Q_SIGNALS:
    void backRequested();

protected:
    bool event(QEvent* event) override;

private:
    void syncLook();
    void relabel();
    void onClicked();

    bool m_closesDialog = false;
};

}  // namespace orvo
