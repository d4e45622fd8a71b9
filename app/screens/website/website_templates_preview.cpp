/*
 * Shows one template's pages beside its screenshot and runs its import. The state object holds the
 * loaded detail, the selected page and the importing flag; its changed signal leads to render(),
 * its selectionChanged signal only to new row marks. renderRows() ends in placeColumns(), because
 * the stacked layout takes its height from the rows. importTemplate() goes step by step through
 * question, import and success notice, and each step can end it before the page closes with true.
 */
#include "screens/website/website_templates_preview.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "i18n/website_table.h"
#include "models/json_readers.h"
#include "screens/shell/pushed_pages.h"
#include "screens/website/website_templates_import.h"
#include "screens/website/website_templates_records.h"
#include "screens/website/website_templates_row.h"
#include "screens/website/website_templates_shot.h"
#include "screens/website/website_templates_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/back_button.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/page_frame.h"
#include "widgets/views/snack_bar.h"

#include <QBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>

#define L QStringLiteral

namespace orvo {

TemplatePreviewScreen::TemplatePreviewScreen(QString categoryKey, QString templateKey, QString displayName,
                                             QString imagePath, QWidget* parent)
    : QWidget(parent), m_state(new TemplatePreviewState(categoryKey, templateKey, this)), m_displayName(std::move(displayName))
{
    setObjectName(L("templatePreviewScreen"));
    // Made first, the way back is first in the page's focus chain: a pushed page starts there.
    m_back = new BackButton(this);
    const PageFrame frame = buildPageFrame(this, L("templatePreviewSpinner"));
    m_title = frame.title;
    m_title->setTextFormat(Qt::PlainText);
    m_title->setMaxLines(1);  // the template's own name
    m_stack = frame.stack;
    m_loadState = frame.loadState;
    frame.refresh->hide();
    frame.bar->insertWidget(0, m_back, 0, Qt::AlignVCenter);
    m_import = new BusyButton(QString(), 16, this);
    m_import->setObjectName(L("importButton"));
    // QColor built from a bare number ignores the alpha byte and is opaque, so six digits are
    // enough here.
    m_import->setIcon(icons::icon(L("download"), QColor(0xD97706)));
    m_import->setAutoDefault(false);
    setStyleProperty(m_import, "variant", L("outlined"));
    setStyleProperty(m_import, "tint", L("amber"));
    // The hidden refresh button still has its place in the bar and serves as the mark to insert
    // before.
    frame.bar->insertWidget(frame.bar->indexOf(frame.refresh), m_import);

    m_content = new QWidget(this);
    m_content->setObjectName(L("templatePreviewContent"));
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight, m_content);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(0);

    const TemplateListColumn pages = addTemplateListColumn(m_columns, m_content, L("templatePages"));
    m_rowsColumn = pages.rows;
    m_pages = pages.area;
    m_pagesLine = pages.divider;
    m_heading = ui::plainLabel(QString(), m_rowsColumn->parentWidget());
    m_heading->setObjectName(L("templatePagesHeading"));
    QFont heading = ui::sizedFont(m_heading->font(), 11, QFont::Bold);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    m_heading->setFont(heading);
    m_heading->setProperty("tone", L("muted"));
    m_heading->setWordWrap(true);
    m_heading->setContentsMargins(10, 2, 10, 6);
    // The heading sits at index 0 and is not part of m_rows, so renderRows() leaves it in place
    // when it deletes and inserts rows.
    m_rowsColumn->insertWidget(0, m_heading);

    auto* panel = new QWidget(m_content);
    panel->setObjectName(L("templateShotPanel"));
    panel->setProperty("surface", L("field"));
    panel->setAttribute(Qt::WA_StyledBackground);
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(16, 16, 16, 16);
    auto* shotHost = new QWidget;
    auto* shotColumn = new QVBoxLayout(shotHost);
    shotColumn->setContentsMargins(0, 0, 0, 0);
    m_shot = new TemplateShot(shotHost);
    // Set once, from the path the caller passed in or the default address, so the screenshot does
    // not wait for the template's detail.
    m_shot->setSource(website_templates::shotPath(m_state->categoryKey(), m_state->templateKey(), imagePath));
    shotColumn->addWidget(m_shot);
    // The stretch takes the spare height, which keeps a short screenshot at the top of the panel.
    shotColumn->addStretch(1);
    QScrollArea* scroller = ui::plainScrollArea(shotHost, panel);
    scroller->setObjectName(L("templateShotScroll"));
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panelColumn->addWidget(scroller);
    m_columns->addWidget(panel, 1);
    m_stack->addWidget(m_content);

    // Going back closes the page without a value, which the library tells apart from the true of a
    // finished import.
    connect(m_back, &BackButton::backRequested, this, [this] { closePage(this); });
    onPress(m_import, [this] { spawn(importTemplate()); });
    connect(m_state, &TemplatePreviewState::changed, this, &TemplatePreviewScreen::render);
    connect(m_state, &TemplatePreviewState::selectionChanged, this, &TemplatePreviewScreen::renderChoice);
    connect(m_state, &TemplatePreviewState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        relabel();
        renderRows();
    });
    QWidget::setTabOrder(m_back, m_import);
    relabel();
    placeColumns();
    render();
    spawn(m_state->load());
}

