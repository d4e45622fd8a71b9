/*
 * Joins a swatch row and a hex line edit into one colour input that reports choices through a
 * single signal. A swatch click or a typed edit only emits changed(); neither touches m_color. The
 * ring and the dot move once the owner answers with setColor(), so an owner that ignores the
 * signal leaves them on the old colour.
 */
#include "widgets/editors/color_picker_field.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "theme/theme.h"
#include "utils/record_format.h"
#include "widgets/editors/color_swatch.h"
#include "widgets/editors/color_swatch_row.h"
#include "widgets/ui_helpers.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace orvo {

namespace {
constexpr int kDot = 14;
}  // namespace

// For example, " 1a2b3c " gives "#1A2B3C", while the short form "#fff" gives nothing.
std::optional<QString> ColorPickerField::normalised(const QString& typed)
{
    static const QRegularExpression hexRe(QStringLiteral("^#?[0-9a-fA-F]{6}$"));
    const QString text = typed.trimmed();
    if (!hexRe.match(text).hasMatch())
        return std::nullopt;
    const QString digits = text.startsWith(QLatin1Char('#')) ? text.mid(1) : text;
    return QStringLiteral("#") + digits.toUpper();
}

ColorPickerField::ColorPickerField(const QString& color, const QStringList& palette, QWidget* parent)
    : QWidget(parent), m_color(color)
{
    setObjectName(QStringLiteral("colorPickerField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_swatches = new ColorSwatchRow(palette, this);
    column->addWidget(m_swatches);

    QLabel* caption = ui::plainLabel(i18n::tr(QStringLiteral("m2.customColor")), this);
    caption->setObjectName(QStringLiteral("colorHexCaption"));
    caption->setProperty("tone", QStringLiteral("muted"));
    caption->setFont(ui::sizedFont(caption->font(), 12));
    m_hex = new QLineEdit(color, this);
    m_hex->setObjectName(QStringLiteral("colorHex"));
    m_hex->setPlaceholderText(QStringLiteral("#RRGGBB"));
    m_hex->setAccessibleName(caption->text());
    caption->setBuddy(m_hex);
    m_dot = m_hex->addAction(QIcon(), QLineEdit::LeadingPosition);
    column->addWidget(caption);
    column->addWidget(m_hex);

    // setText() does not fire textEdited, so a pick emits changed() once and the entry skips
    // normalised().
    connect(m_swatches, &ColorSwatchRow::picked, this, [this](const QString& entry) {
        m_hex->setText(entry);
        Q_EMIT changed(entry);
    });
    connect(m_hex, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A half-typed "#1A2B" emits nothing, so the owner hears only of complete colours.
        if (const std::optional<QString> colour = normalised(text))
            Q_EMIT changed(*colour);
    });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, caption, [caption, this] {
        caption->setText(i18n::tr(QStringLiteral("m2.customColor")));
        m_hex->setAccessibleName(caption->text());
    });
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, [this] { paintDot(); });
    // Has to come last: it uses m_swatches and, through paintDot(), m_dot.
    setColor(color);
}

void ColorPickerField::setColor(const QString& color)
{
    // Stored before paintDot(), which reads m_color.
    m_color = color;
    m_swatches->setSelected(color);
    paintDot();
}

void ColorPickerField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        paintDot();
}

// The icon is a fixed picture built from the current theme and pixel ratio, so a theme or enabled
// change needs a new one.
void ColorPickerField::paintDot()
{
    m_dot->setIcon(QIcon(colourPatch(hexColor(QJsonValue(m_color), T::muted()), kDot, kDot / 2.0, devicePixelRatioF())));
}

}  // namespace orvo
