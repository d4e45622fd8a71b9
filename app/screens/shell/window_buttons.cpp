/*
 * Lays the three window buttons out in a row and passes their clicks to the platform's window
 * manager. The buttons keep no window state: the manager is looked up at each click, and without
 * one the click does nothing.
 */
#include "screens/shell/window_buttons.h"

#include "platform/platform.h"
#include "screens/shell/window_button.h"
#include "theme/theme.h"

#include <QHBoxLayout>

namespace orvo {

namespace {

platform::WindowManager* windowManager()
{
    return platform::Registry::windowManager();
}

}  // namespace

WindowButtons::WindowButtons(QWidget* parent)
    : QWidget(parent),
      m_minimise(new WinBtn(QStringLiteral("remove"), std::nullopt, 15, this)),
      m_maximise(new WinBtn(QStringLiteral("crop_square"), std::nullopt, 13, this)),
      m_close(new WinBtn(QStringLiteral("close"), QColor(kErrorRgb), 15, this))
{
    setObjectName(QStringLiteral("windowButtons"));
    m_minimise->setObjectName(QStringLiteral("winMinimise"));
    m_maximise->setObjectName(QStringLiteral("winMaximise"));
    m_close->setObjectName(QStringLiteral("winClose"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_minimise);
    row->addWidget(m_maximise);
    row->addWidget(m_close);

    connect(m_minimise, &WinBtn::clicked, this, [] {
        if (auto* wm = windowManager())
            wm->minimize();
    });
    connect(m_maximise, &WinBtn::clicked, this, [] {
        auto* wm = windowManager();
        if (!wm)
            return;
        // The state is asked for at click time, since the window can also be maximised or restored
        // by other means. If it is unknown, value_or(false) picks maximise.
        if (wm->isMaximized().value_or(false))
            wm->unmaximize();
        else
            wm->maximize();
    });
    connect(m_close, &WinBtn::clicked, this, [] {
        if (auto* wm = windowManager())
            wm->close();
    });
}

}  // namespace orvo
