/*
 * Shows the guide as a heading over a scrolling column of expandable cards. The constructor sets
 * up the lasting parts, and build() fills in the heading text and the cards, once at the start and
 * again at each language change.
 */
#include "screens/home/guide_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/home/guide_content.h"
#include "theme/icons.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/expandable_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvo {

// Escaping comes first; the other way round, the inserted break tags would be escaped too and show
// up as text.
QString guideBodyHtml(const QString& body)
{
    QString escaped = body.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<div style=\"line-height:145%;\">") + escaped + QStringLiteral("</div>");
}

GuideScreen::GuideScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("guideScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(20, 16, 20, 12);
    heading->setSpacing(10);
    auto* book = new QLabel(this);
    icons::bindLabel(book, QStringLiteral("menu_book"), Token::accent, 26);
    heading->addWidget(book);
    m_heading = ui::plainLabel(QString(), this);
    m_heading->setObjectName(QStringLiteral("pageTitle"));
    m_heading->setFont(ui::sizedFont(m_heading->font(), 21, QFont::Bold));
    m_heading->setWordWrap(true);
    heading->addWidget(m_heading, 1);
    outer->addLayout(heading);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("guideCards"));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(16, 4, 16, 16);
    m_column->setSpacing(10);
    // The stretch stays last in the column and takes the spare height, so a few closed cards sit
    // at the top.
    m_column->addStretch(1);
    outer->addWidget(ui::plainScrollArea(content, this), 1);

    // The texts are the page's own, so a language change builds the cards again (closed).
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &GuideScreen::build);
    // Needs m_heading and m_column, so it runs after both are in place.
    build();
}

void GuideScreen::build()
{
    m_heading->setText(i18n::tr(QStringLiteral("common.guide")));
    // Deleting a widget also takes it out of its layout, which leaves only the stretch in the
    // column; clearing the list drops the dangling pointers.
    qDeleteAll(m_cards);
    m_cards.clear();
    // Counts up from 0 so that each card goes in after the previous one and before the stretch. A
    // plain addWidget() would put the cards below it.
    int at = 0;
    for (const GuideSection& section : guideSections(i18n::L10n::instance().lang())) {
        // Rich text only for the line spacing, which plain text cannot set; the body is escaped,
        // so it still shows exactly as written.
        auto* body = new QLabel(guideBodyHtml(section.body));
        body->setTextFormat(Qt::RichText);
        body->setObjectName(QStringLiteral("guideBody"));
        body->setWordWrap(true);
        body->setProperty("tone", QStringLiteral("muted"));
        body->setFont(ui::sizedFont(body->font(), 13.5));
        body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* card = new ExpandableCard(section.title, body);
        card->setObjectName(QStringLiteral("guideCard"));
        card->setIconName(section.icon);
        m_column->insertWidget(at++, card);
        m_cards.append(card);
    }
}

}  // namespace orvo
