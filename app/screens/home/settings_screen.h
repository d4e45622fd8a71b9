#pragma once

#include "utils/coalesced_call.h"

#include <QCoroTask>

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace orvo {

class SettingsState;

// The page "settings": the user's own choices on this computer and a few account actions. It is
// drawn again whenever the signed-in state or the language changes.
class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SettingsScreen(QWidget* parent = nullptr);

    SettingsState& state() const { return *m_state; }
    // Reads the company profile and opens its form; completes when the form has closed.
    [[nodiscard]] QCoro::Task<> editCompany();

private:
    void render();
    QWidget* buildContent();
    [[nodiscard]] QCoro::Task<> signOut();

    SettingsState* m_state;
    QScrollArea* m_scroll;
    QVBoxLayout* m_holder;
    QWidget* m_content = nullptr;
    // A change often comes from a control of the page itself, which must not be deleted inside
    // its own signal: the page rebuilds once the event is over.
    CoalescedCall m_rerender{this, [this] { render(); }};
};

}  // namespace orvo
