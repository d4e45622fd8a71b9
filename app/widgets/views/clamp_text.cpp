/*
 * Shows a text cut to a character limit on one line and opens the whole text in a dialog on click.
 * clampText does the cutting once, in the constructor, and its result decides both what is painted
 * and whether the widget reacts to clicks. Painting may shorten the line further to fit the width,
 * without touching the stored result. A left release inside the widget starts showWholeText with
 * the full text, not the cut one.
 */
#include "widgets/views/clamp_text.h"

#include "i18n/i18n.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace orvo {

namespace {

const QString kEllipsis = QStringLiteral("…");

QFont ellipsisFont(const QFont& base)
{
    QFont bold(base);
    bold.setBold(true);
    return bold;
}

}  // namespace

// Cuts at the last space if it lies within wordReach of the limit, otherwise in mid-word. For
// "hello wonderful" with maxChars 10 the first cut is "hello wond" with its space at 5: a reach of
// 5 gives "hello", a reach of 4 keeps "hello wond". Blank text becomes a dash that does not count
// as cut.
ClampedText clampText(const QString& text, int maxChars, int wordReach)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {QStringLiteral("—"), false};
    if (trimmed.size() <= maxChars)
        return {trimmed, false};
    QString cut = trimmed.left(std::max(0, maxChars));
    const qsizetype space = cut.lastIndexOf(QLatin1Char(' '));
    if (space >= 0 && space >= maxChars - wordReach)
        cut = cut.left(space);
    // A run of several spaces, or a tab or line break at the cut, would otherwise leave a gap
    // before the ellipsis.
    while (!cut.isEmpty() && cut.back().isSpace())
        cut.chop(1);
    return {cut, true};
}

ClampText::ClampText(const QString& text, int maxChars, QWidget* parent)
    : ClampText(text, maxChars, kClampWordReach, parent)
{
}

ClampText::ClampText(const QString& text, int maxChars, int wordReach, QWidget* parent)
    : QWidget(parent), m_text(text), m_clamped(clampText(text, maxChars, wordReach))
{
    setObjectName(QStringLiteral("clampText"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Only the character limit makes the text clickable; a line shortened just by a narrow widget
    // is not.
    if (m_clamped.cut) {
        setCursor(Qt::PointingHandCursor);
        setToolTip(QString());
    }
}

QSize ClampText::sizeHint() const
{
    const QFontMetrics fm(font());
    int width = fm.horizontalAdvance(m_clamped.shown);
    // The ellipsis is measured in bold, as paintEvent draws it.
    if (m_clamped.cut)
        width += QFontMetrics(ellipsisFont(font())).horizontalAdvance(kEllipsis);
    return {width + 1, fm.height()};
}

QSize ClampText::minimumSizeHint() const { return {QFontMetrics(font()).horizontalAdvance(kEllipsis) * 2, sizeHint().height()}; }

void ClampText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    const QFont bold = ellipsisFont(font());
    const int ellipsisWidth = m_clamped.cut ? QFontMetrics(bold).horizontalAdvance(kEllipsis) : 0;
    const QString shown = ui::elideRight(fm, m_clamped.shown, std::max(0, width() - ellipsisWidth));
    const int y = (height() - fm.height()) / 2;
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(0, y, width() - ellipsisWidth, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (m_clamped.cut) {
        p.setFont(bold);
        p.setPen(T::accent());
        // The ellipsis follows the text directly and stops at the right edge: at width 100 with a
        // 12-pixel ellipsis, text 60 wide puts it at 60, and it never starts beyond 88.
        const int x = std::min(fm.horizontalAdvance(shown), width() - ellipsisWidth);
        p.drawText(QRect(x, y, ellipsisWidth + 2, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, kEllipsis);
    }
}

void ClampText::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The release that ends a double click does not open the whole text a second time.
    if (event->button() == Qt::LeftButton)
        m_doubleClicked = true;
    event->accept();
}

void ClampText::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends a double click as press, release, double click, release, and the first release has
    // already opened the dialog. The exchange clears the flag as it reads it, so just one left
    // release is swallowed.
    if (event->button() == Qt::LeftButton && std::exchange(m_doubleClicked, false)) {
        event->accept();
        return;
    }
    if (m_clamped.cut && event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        event->accept();
        spawn(showWholeText(this, m_text.trimmed()));
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// The text is taken by value so that the coroutine frame owns it; the caller passes a temporary
// and does not wait.
QCoro::Task<> showWholeText(QWidget* context, QString whole)
{
    ModalBuilder build = [whole](ModalLayer& dialog) {
        auto* view = new QWidget;
        view->setObjectName(QStringLiteral("clampTextDialog"));
        auto* column = new QVBoxLayout(view);
        column->setContentsMargins(24, 24, 24, 12);
        column->setSpacing(16);
        auto* label = ui::plainLabel(whole, view);
        label->setObjectName(QStringLiteral("clampTextWhole"));
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        column->addWidget(label);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        auto* ok = ui::textButton(i18n::tr(QStringLiteral("common.ok")), QStringLiteral("clampTextOk"), view);
        // With the dialog as context object, the connection ends when the dialog is destroyed, so
        // the captured reference is not used after that.
        QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog] { dialog.closeWithoutValue(); });
        row->addWidget(ok);
        column->addLayout(row);
        return view;
    };
    ModalOptions options;
    options.maxWidth = 460;
    options.showCloseButton = false;
    auto shown = showAppModalAny(context, std::move(build), options);
    co_await std::move(shown);
}

}  // namespace orvo
