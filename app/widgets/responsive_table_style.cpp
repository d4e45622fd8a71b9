/*
 * Provides small helpers that build dividers and literal labels and prepare colours and button
 * texts.
 */
#include "widgets/responsive_table_style.h"

#include <QFrame>
#include <QLabel>

namespace orvo::listkit {

QColor withAlpha(QColor colour, qreal alpha)
{
    // Replaces the colour's own alpha rather than multiplying it.
    colour.setAlphaF(alpha);
    return colour;
}

QFrame* makeDivider(Qt::Orientation orientation, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setProperty("divider", orientation == Qt::Horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical"));
    return line;
}

QLabel* plainLabel(const QString& text, QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (objectName)
        label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

QString buttonText(QString text)
{
    // "R&D" becomes "R&&D", which a button draws as "R&D" without a shortcut.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace orvo::listkit
