/*
 * Shows one message at a time per window, in a child frame near the window's bottom edge.
 * showSnackBar finds or makes the window's host, showMessage stores the text and options, and
 * place() turns them into a wrapped label, a size and a position. The stored text stays whole, so
 * place() can cut it anew whenever the window is resized. The timer, the close button and the
 * action all end in dismiss(), which only hides the frame: the same host serves the next message.
 */
#include "widgets/views/snack_bar.h"

#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/layout/focus_order.h"
#include "widgets/ui_helpers.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextLayout>
#include <QToolButton>

namespace orvo {

namespace {

constexpr int kMaxWidth = 560;
constexpr int kMinWidth = 240;
constexpr int kBottomGap = 24;
constexpr int kSideGap = 16;

}  // namespace

// QTextLayout chooses the breaks, and each line but the last allowed one is copied as it was
// broken. With maxLines 2 the first line is copied and the second takes everything from its start
// on, elided to the width; with maxLines 1 the whole text goes that way. A width or line count of
// zero or less returns the text uncut.
QString elideToLines(const QString& text, const QFont& font, int width, int maxLines)
{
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
        if (lines.size() == maxLines - 1) {
            // The last allowed line takes the rest of the text, cut to the width.
            const QString rest = text.mid(line.textStart()).simplified();
            lines.append(ui::elideRight(QFontMetrics(font), rest, width));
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
    // It floats over the window: its action comes after the window's controls.
    ui::readLast(this);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);
    auto* row = new QHBoxLayout(this);
    // The style sheet's snack-bar surface gives the padding.
    row->setContentsMargins(0, 0, 0, 0);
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
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("snackBarClose"));
    m_close->setIcon(icons::icon(QStringLiteral("close"), Token::muted));
    m_close->setIconSize(QSize(16, 16));
    row->addWidget(m_close);
    m_close->hide();
    connect(m_close, &QToolButton::clicked, this, &SnackBarHost::dismiss);
    connect(m_action, &QPushButton::clicked, this, [this] {
        // The callback is copied because it may show a new message, which overwrites m_options
        // while the function still runs. Dismissing comes first, or the bar would hide the message
        // that the action has just raised.
        const std::function<void()> action = m_options.onAction;
        dismiss();
        if (action)
            action();
    });
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SnackBarHost::dismiss);
    window->installEventFilter(this);
    hide();
}

SnackBarHost* SnackBarHost::of(QWidget* anyWidget)
{
    if (!anyWidget)
        return nullptr;
    QWidget* window = anyWidget->window();
    // Direct children only: a dialog is a window of its own but may be a descendant of this one,
    // and a deeper search could return the dialog's host.
    if (auto* host = window->findChild<SnackBarHost*>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new SnackBarHost(window);
}

void SnackBarHost::showMessage(const QString& text, const SnackBarOptions& options)
{
    m_text = text;
    m_options = options;
    m_action->setVisible(!options.actionLabel.isEmpty());
    m_action->setText(options.actionLabel);
    m_close->setVisible(options.showCloseButton);
    // Placed after the buttons are shown or hidden, since the layout leaves hidden ones out of the
    // size hint that place() measures.
    place();
    show();
    raise();
    // A duration of zero or less keeps the message up. The stop is needed because the timer of the
    // message being replaced may still run and would close this one.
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
    // Style sheet fonts and padding take effect on polishing; before the first show the hints
    // below would be measured without them.
    ensurePolished();
    m_label->ensurePolished();
    m_action->ensurePolished();
    const int room = std::max(0, m_window->width() - 2 * kSideGap);
    // Everything but the text: padding, frame, the action and the spacing before it.
    m_label->setText(m_text);
    // Measured with the whole text in the label, so the difference between the two hints is what
    // the text cannot use.
    const int chrome = std::max(0, sizeHint().width() - m_label->sizeHint().width());
    const int upper = std::min(m_options.width > 0 ? m_options.width : kMaxWidth, room);
    const int wanted = m_options.width > 0 ? m_options.width : sizeHint().width() + 2;
    // In a window 1000 wide (room 968), a bar whose hint is 100 gets 240, one of 300 gets 302 and
    // one of 900 gets 560. In a window 200 wide the room of 168 overrides the minimum. A width
    // given in the options is held to the room but not to kMaxWidth.
    const int width = std::min(std::max(wanted, std::min(kMinWidth, room)), upper);
    m_label->setText(elideToLines(m_text, m_label->font(), std::max(0, width - chrome), std::max(1, m_options.maxLines)));
    // Read only after the cut text is set, because the number of lines decides the height.
    const int height = sizeHint().height();
    setGeometry((m_window->width() - width) / 2, m_window->height() - kBottomGap - height, width, height);
}

// Raising is put off to the event loop because ChildAdded can arrive while the new child is still
// being constructed.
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
    if (SnackBarHost* host = SnackBarHost::of(from))
        host->showMessage(text, options);
}

}  // namespace orvo
