#include "widgets/list/responsive_table_cards.h"
#include "widgets/ui_helpers.h"

#include "theme/theme.h"

#include <QFrame>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Views made at once, and at each step of scrolling towards the end.
constexpr int kBuildStep = 40;

}  // namespace

CardList::CardList(QWidget* parent) : QScrollArea(parent), m_content(new QWidget)
{
    setObjectName(QStringLiteral("cardList"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addStretch();
    setWidget(m_content);
    // The list lies on a card: let the card's colour through.
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (builtCount() < m_count && value >= verticalScrollBar()->maximum() - viewport()->height())
            buildMore();
    });
}

void CardList::setRows(int count, Builder builder, GroupLabel group)
{
    // Deleted later: this may run inside a handler of one of these views.
    for (QWidget* w : std::as_const(m_items)) {
        m_column->removeWidget(w);
        w->hide();
        w->deleteLater();
    }
    m_items.clear();
    m_entries.clear();
    m_headers.clear();
    m_lastGroup.clear();
    m_count = std::max(0, count);
    m_builder = std::move(builder);
    m_group = std::move(group);
    verticalScrollBar()->setValue(0);
    buildUpTo(std::min(m_count, kBuildStep));
}

QWidget* CardList::rowView(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index) : nullptr;
}

void CardList::buildAll()
{
    buildUpTo(m_count);
}

void CardList::buildMore()
{
    buildUpTo(std::min(m_count, builtCount() + kBuildStep));
}

void CardList::buildUpTo(int count)
{
    if (!m_builder)
        return;
    // Everything goes in before the closing stretch.
    int at = m_column->count() - 1;
    for (int i = builtCount(); i < count; ++i) {
        if (m_group) {
            const QString label = m_group(i);
            if (i == 0 || label != m_lastGroup) {
                auto* band = new GroupHeaderBand(label, m_content);
                m_headers.append(band);
                insert(at++, band);
            } else {
                insert(at++, ui::horizontalDivider(m_content));
            }
            m_lastGroup = label;
        } else if (i > 0) {
            insert(at++, ui::horizontalDivider(m_content));
        }
        QWidget* view = m_builder(i, m_content);
        if (!view)
            view = new QWidget(m_content);
        view->setParent(m_content);
        m_entries.append(view);
        insert(at++, view);
    }
}

void CardList::insert(int at, QWidget* widget)
{
    m_items.append(widget);
    m_column->insertWidget(at, widget);
}

void CardList::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // A tall list may show the end of what has been made before any scrolling happens.
    if (builtCount() < m_count && verticalScrollBar()->maximum() <= viewport()->height())
        buildMore();
}

GroupHeaderBand::GroupHeaderBand(QString label, QWidget* parent) : QWidget(parent), m_label(std::move(label))
{
    setObjectName(QStringLiteral("groupHeader"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize GroupHeaderBand::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_label) + 32, fontMetrics().height() + 14};
}

void GroupHeaderBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), T::field());
    QFont font = painter.font();
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(property("tone").toString() == u"accent" ? T::accent() : T::muted());
    painter.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(m_label, Qt::ElideRight, width() - 32));
}

}  // namespace orvo
