/*
 * Wraps the timeline of one contact in a page of its own, with a back button, a title and the
 * contact's name above it. The page handles just its header: CommunicationsTab loads, filters and
 * translates itself. openContactCommunications() is the way in and builds the page through a
 * callback.
 */
#include "screens/sales/contact_communications_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/sales/communications_tab.h"
#include "screens/sales/customer_page_parts.h"
#include "screens/shell/pushed_pages.h"
#include "widgets/dialogs/back_button.h"
#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvo {

ContactCommunicationsScreen::ContactCommunicationsScreen(qint64 contactId, QString name, QWidget* parent)
    : QWidget(parent), m_name(name.trimmed())
{
    setObjectName(QStringLiteral("contactCommunicationsScreen"));
    setProperty("surface", QStringLiteral("page"));
    // Without this attribute a QWidget subclass does not paint the background that a style sheet
    // gives it.
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(8);
    m_back = new BackButton(this);
    // Aligned to the top so that the button stays beside the title when the name adds a second
    // line.
    bar->addWidget(m_back, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_title = ui::plainLabel(QString(), this);
    m_title->setObjectName(QStringLiteral("commScreenTitle"));
    m_title->setProperty("textStyle", QStringLiteral("appBarTitle"));
    titles->addWidget(m_title);
    m_subtitle = customer_page::mutedLabel(m_name, this, true);
    m_subtitle->setObjectName(QStringLiteral("commScreenName"));
    // Tests the trimmed name, so a name of blanks alone hides the line too.
    m_subtitle->setVisible(!m_name.isEmpty());
    titles->addWidget(m_subtitle);
    bar->addLayout(titles, 1);
    column->addLayout(bar);

    m_timeline = new CommunicationsTab(contactId, this);
    column->addWidget(m_timeline, 1);

    connect(m_back, &BackButton::backRequested, this, [this] { closePage(this); });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &ContactCommunicationsScreen::relabel);
    relabel();
}

// Only the title is translated; the name below it is data and stays as given.
void ContactCommunicationsScreen::relabel()
{
    m_title->setText(i18n::tr(QStringLiteral("cust.communications")));
}

QCoro::Task<> openContactCommunications(QWidget* context, qint64 contactId, QString name)
{
    // The builder holds its own copies of the id and name, so it does not depend on this
    // function's parameters when it runs.
    PageBuilder build = [contactId, name](PushedPage&) -> QWidget* {
        return new ContactCommunicationsScreen(contactId, name);
    };
    QCoro::Task<> shown = pushOwnHeaderPage(context, std::move(build));
    co_await std::move(shown);
}

}  // namespace orvo