void TemplatePreviewScreen::relabel()
{
    m_title->setFullText(m_displayName);
    m_import->setLabel(i18n::trW(L("wp.tplImport")));
    m_heading->setText(i18n::trW(L("wp.tplPages")).toUpper());
    // Until the detail has arrived the screenshot has an empty name; render() calls relabel()
    // again when the content first appears, which fills it in.
    const std::optional<QJsonObject>& detail = m_state->detail();
    m_shot->setName(detail ? website_templates::localized(*detail, L("name")) : QString());
}

void TemplatePreviewScreen::render()
{
    // Done before the early return, so the button follows the importing flag during a load too.
    m_import->setBusy(m_state->importing());
    if (m_state->loading()) {
        m_loadState->showLoading();
        m_stack->setCurrentWidget(m_loadState);
        return;
    }
    // Rows are built only when the content replaces another view. Later changes, such as an import
    // starting or ending, touch just the button, so the rows and the focus in them survive.
    if (m_stack->currentWidget() != m_content) {
        relabel();
        renderRows();
        m_stack->setCurrentWidget(m_content);
    }
}

void TemplatePreviewScreen::renderRows()
{
    qDeleteAll(m_rows);
    m_rows.clear();
    QWidget* host = m_rowsColumn->parentWidget();
    // The focus chain runs on from the import button through the rows in page order.
    QWidget* previous = m_import;
    for (const QJsonObject& page : m_state->pages()) {
        const QString slug = asString(page.value(L("slug")));
        auto* row = new TemplateListRow(slug, false, host);
        row->setObjectName(L("pageRow"));
        row->setIcon(asBool(page.value(L("is_home"))) ? L("home") : L("description"), T::muted());
        row->setText(website_templates::localized(page, L("title")));
        connect(row, &TemplateListRow::activated, m_state, [this, slug] { m_state->selectPage(slug); });
        // Goes in before the column's last item, so that item stays at the bottom and the pages
        // keep the order of the list.
        m_rowsColumn->insertWidget(m_rowsColumn->count() - 1, row);
        m_rows.append(row);
        QWidget::setTabOrder(previous, row);
        previous = row;
    }
    // The mark went with the deleted rows, and their new number can change the height of the
    // stacked list, so both are worked out again.
    renderChoice();
    placeColumns();
}

void TemplatePreviewScreen::renderChoice()
{
    // Rows are matched by slug, so pages that share one are marked together.
    for (TemplateListRow* row : std::as_const(m_rows))
        row->setChosen(m_state->selectedSlug() == row->key());
}

void TemplatePreviewScreen::placeColumns()
{
    // Runs on each resize: 560 pixels puts list and screenshot side by side, 559 stacks them. The
    // title's least width is its text's width up to 72, so a name 50 pixels wide asks for 50 and
    // one of 300 asks for 72.
    const bool sideBySide = width() >= kSideBySideWidth;
    // In a narrow window the template's name keeps some room; the import button keeps its label.
    m_title->setMinimumWidth(std::min(m_title->fontMetrics().horizontalAdvance(m_displayName), kTitleRoom));
    // Turning the direction rearranges the same widgets, so nothing is rebuilt when the window
    // crosses the limit.
    m_columns->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_pagesLine->setVisible(sideBySide);
    if (sideBySide) {
        // Both branches set all four size limits, because a limit left over from the other layout
        // would stay in force. Equal minimum and maximum fix the width.
        m_pages->setMinimumWidth(kPagesWidth);
        m_pages->setMaximumWidth(kPagesWidth);
        m_pages->setMaximumHeight(QWIDGETSIZE_MAX);
        m_pages->setMinimumHeight(0);
    } else {
        // Above the screenshot the list is as high as its rows, up to a few of them.
        m_pages->setMinimumWidth(0);
        m_pages->setMaximumWidth(QWIDGETSIZE_MAX);
        const int rowsHeight = m_rowsColumn->parentWidget()->sizeHint().height();
        // Rows 120 high give a minimum of 120 and leave room up to 180; rows 400 high hold the
        // list at exactly 180.
        m_pages->setMinimumHeight(std::min(rowsHeight, kStackedPagesHeight));
        m_pages->setMaximumHeight(kStackedPagesHeight);
    }
}

void TemplatePreviewScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeColumns();
}

QCoro::Task<> TemplatePreviewScreen::importTemplate()
{
    if (m_state->importing())
        co_return;
    // The page can be destroyed during any of the three waits below, so the pointer is tested
    // after each before a member is used.
    QPointer<TemplatePreviewScreen> self(this);
    QCoro::Task<std::optional<bool>> asked = askTemplateImport(this, m_displayName);
    const std::optional<bool> clear = co_await std::move(asked);
    // The test is for a missing answer, not for false: false is a confirmed import that keeps the
    // existing pages.
    if (!self || !clear)
        co_return;
    QCoro::Task<bool> run = m_state->runImport(*clear);
    const bool imported = co_await std::move(run);
    // An import that answers false leaves the page open, so the user can start it again.
    if (!self || !imported)
        co_return;
    AlertOptions options;
    options.title = i18n::trW(L("wp.tplImported"));
    options.type = ConfirmType::success;
    QCoro::Task<> told = showAppAlert(this, i18n::trW(L("wp.tplImported")), options);
    // The page waits for the notice to be dismissed before it closes, and its true then makes the
    // library close as well.
    co_await std::move(told);
    if (self)
        closePageWith(self.data(), true);
}

}  // namespace orvo
