#pragma once

// The two sheets of the roles page: a role's details, and the templates a new role can start
// from (it closes with the chosen template's id).

#include "screens/admin/roles_state.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

namespace orvo {

class CardGrid;

class RoleDetailView : public QWidget {
    Q_OBJECT
public:
    explicit RoleDetailView(roles::RoleDetail detail, QWidget* parent = nullptr);
};

class RoleTemplatesView : public QWidget {
    Q_OBJECT
public:
    explicit RoleTemplatesView(QList<QJsonObject> templates, QWidget* parent = nullptr);

    // Nullptr without templates.
    CardGrid* cards() const { return m_cards; }

private:
    QWidget* card(const QJsonObject& entry, QWidget* parent) const;

    QList<QJsonObject> m_templates;
    CardGrid* m_cards = nullptr;
};

}  // namespace orvo
