#include "linux/tray_qt.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace orvo::runner {

namespace {

// The menu may be the one whose click is being handled right now (Quit, or a language switch
// from it): it goes once that handling is over, never from under it.
template <typename T>
void releaseLater(std::unique_ptr<T>& owned)
{
    if (owned)
        owned.release()->deleteLater();
}

}  // namespace

QtTrayService::QtTrayService() = default;
QtTrayService::~QtTrayService() = default;

bool QtTrayService::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QSystemTrayIcon* QtTrayService::ensureIcon()
{
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>();
        connect(m_icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            switch (reason) {
            case QSystemTrayIcon::Trigger:
            case QSystemTrayIcon::DoubleClick:
                Q_EMIT leftMouseDown();
                break;
            case QSystemTrayIcon::Context:
                Q_EMIT rightMouseDown();
                break;
            default:
                break;
            }
        });
    }
    return m_icon.get();
}

bool QtTrayService::setIcon(const QString& resourcePath)
{
    // Without a tray the icon is never drawn: reading and decoding it would only delay the
    // window's first frame.
    if (!isAvailable())
        return false;
    const QIcon icon(resourcePath);
    if (icon.isNull())
        return false;
    ensureIcon()->setIcon(icon);
    m_icon->show();
    return true;
}

bool QtTrayService::setToolTip(const QString& text)
{
    ensureIcon()->setToolTip(text);
    return isAvailable();
}

bool QtTrayService::setContextMenu(const QList<platform::TrayMenuItem>& items)
{
    auto menu = std::make_unique<QMenu>();
    for (const auto& item : items) {
        if (item.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(item.label);
        action->setObjectName(QStringLiteral("tray-") + item.key);
        action->setEnabled(!item.disabled);
        const QString key = item.key;
        connect(action, &QAction::triggered, this, [this, key] { Q_EMIT menuItemClicked(key); });
    }
    ensureIcon()->setContextMenu(menu.get());
    releaseLater(m_menu);  // only after the icon lets go of it
    m_menu = std::move(menu);
    return isAvailable();
}

void QtTrayService::popUpContextMenu()
{
    if (m_menu)
        m_menu->popup(QCursor::pos());
}

void QtTrayService::destroy()
{
    if (m_icon)
        m_icon->hide();
    releaseLater(m_icon);
    releaseLater(m_menu);
}

}  // namespace orvo::runner
