/*
 * Builds the selectable rows of a side list and the scrolling column that holds them. A row's look
 * follows from two flags, the strong choice given at construction and the chosen state: restyle()
 * puts them into the label's font and colour, and paintEvent() lays the background of a chosen
 * row. Both setChosen() and a theme change run restyle(), because the palette holds a fixed colour
 * that would otherwise stay that of the former theme. The icon keeps the pixmap last rendered by
 * setIcon().
 */
#include "screens/website/website_templates_row.h"

#include "screens/website/website_templates_records.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {
constexpr int kIconSize = 18;
}  // namespace

TemplateListRow::TemplateListRow(const QString& key, bool strongChoice, QWidget* parent)
    : ClickableRow(parent), m_key(key), m_strong(strongChoice), m_icon(new QLabel(this)), m_text(new ElidedLabel(QString(), this))
{
    setTintShape(8, 0);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    m_icon->setFixedSize(kIconSize, kIconSize);
    m_text->setObjectName(L("rowText"));
    m_text->setTextFormat(Qt::PlainText);
    row->addWidget(m_icon);
    row->addWidget(m_text, 1);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, [this] { restyle(); });
    restyle();
}

void TemplateListRow::setIcon(const QString& glyph, const QColor& colour)
{
    m_icon->setPixmap(icons::pixmap(glyph, colour, kIconSize));
}

void TemplateListRow::setText(const QString& text)
{
    m_text->setFullText(text);
    setAccessibleName(text);
}

QString TemplateListRow::text() const { return m_text->fullText(); }

void TemplateListRow::setChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    restyle();
    // restyle() touches only the label; the background is drawn from m_chosen in paintEvent(), so
    // the row itself needs a repaint too.
    update();
}

void TemplateListRow::restyle()
{
    QFont font = ui::sizedFont(m_text->font(), 13.5, m_strong && m_chosen ? QFont::Bold : QFont::Medium);
    m_text->setFont(font);
    QPalette palette = m_text->palette();
    // Bold and blue need both flags: a chosen row without the strong choice keeps the medium
    // weight and the theme's text colour.
    palette.setColor(QPalette::WindowText, m_strong && m_chosen ? QColor::fromRgba(website_templates::kFallbackBlue) : T::text());
    m_text->setPalette(palette);
}

void TemplateListRow::paintEvent(QPaintEvent* event)
{
    // Painted before the base class runs, so that whatever ClickableRow draws lies over this
    // background and is not hidden by it.
    if (m_chosen) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::tinted(QColor::fromRgba(website_templates::kFallbackBlue), 0.10));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    ClickableRow::paintEvent(event);
}

TemplateListColumn addTemplateListColumn(QBoxLayout* into, QWidget* parent, const QString& name)
{
    TemplateListColumn c;
    auto* rows = new QWidget;
    rows->setObjectName(name);
    c.rows = new QVBoxLayout(rows);
    c.rows->setContentsMargins(8, 10, 8, 10);
    c.rows->setSpacing(2);
    // Takes the spare height and so keeps the rows at the top. With three rows the layout counts
    // four items, and the next row goes in at index 3.
    c.rows->addStretch(1);
    c.area = ui::plainScrollArea(rows, parent);
    c.area->setObjectName(name + QStringLiteral("Column"));
    c.divider = new QFrame(parent);
    c.divider->setProperty("divider", QStringLiteral("vertical"));
    c.divider->setFixedWidth(1);
    into->addWidget(c.area);
    into->addWidget(c.divider);
    return c;
}

}  // namespace orvo
