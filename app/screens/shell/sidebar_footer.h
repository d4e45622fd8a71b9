#pragma once

#include "widgets/views/clickable_row.h"

class QToolButton;

namespace orvo {

class AppState;
class ElidedLabel;
class UserAvatar;

// The row at the foot of the sidebar: the user's avatar, name and role and a sign-out button;
// the row itself opens the settings. Collapsed, the avatar alone, centred.
class SidebarFooter : public ClickableRow {
    Q_OBJECT
public:
    explicit SidebarFooter(AppState& app, QWidget* parent = nullptr);

    void setCollapsed(bool collapsed);
    QToolButton* signOutButton() const { return m_signOut; }
    ElidedLabel* nameLabel() const { return m_name; }

Q_SIGNALS:
    void signOutRequested();

private:
    void refresh();

    AppState& m_app;
    UserAvatar* m_avatar;
    QWidget* m_texts;
    ElidedLabel* m_name;
    ElidedLabel* m_role;
    QToolButton* m_signOut;
};

}  // namespace orvo
