#include "widgets/ui_helpers.h"

#include "theme/theme.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace orvo::ui {

QFont sizedFont(const QFont& base, qreal px, int weight)
{
    QFont font(base);
    font.setPointSizeF(logicalPxToPt(px));
    if (weight >= 0)
        font.setWeight(QFont::Weight(weight));
    return font;
}

QFont monoFont(const QFont& base, qreal px)
{
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(sizedFont(base, px).pointSizeF());
    return mono;
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QFrame* horizontalDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setProperty("divider", QStringLiteral("horizontal"));
    line->setFixedHeight(1);
    return line;
}

QPushButton* textButton(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setProperty("variant", QStringLiteral("text"));
    button->setAutoDefault(false);
    return button;
}

void nameButton(QPushButton* button, const QString& text, bool compact)
{
    button->setText(compact ? QString() : text);
    button->setToolTip(text);
    button->setAccessibleName(text);
}

QString fittedButtonText(const QPushButton* button, const QString& text, int width)
{
    const QFontMetrics metrics = button->fontMetrics();
    // What the button needs beside its text: padding, border, icon and gap.
    const int chrome = button->sizeHint().width() - metrics.horizontalAdvance(button->text());
    return metrics.elidedText(text, Qt::ElideRight, std::max(1, width - chrome));
}

void replaceWidget(QBoxLayout* layout, QWidget*& slot, QWidget* next)
{
    if (slot == next)
        return;
    delete slot;
    slot = next;
    if (next)
        layout->addWidget(next);
}

QScrollArea* plainScrollArea(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    // The keyboard goes to the content; the area itself would be a stop that shows nothing.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // After setWidget, which turns the content's own background on.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

QColor tinted(QColor colour, qreal opacity)
{
    colour.setAlphaF(colour.alphaF() * opacity);
    return colour;
}

bool mayClose(QWidget* content)
{
    if (!content)
        return true;
    QCloseEvent ask;
    QCoreApplication::sendEvent(content, &ask);
    return ask.isAccepted();
}

}  // namespace orvo::ui
