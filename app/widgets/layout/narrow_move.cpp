#include "widgets/layout/narrow_move.h"

#include <QBoxLayout>
#include <QEvent>
#include <QList>
#include <QScopedValueRollback>
#include <QWidget>

#include <algorithm>

namespace orvo {

// The rows of one list that move their widget together (see NarrowMove::joinList). It is a
// child of the list's widget and lives as long as it; rows come and go.
class NarrowMoveGroup : public QObject {
public:
    // The group of the rows made in `list`, made on first use.
    static NarrowMoveGroup* of(QWidget* list);

    void join(NarrowMove* member);
    // What the widest of its rows needs.
    int need() const;
    // A row's need grew: the others decide again.
    void needGrew(const NarrowMove* grown);

private:
    using QObject::QObject;
    QList<QPointer<NarrowMove>> m_members;
};

namespace {

// The box layout under `layout` that holds `widget`, and where.
QBoxLayout* holderOf(QLayout* layout, QWidget* widget, int* index)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) {
            *index = i;
            return qobject_cast<QBoxLayout*>(layout);
        }
        if (QBoxLayout* inner = holderOf(item->layout(), widget, index))
            return inner;
    }
    return nullptr;
}

}  // namespace

NarrowMove::NarrowMove(QWidget* row, QWidget* moved, QBoxLayout* narrowPlace, int narrowIndex, int textRoom)
    : QObject(row), m_row(row), m_moved(moved), m_narrowPlace(narrowPlace), m_narrowIndex(narrowIndex), m_textRoom(textRoom)
{
    m_wideIndex = 0;
    m_wide = holderOf(row->layout(), moved, &m_wideIndex);
    Q_ASSERT(m_wide);
    m_wideStretch = m_wide ? m_wide->stretch(m_wideIndex) : 0;
    m_wideAlignment = m_wide ? m_wide->itemAt(m_wideIndex)->alignment() : Qt::Alignment();
    row->installEventFilter(this);
}

void NarrowMove::setTextRoom(int textRoom)
{
    if (textRoom == m_textRoom)
        return;
    // The wide form's least width stays what it was measured; only the texts' share changes.
    if (m_wideNeed > 0)
        m_wideNeed += textRoom - m_textRoom;
    m_textRoom = textRoom;
    reconsider();
}

void NarrowMove::joinList(QWidget* list)
{
    m_group = list ? NarrowMoveGroup::of(list) : nullptr;
    if (m_group)
        m_group->join(this);
}

bool NarrowMove::eventFilter(QObject* watched, QEvent* event)
{
    // Moving the widget can resize the row again: that resize waits for the move to end.
    if (watched == m_row && event->type() == QEvent::Resize && m_wide && m_moved && !m_placing) {
        const int groupNeed = m_group ? m_group->need() : 0;
        if (!m_narrow)
            m_wideNeed = m_row->layout()->minimumSize().width() + m_textRoom;
        reconsider();
        if (m_group && m_wideNeed > groupNeed)
            m_group->needGrew(this);
    }
    return QObject::eventFilter(watched, event);
}

void NarrowMove::reconsider()
{
    if (!m_wide || !m_moved || m_placing)
        return;
    const int need = std::max(m_wideNeed, m_group ? m_group->need() : 0);
    const bool narrow = m_row->width() < need;
    if (narrow != m_narrow)
        place(narrow);
}

void NarrowMove::place(bool narrow)
{
    m_narrow = narrow;
    const QScopedValueRollback<bool> placing(m_placing, true);
    (narrow ? m_wide : m_narrowPlace)->removeWidget(m_moved);
    if (narrow)
        m_narrowPlace->insertWidget(m_narrowIndex, m_moved, 0, Qt::AlignLeft);
    else
        m_wide->insertWidget(m_wideIndex, m_moved, m_wideStretch, m_wideAlignment);
}

NarrowMoveGroup* NarrowMoveGroup::of(QWidget* list)
{
    static const QString name = QStringLiteral("narrowMoveGroup");
    // The class has no meta-object of its own: the name alone tells the group among the list's children.
    if (auto* group = list->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return static_cast<NarrowMoveGroup*>(group);
    auto* group = new NarrowMoveGroup(list);
    group->setObjectName(name);
    return group;
}

void NarrowMoveGroup::join(NarrowMove* member)
{
    m_members.removeAll(nullptr);
    m_members.append(member);
}

int NarrowMoveGroup::need() const
{
    int need = 0;
    for (const QPointer<NarrowMove>& member : m_members) {
        if (member)
            need = std::max(need, member->wideNeed());
    }
    return need;
}

void NarrowMoveGroup::needGrew(const NarrowMove* grown)
{
    for (const QPointer<NarrowMove>& member : std::as_const(m_members)) {
        if (member && member != grown)
            member->reconsider();
    }
}

}  // namespace orvo
