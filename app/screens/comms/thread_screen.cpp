/*
 * Wraps one thread view edge to edge in a widget that can take a page background.
 */
#include "screens/comms/thread_screen.h"

#include "screens/comms/thread_view.h"

#include <QVBoxLayout>

namespace orvo {

ThreadScreen::ThreadScreen(const EmailThread& thread, SendersSource senders, QWidget* parent)
    : QWidget(parent), m_view(new ThreadView(thread, std::move(senders), this))
{
    setObjectName(QStringLiteral("threadScreen"));
    setProperty("surface", QStringLiteral("page"));
    // A QWidget subclass paints no style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_view);
}

}  // namespace orvo
