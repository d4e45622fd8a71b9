#pragma once

// How a view follows the signed-in user's rights. What a view offers by right (a button, a row's
// actions, an editable field) is read with AppState::can when it is drawn; these run that drawing
// again whenever the rights change (a reload of the bootstrap record that removes or restores a
// permission, a sign-in as someone else), and at no other change of the signed-in state:
//
//     followRights(this, [this] { renderHeader(); });   // a part drawn from the rights
//     showByRight(m_add, QStringLiteral("warehouses.create"));  // one control, shown or hidden
//
// EntityListView follows by itself: its rows, cards and cell actions are drawn again, so a list
// screen whose row builder and cell functions read the rights when called needs no line of its own.

#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace orvo {

// Runs `apply` after every change of the rights, for as long as `context` lives.
void followRights(QObject* context, std::function<void()> apply);

// `widget` is shown only while the signed-in user holds `permission`: now and after every change
// of the rights.
void showByRight(QWidget* widget, const QString& permission);

}  // namespace orvo
