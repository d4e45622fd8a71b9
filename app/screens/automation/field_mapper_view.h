#pragma once

#include <QFrame>
#include <QPointer>

class QVBoxLayout;

namespace orvo {

class AutFieldMapperState;

// The condition field mapper panel: each field the condition depends on, with a drop-down of the
// company's fields to point it to, warnings about fields without data or unknown to the company,
// and (for those who may edit) the save button. Draws the state it is handed and rebuilds on
// every change of it; shows nothing when the condition names no field. Asks its confirmation
// over its own window and shows the state's messages in the snack bar.
class AutFieldMapper : public QFrame {
    Q_OBJECT
public:
    explicit AutFieldMapper(AutFieldMapperState* state, QWidget* parent = nullptr);

    AutFieldMapperState* state() const { return m_state; }

private:
    void rebuild();

    QPointer<AutFieldMapperState> m_state;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    bool m_hiddenEmpty = false;  // hidden here because there was nothing to map
};

}  // namespace orvo
