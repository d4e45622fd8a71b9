#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace orvo {

class AiChatOverlayState;
class LoadStateView;
class SessionEntry;

// The saved conversations, over the window's body: a spinner while they load, the failure, an
// empty note, or one entry per conversation; a tap on an entry loads it.
class SessionsPanel : public QWidget {
    Q_OBJECT
public:
    explicit SessionsPanel(AiChatOverlayState& state, QWidget* parent = nullptr);

    QList<SessionEntry*> entries() const { return m_entries; }
    LoadStateView* loadState() const { return m_loadState; }
    QToolButton* closeButton() const { return m_close; }

    // Draws the list again from the state (on a new fetch, and when it is shown).
    void render();

private:
    void relabel();

    AiChatOverlayState& m_state;
    QLabel* m_title;
    QToolButton* m_close;
    QStackedLayout* m_stack;
    LoadStateView* m_loadState;
    QScrollArea* m_scroll;
    QVBoxLayout* m_list;
    QList<SessionEntry*> m_entries;
};

}  // namespace orvo
