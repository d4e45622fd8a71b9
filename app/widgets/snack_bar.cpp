/*
 * Shows short messages at the bottom of a window, one at a time, through a host widget that is
 * created once per window and reused. showSnackBar finds the host with SnackBarHost::of, and
 * showMessage stores the text and options, places the bar and starts its timer. place() works from
 * that stored state, so it can run again when the window is resized. The timer or the action
 * button leads to dismiss(), which hides the host but keeps it.
 */
#include "widgets/snack_bar.h"

#include "theme.h"
#include "widgets/ui_helpers.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextLayout>

namespace orvo {

namespace {

constexpr int kMaxWidth = 560;
constexpr int kMinWidth = 240;
constexpr int kBottomGap = 24;
constexpr int kSideGap = 16;

}  // namespace

QString elideToLines(const QString& text, const QFont& font, int width, int maxLines)
{
    // With no width or no lines to fill, the text comes back uncut.
    if (width <= 0 || maxLines <= 0)
        return text;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // With maxLines 2, the first line is wrapped normally and the second takes all that
        // remains; with 1, this holds at once and the whole text is elided on one line.
        if (lines.size() == maxLines - 1) {
            // The last allowed line takes the rest of the text, cut to the width.
            const QString rest = text.mid(line.textStart()).simplified();
            // simplified() has turned line breaks in the rest into spaces, so the elided text
            // stays on a single line.
            lines.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

SnackBarHost::SnackBarHost(QWidget* window) : QFrame(window), m_window(window)
{
    setObjectName(QStringLiteral("snackBar"));
    setProperty("surface", QStringLiteral("snackbar"));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(12);
    m_label = ui::plainLabel(QString(), this);
    m_label->setObjectName(QStringLiteral("snackBarText"));
    row->addWidget(m_label, 1);
    m_action = new QPushButton(this);
    m_action->setObjectName(QStringLiteral("snackBarAction"));
    m_action->setProperty("variant", QStringLiteral("text"));
    m_action->setAutoDefault(false);
    row->addWidget(m_action);
    m_action->hide();
    connect(m_action, &QPushButton::clicked, this, [this] {
        // Copied before anything else, because the action may show another message, which
        // overwrites m_options while the function is still running.
        const std::function<void()> action = m_options.onAction;
        dismiss();
        if (action)
            action();
    });
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SnackBarHost::dismiss);
    // Lets eventFilter() follow the window's resizes and new children.
    window->installEventFilter(this);
    hide();
}

SnackBarHost* SnackBarHost::of(QWidget* anyWidget)
{
    if (!anyWidget)
        return nullptr;
    QWidget* window = anyWidget->window();
    // Looks at direct children alone, so a host belonging to a nested window is not taken for this
    // one's.
    if (auto* host = window->findChild<SnackBarHost*>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new SnackBarHost(window);
}

void SnackBarHost::showMessage(const QString& text, const SnackBarOptions& options)
{
    m_text = text;
    m_options = options;
    // Set before place(), which reserves room for the button according to its visibility.
    m_action->setVisible(!options.actionLabel.isEmpty());
    m_action->setText(options.actionLabel);
    place();
    show();
    raise();
    // Starting a running timer restarts it, so a new message gets its full time. A duration of 0
    // or less leaves the bar up until dismiss() is called.
    if (options.durationMs > 0)
        m_timer.start(options.durationMs);
    else
        m_timer.stop();
}

void SnackBarHost::dismiss()
{
    m_timer.stop();
    hide();
}

void SnackBarHost::place()
{
    if (!m_window)
        return;
    const int room = std::max(0, m_window->width() - 2 * kSideGap);
    const QMargins margins = contentsMargins() + layout()->contentsMargins();
    const int actionWidth = m_action->isVisibleTo(this) ? m_action->sizeHint().width() + layout()->spacing() : 0;
    int width = m_options.width > 0 ? m_options.width
                                    : QFontMetrics(m_label->font()).horizontalAdvance(m_text) + margins.left()
                                          + margins.right() + actionWidth + 4;
    // In a window 400 wide the room is 368, so a short text gets 240 and a long one 368. In one
    // 200 wide both limits shrink to 168. A requested width of 100 stays 100, as it is its own
    // upper limit.
    width = std::min(std::max(width, std::min(kMinWidth, room)), std::min(m_options.width > 0 ? m_options.width : kMaxWidth, room));
    const int textWidth = std::max(0, width - margins.left() - margins.right() - actionWidth);
    m_label->setText(elideToLines(m_text, m_label->font(), textWidth, std::max(1, m_options.maxLines)));
    // heightForWidth is -1 when nothing in the layout wraps, so the size hint then decides; it is
    // read after the label has its final text.
    const int height = std::max(layout()->heightForWidth(width), sizeHint().height());
    setGeometry((m_window->width() - width) / 2, m_window->height() - kBottomGap - height, width, height);
}

bool SnackBarHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Resize && isVisible())
            place();
        // A dialog or overlay opened later must not cover the message.
        if (event->type() == QEvent::ChildAdded && isVisible())
            QTimer::singleShot(0, this, [this] { raise(); });
    }
    return QFrame::eventFilter(watched, event);
}

void showSnackBar(QWidget* from, const QString& text, const SnackBarOptions& options)
{
    // A null widget has no host, and the message is then dropped.
    if (SnackBarHost* host = SnackBarHost::of(from))
        host->showMessage(text, options);
}

}  // namespace orvo
