#pragma once

// The lead detail in a DialogShell: header with avatar, type and status, the info card, tags and
// custom values, recent interactions; edit, convert, delete and logging a communication.

#include "screens/contacts/contact_detail_state.h"

#include <QCoroTask>
#include <QWidget>

class QMenu;
class QPushButton;
class QToolButton;

namespace orvo {

class DialogShell;

class ContactDetailScreen : public QWidget {
    Q_OBJECT
public:
    explicit ContactDetailScreen(qint64 contactId, QWidget* parent = nullptr);
    ~ContactDetailScreen() override;

    ContactDetailState* state() const { return m_state; }
    // The actions menu (tests and the screenshots).
    QMenu* actionsMenu() const { return m_menu; }

    [[nodiscard]] QCoro::Task<> edit();
    [[nodiscard]] QCoro::Task<> confirmDelete();
    [[nodiscard]] QCoro::Task<> addInteraction();

private:
    void render();
    QWidget* buildBody();
    QWidget* buildHeader(const Contact& contact);
    QWidget* buildInfoCard(const Contact& contact);
    QWidget* buildInteraction(const Interaction& interaction);

    ContactDetailState* m_state;
    DialogShell* m_shell;
    QToolButton* m_editButton;
    QToolButton* m_menuButton;
    QMenu* m_menu;
    QPushButton* m_logButton;
};

// Opens the lead detail in a dialog 820 wide that a click outside closes, as high as its content.
[[nodiscard]] QCoro::Task<> openContactDetail(QWidget* context, qint64 contactId);

}  // namespace orvo
