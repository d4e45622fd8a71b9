/*
 * Matches the layout to the new keys in two passes: views of missing keys go first, then the
 * remaining keys are walked in order, making or moving views as needed.
 */
#include "widgets/views/keyed_widgets.h"

#include <QBoxLayout>
#include <QWidget>

namespace orvo {

KeyedWidgets::KeyedWidgets(QBoxLayout* layout, int first) : m_layout(layout), m_first(first) {}

void KeyedWidgets::update(const QStringList& keys, const Maker& make)
{
    for (const QString& key : std::as_const(m_keys)) {
        if (keys.contains(key))
            continue;
        if (QWidget* gone = m_views.take(key)) {
            m_layout->removeWidget(gone);
            gone->hide();
            gone->deleteLater();
        }
    }
    QStringList shown;
    int at = m_first;
    for (int i = 0; i < keys.size(); ++i) {
        const QString& key = keys.at(i);
        if (shown.contains(key))
            continue;  // one view per key
        QWidget* view = m_views.value(key);
        if (!view && make) {
            view = make(i);
            if (!view)
                continue;
            m_views.insert(key, view);
        }
        if (!view)
            continue;
        // Only a view out of place is moved. From A, B, C to C, A, B with first 0, C goes from 2
        // to 0, and A and B then already stand at 1 and 2.
        if (m_layout->indexOf(view) != at) {
            m_layout->removeWidget(view);
            m_layout->insertWidget(at, view);
        }
        shown.append(key);
        ++at;
    }
    m_keys = shown;
}

}  // namespace orvo
