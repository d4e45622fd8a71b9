/*
 * Connects text inputs with the fields of BulkMessageState in both directions and makes the small
 * labels and boxes the sheet's views share. bindField() carries edits and caret moves to the
 * state; syncField() carries the state's text back. The loop between them ends in syncField(),
 * which leaves an input alone when its text already matches and blocks its signals when it does
 * not.
 */
#include "widgets/editors/bulk_message_controls.h"

#include "theme/theme.h"
#include "theme/icons.h"
#include "widgets/ui_helpers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

namespace orvo::bulkui {

namespace {

// The positions come in ascending order, whichever way the selection was made; without a selection
// both are the caret's.
std::pair<int, int> selectionOf(const QTextCursor& cursor)
{
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

// QLineEdit reports -1 as the start when nothing is selected, so the caret position is given twice
// instead, matching the overload above.
std::pair<int, int> selectionOf(const QLineEdit* edit)
{
    if (edit->hasSelectedText())
        return {edit->selectionStart(), edit->selectionEnd()};
    return {edit->cursorPosition(), edit->cursorPosition()};
}

}  // namespace

// The accent leaves the switch to reach the return at the end, which also covers a value outside
// the enumeration.
QColor toneColour(bulk::Tone tone)
{
    switch (tone) {
    case bulk::Tone::success:
        return QColor(kSuccessRgb);
    case bulk::Tone::warning:
        return QColor(kWarningRgb);
    case bulk::Tone::danger:
        return QColor(kErrorRgb);
    case bulk::Tone::muted:
        return T::muted();
    case bulk::Tone::accent:
        break;
    }
    return T::accent();
}

QLabel* iconLabel(const QString& name, bulk::Tone tone, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(size, size);
    // Accent and muted are bound by token, so the icon can be redrawn when the theme changes. The
    // other tones have fixed colours, and a pixmap made once is enough.
    if (tone == bulk::Tone::accent || tone == bulk::Tone::muted)
        icons::bindLabel(label, name, tone == bulk::Tone::accent ? Token::accent : Token::muted, size);
    else
        label->setPixmap(icons::pixmap(name, toneColour(tone), size));
    return label;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = ui::plainLabel(text, parent);
    label->setProperty("textStyle", QStringLiteral("caption"));
    // Field captions are short, but a narrow dialog must not be widened by one.
    label->setWordWrap(true);
    return label;
}

QFrame* noticeBox(const QString& text, bool warning, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setProperty("surface", warning ? QStringLiteral("warningTint") : QStringLiteral("field"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(iconLabel(warning ? QStringLiteral("warning_amber") : QStringLiteral("info_outline"),
                             warning ? bulk::Tone::warning : bulk::Tone::muted, 18, box),
                   0, Qt::AlignTop);
    auto* label = ui::plainLabel(text, box);
    label->setObjectName(QStringLiteral("noticeText"));
    label->setWordWrap(true);
    if (warning)
        label->setFont(ui::sizedFont(label->font(), 12.5));
    else
        label->setProperty("tone", QStringLiteral("muted"));
    row->addWidget(label, 1);
    return box;
}

void bindField(QPlainTextEdit* edit, BulkMessageState* state, BulkField field, std::function<int()> limit)
{
    // `state` is the context object, so the connection ends when either the input or the state is
    // destroyed, and the captured pointers are not used after that.
    QObject::connect(edit, &QPlainTextEdit::textChanged, state, [edit, state, field, limit] {
        QString text = edit->toPlainText();
        QTextCursor cursor = edit->textCursor();
        const int max = limit ? limit() : 0;
        // Only growth is held back: a longer text the field was given stays until it is edited.
        if (max > 0 && text.size() > max && text.size() > state->text(field).size()) {
            // With a limit of 10, pasting 5 characters into 8 gives 13, which is over 10 and
            // longer than the stored 8, so it is clipped. Deleting one from a given text of 15
            // leaves 14, which is shorter than before and stays. The caret is remembered first, as
            // setPlainText() resets it.
            const int position = std::min(cursor.position(), max);
            text = bulk::clipToLimit(text, max);
            // Without this, setPlainText() would emit textChanged and run this handler again from
            // within itself.
            const QSignalBlocker blocker(edit);
            edit->setPlainText(text);
            cursor = edit->textCursor();
            // The clipped text may be shorter than the remembered position, and a cursor cannot be
            // set beyond the end.
            cursor.setPosition(std::min<int>(position, int(text.size())));
            edit->setTextCursor(cursor);
        }
        const auto [start, end] = selectionOf(cursor);
        // Text and selection go over together, so the state does not pair the new text with the
        // old caret.
        state->setFieldText(field, text, start, end);
    });
    const auto moved = [edit, state, field] {
        const auto [start, end] = selectionOf(edit->textCursor());
        state->setFieldSelection(field, start, end);
    };
    QObject::connect(edit, &QPlainTextEdit::cursorPositionChanged, state, moved);
    QObject::connect(edit, &QPlainTextEdit::selectionChanged, state, moved);
}

void bindField(QLineEdit* edit, BulkMessageState* state, BulkField field)
{
    // textEdited comes only from the user's editing, not from setText(), unlike the textChanged
    // signal used for the multi-line field.
    QObject::connect(edit, &QLineEdit::textEdited, state, [edit, state, field](const QString& text) {
        const auto [start, end] = selectionOf(edit);
        state->setFieldText(field, text, start, end);
    });
    const auto moved = [edit, state, field] {
        const auto [start, end] = selectionOf(edit);
        state->setFieldSelection(field, start, end);
    };
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, state, moved);
    QObject::connect(edit, &QLineEdit::selectionChanged, state, moved);
}

void syncField(QPlainTextEdit* edit, const bulk::TextValue& value)
{
    // After typing, the state already holds this text. Returning here keeps the caret and the undo
    // history, both of which setPlainText() would reset.
    if (edit->toPlainText() == value.text)
        return;
    const QSignalBlocker blocker(edit);
    edit->setPlainText(value.text);
    const auto [start, end] = bulk::effectiveSelection(value);
    QTextCursor cursor = edit->textCursor();
    // The first call sets the anchor and the second moves only the caret, which selects the range
    // between. textCursor() returns a copy, so the result has to be set on the input again.
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

void syncField(QLineEdit* edit, const bulk::TextValue& value)
{
    if (edit->text() == value.text)
        return;
    const QSignalBlocker blocker(edit);
    edit->setText(value.text);
    const auto [start, end] = bulk::effectiveSelection(value);
    // The second argument is a length: a selection from 3 to 7 becomes setSelection(3, 4). With
    // start equal to end nothing is to be selected, and the caret is placed on its own.
    edit->setSelection(start, end - start);
    if (start == end)
        edit->setCursorPosition(start);
}

}  // namespace orvo::bulkui
