#include "widgets/views/placeholder_page.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "theme/icons.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace orvo {

void fillWithPlaceholder(QWidget* screen, const QString& titleKey)
{
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(12);

    auto* title = new QLabel(screen);
    title->setObjectName(QStringLiteral("pageTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textStyle", QStringLiteral("appBarTitle"));
    title->setText(i18n::tr(titleKey));
    QObject::connect(&i18n::L10n::instance(), &i18n::L10n::changed, title,
                     [title, titleKey] { title->setText(i18n::tr(titleKey)); });
    layout->addWidget(title);

    auto* mark = new QLabel(screen);
    mark->setObjectName(QStringLiteral("placeholderMark"));
    icons::bindLabel(mark, QStringLiteral("construction"), Token::border, 56);
    layout->addStretch(1);
    layout->addWidget(mark, 0, Qt::AlignCenter);
    layout->addStretch(2);
}

QWidget* placeholderScreen(const QString& titleKey, QWidget* parent)
{
    auto* screen = new QWidget(parent);
    screen->setObjectName(QStringLiteral("placeholderScreen"));
    fillWithPlaceholder(screen, titleKey);
    return screen;
}

}  // namespace orvo
