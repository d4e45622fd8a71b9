#pragma once

// Text from outside (the server, other users, customers, file names) shows as itself: a tool tip
// never takes it for markup, and a button, menu entry or tab never takes its "&" for a shortcut.

#include <QRect>
#include <QString>

class QPoint;
class QWidget;

namespace orvo::ui {

// `text` as a tool tip that shows it literally, line breaks kept and long lines wrapped.
QString plainToolTip(const QString& text);

// Shows `text` as the tool tip of `widget` (over `rect` of it, when given), literally. Every tip
// the program shows itself goes through here.
void showToolTip(const QPoint& globalPos, const QString& text, QWidget* widget, const QRect& rect = {});

// The rule for the tips Qt shows by itself (a widget's tool tip, a tab's, a menu entry's): one
// application-wide filter that shows them literally. Safe to call again.
void installPlainToolTips();

// Marks the tool tip of `widget` as the program's own markup, the one kind of tip the rule above
// lets Qt interpret.
void markFormattedToolTip(QWidget* widget);
bool hasFormattedToolTip(const QWidget* widget);

// `text` for a button, chip, menu entry, action or tab that shows it as it is: every "&" doubled,
// so that none becomes a keyboard shortcut.
QString literalAmpersands(const QString& text);

}  // namespace orvo::ui
