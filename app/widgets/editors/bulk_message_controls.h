#pragma once

// Small pieces the bulk message sheet's views share: text inputs kept in step with the state's
// fields, tone colours, icon labels and the boxes the form is made of.

#include "widgets/editors/bulk_message_rules.h"
#include "widgets/editors/bulk_message_state.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace orvo::bulkui {

// The colour of a tone: the fixed green, amber and red, or the theme's accent and muted.
QColor toneColour(bulk::Tone tone);

// A Material icon `size` pixels square in the colour of `tone` (theme tones follow theme changes).
QLabel* iconLabel(const QString& name, bulk::Tone tone, int size, QWidget* parent);

// A plain-text label in the muted caption style, wrapped when the width runs out.
QLabel* caption(const QString& text, QWidget* parent);

// A box with an icon before a wrapped plain text: `surface` "warningTint" (amber icon, 12.5-px
// text) for a warning, "field" (muted info icon) for a hint.
QFrame* noticeBox(const QString& text, bool warning, QWidget* parent);

// Typing in `edit` goes to the state's field (the text clipped to `limit()` when it grew past it;
// no limit when absent or 0), and so do moves of the caret and the selection.
void bindField(QPlainTextEdit* edit, BulkMessageState* state, BulkField field, std::function<int()> limit = {});
void bindField(QLineEdit* edit, BulkMessageState* state, BulkField field);

// Shows the field's text when it differs from what the input holds, with the caret where the
// state has it (at the end without a selection). Nothing is sent back meanwhile.
void syncField(QPlainTextEdit* edit, const bulk::TextValue& value);
void syncField(QLineEdit* edit, const bulk::TextValue& value);

}  // namespace orvo::bulkui
