#pragma once

// The views of a list of items in a box layout, one per key, kept across updates. update() makes
// a view only for a key it does not show yet, deletes the views of the keys that went and puts
// the others in the new order: a view that stays keeps its focus, what is typed or open in it,
// and the scroll position around it. With one key (or none) it is the slot of one part that is
// made anew only when what it shows changes:
//
//     m_cards.update(keysOf(actions), [&](int i) { return new ActionCard(states[i]); });
//     m_condition.update({sql}, [&](int) { return new ConditionView(sql); });

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>

class QBoxLayout;
class QWidget;

namespace orvo {

class KeyedWidgets {
public:
    // The views go into `layout` from its position `first` on, one after the other.
    explicit KeyedWidgets(QBoxLayout* layout, int first = 0);

    using Maker = std::function<QWidget*(int index)>;
    // Shows one view per key of `keys`, in that order; `make(i)` makes the view of keys[i] when
    // there is none (nullptr: nothing is shown for it). A view that goes is hidden at once and
    // deleted later, since the control that reported the change may be inside it.
    void update(const QStringList& keys, const Maker& make);
    void clear() { update({}, {}); }

    // The view of `key`; nullptr when none is shown.
    QWidget* view(const QString& key) const { return m_views.value(key); }
    const QStringList& keys() const { return m_keys; }

private:
    QBoxLayout* m_layout;
    int m_first;
    QStringList m_keys;
    QHash<QString, QPointer<QWidget>> m_views;
};

}  // namespace orvo
