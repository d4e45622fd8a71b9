#pragma once

// The pieces the sign-in screen's two dialogs are made of.

#include <QString>

#include <optional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace orvo::login_form {

// A labelled single-line field (the label of `labelKey` above it), added to `layout`.
QLineEdit* addField(QBoxLayout* layout, const QString& labelKey, const QString& objectName, QWidget* parent);
// A hidden line of text in the error colour (12.5).
QLabel* errorText(QWidget* parent, const QString& objectName);
void showError(QLabel* label, const std::optional<QString>& text);
// A button drawn inside the field's trailing edge (the password's eye). Unlike a line-edit
// action it is a Tab stop with a visible focus, so it works from the keyboard too.
QToolButton* trailingButton(QLineEdit* field, const QString& objectName);
// Cancel and the main button at the right end of a dialog's footer.
QWidget* actionRow(QPushButton* cancel, QPushButton* main, QWidget* parent);

}  // namespace orvo::login_form
