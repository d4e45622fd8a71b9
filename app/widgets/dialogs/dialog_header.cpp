#include "widgets/dialogs/dialog_header.h"

#include "theme/icons.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/layout/narrow_move.h"
#include "widgets/ui_helpers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace orvo {

DialogHeader::DialogHeader(const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dialogHeader"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(8, 8, 8, 8);
    m_column->setSpacing(6);
    m_row = new QHBoxLayout;
    m_row->setSpacing(0);
    m_column->addLayout(m_row);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("dialogHeaderClose"));
    m_close->setIcon(icons::icon(QStringLiteral("close"), Token::muted));
    m_close->setIconSize(QSize(19, 19));
    connect(m_close, &QToolButton::clicked, this, [this] {
        requestCloseDialog(this);
        Q_EMIT closeClicked();
    });
    m_row->addWidget(m_close);
    m_row->addSpacing(4);
    // A long title wraps onto a second line and ends in "…" only past it (the whole of it in the
    // tool tip).
    m_title = new ElidedLabel(title, this);
    m_title->setObjectName(QStringLiteral("dialogHeaderTitle"));
    m_title->setProperty("textStyle", QStringLiteral("dialogTitle"));
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_title->setTitleWrap();
    m_title->setToolTip(title);
    m_row->addWidget(m_title, 1);
}

void DialogHeader::setTitle(const QString& title)
{
    m_title->setFullText(title);
    m_title->setToolTip(title);
    fitActions();
}

void DialogHeader::fitActions()
{
    if (!m_actionsMove)
        return;
    // The title keeps at least the room of its longest word in the smallest font a title takes;
    // short of that beside the actions, they go under it.
    const int word = ui::widestWord(QFontMetrics(m_title->font()), m_title->fullText());
    m_actionsMove->setTextRoom(int(word * ElidedLabel::kLeastScale) + 2);
}

void DialogHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitActions();
}

QString DialogHeader::title() const
{
    return m_title->fullText();
}

void DialogHeader::setTitleLines(int lines)
{
    m_title->setMaxLines(lines);
}

void DialogHeader::addAction(QWidget* action)
{
    if (!m_actions) {
        // The actions stand together after the title, or under it where they would leave the
        // title too little room.
        m_actions = new QWidget(this);
        m_actions->setObjectName(QStringLiteral("dialogHeaderActions"));
        m_actionsRow = new QHBoxLayout(m_actions);
        m_actionsRow->setContentsMargins(0, 0, 0, 0);
        m_actionsRow->setSpacing(4);
        if (m_closeAtEnd) {
            // Before the gap that leads to the close button.
            const int at = m_row->indexOf(m_close) - 1;
            m_row->insertWidget(at, m_actions);
            m_row->insertSpacing(at, 4);
        } else {
            m_row->addSpacing(4);
            m_row->addWidget(m_actions);
        }
        m_actionsMove = new NarrowMove(this, m_actions, m_column, 1);
        fitActions();
    }
    action->setParent(m_actions);
    m_actionsRow->addWidget(action);
}

void DialogHeader::setCloseAtEnd()
{
    if (m_closeAtEnd)
        return;
    m_closeAtEnd = true;
    Q_ASSERT(!m_actions);  // told before any action is added
    // The close button and the gap after it go to the end of the line.
    m_row->removeWidget(m_close);
    delete m_row->takeAt(0);
    m_row->addSpacing(4);
    m_row->addWidget(m_close);
}

}  // namespace orvo
