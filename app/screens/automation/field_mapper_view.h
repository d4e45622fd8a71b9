#pragma once

#include <QFrame>
#include <QPointer>

class QVBoxLayout;

namespace orvo {

class AutFieldMapperState;

// The condition field mapper panel: each field the condition depends on, with a drop-down of the
// company's fields to point it to, warnings about fields without data or unknown to the company,
// and (for those who may edit) the save button. Draws the state it is handed: a choice or a save
// sets the drop-downs and the button in place (the box in use keeps the keyboard); other fields,
// another right, language or theme build the panel anew. Shows nothing when the condition names
// no field. Asks its confirmation over its own window and shows the state's messages in the
// snack bar.
class AutFieldMapper : public QFrame {
    Q_OBJECT
public:
    explicit AutFieldMapper(AutFieldMapperState* state, QWidget* parent = nullptr);

    AutFieldMapperState* state() const { return m_state; }

private:
    void rebuild();
    // Builds the panel anew when what it was built for changed, else sets it in place.
    void render();
    // What the panel's structure follows: the references, their fields, the choices offered and
    // the right to edit.
    QString structure() const;

    QPointer<AutFieldMapperState> m_state;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    bool m_hiddenEmpty = false;  // hidden here because there was nothing to map
    QString m_builtFor;          // structure() when the panel was built
};

}  // namespace orvo
