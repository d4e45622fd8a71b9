#include "screens/shell/choice_menu.h"

#include "theme/theme.h"
#include "theme/icons.h"
#include "widgets/ui_helpers.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kSideInset = 12;
constexpr int kLeadingGap = 10;
constexpr int kFramePadding = 6;
constexpr int kRadius = 10;

QFont headerFont(const QFont& base)
{
    QFont f = ui::sizedFont(base, 10.5, QFont::ExtraBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    return f;
}

QFont itemFont(const QFont& base)
{
    return ui::sizedFont(base, 13);
}

}  // namespace

// The painted rows of a ChoiceMenu.
class ChoiceList : public QWidget {
public:
    explicit ChoiceList(ChoiceMenu* menu) : QWidget(nullptr), m_menu(menu)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override
    {
        int height = 0;
        int width = m_menu->m_look.minWidth;
        const QFontMetrics items(itemFont(font()));
        const QFontMetrics headers(headerFont(font()));
        const ChoiceMenuLook& look = m_menu->m_look;
        for (int i = 0; i < m_menu->m_entries.size(); ++i) {
            const ChoiceEntry& e = m_menu->m_entries.at(i);
            height += m_menu->rowHeight(i);
            const int textWidth = e.header ? headers.horizontalAdvance(e.text)
                                           : look.leadingSize.width() + kLeadingGap + items.horizontalAdvance(e.text) +
                                                 look.gapAfterText + look.checkSize;
            // A little room over the measured text: shaped scripts measure a shade narrower
            // than they draw.
            width = std::max(width, textWidth + 2 * kSideInset + 8);
        }
        return {width, height};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ChoiceMenuLook& look = m_menu->m_look;
        for (int i = 0; i < m_menu->m_entries.size(); ++i) {
            const ChoiceEntry& e = m_menu->m_entries.at(i);
            const QRect row = m_menu->rowRect(i);
            if (e.header) {
                p.setFont(headerFont(font()));
                p.setPen(T::muted());
                p.drawText(row.adjusted(kSideInset, 0, -kSideInset, 0), Qt::AlignLeft | Qt::AlignVCenter, e.text);
                continue;
            }
            if (i == m_menu->m_current) {
                p.setPen(Qt::NoPen);
                p.setBrush(ui::tinted(T::text(), hasFocus() || underMouse() ? 0.10 : 0.06));
                p.drawRoundedRect(QRectF(row).adjusted(6, 1, -6, -1), 6, 6);
            }
            const QSize lead = look.leadingSize;
            const QRect leading(row.left() + kSideInset, row.top() + (row.height() - lead.height()) / 2, lead.width(),
                                lead.height());
            if (e.paintLeading)
                e.paintLeading(p, leading);
            const int textLeft = leading.right() + 1 + kLeadingGap;
            const QRect checkBox(row.right() - kSideInset - look.checkSize + 1, row.top() + (row.height() - look.checkSize) / 2,
                                 look.checkSize, look.checkSize);
            p.setFont(itemFont(font()));
            p.setPen(T::text());
            const QRect textRect(textLeft, row.top(), checkBox.left() - look.gapAfterText - textLeft, row.height());
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                       ui::elideRight(p.fontMetrics(), e.text, textRect.width()));
            if (e.checked)
                p.drawPixmap(checkBox, icons::pixmap(QStringLiteral("check"), T::accent(), look.checkSize));
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const int row = m_menu->rowAt(event->position().toPoint());
        if (row >= 0)
            m_menu->setCurrentIndex(row);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const int row = m_menu->rowAt(event->position().toPoint());
        if (row >= 0)
            m_menu->choose(row);
    }

private:
    ChoiceMenu* m_menu;
};

ChoiceMenu::ChoiceMenu(QList<ChoiceEntry> entries, ChoiceMenuLook look, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_entries(std::move(entries)), m_look(look), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("choiceMenu"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, kFramePadding, 1, kFramePadding);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto* list = new ChoiceList(this);
    m_list = list;
    m_scroll->setWidget(list);
    m_scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    layout->addWidget(m_scroll);

    const QSize content = list->sizeHint();
    const int height = std::min(content.height(), m_look.maxHeight - 2 * kFramePadding);
    const int scrollBar = content.height() > height ? m_scroll->verticalScrollBar()->sizeHint().width() : 0;
    setFixedSize(content.width() + scrollBar + 2, height + 2 * kFramePadding);

    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).checked) {
            m_current = i;
            break;
        }
    }
    if (m_current < 0)
        step(1);
}

int ChoiceMenu::rowHeight(int index) const
{
    return m_entries.at(index).header ? m_look.headerHeight : m_look.rowHeight;
}

QRect ChoiceMenu::rowRect(int index) const
{
    int y = 0;
    for (int i = 0; i < index; ++i)
        y += rowHeight(i);
    return {0, y, m_list->width(), rowHeight(index)};
}

int ChoiceMenu::rowAt(const QPoint& listPos) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (rowRect(i).contains(listPos))
            return m_entries.at(i).header ? -1 : i;
    return -1;
}

void ChoiceMenu::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_entries.size() || m_entries.at(index).header || index == m_current)
        return;
    m_current = index;
    const QRect row = rowRect(index);
    m_scroll->ensureVisible(row.center().x(), row.center().y(), 0, row.height() / 2 + 2);
    m_list->update();
}

void ChoiceMenu::step(int direction)
{
    for (int i = m_current + direction; i >= 0 && i < m_entries.size(); i += direction) {
        if (!m_entries.at(i).header) {
            setCurrentIndex(i);
            return;
        }
    }
}

void ChoiceMenu::choose(int index)
{
    if (index < 0 || index >= m_entries.size() || m_entries.at(index).header)
        return;
    const QString key = m_entries.at(index).key;
    close();
    Q_EMIT chosen(key);
}

void ChoiceMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), T::cardHover());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(T::border(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

void ChoiceMenu::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // The menu held the mouse: the button that opened it never heard the pointer leave.
    if (QWidget* anchor = parentWidget()) {
        anchor->setAttribute(Qt::WA_UnderMouse, anchor->rect().contains(anchor->mapFromGlobal(QCursor::pos())));
        anchor->update();
    }
}

void ChoiceMenu::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Rounded by a mask rather than a see-through window: desktops without a compositor would
    // show the corners black.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void ChoiceMenu::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Down: step(1); break;
    case Qt::Key_Up: step(-1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: choose(m_current); break;
    case Qt::Key_Escape: close(); break;
    default: QFrame::keyPressEvent(event); return;
    }
    event->accept();
}

void ChoiceMenu::popUpUnder(QWidget* anchor)
{
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height() + 2));
    if (const QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width() + 1)));
        if (at.y() + height() > area.bottom())
            at.setY(std::max(area.top(), anchor->mapToGlobal(QPoint(0, 0)).y() - height() - 2));
    }
    move(at);
    show();
    setFocus(Qt::PopupFocusReason);
    // The current choice may lie below the fold of a long list.
    if (m_current >= 0) {
        const QRect row = rowRect(m_current);
        m_scroll->ensureVisible(row.center().x(), row.center().y(), 0, row.height() / 2 + 2);
    }
}

}  // namespace orvo
