#pragma once

// The two sheets of the users page: a member's details (it closes with true from its Edit
// button), and the member form, which saves from inside and closes only once the server took
// everything.

#include "models/team.h"
#include "widgets/views/saving_form_view.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvo {

class NetworkImageCache;
class UserFormState;

class UserViewSheet : public QWidget {
    Q_OBJECT
public:
    // `photos` loads the member's picture (may be null: the initials show).
    UserViewSheet(TeamUser member, bool canEdit, NetworkImageCache* photos, QWidget* parent = nullptr);
};

class UserFormSheet : public SavingFormView {
    Q_OBJECT
public:
    // `state` is taken over.
    explicit UserFormSheet(UserFormState* state, QWidget* parent = nullptr);
    ~UserFormSheet() override;

    UserFormState* form() const { return m_state; }
    QLabel* preview() const { return m_preview; }
    QLineEdit* firstField() const { return m_first; }

private:
    QLineEdit* textField(QString* value, const QString& name);
    void renderPreview();
    void renderRoles();
    void renderBusy();

    UserFormState* m_state;
    NetworkImageCache* m_photos;
    QLabel* m_preview;
    QLineEdit* m_first;
    QPushButton* m_remove;
    QLineEdit* m_email;
    QComboBox* m_role;
    QCheckBox* m_active;
};

}  // namespace orvo
