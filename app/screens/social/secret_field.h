#pragma once
// A one-line box for a secret value: masked until its own eye is pressed (an open eye while
// masked, a struck eye while shown), with the keyboard's suggestions and corrections off while
// masked. The account form's secret fields and the webhook dialog's verify token use it.
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace orvo::social {

// Masks `edit` unless `revealed`, and gives it the eye, whose tool tip names the value (`what`);
// `onReveal(shown)` follows each press.
void makeSecret(QLineEdit* edit, const QString& what, bool revealed, std::function<void(bool shown)> onReveal = {});

}  // namespace orvo::social
