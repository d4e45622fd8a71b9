/*
 * A plain-text editor that fixes its own height to the number of visual lines its text takes.
 * Changes of text, size, font or style, and being shown, all lead to fitHeight(), which counts the
 * wrapped lines, picks the scroll bar policy and sets the height. Return and Enter are handled
 * before the base class sees them: they either emit submitted() or insert a line break.
 */
#include "screens/assistant/chat_input.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>

#include <cmath>

namespace orvo {

ChatInput::ChatInput(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("chatInput"));
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &ChatInput::fitHeight);
    fitHeight();
}

int ChatInput::textLines() const
{
    int lines = 0;
    // A block is one paragraph and its layout counts the wrapped lines; a block not laid out yet
    // reports 0 and still counts as 1.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    return lines;
}

int ChatInput::shownLines() const
{
    return std::clamp(textLines(), 1, kMaxLines);
}

void ChatInput::fitHeight()
{
    // What surrounds the viewport, added back below because the height set is that of the whole
    // widget.
    const int chrome = height() - viewport()->height();
    // Beyond the lines it shows, the text scrolls.
    setVerticalScrollBarPolicy(textLines() > kMaxLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // With a line spacing of 18 and a document margin of 4, two lines need 36 + 8 + 2 = 46.
    const int text = shownLines() * fontMetrics().lineSpacing()
                     + int(std::ceil(2 * document()->documentMargin())) + 2;
    const int wanted = text + std::max(0, chrome);
    // Setting the height brings a resize event and with it another call of this method; the
    // comparison ends that round.
    if (wanted != height())
        setFixedHeight(wanted);
}

void ChatInput::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & Qt::ShiftModifier)) {
        event->accept();
        Q_EMIT submitted();
        return;
    }
    if (enter) {
        // A plain line break, which the text reads back as "\n".
        event->accept();
        insertPlainText(QStringLiteral("\n"));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ChatInput::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    fitHeight();
}

void ChatInput::showEvent(QShowEvent* event)
{
    QPlainTextEdit::showEvent(event);
    fitHeight();
}

void ChatInput::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        fitHeight();
}

}  // namespace orvo
