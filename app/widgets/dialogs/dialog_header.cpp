#include "widgets/dialogs/dialog_header.h"

#include "theme/icons.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace orvo {

DialogHeader::DialogHeader(const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dialogHeader"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(8, 8, 8, 8);
    m_row->setSpacing(0);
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
    m_title->setMaxLines(ElidedLabel::kTitleLines);
    m_title->setToolTip(title);
    m_row->addWidget(m_title, 1);
}

void DialogHeader::setTitle(const QString& title)
{
    m_title->setFullText(title);
    m_title->setToolTip(title);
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
    action->setParent(this);
    if (m_closeAtEnd) {
        // Before the gap that leads to the close button.
        const int at = m_row->indexOf(m_close) - 1;
        m_row->insertWidget(at, action);
        m_row->insertSpacing(at, 4);
        return;
    }
    m_row->addSpacing(4);
    m_row->addWidget(action);
}

void DialogHeader::setCloseAtEnd()
{
    if (m_closeAtEnd)
        return;
    m_closeAtEnd = true;
    // The close button and the gap after it go to the end of the line.
    m_row->removeWidget(m_close);
    delete m_row->takeAt(0);
    m_row->addSpacing(4);
    m_row->addWidget(m_close);
}

}  // namespace orvo
