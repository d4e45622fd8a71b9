/*
 * Stacks a header, a divider, a scrolling body and an optional footer in one column without
 * margins. The constructor builds all these parts once, then fills them through the same setters
 * that callers use later, so replacing a body or footer never rebuilds the frame. Height travels
 * upwards: when the body's layout changes, the scroll area refreshes its size hint, and the
 * layouts around it can ask for a new height.
 */
#include "widgets/dialogs/dialog_shell.h"

#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"

#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// A scroll area that asks for the whole height of its content, so that the shell is as high as
// its contents need; the dialog around it sets the limit.
class FittingScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    // QScrollArea caps its own hint at a size based on the font, so a long form would start out
    // scrolling. Here the height is the content's at the viewport's current width: content that
    // prefers 400 but wraps to 240 high in a viewport 300 wide gives 400 by 240 without a frame.
    QSize sizeHint() const override
    {
        const QWidget* w = widget();
        if (!w)
            return QScrollArea::sizeHint();
        const int width = viewport()->width() > 0 ? viewport()->width() : w->sizeHint().width();
        int height = w->hasHeightForWidth() ? w->heightForWidth(width) : -1;
        // A negative height means the content's height does not depend on its width.
        if (height < 0)
            height = w->sizeHint().height();
        return {w->sizeHint().width(), height + 2 * frameWidth()};
    }

protected:
    // QScrollArea::setWidget installs this filter on the content. The zero timer lets the content
    // handle the request first, so the new hint is read from an updated layout.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The content grew or shrank: the shell around asks for a new height.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            QTimer::singleShot(0, this, [this] { updateGeometry(); });
        return QScrollArea::eventFilter(watched, event);
    }
};

}  // namespace

DialogShell::DialogShell(const QString& title, QWidget* body, const QList<QWidget*>& actions, QWidget* footer,
                         QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dialogShell"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new DialogHeader(QString(), this);
    // The names the hosted screens' tests know the shell's parts by.
    m_header->closeButton()->setObjectName(QStringLiteral("dialogShellClose"));
    m_header->titleLabel()->setObjectName(QStringLiteral("dialogShellTitle"));
    connect(m_header, &DialogHeader::closeClicked, this, &DialogShell::closeClicked);
    column->addWidget(m_header);
    column->addWidget(ui::horizontalDivider(this));

    m_scroll = new FittingScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("dialogShellScroll"));
    // The keyboard goes to the fields, not to the area around them.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bodyHolder = new QWidget;
    m_bodyLayout = new QVBoxLayout(m_bodyHolder);
    m_bodyLayout->setContentsMargins(16, 16, 16, 16);
    m_bodyLayout->setSpacing(0);
    m_scroll->setWidget(m_bodyHolder);
    // These must follow setWidget, which turns the content's background filling on.
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_bodyHolder->setAutoFillBackground(false);
    // The only stretch in the column: spare height goes to the body, not to the header or footer.
    column->addWidget(m_scroll, 1);

    m_footerDivider = ui::horizontalDivider(this);
    column->addWidget(m_footerDivider);
    m_footerHolder = new QWidget(this);
    m_footerLayout = new QVBoxLayout(m_footerHolder);
    m_footerLayout->setContentsMargins(16, 10, 16, 10);
    column->addWidget(m_footerHolder);
    m_footerDivider->hide();
    m_footerHolder->hide();

    setTitle(title);
    for (QWidget* action : actions)
        addAction(action);
    if (body)
        setBody(body);
    if (footer)
        setFooter(footer);
}

void DialogShell::setTitle(const QString& title)
{
    m_header->setTitle(title);
}

QString DialogShell::title() const { return m_header->title(); }

QToolButton* DialogShell::closeButton() const { return m_header->closeButton(); }

void DialogShell::setTitleLines(int lines) { m_header->setTitleLines(lines); }

void DialogShell::setBody(QWidget* body)
{
    ui::replaceWidget(m_bodyLayout, m_body, body);
    updateGeometry();
}

void DialogShell::setFooter(QWidget* footer)
{
    ui::replaceWidget(m_footerLayout, m_footer, footer);
    // The holder is hidden too, as its margins alone would leave a strip 20 high.
    m_footerDivider->setVisible(footer != nullptr);
    m_footerHolder->setVisible(footer != nullptr);
    updateGeometry();
}

void DialogShell::addAction(QWidget* action)
{
    m_header->addAction(action);
}

void DialogShell::setBodyInset(const QMargins& inset) { m_bodyLayout->setContentsMargins(inset); }

}  // namespace orvo
