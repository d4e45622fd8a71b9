#include "widgets/list/filter_bar.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/list/filter_bar_panel.h"

#include <QPainter>
#include <QPointer>

namespace orvo {

namespace {

constexpr int kIconSize = 18;
constexpr int kIconWidth = 30;   // glyph and badge
constexpr int kIconHeight = 24;

}  // namespace

// ----- FilterValues ----------------------------------------------------------------------------

FilterValues::FilterValues(std::initializer_list<std::pair<QString, QString>> entries)
{
    for (const auto& [key, value] : entries)
        set(key, value);
}

qsizetype FilterValues::indexOf(const QString& key) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).first == key)
            return i;
    return -1;
}

QString FilterValues::value(const QString& key) const
{
    const qsizetype i = indexOf(key);
    return i < 0 ? QString() : m_entries.at(i).second;
}

void FilterValues::set(const QString& key, const QString& value)
{
    const qsizetype i = indexOf(key);
    if (i < 0)
        m_entries.append({key, value});
    else
        m_entries[i].second = value;
}

void FilterValues::remove(const QString& key)
{
    const qsizetype i = indexOf(key);
    if (i >= 0)
        m_entries.removeAt(i);
}

QStringList FilterValues::keys() const
{
    QStringList keys;
    keys.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        keys.append(entry.first);
    return keys;
}

QueryMap FilterValues::toQueryMap() const
{
    QueryMap map;
    for (const auto& [key, value] : m_entries)
        map.insert(key, value);
    return map;
}

int activeFilterCount(const QList<FilterFieldDef>& fields, const FilterValues& values)
{
    int count = 0;
    for (const FilterFieldDef& field : fields) {
        const bool first = !values.value(field.key).isEmpty();
        const bool second = field.key2 && !values.value(*field.key2).isEmpty();
        if (first || second)
            ++count;
    }
    return count;
}

// ----- FilterBar -------------------------------------------------------------------------------

FilterBar::FilterBar(QList<FilterFieldDef> fields, ApplyFn onApply, FilterValues initial, QWidget* parent)
    : QPushButton(parent), m_fields(std::move(fields)), m_onApply(std::move(onApply)), m_values(std::move(initial))
{
    setObjectName(QStringLiteral("filterButton"));
    setProperty("variant", QStringLiteral("outlined"));
    relabel();
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &FilterBar::relabel);
    updateIcon();
    connect(this, &QPushButton::clicked, this, &FilterBar::openPanel);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &FilterBar::updateIcon);
}

FilterBar::~FilterBar() = default;

void FilterBar::openPanel()
{
    if (m_panelOpen)
        return;
    spawn(runPanel());
}

QCoro::Task<> FilterBar::runPanel()
{
    QPointer<FilterBar> self(this);
    m_panelOpen = true;
    const QList<FilterFieldDef> fields = m_fields;
    const FilterValues working = m_values;  // the panel edits a copy
    ModalBuilder builder = [self, fields, working](ModalLayer& dialog) -> QWidget* {
        auto* panel = new FilterPanel(fields, working, dialog);
        if (self)
            self->m_panel = panel;
        return panel;
    };
    auto shown = showAppModal<FilterValues>(this, std::move(builder));
    const std::optional<FilterValues> applied = co_await std::move(shown);
    if (!self)
        co_return;
    m_panelOpen = false;
    m_panel = nullptr;
    // Closed any other way than "Apply": the copy is dropped, nothing changes.
    if (applied)
        apply(*applied);
}

FilterPanel* FilterBar::panel() const
{
    return m_panel;
}

void FilterBar::apply(const FilterValues& working)
{
    m_values = working;
    updateIcon();
    if (m_onApply) {
        const FilterValues applied = m_values;  // a copy: the callback may rebuild the screen
        const ApplyFn onApply = m_onApply;
        onApply(applied);
    }
}

void FilterBar::relabel()
{
    setText(i18n::tr(QStringLiteral("filter.title")));
}

void FilterBar::updateIcon()
{
    // The badge is part of the icon, so the style lays the button out around it: the glyph at
    // the left of a wider picture, the count on its top right corner.
    const qreal dpr = devicePixelRatioF();
    const QSize size(kIconWidth, kIconHeight);
    QPixmap picture(size * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(QRect(0, kIconHeight - kIconSize, kIconSize, kIconSize),
                       icons::pixmap(QStringLiteral("filter_list"), T::text(), kIconSize, dpr));
    const int count = activeCount();
    if (count > 0) {
        const QString label = QString::number(count);
        QFont small = font();
        small.setPointSizeF(logicalPxToPt(10.5));
        small.setWeight(QFont::Bold);
        const qreal side = std::max<qreal>(16, QFontMetricsF(small).horizontalAdvance(label) + 8);
        const QRectF badge(kIconWidth - side, 0, side, 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(T::accent());
        painter.drawRoundedRect(badge, 8, 8);
        painter.setFont(small);
        painter.setPen(QColor(kOnAccentRgb));
        painter.drawText(badge, Qt::AlignCenter, label);
    }
    painter.end();
    setIcon(QIcon(picture));
    setIconSize(size);
}

}  // namespace orvo
