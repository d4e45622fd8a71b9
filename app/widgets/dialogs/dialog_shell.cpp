#include "widgets/dialogs/dialog_shell.h"

#include "theme/icons.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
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

    QSize sizeHint() const override
    {
        const QWidget* w = widget();
        if (!w)
            return QScrollArea::sizeHint();
        const int width = viewport()->width() > 0 ? viewport()->width() : w->sizeHint().width();
        int height = w->hasHeightForWidth() ? w->heightForWidth(width) : -1;
        if (height < 0)
            height = w->sizeHint().height();
        return {w->sizeHint().width(), height + 2 * frameWidth()};
    }

protected:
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

    m_header = new QHBoxLayout;
    m_header->setContentsMargins(8, 8, 8, 8);
    m_header->setSpacing(0);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("dialogShellClose"));
    close->setIcon(icons::icon(QStringLiteral("close"), Token::muted));
    close->setIconSize(QSize(19, 19));
    close->setToolTip(QString());
    connect(close, &QToolButton::clicked, this, [this] {
        requestCloseDialog(this);
        Q_EMIT closeClicked();
    });
    m_header->addWidget(close);
    m_header->addSpacing(4);
    m_title = new ElidedLabel(QString(), this);
    m_title->setObjectName(QStringLiteral("dialogShellTitle"));
    m_title->setProperty("textStyle", QStringLiteral("dialogTitle"));
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_header->addWidget(m_title, 1);
    column->addLayout(m_header);
    column->addWidget(ui::horizontalDivider(this));

    m_scroll = new FittingScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("dialogShellScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bodyHolder = new QWidget;
    m_bodyLayout = new QVBoxLayout(m_bodyHolder);
    m_bodyLayout->setContentsMargins(16, 16, 16, 16);
    m_bodyLayout->setSpacing(0);
    m_scroll->setWidget(m_bodyHolder);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_bodyHolder->setAutoFillBackground(false);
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
    m_title->setFullText(title);
}

QString DialogShell::title() const { return m_title->fullText(); }

void DialogShell::setBody(QWidget* body)
{
    ui::replaceWidget(m_bodyLayout, m_body, body);
    updateGeometry();
}

void DialogShell::setFooter(QWidget* footer)
{
    ui::replaceWidget(m_footerLayout, m_footer, footer);
    m_footerDivider->setVisible(footer != nullptr);
    m_footerHolder->setVisible(footer != nullptr);
    updateGeometry();
}

void DialogShell::addAction(QWidget* action)
{
    action->setParent(this);
    m_header->addWidget(action);
}

void DialogShell::setBodyInset(const QMargins& inset) { m_bodyLayout->setContentsMargins(inset); }

}  // namespace orvo
