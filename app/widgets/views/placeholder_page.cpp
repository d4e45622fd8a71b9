/*
 * Fills a widget with a translated title over an otherwise empty area marked by an icon. The two
 * fill functions share the same helpers and differ in the header: the pushed one puts a back
 * button beside the title and sets the page surface itself. placeholderScreen() wraps the plain
 * one in a new widget.
 */
#include "widgets/views/placeholder_page.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "theme/icons.h"
#include "widgets/dialogs/back_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace orvo {

namespace {

QLabel* titleLabel(QWidget* screen, const QString& titleKey)
{
    auto* title = new QLabel(screen);
    title->setObjectName(QStringLiteral("pageTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setProperty("textStyle", QStringLiteral("appBarTitle"));
    title->setText(i18n::tr(titleKey));
    // The key is captured rather than the text, so each language change translates afresh; with
    // the label as context, the connection ends with it.
    QObject::connect(&i18n::L10n::instance(), &i18n::L10n::changed, title,
                     [title, titleKey] { title->setText(i18n::tr(titleKey)); });
    return title;
}

// The page's layout with the empty area below whatever `header` puts on top.
QVBoxLayout* pageLayout(QWidget* screen)
{
    // This installs the layout on `screen`, which must not have one yet.
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(12);
    return layout;
}

void addEmptyArea(QWidget* screen, QVBoxLayout* layout)
{
    auto* mark = new QLabel(screen);
    mark->setObjectName(QStringLiteral("placeholderMark"));
    icons::bindLabel(mark, QStringLiteral("construction"), Token::border, 56);
    layout->addStretch(1);
    layout->addWidget(mark, 0, Qt::AlignCenter);
    // Stretches of 1 and 2 set the mark above the middle: of 300 spare pixels, 100 lie above it
    // and 200 below.
    layout->addStretch(2);
}

}  // namespace

void fillWithPlaceholder(QWidget* screen, const QString& titleKey)
{
    QVBoxLayout* layout = pageLayout(screen);
    layout->addWidget(titleLabel(screen, titleKey));
    addEmptyArea(screen, layout);
}

BackButton* fillWithPushedPlaceholder(QWidget* screen, const QString& titleKey)
{
    screen->setProperty("surface", QStringLiteral("page"));
    screen->setAttribute(Qt::WA_StyledBackground);
    QVBoxLayout* layout = pageLayout(screen);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(8);
    auto* back = new BackButton(screen);
    bar->addWidget(back, 0, Qt::AlignVCenter);
    bar->addWidget(titleLabel(screen, titleKey), 1);
    layout->addLayout(bar);
    addEmptyArea(screen, layout);
    return back;
}

QWidget* placeholderScreen(const QString& titleKey, QWidget* parent)
{
    // Without a parent, the caller owns the returned widget.
    auto* screen = new QWidget(parent);
    screen->setObjectName(QStringLiteral("placeholderScreen"));
    fillWithPlaceholder(screen, titleKey);
    return screen;
}

}  // namespace orvo
