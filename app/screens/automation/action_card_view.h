#pragma once

#include <QFrame>
#include <QPointer>
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace orvo {

class AutActionCardState;

// The card of one action of a rule: its kind; for an e-mail its subject and body, for an SMS its
// text, editable by those who may edit, with the placeholders the saved text uses and the save
// button; for a field update the assignment, read-only; for any other kind only its type. Draws
// the state it is handed and shows the state's messages in the snack bar.
class AutActionCard : public QFrame {
    Q_OBJECT
public:
    explicit AutActionCard(AutActionCardState* state, QWidget* parent = nullptr);

    AutActionCardState* state() const { return m_state; }

private:
    // The whole card (another kind, the right to edit, the language, the theme).
    void rebuild();
    // What follows the texts: the fields' texts, the save button and the placeholders.
    void render();
    QWidget* buildHint(const QStringList& names, QWidget* parent) const;

    QPointer<AutActionCardState> m_state;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    QLineEdit* m_subject = nullptr;
    QPlainTextEdit* m_body = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QPushButton* m_save = nullptr;
    QVBoxLayout* m_hintSlot = nullptr;
    QWidget* m_hint = nullptr;
    QStringList m_hintNames;  // the placeholders the hint was built for
    bool m_hintBuilt = false;
    // What the card was built for: a change of either builds it anew.
    QString m_builtType;
    bool m_builtCanEdit = false;
};

}  // namespace orvo
